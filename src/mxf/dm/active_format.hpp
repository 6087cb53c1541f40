#pragma once

// Before version 1.3 of SMPTE ST 377-1 a descriptor held the bare 4-bit active format code. Since then it holds the
// byte of SMPTE ST 2016-1: the code in bits 3 to 6, above a flag for wide pictures.

#include <cmath>
#include <cstdint>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

#include "mxf/structure/versions.hpp"

namespace qorm {

inline constexpr std::uint8_t afdCodeMask = 0x0F;
inline constexpr int afdCodeShift = 3;

/// Older files are found with either layout.
constexpr std::uint8_t getActiveFormatCode(std::uint8_t byte, std::uint16_t version) {
  const bool shifted = version >= mxfVersion1_3 || (byte & 0x70) != 0;
  return (shifted ? byte >> afdCodeShift : byte) & afdCodeMask;
}

inline std::uint8_t makeActiveFormatByte(std::uint8_t code, const PictureDescriptor& picture, std::uint16_t version) {
  constexpr int wideFlag = 0x04;
  if (version < mxfVersion1_3) return code & afdCodeMask;
  // The flag follows the stored raster, not the aspect ratio property: delivered files rely on that.
  const auto ratio = static_cast<float>(picture.getStoredWidth()) / static_cast<float>(picture.getStoredHeight());
  const bool wide = std::abs(ratio - 4.0F / 3.0F) >= 0.2F;
  return static_cast<std::uint8_t>((code & afdCodeMask) << afdCodeShift | (wide ? wideFlag : 0));
}

}  // namespace qorm
