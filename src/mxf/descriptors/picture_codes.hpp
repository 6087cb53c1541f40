#pragma once

// The enumerated properties of a picture descriptor (SMPTE ST 377-1).

#include <cstdint>

namespace qorm {

namespace MXFFrameLayouts {
inline constexpr std::uint8_t fullFrame = 0;
inline constexpr std::uint8_t separateFields = 1;
}  // namespace MXFFrameLayouts

namespace MXFSignalStandards {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t bt601 = 1;
inline constexpr std::uint8_t st274 = 4;  ///< 1080 lines.
inline constexpr std::uint8_t st296 = 5;  ///< 720 lines.
inline constexpr std::uint8_t st428 = 7;  ///< Digital cinema.
}  // namespace MXFSignalStandards

}  // namespace qorm
