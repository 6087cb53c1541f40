#pragma once

#include <qorm/mp4/zr7/common.h>

namespace qorm::zrwrap {

/// The callbacks for a file that is a `std::istream`, with memory from the C library. Each clears the stream's state
/// before it acts, and lets the stream's exceptions pass.
extern const zr7_init streamCallbacks;

}  // namespace qorm::zrwrap
