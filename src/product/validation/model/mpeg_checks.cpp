/*
 * Checks the MPEG-2, MPEG-4, AVC and HEVC side of a picture descriptor and tells the caller
 * through `expectation` when text-based metadata is required. After the general picture checks,
 * one MPEGChecks object reports which descriptor classes are missing and judges the properties of
 * those that are there. Meanwhile it gathers bit rate, profile, depth and subsampling into
 * StreamFacts. The last steps derive a profile or coding label from these facts and compare it
 * with the declared one, so they cannot move ahead of the gathering.
 */
#include <type_traits>

#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/hevc_video.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>

#include "mxf/metadata/elements.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/validation/model/descriptor_checks.hpp"
#include "product/validation/model/picture_facts.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using Expectation = QormMetadataValidator::Expectation;
using MPEG = MPEGVideoDescriptor;
using MPEG4 = MPEG4VideoSubDescriptor;
using AVC = AVCVideoSubDescriptor;
using HEVC = HEVCVideoSubDescriptor;

constexpr auto aspectRatioPath = "PictureDescriptor.AspectRatio";

/// What the descriptors declare about the stream. A later one overrules an earlier one.
struct StreamFacts {
  const MetadataRoot* source = nullptr;  ///< The last descriptor, which findings about the profile name.
  const char* sourceName = nullptr;
  boost::optional<std::uint32_t> bitRate;
  boost::optional<std::uint8_t> profileAndLevel;
  boost::optional<std::uint32_t> componentDepth;
  // Stays 4:4:4 for an RGBA picture, as only a CDCI descriptor replaces it.
  QormSubsampling subsampling = MXFSubsamplings::chroma444;
  boost::optional<std::uint8_t> profile;
  boost::optional<std::uint16_t> profileConstraint;
};

// An absent value leaves the earlier fact in place, so a later descriptor overrules only what it
// declares itself.
template <class Fact, class Value>
void gather(boost::optional<Fact>& fact, const boost::optional<Value>& value) {
  if (value) fact = *value;
}

// Serves one call of `run`, since the gathered facts are not reset. It refers to the descriptor
// and the context without owning them, so both must outlive it. A null class pointer means that
// the descriptor has no such part.
class MPEGChecks {
 public:
  MPEGChecks(const PictureDescriptor& descriptor, const DescriptorContext& context)
      : picture_(descriptor),
        context_(context),
        report_(context.reporter.about(&descriptor)),
        mpeg_(as<MPEG>(&descriptor)),
        mpeg4_(firstOf<MPEG4>(descriptor, GenericDescriptor::genericSubDescriptors).get()),
        avc_(firstOf<AVC>(descriptor, GenericDescriptor::genericSubDescriptors).get()),
        hevc_(firstOf<HEVC>(descriptor, GenericDescriptor::genericSubDescriptors).get()) {}

  void run(Expectation& expectation) {
    if (picture_.isAVC()) {
      // Comes before the sub-descriptor checks because it settles isAVCIntra_, on which their rule
      // for parameter set flags depends.
      checkAVCPicture(expectation);
    } else if (picture_.isHEVC()) {
      expectation = Expectation::TEXT_REQUIRED;
      report_.reportMissing(hevc_, HEVC::className);
      report_.reportUnexpectedValue(picture_.descriptor.getAspectRatio() == squarePixelRatio(), aspectRatioPath);
    } else if (picture_.isSStP()) {
      report_.reportMissing(mpeg_ || mpeg4_, "MPEGVideoDescriptor or MPEG4VideoSubDescriptor");
    } else {
      report_.reportMissing(mpeg_, MPEG::className);
    }

    // This order is the precedence of the facts: if both declare a bit rate, the MPEG-4
    // sub-descriptor wins over the MPEG descriptor.
    if (mpeg_) checkMPEGVideoDescriptor(*mpeg_);
    if (mpeg4_) checkMPEG4SubDescriptor(*mpeg4_);
    if (avc_) checkSubDescriptor(*avc_, AVC::bPictureCount, avcIntraConstraint);
    if (hevc_) checkSubDescriptor(*hevc_, HEVC::maxBPictureCount, HEVCConstraint::intra);

    if (picture_.isSStP()) checkSStPLevel();
    // Stands last because a profile without a coding label throws here; the findings above are
    // reported by then.
    if (const auto* expected = codingOfProfile()) warnOfProfileUnless(picture_.coding == *expected);
  }

 private:
  bool isProgressive() const { return !picture_.isFieldBased(); }
  // A field-based layout declares the height of one field, so a picture of 1080 lines shows up as
  // 540.
  std::uint32_t fullHDHeight() const { return isProgressive() ? 1080 : 540; }

  // With square pixels the aspect ratio is simply width to height, for example 1280 to 720.
  MXFRational squarePixelRatio() const {
    return {static_cast<std::int32_t>(picture_.displaySize.width),
            static_cast<std::int32_t>(picture_.displaySize.height)};
  }

  // The MPEG descriptor goes before the AVC sub-descriptor. If neither declares a length, 1 is
  // assumed, so a 1920x1080 AVC picture without one counts as HD intra.
  std::uint16_t maxGOP() const {
    if (mpeg_ && mpeg_->hasMaxGOP()) return mpeg_->getMaxGOP();
    return avc_ && avc_->hasMaxGOP() ? avc_->getMaxGOP() : 1;
  }

  void checkAVCPicture(Expectation& expectation) {
    using namespace MXFMPEGLabels;
    const auto& size = picture_.displaySize;
    const bool is1080 = size.height == fullHDHeight() && util::is_one_of(size.width, {1920, 1440});
    const bool is720 = size == MXFPictureSizes::size1280x720 || size == MXFPictureSizes::size960x720;
    // Intra coding is told in two ways: by raster and GOP length, and by the coding label. If they
    // disagree, the label draws a warning, but either one is enough to set isAVCIntra_.
    const bool isHDIntra = is1080 && maxGOP() == 1;
    const bool isIntraClass = avcIntra50Family.matches(picture_.coding) || avcIntra100Family.matches(picture_.coding) ||
                              avcIntra200Family.matches(picture_.coding);
    isAVCIntra_ = isHDIntra || isIntraClass;

    // The label does not count here: an intra label on a picture with a GOP length of 12 still
    // makes text-based metadata required.
    if (!isHDIntra) expectation = Expectation::TEXT_REQUIRED;
    report_.warnUnexpectedValue(isHDIntra == isIntraClass, "PictureDescriptor.PictureEssenceCoding");
    if (isAVCIntra_) {
      report_.reportMissing(mpeg_, MPEG::className);
    } else {
      report_.reportMissing(avc_, AVC::className);
    }
    // The HD rasters count as 16:9 even if stretched, such as 1440x1080 or 960x720. Other sizes
    // must have square pixels.
    report_.reportUnexpectedValue(
        picture_.descriptor.getAspectRatio() == (is1080 || is720 ? MXFAspectRatios::ratio16x9 : squarePixelRatio()),
        aspectRatioPath);
  }

  // Makes `set` the one that findings about the profile name, and returns a reporter with `set` as
  // its subject.
  template <class Set>
  MetadataReporter takeAsSource(const Set& set) {
    stream_.source = &set;
    stream_.sourceName = Set::className;
    return report_.about(&set);
  }

  void gatherComponents(const CDCIPictureDescriptor& cdci) {
    stream_.componentDepth = cdci.getComponentDepth();
    // Vertical subsampling is optional, and 1 stands in for it, so a horizontal value of 2 alone
    // reads as 4:2:2.
    stream_.subsampling = {cdci.getHorizontalSubsampling(),
                           valueOf(cdci, CDCIPictureDescriptor::verticalSubsampling).value_or(1)};
  }

  /// AVC uses this class too, but none of its properties, which describe MPEG-2.
  void checkMPEGVideoDescriptor(const MPEG& mpeg) {
    const auto report = takeAsSource(mpeg);
    // One list of properties serves both cases. Nothing is gathered for AVC, whose bit rate and
    // profile come from its own sub-descriptor instead.
    const auto check = [&](const auto&... properties) {
      if (picture_.isAVC()) {
        report.warnPresent(mpeg, properties...);
      } else {
        report.warnAbsent(mpeg, properties...);
        gather(stream_.bitRate, valueOf(mpeg, MPEG::bitRate));
        gather(stream_.profileAndLevel, valueOf(mpeg, MPEG::profileAndLevel));
      }
    };
    check(MPEG::singleSequence, MPEG::constantBFrames, MPEG::codedContentType, MPEG::lowDelay, MPEG::closedGOP,
          MPEG::identicalGOP, MPEG::maxGOP, MPEG::bPictureCount, MPEG::bitRate, MPEG::profileAndLevel);
    gatherComponents(mpeg);
  }

  void checkMPEG4SubDescriptor(const MPEG4& mpeg4) {
    takeAsSource(mpeg4).warnAbsent(mpeg4, MPEG4::singleSequence, MPEG4::constantBVOPs, MPEG4::codedContentType,
                                   MPEG4::lowDelay, MPEG4::closedGOV, MPEG4::identicalGOV, MPEG4::maxGOV,
                                   MPEG4::bVOPCount, MPEG4::bitRate, MPEG4::profileAndLevel);
    gather(stream_.bitRate, valueOf(mpeg4, MPEG4::bitRate));
    gather(stream_.profileAndLevel, valueOf(mpeg4, MPEG4::profileAndLevel));

    // The sub-descriptor does not tell the kind of components, so they are taken from the picture
    // descriptor, which may be of either class.
    const auto* rgba = as<RGBAPictureDescriptor>(&picture_.descriptor);
    report_.reportMissing(picture_.cdci || rgba, "CDCIPictureDescriptor or RGBAPictureDescriptor");
    if (picture_.cdci) gatherComponents(*picture_.cdci);
    if (rgba) {
      // The first component stands for all three; the check below reports a layout whose sizes
      // differ.
      stream_.componentDepth = rgba->getPixelLayout().components[0].size;
      checkRGBAPictureDescriptor(*rgba, context_.reporter);
    }
  }

  /// The rules of AVC and HEVC, which name the same things alike.
  template <class Set>
  void checkSubDescriptor(const Set& set, const OptionalProperty<Set, std::uint16_t>& bPictureCount,
                          std::uint16_t intraConstraint) {
    const auto report = takeAsSource(set);
    // Without a profile constraint the stream counts as not intra, and the stricter intra rules do
    // not apply.
    const bool intra = (valueOf(set, Set::profileConstraint).value_or(0) & intraConstraint) != 0;
    // An absent property draws one warning and is not judged further; `accepts` sees present
    // values only.
    const auto check = [&](const auto& property, auto accepts) {
      if (report.warnAbsent(set, property)) report.warnUnexpectedValue(accepts(*valueOf(set, property)), property);
    };
    // Binds a value for intra streams only: a maxGOP of 12 passes if the stream is not intra and
    // draws a warning if it is, as 1 is expected then. The inner lambda copies its captures
    // because it outlives the parameter `expected`.
    const auto ifIntra = [&](int expected) { return [=](int value) { return !intra || value == expected; }; };
    const auto contentKind = isProgressive() ? progressiveContent : intra ? interlacedFrameContent : interlacedContent;
    const bool constantSets = std::is_same_v<Set, AVC> && isAVCIntra_;

    report.warnAbsent(set, Set::profileConstraint);
    check(Set::constantBPicture, ifIntra(true));
    check(Set::codedContentKind, [&](std::uint8_t kind) { return kind == contentKind; });
    check(Set::closedGOP, ifIntra(true));
    check(Set::identicalGOP, ifIntra(true));
    check(Set::maxGOP, ifIntra(1));
    // The member differs between the two sets, but findings use AVC's property name for both.
    check(OptionalProperty<Set, std::uint16_t>{AVC::bPictureCount.name, bPictureCount.member}, ifIntra(0));
    report.warnAbsent(set, Set::maximumBitRate, Set::profile, Set::level);
    report.warnUnexpectedValue(isDecodingDelayAllowed(set.getDecodingDelay(), intra), Set::decodingDelay);
    check(Set::maximumRefFrames, ifIntra(0));
    // Outside standard mode a stream that is not intra may have any flag. In standard mode it
    // needs the sets in every GOP; for picture parameter sets, every access unit will do as well.
    check(Set::sequenceParameterSetFlag, [&](std::uint8_t flag) {
      return intra ? isIntraFlagAllowed(flag, constantSets) : !context_.isStandardMode() || flag == inEveryGOP;
    });
    check(Set::pictureParameterSetFlag, [&](std::uint8_t flag) {
      return intra ? isIntraFlagAllowed(flag, constantSets)
                   : !context_.isStandardMode() || flag == inEveryGOP || flag == inEveryAccessUnit;
    });
    report_.reportMissing(picture_.cdci, CDCIPictureDescriptor::className);

    gather(stream_.bitRate, valueOf(set, Set::maximumBitRate));
    gather(stream_.profile, valueOf(set, Set::profile));
    gather(stream_.profileConstraint, valueOf(set, Set::profileConstraint));
  }

  // Intra pictures wait for no others, so their delay must be 0. Otherwise standard mode allows up
  // to 2 pictures if progressive and 4 if field-based: a delay of 3 passes only for the latter.
  bool isDecodingDelayAllowed(std::uint8_t pictures, bool intra) const {
    return intra ? pictures == 0 : !context_.isStandardMode() || pictures <= (isProgressive() ? 2 : 4);
  }

  // Standard mode accepts exactly one flag, depending on whether the sets are to be constant;
  // other modes accept both.
  bool isIntraFlagAllowed(std::uint8_t flag, bool constantSets) const {
    if (context_.isStandardMode()) return flag == (constantSets ? constantInEveryAccessUnit : inEveryAccessUnit);
    return flag == constantInEveryAccessUnit || flag == inEveryAccessUnit;
  }

  void checkSStPLevel() const {
    // The lookup needs all four facts, so the level is not judged if one is missing.
    if (!stream_.profileAndLevel || !picture_.hasDisplaySize() || !stream_.componentDepth || !stream_.bitRate) return;
    const auto fitting =
        getMPEG4SStPProfileAndLevel(picture_.displaySize, isProgressive(), stream_.subsampling, *stream_.componentDepth,
                                    context_.timeline.editRate, *stream_.bitRate);
    // A result of 0 gives nothing to compare with, and the declared value then passes.
    warnOfProfileUnless(fitting == 0 || fitting == *stream_.profileAndLevel);
  }

  /// The coding label that the declared profile calls for, or null if too little is declared.
  const KLVKey* codingOfProfile() const {
    if (!picture_.descriptor.hasPictureEssenceCoding()) return nullptr;
    if (!picture_.isAVC() && !picture_.isHEVC()) {
      if (!stream_.profileAndLevel || !picture_.descriptor.hasDisplayHeight()) return nullptr;
      // 540 lines are half height only in a progressive layout; in a field-based one they are a
      // whole field of 1080.
      const bool halfHeight = picture_.displaySize.height == fullHDHeight() / 2;
      return &getMPEGPictureEssenceCoding(picture_.isSStP(), *stream_.profileAndLevel, halfHeight);
    }
    if (!stream_.profile || !stream_.profileConstraint) return nullptr;
    if (picture_.isHEVC()) return &getHEVCPictureEssenceCoding(*stream_.profile, *stream_.profileConstraint);
    const auto& editRate = context_.timeline.editRate;
    // If no bit rate is declared, the one that belongs to the present coding label and edit rate
    // fills in.
    return &getAVCPictureEssenceCoding(*stream_.profile, *stream_.profileConstraint, picture_.displaySize,
                                       isProgressive(), editRate,
                                       stream_.bitRate.value_or(getAVCIntraBitRate(picture_.coding, editRate)));
  }

  // Callers get here only after a profile has been gathered, which means that takeAsSource has set
  // the source.
  void warnOfProfileUnless(bool ok) const {
    report_.about(stream_.source).warnUnexpectedValue(ok, {stream_.sourceName, "profileAndLevel"});
  }

  const PictureFacts picture_;
  const DescriptorContext& context_;
  const MetadataReporter report_;
  const MPEG* mpeg_;
  const MPEG4* mpeg4_;
  const AVC* avc_;
  const HEVC* hevc_;
  bool isAVCIntra_ = false;
  StreamFacts stream_;
};

}  // namespace

void checkMPEGPictureDescriptor(const PictureDescriptor* descriptor, const KLVKey& container, Expectation& expectation,
                                DescriptorContext& context) {
  // Has to run first, as it asserts that the descriptor, dereferenced below, is not null.
  checkPictureDescriptor(descriptor, container, context);
  MPEGChecks(*descriptor, context).run(expectation);
}

}  // namespace qorm
