/*
 * Converts between the line count that the document states and the picture size that the metadata
 * holds, and fills in what follows from that size. Interlaced sizes hold the height of one field,
 * and D-10 counts stored lines in the document but displayed ones in the metadata. Setting a
 * layout first fixes the size, then lets the essence format derive its values from it, and finally
 * applies the table of known sizes.
 */
#include "nrt/video_layout.hpp"

#include "nrt/codec_names/video_codec.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm::nrt {
namespace {

using namespace MXFPictureSizes;
using namespace MXFSubsamplings;
using namespace MXFVideoLineMaps;
using enum QormPictureFormat;

/// What a size implies in a format.
struct Layout {
  QormPictureFormat format;
  QormPictureSize size;
  QormSubsampling subsampling;
  QormVideoLineMap lineMap;
};

// A row applies when both format and size match. The SD heights are those of a field, such as 288
// for 625 lines. The raw formats have an empty subsampling.
constexpr Layout layouts[] = {
    {D10, size720x288, chroma422, storedRaster625},
    {D10, size720x243, chroma422, storedRaster525},
    {DV, size720x288, chroma420, dv625},
    {DV, size720x240, chroma411, dv525},
    {BrevanRaw, size4096x2160, {}, progressive1080},
    {BrevanRaw, size3840x2160, {}, progressive1080},
    {RZTA, size3840x2160, {}, progressive1080},
    {RZTA, size1920x1080, {}, progressive1080},
};

void deriveMPEGHD(QormDefaultMetadata& master) {
  using namespace MPEG2ProfileAndLevel;
  // The scaled bit rate is an argument of the profile lookup, so scaling has to come first.
  if (master.mpeg4SStP) {
    scaleMPEG4SStPBitRate(master);
    master.profileAndLevel = getMPEG4SStPProfileAndLevel(master.sampledSize, master.progressive, master.subsampling,
                                                         master.componentDepth, master.editRate, master.bitRate);
  } else if (util::is_one_of(master.profileAndLevel, {mainHigh, mainHigh1440, profile422High})) {
    // Other profiles keep the depth and subsampling that `master` came with.
    master.componentDepth = 8;
    master.subsampling = master.profileAndLevel == profile422High ? chroma422 : chroma420;
  }
  // The height is that of a field, so that 1080i gets no map here; the model builder has a default for it.
  const auto height = master.sampledSize.height;
  if (height == 1080) master.videoLineMap = master.progressive ? progressive1080 : interlaced1080;
  if (master.progressive && height == 540) master.videoLineMap = progressive1080;
  if (master.progressive && height == 720) master.videoLineMap = progressive720;
}

// Needs the sampled size, scan and edit rate to be set already, since the bit rate is computed
// from the bytes of one frame and the edit rate.
void deriveUncompressed(QormDefaultMetadata& master) {
  master.componentDepth = 10;
  master.subsampling = chroma422;
  const auto bytes =
      getUncompressedFrameByteCount(master.sampledSize, master.subsampling, master.progressive, master.componentDepth);
  master.bitRate = getBitRateForEditUnitByteCount(master.editRate, bytes);
}

}  // namespace

std::uint64_t getVerticalLineCount(const QormMasterMetadata& master) {
  auto size = master.getSampledSize();
  // Replaces the displayed height by the stored one of the same raster, before the field height is
  // turned into that of a frame. A height other than that of the 625-line raster counts as 525
  // lines.
  if (master.getEssenceFormat() == QormEssenceFormats::d10) {
    size.height = (size.height == raster625.displayHeight ? raster625 : raster525).storedHeight;
  }
  return getFrameHeight(size, master.isProgressive());
}

void setVideoLayout(QormDefaultMetadata& master, std::uint32_t width, std::uint32_t lineCount) {
  // The reverse of the step in `getVerticalLineCount`: twice the stored field height becomes twice
  // the displayed one. A count that is not that of the 625-line raster is taken for 525 lines.
  if (master.essenceFormat == QormEssenceFormats::d10) {
    lineCount = 2 * (lineCount == 2 * raster625.storedHeight ? raster625 : raster525).displayHeight;
  }
  // An interlaced 1080 becomes a field height of 540; an odd count would lose its last line in the
  // division.
  master.sampledSize = {width, master.progressive ? lineCount : lineCount / 2};

  const auto format = getPictureFormat(master.essenceFormat);
  switch (format) {
    // These two get their subsampling and line map from the table below, if their size is in it.
    case D10:
    case DV: master.componentDepth = 8; break;
    case MPEGHD: deriveMPEGHD(master); break;
    case Uncompressed: deriveUncompressed(master); break;
    case BrevanRaw:
    case RZTA:
      master.componentDepth = 0;
      master.subsampling = {};
      break;
    default: break;
  }
  const auto applies = [&](const Layout& row) { return row.format == format && row.size == master.sampledSize; };
  // A size without a row keeps the subsampling and line map that it has by now.
  if (const auto* layout = util::find_row(layouts, applies)) {
    master.subsampling = layout->subsampling;
    master.videoLineMap = layout->lineMap;
  }
}

}  // namespace qorm::nrt
