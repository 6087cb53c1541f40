/*
 * Supplies sizes, byte counts, decoder configurations, aspect ratios and reference levels for
 * pictures. The uncompressed functions share one table keyed by display height, and the frame byte
 * count builds on the stored size, so it inherits those checks. The reference levels all scale
 * 8-bit values through one helper, which also enforces the range of depths.
 */
#include "product/metadata/picture_rules.hpp"

#include <array>

#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFAspectRatios;
using namespace MXFPictureSizes;
using namespace MXFSupportedEditRates;

constexpr StoredRaster uncompressedRasters[] = {raster525, raster625};

const StoredRaster& uncompressedRaster(std::uint32_t displayHeight, const char* condition) {
  return util::require_row(uncompressedRasters, &StoredRaster::displayHeight, displayHeight, condition);
}

struct ProxyConfiguration {
  MXFRational editRate;
  MXFRational aspectRatio;
  std::array<std::uint8_t, 7> bytes;  ///< Those that differ between the rows.
};

constexpr ProxyConfiguration proxyConfigurations[] = {
    {fps23_98, ratio16x9, {0x14, 0x57, 0x70, 0x28, 0x58, 0x20, 0xF0}},
    {fps29_97, ratio4x3, {0x0C, 0x5D, 0x4C, 0x28, 0x58, 0x20, 0xF0}},
    {fps29_97, ratio16x9, {0x14, 0x5D, 0x4C, 0x28, 0x58, 0x20, 0xF0}},
    {fps25, ratio4x3, {0x08, 0x40, 0x06, 0x68, 0x58, 0x21, 0x20}},
    {fps25, ratio16x9, {0x10, 0x40, 0x06, 0x68, 0x58, 0x21, 0x20}},
};

/// An 8-bit level at another depth.
std::uint32_t scaleLevel(std::uint32_t level, std::uint32_t componentDepth) {
  // The lower bound keeps the shift from going negative. At the upper bound, 235 << 24 still fits
  // 32 bits.
  util::assert_true(componentDepth >= 8 && componentDepth <= 32, "recognized componentDepth");
  return level << (componentDepth - 8);
}

}  // namespace

QormPictureSize getUncompressedStoredSize(const QormPictureSize& sampledSize, const QormSubsampling& subsampling,
                                          bool progressive) {
  util::assert_true(!progressive, "uncompressed is interlaced");
  util::assert_true(subsampling == MXFSubsamplings::chroma422, "uncompressed is 422");
  // The table has the stored height of one field, and the result covers both.
  return {StoredRaster::width,
          2 * uncompressedRaster(sampledSize.height, "recognised uncompressed display size").storedHeight};
}

std::uint32_t getUncompressedFrameByteCount(const QormPictureSize& sampledSize, const QormSubsampling& subsampling,
                                            bool progressive, std::uint32_t componentDepth) {
  const auto [width, height] = getUncompressedStoredSize(sampledSize, subsampling, progressive);
  // In 4:2:2 a pixel averages two samples, at 8 bits one byte each.
  if (componentDepth == 8) return width * height * 2;
  util::assert_true(componentDepth == 10, "valid uncompressed componentDepth");
  // The division rounds up: a width of 720 takes 15 blocks, or 1920 bytes, and one more pixel
  // would take a 16th.
  return height * ((width + 47) / 48) * 128;  // a line is whole blocks of 48 pixels in 128 bytes
}

std::int32_t getUncompressedDisplayYOffset(std::uint32_t displayHeight) {
  return uncompressedRaster(displayHeight, "recognized uncompressed display height").displayYOffset;
}

std::uint32_t getKMProxyStoredHeight(const MXFRational& editRate) {
  // Needed before the choice below, which would give any rate other than 25 the 240-line size.
  util::assert_true(util::contains(kmProxy, editRate), "valid KMProxy editRate");
  return (editRate == fps25 ? size352x288 : size352x240).height;
}

util::Bytes getKMProxyDecoderConfiguration(const MXFRational& editRate, const MXFRational& aspectRatio) {
  // Both values must match a row; 23.98 with 4:3, for example, has none and throws.
  const auto matches = [&](const auto& row) { return row.editRate == editRate && row.aspectRatio == aspectRatio; };
  const auto& found = util::require_row(proxyConfigurations, matches, "valid combination of editRate and aspectRatio");
  util::Bytes bytes{0x00, 0x00, 0x01, 0x04, 0x00, 0x00, 0x01, 0x20, 0x05};
  util::externalize_all(bytes, found.bytes, std::uint16_t{0xA31F});
  return bytes;
}

MXFRational getDefaultAspectRatio(const QormPictureSize& sampledSize, bool progressive) {
  // These are field sizes of interlaced pictures but also half-height progressive ones, so they
  // are tested before the scan type. Interlaced 1920x1080 gets no default, since an interlaced
  // height is that of a field.
  if (util::is_one_of(sampledSize, {size1440x540, size1920x540})) return ratio16x9;
  if (!progressive) return MXFAspectRatios::none;
  if (util::is_one_of(sampledSize, {size960x720, size1280x720, size1440x1080, size1920x1080, size3840x2160})) {
    return ratio16x9;
  }
  if (util::is_one_of(sampledSize, {size2048x1080, size4096x2160})) return ratio256x135;
  return sampledSize == size2048x1556 ? ratio512x389 : MXFAspectRatios::none;
}

std::uint32_t getBlackReferenceLevel(std::uint32_t componentDepth) { return scaleLevel(16, componentDepth); }
std::uint32_t getWhiteReferenceLevel(std::uint32_t componentDepth) { return scaleLevel(235, componentDepth); }
// At 10 bits black is 64, white 940 and the range 897, which counts both ends.
std::uint32_t getColourRange(std::uint32_t componentDepth) { return scaleLevel(224, componentDepth) + 1; }

std::uint32_t getComponentMaxReferenceLevel(std::uint32_t componentDepth, bool isXYZ) {
  if (!isXYZ) return getWhiteReferenceLevel(componentDepth);
  if (componentDepth == 12) return 3960;  // the white of SMPTE ST 428-1
  // 10 bits give 1023. The product is taken in 64 bits because at a depth of 32 it reaches 2^32
  // before the subtraction.
  return static_cast<std::uint32_t>(std::uint64_t{256} * scaleLevel(1, componentDepth) - 1);
}

std::uint32_t getComponentMinReferenceLevel(std::uint32_t componentDepth, bool isXYZ) {
  // Computed even for XYZ, so that an invalid depth throws there too.
  const auto black = getBlackReferenceLevel(componentDepth);
  return isXYZ ? 0 : black;
}

}  // namespace qorm
