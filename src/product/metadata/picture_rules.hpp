#pragma once

#include <cstdint>

#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

// Fixed values of uncompressed and proxy pictures, and defaults for any picture. What a rule does not cover throws
// `util::assertion_failure`.

namespace qorm {

/// The size of a whole frame. Only interlaced 4:2:2 standard definition is covered.
QormPictureSize getUncompressedStoredSize(const QormPictureSize& sampledSize, const QormSubsampling& subsampling,
                                          bool progressive);
std::uint32_t getUncompressedFrameByteCount(const QormPictureSize& sampledSize, const QormSubsampling& subsampling,
                                            bool progressive, std::uint32_t componentDepth);
std::int32_t getUncompressedDisplayYOffset(std::uint32_t displayHeight);

std::uint32_t getKMProxyStoredHeight(const MXFRational& editRate);

/// The MPEG-4 Visual headers that a decoder of the proxy stream starts from.
util::Bytes getKMProxyDecoderConfiguration(const MXFRational& editRate, const MXFRational& aspectRatio);

/// 0/0 for a size that implies none.
MXFRational getDefaultAspectRatio(const QormPictureSize& sampledSize, bool progressive);

// Reference levels, for depths of 8 to 32 bits.
std::uint32_t getBlackReferenceLevel(std::uint32_t componentDepth);
std::uint32_t getWhiteReferenceLevel(std::uint32_t componentDepth);
std::uint32_t getColourRange(std::uint32_t componentDepth);
std::uint32_t getComponentMaxReferenceLevel(std::uint32_t componentDepth, bool isXYZ);
std::uint32_t getComponentMinReferenceLevel(std::uint32_t componentDepth, bool isXYZ);

}  // namespace qorm
