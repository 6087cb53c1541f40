/*
 * Condenses a picture descriptor into the flat fields of the record, in steps that build on each
 * other. The geometry and the components come first, because the coding step computes bit rates
 * and profiles from them. The essence format, the edit rate, the origin and the duration must be
 * in the record beforehand. Absent optional properties mostly leave the record as it was, while a
 * missing property that a format depends on throws.
 */
#include <qorm/mxf/body/system/km_proxy.hpp>

#include "mxf/descriptors/picture_codes.hpp"
#include "mxf/dm/packages.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/condense/steps.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;
using Record = QormDefaultMetadata;

void condenseGeometry(const PictureDescriptor& picture, Record& record) {
  record.aspectRatio = picture.getAspectRatio();
  // Any layout other than full frame counts as not progressive, including separate fields.
  record.progressive = picture.getFrameLayout() == MXFFrameLayouts::fullFrame;
  record.storedSize = {picture.getStoredWidth(), picture.getStoredHeight()};

  // The innermost rectangle that the descriptor gives, for each direction.
  record.sampledSize = record.storedSize;
  // Width and height are settled separately, and the display values come last so that they win.
  // With a stored size of 1920 x 1088 and just a display height of 1080, the result is 1920 x
  // 1080.
  if (picture.hasSampledWidth()) record.sampledSize.width = picture.getSampledWidth();
  if (picture.hasSampledHeight()) record.sampledSize.height = picture.getSampledHeight();
  if (picture.hasDisplayWidth()) record.sampledSize.width = picture.getDisplayWidth();
  if (picture.hasDisplayHeight()) record.sampledSize.height = picture.getDisplayHeight();

  // There is no fallback to the sampled size here: a missing active width or height leaves the
  // field alone.
  if (picture.hasActiveWidth()) record.activeSize.width = picture.getActiveWidth();
  if (picture.hasActiveHeight()) record.activeSize.height = picture.getActiveHeight();
  const auto& lines = picture.getVideoLineMap();
  // A map with one line gets 0 as its second entry, and entries after the second are ignored.
  if (!lines.empty()) record.videoLineMap = {lines[0], lines.size() > 1 ? lines[1] : 0};
}

// The record keeps only what the container holds beyond the origin and the duration. A container
// of 120 edit units with an origin of 10 and a duration of 100 gives 10, the reverse of the sum in
// `ModelPlan::storedDuration`.
void condenseContainerDuration(const PictureDescriptor& picture, Record& record) {
  // Without a known duration there is nothing to subtract from, so the field keeps its value.
  if (!picture.hasContainerDuration() || record.duration == unknownDuration) return;
  const auto end = requireDuration(util::checked_add(record.duration, record.origin));
  record.containerDuration = requireDuration(util::checked_subtract(picture.getContainerDuration(), end));
}

void condenseColour(const PictureDescriptor& picture, Record& record) {
  if (picture.hasCaptureGamma()) record.captureGamma = picture.getCaptureGamma();
  if (picture.hasColourPrimaries()) record.colourPrimaries = picture.getColourPrimaries();
  if (picture.hasCodingEquations()) record.codingEquations = picture.getCodingEquations();
}

bool isXYZ(const RGBALayout& layout) {
  // Only the codes of the first three components are compared, so the depth of 0 in this reference
  // layout does not matter.
  const auto xyz = makePixelLayout(true, 0).components;
  return std::equal(xyz.begin(), xyz.begin() + 3, layout.components.begin(),
                    [](const RGBAComponent& a, const RGBAComponent& b) { return a.code == b.code; });
}

/// The depth of the usual layout, else the one that the white level implies, else 0.
std::uint32_t componentDepthOf(const RGBAPictureDescriptor& picture, bool xyz) {
  const auto& layout = picture.getPixelLayout();
  // The size of the first component is trusted only if the whole layout equals the usual one for
  // that depth. Otherwise the white level decides.
  if (const auto depth = layout.components[0].size; depth != 0 && layout == makePixelLayout(xyz, depth)) return depth;
  if (!picture.hasComponentMaxReferenceLevel()) return 0;
  // Only these two depths can be recognized by their white level, which also depends on whether
  // the components are XYZ.
  for (const auto depth : {12U, 10U}) {
    if (picture.getComponentMaxReferenceLevel() == getComponentMaxReferenceLevel(depth, xyz)) return depth;
  }
  return 0;
}

void condenseComponents(const PictureDescriptor& picture, QormPictureFormat format, Record& record) {
  if (const auto* cdci = dynamic_cast<const CDCIPictureDescriptor*>(&picture)) {
    record.componentDepth = cdci->getComponentDepth();
    if (cdci->hasAlphaSamplingDepth()) record.alphaSamplingDepth = cdci->getAlphaSamplingDepth();
    record.subsampling.horizontal = cdci->getHorizontalSubsampling();
    if (cdci->hasVerticalSubsampling()) record.subsampling.vertical = cdci->getVerticalSubsampling();
  } else if (const auto* rgba = dynamic_cast<const RGBAPictureDescriptor*>(&picture)) {
    // What is not XYZ counts as RGB, so exactly one of the two flags is set. This comes before the
    // depth, which needs the answer.
    record.xyz = isXYZ(rgba->getPixelLayout());
    record.rgb = !record.xyz;
    record.componentDepth = componentDepthOf(*rgba, record.xyz);
    record.subsampling = MXFSubsamplings::chroma444;
  } else {
    // RAW and R-ZTA pictures may have a descriptor of neither type; their component fields then
    // stay as they are.
    util::assert_true(format == BrevanRaw || format == RZTA, "model has appropriate PictureDescriptor");
  }
}

const KLVKey& codingOf(const PictureDescriptor& picture) {
  util::assert_true(picture.hasPictureEssenceCoding(), "PictureDescriptor has pictureEssenceCoding");
  return picture.getPictureEssenceCoding();
}

// Needs the sampled size, the scan type, the subsampling and the depth, so `condenseGeometry` and
// `condenseComponents` must have run. A rate of 0 is refused.
std::uint32_t uncompressedBitRate(const Record& record) {
  const auto frameSize =
      getUncompressedFrameByteCount(record.sampledSize, record.subsampling, record.progressive, record.componentDepth);
  const auto bitRate = getBitRateForEditUnitByteCount(record.editRate, frameSize);
  util::assert_true(record.editRate.numerator > 0 && record.editRate.denominator > 0 && bitRate != 0,
                    "valid Uncompressed edit rate");
  return bitRate;
}

void condenseCoding(const PictureDescriptor& picture, QormPictureFormat format, Record& record) {
  switch (format) {
    // D-10 and DV have their bit rate implied by the label of the container, not by a coding
    // label.
    case D10: record.bitRate = getD10BitRate(picture.getEssenceContainer()); break;
    case DV: record.bitRate = getDVBitRate(picture.getEssenceContainer()); break;
    case Uncompressed: record.bitRate = uncompressedBitRate(record); break;
    case KMProxy:
      record.bitRate = getKMProxyBitRate();
      // Only the presence of the property is required here; its value is not read.
      util::assert_true(picture.hasDarkProperty(KMProxyDecoderConfigurationKey),
                        "PictureDescriptor has decoderSpecificInfo");
      break;
    case BrevanRaw: record.profileAndLevel = getBrevanRawProfileAndLevel(codingOf(picture)); break;
    case RZTA: record.profileAndLevel = getRZTAProfileAndLevel(codingOf(picture)); break;
    case VC3: record.profileAndLevel = getVC3ProfileAndLevel(codingOf(picture)); break;
    case ProRes: record.profileAndLevel = getProResProfileAndLevel(codingOf(picture)); break;
    // `condenseMPEGCoding` works out the format again from the record, so `essenceFormat` must
    // agree with `format`.
    case MPEGHD:
    case AVC:
    case HEVC: condenseMPEGCoding(picture, record); break;
  }
}

void condenseLUTs(const PictureDescriptor& picture, Record& record) {
  const auto look = firstOf<BrevanLookControlSubDescriptor>(picture, GenericDescriptor::genericSubDescriptors);
  if (!look) return;
  // The LUTs follow the order of `lutProperties`. An absent one leaves no gap, so a position in
  // `luts` does not tell which property it came from.
  for (const auto& property : lutProperties) {
    if (const auto& lut = (*look).*property.member) record.luts.push_back(lut->bytes);
  }
}

}  // namespace

void condensePicture(const PictureDescriptor& picture, QormDefaultMetadata& record) {
  const auto format = getPictureFormat(record.essenceFormat);
  condenseGeometry(picture, record);
  condenseContainerDuration(picture, record);
  condenseColour(picture, record);
  condenseComponents(picture, format, record);
  condenseCoding(picture, format, record);
  condenseLUTs(picture, record);
}

}  // namespace qorm
