#pragma once

#include <qorm/klv/key.hpp>

namespace qorm {

/// The item that carries the non-real-time XML packet among the sets of header metadata.
inline constexpr KLVKey XMLMetadataKey = "06.0E.2B.34.01.01.01.05.03.01.02.20.01.00.00.00"_ul;

}  // namespace qorm
