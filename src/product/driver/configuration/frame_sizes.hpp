#pragma once

#include <cstdint>
#include <optional>

#include <qorm/product/metadata/master_metadata.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

// The bytes of one frame, in the formats that fix them. What a rule does not cover throws `util::assertion_failure`.

namespace qorm {

std::uint32_t getDVFrameByteCount(const MXFRational& editRate);
std::uint32_t getBrevanRawFrameByteCount(std::uint16_t code, std::uint32_t displayWidth);
std::uint32_t getRZTAFrameByteCount(std::uint16_t code, const QormPictureSize& storedSize);
std::uint32_t getVC3FrameByteCount(std::uint16_t code);

/// The bytes of each picture where the record's descriptor fixes them, as that of DV, VC-3 and uncompressed pictures
/// does; none where pictures may be smaller than their padded element.
std::optional<std::uint32_t> getFixedPictureByteCount(const QormMasterMetadata& metadata);

}  // namespace qorm
