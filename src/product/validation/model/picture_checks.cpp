/*
 * Checks what pictures have in common whatever their codec, then hands over to the format checks.
 * A picture is first held to the rules of file descriptors and must name its coding. The rest
 * applies in standard mode only: which properties must be there, colour siting and reference
 * levels, even frame counts at double rates, and finally the sizes of the format. The reporter's
 * checks return whether the condition held, which the code uses to skip values that are absent.
 * The RGBA check is separate and is called by the MPEG checks.
 */
#include <algorithm>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "product/validation/model/descriptor_checks.hpp"
#include "product/validation/model/picture_format_checks.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using Picture = PictureDescriptor;
using CDCI = CDCIPictureDescriptor;

void checkPresence(const PictureFacts& picture, bool isRaw, const DescriptorContext& context) {
  const auto& descriptor = picture.descriptor;
  const auto report = context.reporter.about(&descriptor);
  // Field properties are wanted in field-based layouts. In other layouts they draw a warning only
  // from MXF 1.3 on, so an older file passes with or without them.
  const auto checkFieldProperty = [&](const auto& property) {
    if (picture.isFieldBased()) {
      report.warnAbsent(descriptor, property);
    } else if (context.prefaceVersion >= mxfVersion1_3) {
      report.warnPresent(descriptor, property);
    }
  };

  if (!isRaw) report.warnAbsent(descriptor, Picture::signalStandard);
  checkFieldProperty(Picture::storedF2Offset);
  report.warnAbsent(descriptor, Picture::sampledWidth, Picture::sampledHeight, Picture::sampledXOffset,
                    Picture::sampledYOffset, Picture::displayHeight, Picture::displayWidth, Picture::displayXOffset,
                    Picture::displayYOffset);
  checkFieldProperty(Picture::displayF2Offset);
  if (!isRaw) {
    report.warnAbsent(descriptor, Picture::captureGamma);
    if (picture.isAVC() || picture.isHEVC()) {
      report.warnAbsent(descriptor, Picture::codingEquations, Picture::colourPrimaries);
    }
    report.warnAbsent(descriptor, Picture::imageAlignmentOffset, Picture::imageStartOffset, Picture::imageEndOffset);
  }
  checkFieldProperty(Picture::fieldDominance);
}

void checkColourSiting(const CDCI& cdci, const DescriptorContext& context) {
  using namespace MXFSubsamplings;
  const auto report = context.reporter.about(&cdci);
  if (!report.warnAbsent(cdci, CDCI::colourSiting)) return;
  // The deprecated value gets this error alone; the `else` keeps it from failing the comparison
  // below as well.
  if (context.prefaceVersion >= mxfVersion1_3 && cdci.getColourSiting() == MXFColourSitings::rec601) {
    context.reporter.error(QormDiagnosticIds::UnexpectedMetadataValue,
                           "deprecated value for CDCIPictureDescriptor.colourSiting");
  } else if (cdci.hasVerticalSubsampling()) {
    // Both factors are needed to tell the subsampling, so the siting is not judged without the
    // vertical one. Pairs other than these three are looked up as `none`.
    const QormSubsampling subsampling{cdci.getHorizontalSubsampling(), cdci.getVerticalSubsampling()};
    const bool hasSiting = util::is_one_of(subsampling, {chroma420, chroma422, chroma444});
    report.warnUnexpectedValue(
        cdci.getColourSiting() == getColourSiting(hasSiting ? subsampling : none, context.prefaceVersion),
        CDCI::colourSiting);
  }
}

void checkColourDifference(const PictureFacts& picture, const DescriptorContext& context) {
  const auto report = context.reporter.about(&picture.descriptor);
  if (!report.reportMissing(picture.cdci, CDCI::className)) return;
  const auto& cdci = *picture.cdci;
  checkColourSiting(cdci, context);
  if (!MXFEssenceLabels::uncompressedCodingFamily.matches(picture.coding)) {
    report.warnAbsent(cdci, CDCI::reversedByteOrder, CDCI::paddingBits);
  }

  constexpr std::uint32_t depth = 10;
  // The three level properties must be there for any codec, but their values are judged only for
  // AVC and HEVC at 10 bits, the depth for which the expected values are computed. An 8-bit
  // picture draws no warning about values.
  const bool hasFixedLevels = (picture.isAVC() || picture.isHEVC()) && cdci.getComponentDepth() == depth;
  const auto checkLevel = [&](const auto& property, std::uint32_t expected) {
    if (report.warnAbsent(cdci, property) && hasFixedLevels) {
      report.warnUnexpectedValue(valueOf(cdci, property) == expected, property);
    }
  };
  checkLevel(CDCI::blackReferenceLevel, getBlackReferenceLevel(depth));
  checkLevel(CDCI::whiteReferenceLevel, getWhiteReferenceLevel(depth));
  checkLevel(CDCI::colourRange, getColourRange(depth));
}

/// At these rates two frames share a timecode, and a clip must not part them.
void checkFramePairs(const Timeline& timeline, const MetadataReporter& reporter) {
  if (!util::contains(MXFSupportedEditRates::doubleRates, timeline.editRate)) return;
  // The marker for an unknown duration is not a frame count, so its parity means nothing. A
  // duration of 101 is an error, and 100 passes.
  if (timeline.duration != unknownDuration && timeline.duration % 2 != 0) {
    reporter.error(QormDiagnosticIds::OddDurationOrOrigin, "unexpected odd duration");
  }
  if (timeline.origin % 2 != 0) reporter.error(QormDiagnosticIds::OddDurationOrOrigin, "unexpected odd origin");
}

/// Compares three components and the code that ends them.
bool hasCodesOf(const RGBALayout& layout, const RGBALayout& expected) {
  // Component sizes are ignored, which is why callers can compare with a layout made for size 0.
  return std::equal(layout.components.begin(), layout.components.begin() + 4, expected.components.begin(),
                    [](const auto& a, const auto& b) { return a.code == b.code; });
}

}  // namespace

void checkPictureDescriptor(const PictureDescriptor* descriptor, const KLVKey& container, DescriptorContext& context) {
  util::assert_true(descriptor, "has picture descriptor");
  // This claims the picture track in the context, so a second call for the same descriptor would
  // find the track gone and warn.
  checkFileDescriptor(descriptor, context.timeline.editRate, container, MXFStandardKeys::pictureDataDefinition,
                      context);
  const auto report = context.reporter.about(descriptor);
  report.warnAbsent(*descriptor, Picture::pictureEssenceCoding);

  const ValidatorEssenceKinds kinds(container);
  if (!context.isStandardMode() || kinds.is(QormPictureFormat::KMProxy)) return;
  const PictureFacts picture(*descriptor);
  checkPresence(picture, kinds.isRaw(), context);
  // Raw, SStP and RGB 4:4:4 VC-3 pictures are exempt because the check reports an error if the
  // descriptor is not a CDCI one. SStP may use an RGBA descriptor instead.
  if (!kinds.isRaw() && !picture.isSStP() && picture.coding != MXFEssenceLabels::vc3RGB444Coding) {
    checkColourDifference(picture, context);
  }
  // Only full frames are held to even counts; field-based layouts are not.
  if (descriptor->getFrameLayout() == MXFFrameLayouts::fullFrame) checkFramePairs(context.timeline, context.reporter);
  checkPictureFormat(picture, container, report);
}

void checkRGBAPictureDescriptor(const RGBAPictureDescriptor& descriptor, const MetadataReporter& reporter) {
  const auto report = reporter.about(&descriptor);
  const auto& layout = descriptor.getPixelLayout().components;
  const bool isGBR = hasCodesOf(descriptor.getPixelLayout(), makePixelLayout(false, 0));
  const bool isXYZ = hasCodesOf(descriptor.getPixelLayout(), makePixelLayout(true, 0));
  // Sizes of 10, 10 and 10 pass, while 10, 10 and 12 are reported.
  report.reportUnexpectedValue(layout[0].size == layout[1].size && layout[1].size == layout[2].size,
                               "RGBAPictureDescriptor.pixelLayout.components.size");
  report.reportUnexpectedValue(isGBR || isXYZ, "RGBAPictureDescriptor.pixelLayout.components.code");
  // The remaining rules concern XYZ only. Both properties may be absent, but a value other than
  // the expected one is reported.
  if (!isXYZ) return;
  report.reportUnexpectedValue(
      !descriptor.hasSignalStandard() || descriptor.getSignalStandard() == MXFSignalStandards::st428,
      "RGBAPictureDescriptor.signalStandard");
  report.reportUnexpectedValue(
      !descriptor.hasCaptureGamma() || descriptor.getCaptureGamma() == MXFStandardKeys::transferDCDM,
      "RGBAPictureDescriptor.captureGamma");
}

}  // namespace qorm
