/*
 * Compares the sizes, and for some formats the other properties, of a picture descriptor with what
 * its essence container calls for. checkPictureFormat derives the kinds from the container and
 * runs the matching methods of a FormatChecks, which only reads the descriptor and sends findings
 * to the reporter. Most formats use `compare`, which passes over absent values because the general
 * picture checks already warn about them. Uncompressed pictures use `require`, which reports them.
 * The formats differ mainly in whether the sampled size follows the display size or the stored
 * size.
 */
#include "product/validation/model/picture_format_checks.hpp"

#include <vector>

#include <qorm/product/validation/diagnostics.hpp>

#include "product/metadata/codec_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/validation/essence_kinds.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormPictureFormat;
using Picture = PictureDescriptor;
using CDCI = CDCIPictureDescriptor;
using Size = boost::optional<std::uint32_t>;

// The rules of uncompressed and ProRes pictures spell their paths with capitals, and clients match on that.
class FormatChecks {
 public:
  // Members are initialised in the order of their declaration, so descriptor_ has to stay declared
  // ahead of the sizes that are read through it. The picture and the reporter are held by
  // reference and must outlive this object.
  FormatChecks(const PictureFacts& picture, const MetadataReporter& report)
      : picture_(picture),
        descriptor_(picture.descriptor),
        report_(report),
        stored_{descriptor_.getStoredWidth(), descriptor_.getStoredHeight()},
        displayWidth_(valueOf(descriptor_, Picture::displayWidth)),
        displayHeight_(valueOf(descriptor_, Picture::displayHeight)) {}

  // The stored size is the display size rounded up to whole macroblocks: with blocks of 16, a
  // display height of 1080 needs 1088 stored lines, and 720 stays 720. The sampled size follows
  // the display size, without the padding.
  void checkMPEG() const {
    const auto inMacroblocks = [](std::uint32_t stored, const Size& display) {
      return !display || stored == util::round_up(*display, macroblockSize);
    };
    report_.warnUnexpectedValue(inMacroblocks(stored_.height, displayHeight_), Picture::storedHeight);
    report_.warnUnexpectedValue(inMacroblocks(stored_.width, displayWidth_), Picture::storedWidth);
    checkSampledSize(displayWidth_, displayHeight_);
  }

  // Nothing is padded or scaled here: stored, display and sampled sizes must all agree.
  void checkDV() const {
    compare(Picture::storedHeight, displayHeight_);
    compare(Picture::storedWidth, displayWidth_);
    checkSampledSize(displayWidth_, displayHeight_);
  }

  // The stored width may be smaller than the display width, so it selects the expected one: 1440
  // and 1920 call for 1920, 960 and 1280 for 1280. Another stored width draws a warning itself,
  // and the display width is then not judged.
  void checkVC3() const {
    compare(Picture::storedHeight, displayHeight_);
    const bool is1080 = util::is_one_of(stored_.width, {1440, 1920});
    if (report_.warnUnexpectedValue(is1080 || util::is_one_of(stored_.width, {960, 1280}), Picture::storedWidth)) {
      compare(Picture::displayWidth, is1080 ? 1920 : 1280);
    }
    checkSampledSize(displayWidth_, displayHeight_);
  }

  // The display height selects the raster, which gives the stored height. If it is absent or fits
  // neither raster, the stored height is not judged. Unlike in the formats above, the sampled size
  // follows the stored size.
  void checkD10() const {
    compare(Picture::storedWidth, displayWidth_);
    for (const auto& raster : {raster625, raster525}) {
      if (displayHeight_ == raster.displayHeight) compare(Picture::storedHeight, raster.storedHeight);
    }
    checkSampledSize(stored_.width, stored_.height);
  }

  void checkBrevanRaw() const {
    using namespace MXFPictureSizes;
    // The first family has one expected size, whatever the display size says. For the second, the
    // display height picks one of three sizes, so 1080 leads to the stored size for 1920x1080, and
    // an unlisted height leaves it unjudged. With another coding only the sampled size is checked.
    if (MXFEssenceLabels::m83RawCodingFamily.matches(picture_.coding)) {
      checkBrevanRawStoredSize(BrevanRawFamily::m83, size3840x2160);
    } else if (MXFEssenceLabels::m71RawCodingFamily.matches(picture_.coding)) {
      for (const auto& display : {size1280x720, size1920x1080, size3840x2160}) {
        if (displayHeight_ == display.height) checkBrevanRawStoredSize(BrevanRawFamily::m71, display);
      }
    }
    checkSampledSize(stored_.width, stored_.height);
  }

  void checkRZTA() const {
    // The four dimensions are judged together, so a mismatch gives one finding that names them
    // all. Without a complete display size there is nothing to compare.
    if (picture_.hasDisplaySize() && !isRZTAStoredSize(stored_, picture_.displaySize)) {
      report_.warning(QormDiagnosticIds::UnexpectedMetadataValue,
                      "unexpected PictureDescriptor.storedWidth, PictureDescriptor.storedHeight, "
                      "PictureDescriptor.displayWidth and PictureDescriptor.displayHeight values");
    }
    checkSampledSize(stored_.width, stored_.height);
  }

  void checkUncompressed(const KLVKey& container) const {
    constexpr std::uint32_t width = StoredRaster::width;
    // A descriptor of another class is reported here, and the null check further down then skips
    // its component rules.
    report_.reportMissing(picture_.cdci, CDCI::className);
    require(descriptor_, Picture::signalStandard, MXFSignalStandards::bt601, "PictureDescriptor.SignalStandard");
    require(descriptor_, Picture::frameLayout, MXFFrameLayouts::separateFields, "PictureDescriptor.FrameLayout");
    require(descriptor_, Picture::storedWidth, width, "PictureDescriptor.StoredWidth");
    require(descriptor_, Picture::sampledWidth, width, "PictureDescriptor.SampledWidth");
    require(descriptor_, Picture::displayWidth, width, "PictureDescriptor.DisplayWidth");
    require(descriptor_, Picture::displayXOffset, 0, "PictureDescriptor.DisplayXOffset");
    require(descriptor_, Picture::displayF2Offset, 0, "PictureDescriptor.DisplayF2Offset");
    require(descriptor_, Picture::storedF2Offset, 0, "PictureDescriptor.StoredF2Offset");
    require(descriptor_, Picture::aspectRatio, MXFAspectRatios::ratio4x3, "PictureDescriptor.AspectRatio");
    if (picture_.cdci) checkUncompressedComponents(*picture_.cdci);
    // The line count comes from the container and not from the declared heights, so a wrong height
    // is found instead of selecting the other raster.
    if (isUncompressed525LineContainer(container)) checkUncompressedRaster(raster525);
    if (isUncompressed625LineContainer(container)) checkUncompressedRaster(raster625);
  }

  void checkProRes() const {
    constexpr auto codingPath = "PictureDescriptor.PictureEssenceCoding";
    boost::optional<QormSubsampling> subsampling;
    // The steps go from an absent label to one of another family, both errors, and then to an
    // unknown member of the family, a warning. The first failure ends the chain, so a label gets
    // one finding at most, and the subsampling is looked up only for a known coding.
    if (report_.reportMissing(descriptor_.hasPictureEssenceCoding(), codingPath) &&
        report_.reportUnexpectedValue(MXFEssenceLabels::proResCodingFamily.matches(picture_.coding), codingPath) &&
        report_.warnUnexpectedValue(isKnownProResCoding(picture_.coding), codingPath)) {
      subsampling = getProResSubsampling(getProResProfileAndLevel(picture_.coding));
    }
    if (picture_.cdci) checkProResComponents(*picture_.cdci, subsampling);
    report_.warnMissing(descriptor_.hasCodingEquations(), "PictureDescriptor.CodingEquations");
    report_.warnMissing(descriptor_.hasColourPrimaries(), "PictureDescriptor.ColourPrimaries");
  }

 private:
  /// Judges a size only if both it and the expected one are there.
  template <class Property>
  void compare(const Property& property, const Size& expected) const {
    // An optional without a value on either side ends the comparison without a finding. A property
    // that is always there converts to a filled optional, so only `expected` can then be missing.
    const Size size = valueOf(descriptor_, property);
    report_.warnUnexpectedValue(!size || !expected || size == expected, property);
  }

  /// An absent value is an error, and a wrong one a warning.
  template <class Set, class Property, class Value>
  void require(const Set& set, const Property& property, const Value& expected, const char* path) const {
    const auto& value = valueOf(set, property);
    // For an optional property valueOf gives an optional, for a mandatory one the plain value. The
    // latter cannot be absent, so the branch that dereferences must not be compiled for it.
    if constexpr (requires { value.has_value(); }) {
      if (report_.reportMissing(value.has_value(), path)) report_.warnUnexpectedValue(*value == expected, path);
    } else {
      report_.warnUnexpectedValue(value == expected, path);
    }
  }

  void checkSampledSize(const Size& width, const Size& height) const {
    compare(Picture::sampledHeight, height);
    compare(Picture::sampledWidth, width);
  }

  // `display` is the nominal size chosen by the caller, not the declared one, so the expected
  // stored size does not shift with a wrong display width.
  void checkBrevanRawStoredSize(BrevanRawFamily family, const QormPictureSize& display) const {
    const auto code = static_cast<std::uint16_t>(family);
    compare(Picture::storedWidth, getBrevanRawStoredWidth(display.width, code));
    compare(Picture::storedHeight, getBrevanRawStoredHeight(display.height, code));
  }

  void checkUncompressedComponents(const CDCI& cdci) const {
    constexpr std::uint32_t depth = 10;
    constexpr auto subsampling = MXFSubsamplings::chroma422;
    require(cdci, CDCI::horizontalSubsampling, subsampling.horizontal, "CDCIPictureDescriptor.HorizontalSubsampling");
    require(cdci, CDCI::verticalSubsampling, subsampling.vertical, "CDCIPictureDescriptor.VerticalSubsampling");
    require(cdci, CDCI::colourSiting, MXFColourSitings::coSiting, "CDCIPictureDescriptor.ColourSiting");
    require(cdci, CDCI::componentDepth, depth, "CDCIPictureDescriptor.ComponentDepth");
    // The levels and the range are derived from the fixed depth of 10 bits and not from the
    // declared one. A descriptor that declares 8 bits with matching levels therefore draws
    // warnings for these too.
    require(cdci, CDCI::blackReferenceLevel, getBlackReferenceLevel(depth),
            "CDCIPictureDescriptor.BlackReferenceLevel");
    require(cdci, CDCI::whiteReferenceLevel, getWhiteReferenceLevel(depth),
            "CDCIPictureDescriptor.WhiteReferenceLevel");
    require(cdci, CDCI::colourRange, getColourRange(depth), "CDCIPictureDescriptor.ColourRange");
  }

  void checkUncompressedRaster(const StoredRaster& raster) const {
    // A vector, because the property is compared as a whole: both line numbers must match, in this
    // order, and further entries are a mismatch.
    const std::vector lineMap{raster.lineMap.first, raster.lineMap.second};
    require(descriptor_, Picture::storedHeight, raster.storedHeight, "PictureDescriptor.StoredHeight");
    require(descriptor_, Picture::sampledHeight, raster.storedHeight, "PictureDescriptor.SampledHeight");
    require(descriptor_, Picture::displayHeight, raster.displayHeight, "PictureDescriptor.DisplayHeight");
    require(descriptor_, Picture::videoLineMap, lineMap, "PictureDescriptor.VideoLineMap");
    require(descriptor_, Picture::displayYOffset, raster.displayYOffset, "PictureDescriptor.DisplayYOffset");
  }

  void checkProResComponents(const CDCI& cdci, const boost::optional<QormSubsampling>& subsampling) const {
    constexpr auto alphaPath = "CDCIPictureDescriptor.AlphaSamplingDepth";
    constexpr auto verticalPath = "CDCIPictureDescriptor.VerticalSubsampling";
    // An unknown subsampling does not equal 4:2:2, so a coding that was not recognised takes the
    // second branch: alpha may be absent, but if present it must have 8 or 16 bits. With 4:2:2,
    // alpha of whatever depth is unexpected.
    if (subsampling == MXFSubsamplings::chroma422) {
      report_.warnUnexpected(!cdci.hasAlphaSamplingDepth(), alphaPath);
    } else if (cdci.hasAlphaSamplingDepth()) {
      report_.reportUnexpectedValue(util::is_one_of(cdci.getAlphaSamplingDepth(), {8, 16}), alphaPath);
    }
    // The factors can be compared only if the coding was recognised.
    if (!subsampling) return;
    if (report_.reportMissing(cdci.hasVerticalSubsampling(), verticalPath)) {
      report_.reportUnexpectedValue(cdci.getVerticalSubsampling() == subsampling->vertical, verticalPath);
    }
    report_.reportUnexpectedValue(cdci.getHorizontalSubsampling() == subsampling->horizontal,
                                  "CDCIPictureDescriptor.HorizontalSubsampling");
  }

  const PictureFacts& picture_;
  const PictureDescriptor& descriptor_;
  const MetadataReporter& report_;
  QormPictureSize stored_;
  Size displayWidth_;
  Size displayHeight_;
};

}  // namespace

void checkPictureFormat(const PictureFacts& picture, const KLVKey& container, const MetadataReporter& report) {
  const ValidatorEssenceKinds kinds(container);
  const FormatChecks checks(picture, report);
  // The kinds are tested independently, so a container gets the checks of each kind that it
  // matches, and none if it matches no kind listed here.
  if (kinds.isMPEGFamily()) checks.checkMPEG();
  if (kinds.is(DV)) checks.checkDV();
  if (kinds.is(VC3)) checks.checkVC3();
  if (kinds.is(D10)) checks.checkD10();
  if (kinds.is(BrevanRaw)) checks.checkBrevanRaw();
  if (kinds.is(RZTA)) checks.checkRZTA();
  if (kinds.is(Uncompressed)) checks.checkUncompressed(container);
  if (kinds.is(ProRes)) checks.checkProRes();
}

}  // namespace qorm
