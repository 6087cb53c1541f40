/*
 * Builds complete picture descriptors for D-10 and DV from an essence container label. The variant
 * byte of the label selects a coding from the tables, and for DV a chroma subsampling too; the
 * line standard selects the raster and the frame rate. Both public functions hand these choices to
 * createDescriptor, which sets what the two formats have in common. The DV function then adjusts
 * the colour siting for 625 lines.
 */
#include "mxf/descriptors/default_descriptors.hpp"

#include <array>

#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/descriptors/picture_codes.hpp"
#include "mxf/structure/essence_containers.hpp"
#include "mxf/structure/versions.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

/// Heights and the offset count the lines of one field.
struct Raster {
  std::uint32_t storedHeight;
  std::uint32_t displayHeight;
  // Lines at the top of the stored field that are not displayed: for 625-line D-10, 16 + 288 = 304
  // stored lines. The DV rasters store just the displayed lines, so their offset is 0.
  std::int32_t displayYOffset;
  // Line numbers in the full frame, one for each field.
  std::array<std::int32_t, 2> lineMap;
};

constexpr Raster d10Lines625{304, 288, 16, {7, 320}};
constexpr Raster d10Lines525{256, 243, 13, {7, 270}};
constexpr Raster dvLines625{288, 288, 0, {23, 335}};
constexpr Raster dvLines525{240, 240, 0, {23, 285}};

// How many luma samples share one chroma sample in each direction: {2, 2} means one for a block of
// 2 by 2.
struct Subsampling {
  std::uint32_t horizontal;
  std::uint32_t vertical;
};

constexpr Subsampling chroma411{4, 1};
constexpr Subsampling chroma420{2, 2};
constexpr Subsampling chroma422{2, 1};

// SMPTE ST 386: 50, 40 and 30 Mbit/s, each for 625 and then 525 lines, as the container's variants count from 1.
constexpr std::array d10Codings{
    "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.01"_ul, "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.02"_ul,
    "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.03"_ul, "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.04"_ul,
    "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.05"_ul, "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.06"_ul,
};

struct DVType {
  std::uint8_t variant;
  KLVKey coding;
  Subsampling subsampling;
};

// SMPTE ST 383: IEC 61834, then the DV-based formats at 25 and 50 Mbit/s, each for 525 and then 625 lines.
constexpr std::array<DVType, 8> dvTypes{{
    {0x01, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.01.00"_ul, chroma411},
    {0x02, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.02.00"_ul, chroma420},
    {0x03, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.03.00"_ul, chroma411},
    {0x04, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.01.04.00"_ul, chroma420},
    {0x40, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.01.00"_ul, chroma411},
    {0x41, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.02.00"_ul, chroma411},
    {0x50, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.03.00"_ul, chroma422},
    {0x51, "06.0E.2B.34.04.01.01.01.04.01.02.02.02.02.04.00"_ul, chroma422},
}};

// Variants count from 1, so variant 3 gives index 2, 40 Mbit/s for 625 lines. Variant 0 wraps to a
// huge unsigned index, which at() rejects with std::out_of_range, as it does the index of variant
// 7.
const KLVKey& getD10PictureEssenceCoding(const KLVKey& container) {
  return d10Codings.at(container[containerVariantByte] - 1U);
}

// The variants jump from 04h to 40h and from 41h to 50h, so the row is searched for and not
// indexed. The result refers into the static table and stays valid.
const DVType& getDVType(const KLVKey& container) {
  return util::require_row(dvTypes, &DVType::variant, container[containerVariantByte],
                           "supported DV essence container");
}

void setRaster(PictureDescriptor& descriptor, const Raster& raster) {
  constexpr std::uint32_t width = 720;
  descriptor.setSignalStandard(MXFSignalStandards::bt601);
  descriptor.setFrameLayout(MXFFrameLayouts::separateFields);
  descriptor.setStoredWidth(width);
  descriptor.setStoredHeight(raster.storedHeight);
  descriptor.setStoredF2Offset(0);
  descriptor.setSampledWidth(width);
  descriptor.setSampledHeight(raster.storedHeight);
  descriptor.setSampledXOffset(0);
  descriptor.setSampledYOffset(0);
  // The display rectangle is the one that leaves lines out; the sampled one covers the whole
  // stored field.
  descriptor.setDisplayHeight(raster.displayHeight);
  descriptor.setDisplayWidth(width);
  descriptor.setDisplayXOffset(0);
  descriptor.setDisplayYOffset(raster.displayYOffset);
  descriptor.setDisplayF2Offset(0);
  descriptor.setAspectRatio({4, 3});
  descriptor.setVideoLineMap({raster.lineMap.begin(), raster.lineMap.end()});
  descriptor.setImageAlignmentOffset(0);
  descriptor.setImageStartOffset(0);
  descriptor.setImageEndOffset(0);
  descriptor.setFieldDominance(1);
}

void setEightBitComponents(CDCIPictureDescriptor& descriptor, const Subsampling& subsampling) {
  descriptor.setComponentDepth(8);
  descriptor.setHorizontalSubsampling(subsampling.horizontal);
  descriptor.setVerticalSubsampling(subsampling.vertical);
  descriptor.setColourSiting(MXFColourSitings::coSiting);
  descriptor.setReversedByteOrder(false);
  descriptor.setPaddingBits(0);
  descriptor.setBlackReferenceLevel(16);
  descriptor.setWhiteReferenceLevel(235);
  // The number of chroma levels: 16 to 240 inclusive makes 225.
  descriptor.setColourRange(225);
}

// `lines625` and `raster` must belong to the same line standard, as nothing here compares them.
std::shared_ptr<CDCIPictureDescriptor> createDescriptor(const KLVKey& container, bool lines625, const Raster& raster,
                                                        const KLVKey& coding, const Subsampling& subsampling) {
  auto descriptor = CDCIPictureDescriptor::create();
  // Frames per second, not fields, although the heights count the lines of one field.
  descriptor->setSampleRate(lines625 ? MXFRational{25, 1} : MXFRational{30000, 1001});
  descriptor->setEssenceContainer(container);
  descriptor->setCaptureGamma(lines625 ? MXFStandardKeys::transferBT470 : MXFStandardKeys::transferBT709);
  descriptor->setPictureEssenceCoding(coding);
  setRaster(*descriptor, raster);
  setEightBitComponents(*descriptor, subsampling);
  return descriptor;
}

}  // namespace

std::shared_ptr<CDCIPictureDescriptor> createD10PictureDescriptor(const KLVKey& container) {
  const bool lines625 = is625LineD10EssenceContainer(container);
  return createDescriptor(container, lines625, lines625 ? d10Lines625 : d10Lines525,
                          getD10PictureEssenceCoding(container), chroma422);
}

std::shared_ptr<CDCIPictureDescriptor> createDVPictureDescriptor(const KLVKey& container, std::uint16_t version) {
  const bool lines625 = is625LineDVEssenceContainer(container);
  const auto& type = getDVType(container);
  auto descriptor =
      createDescriptor(container, lines625, lines625 ? dvLines625 : dvLines525, type.coding, type.subsampling);
  // Replaces the co-siting set by createDescriptor; 525-line pictures keep it.
  if (lines625) {
    descriptor->setColourSiting(version < mxfVersion1_3 ? MXFColourSitings::unknown
                                                        : MXFColourSitings::lineAlternating);
  }
  return descriptor;
}

}  // namespace qorm
