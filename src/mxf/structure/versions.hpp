#pragma once

#include <cstdint>

namespace qorm {

// Versions of SMPTE ST 377-1: the major in the high byte, the minor in the low.
inline constexpr std::uint16_t mxfVersion1_2 = 0x0102;
inline constexpr std::uint16_t mxfVersion1_3 = 0x0103;

}  // namespace qorm
