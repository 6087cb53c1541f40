#pragma once

#include <cstdint>

#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

// The bytes of one frame, in the formats that fix them. What a rule does not cover throws `util::assertion_failure`.

namespace qorm {

std::uint32_t getDVFrameByteCount(const MXFRational& editRate);
std::uint32_t getBrevanRawFrameByteCount(std::uint16_t code, std::uint32_t displayWidth);
std::uint32_t getRZTAFrameByteCount(std::uint16_t code, const QormPictureSize& storedSize);
std::uint32_t getVC3FrameByteCount(std::uint16_t code);

}  // namespace qorm
