#pragma once

// The whole C++ interface. The C interface to MP4 boxes is <qorm/mp4/zr7.h>.

#include <qorm/util/version.hpp>
