#pragma once

// The enumerated properties of a picture descriptor (SMPTE ST 377-1).

#include <cstdint>

namespace qorm {

namespace MXFFrameLayouts {
inline constexpr std::uint8_t fullFrame = 0;
inline constexpr std::uint8_t separateFields = 1;
inline constexpr std::uint8_t segmentedFrame = 4;  ///< The last of those that have fields.
}  // namespace MXFFrameLayouts

namespace MXFSignalStandards {
inline constexpr std::uint8_t none = 0;
inline constexpr std::uint8_t bt601 = 1;
inline constexpr std::uint8_t st274 = 4;  ///< 1080 lines.
inline constexpr std::uint8_t st296 = 5;  ///< 720 lines.
inline constexpr std::uint8_t st428 = 7;  ///< Digital cinema.
}  // namespace MXFSignalStandards

namespace MXFColourSitings {
inline constexpr std::uint8_t coSiting = 0;
inline constexpr std::uint8_t rec601 = 4;  ///< Deprecated since version 1.3, which brought the next two.
inline constexpr std::uint8_t lineAlternating = 5;
inline constexpr std::uint8_t verticalMidpoint = 6;
inline constexpr std::uint8_t unknown = 0xFF;
}  // namespace MXFColourSitings

}  // namespace qorm
