/*
 * Walks the header metadata from the preface down and judges it against what the essence
 * containers call for. The container kinds choose the sound rules; the source package then yields
 * the package UID, timeline and track layout, which are kept as members and become the
 * expectations for the material package, the source package and the descriptors. That order
 * matters, as later checks read what earlier ones stored. Facts that must agree with other parts
 * of the file go to the cross validator, under a locator that points at the set in question. The
 * expectation about text metadata is written to the caller's variable.
 */
#include "product/validation/model/walk.hpp"

#include <algorithm>

#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>
#include <qorm/product/validation/diagnostics.hpp>

#include "mxf/dm/labels.hpp"
#include "mxf/metadata/elements.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/validation/model/descriptor_checks.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace QormDiagnosticIds;
using enum QormPictureFormat;
using enum QormSoundFormat;
using Expectation = QormMetadataValidator::Expectation;
using MXFStandardKeys::dataDataDefinition;
using MXFStandardKeys::soundDataDefinition;

/// The rules that the sound descriptors are held to.
enum class SoundRules { unsupported, d10, aes3, wave, floatingPoint, proxy };

// AS-11 has a closed list of its own, in which the text-based scheme does not figure. The other
// modes admit the text-based scheme, and restricted AVC the segmentation scheme as well.
bool isAdmittedScheme(const KLVKey& scheme, QormValidationMode::Enum mode) {
  using namespace AS11Labels;
  if (mode == QormValidationMode::AS11) return util::is_one_of(scheme, {coreScheme, segmentationScheme, ukDPPScheme});
  return scheme == TextBasedDMLabels::scheme ||
         (mode == QormValidationMode::RESTRICTED_AVC && scheme == segmentationScheme);
}

std::uint64_t countTracks(const GenericPackage& package, const KLVKey& dataDefinition) {
  const auto isOfKind = [&](const auto& track) { return hasDataDefinition(*track, dataDefinition); };
  return static_cast<std::uint64_t>(
      std::ranges::count_if(elementsOf<Track>(package, GenericPackage::tracks), isOfKind));
}

// The first track that both has the timecode data definition and starts its sequence with a
// timecode component wins. The package goes on owning the result.
const TimecodeComponent* findTimecode(const GenericPackage& package) {
  for (const auto& track : elementsOf<TimelineTrack>(package, GenericPackage::tracks)) {
    const auto* sequence = as<Sequence>(track->getSegment());
    if (!sequence || sequence->getComponentCount() == 0) continue;
    const auto* timecode = as<TimecodeComponent>(sequence->getComponentAt(0));
    if (timecode && hasDataDefinition(*track, MXFStandardKeys::timecodeDataDefinition)) return timecode;
  }
  return nullptr;
}

// Tracks without a segment are left out, so an index into the records need not be the index of the
// track.
std::vector<TrackRecord> trackRecordsOf(const GenericPackage& package) {
  std::vector<TrackRecord> records;
  for (const auto& track : elementsOf<Track>(package, GenericPackage::tracks)) {
    if (const auto segment = track->getSegment())
      records.push_back({segment->getDataDefinition(), track->getTrackID()});
  }
  return records;
}

/// One pass over a model whose essence containers the cross validator already knows.
class ModelWalk {
 public:
  // The containers are read from `cross` here, once, so it must have been given the preface's
  // essence containers before a walk is built.
  ModelWalk(const Preface& preface, QormCrossValidator& cross, Expectation& expectation, QormValidationMode::Enum mode,
            const MetadataReporter& reporter)
      : preface_(preface),
        cross_(cross),
        expectation_(expectation),
        mode_(mode),
        reporter_(reporter),
        pictureContainer_(cross.getEssenceContainer()),
        soundContainer_(cross.getSecondEssenceContainer()),
        kinds_(pictureContainer_, soundContainer_),
        listsTextScheme_(util::contains(preface.getDMSchemes(), TextBasedDMLabels::scheme)) {}

  void run() {
    // This is only the starting value: `expectation_` is handed to the MPEG picture check later,
    // and `checkTextScheme` reads it last. It is set before the first return, so the caller gets a
    // value even without a content storage.
    expectation_ = kinds_.is(RZTA) ? Expectation::TEXT_ALLOWED : kinds_.is(VC3) ? Expectation::NONE : Expectation::XML;
    soundRules_ = chooseSoundRules();
    checkOperationalPattern();
    checkIdentifications();
    const auto* storage = preface_.getContentStorage().get();
    if (!reporter_.about(&preface_).reportMissing(storage, Preface::contentStorage)) return;
    checkContentStorage(*storage);
    checkTextScheme();
  }

 private:
  /// Sound in a container that the picture does not go with is reported, and then checked as what it is.
  SoundRules chooseSoundRules() const {
    // The order of the tests decides. D-10 comes before any look at the sound container, and a
    // wave or private audio container outweighs the picture kind. For example, AVC with wave audio
    // is accepted in a delivery mode; in other modes it gives an error, yet `wave` is still
    // returned so that the descriptors get examined.
    const bool delivery = isDeliveryMode(mode_);
    if (kinds_.is(D10)) return SoundRules::d10;
    if (kinds_.has(BWF)) {
      if (!kinds_.is(VC3, HEVC, Uncompressed, ProRes) && !(kinds_.is(AVC) && delivery)) {
        reporter_.error(UnexpectedMetadata, "Wave audio is unsupported");
      }
      return SoundRules::wave;
    }
    if (kinds_.has(PrivateAudio)) {
      if (!kinds_.is(AVC, HEVC)) reporter_.error(UnexpectedMetadata, "FP32 audio is unsupported");
      return SoundRules::floatingPoint;
    }
    // In the delivery modes DV alone still leads to AES3 rules here.
    if (kinds_.is(DV) || (!delivery && (kinds_.isMPEGFamily() || kinds_.isRaw() || kinds_.is(VC3, ProRes)))) {
      return SoundRules::aes3;
    }
    // `unsupported` makes no finding yet; `checkSound` reports it if the layout has sound tracks.
    return kinds_.is(KMProxy) ? SoundRules::proxy : SoundRules::unsupported;
  }

  void checkOperationalPattern() const {
    // The cross validator makes its findings itself, so the locator is pointed at the preface for
    // the length of the call.
    const auto scope = reporter_.about(&preface_).locate();
    cross_.checkOperationalPattern(preface_.getOperationalPattern());
  }

  void checkIdentifications() const {
    const auto report = reporter_.about(&preface_);
    const auto count = preface_.getIdentificationCount();
    // An empty list has to stop here, because `count - 1` would wrap around below.
    if (!report.reportMissing(count != 0, Preface::identifications)) return;
    report.warnUnexpectedCount(count == 1, Preface::identifications);
    const auto* last = preface_.getIdentificationAt(count - 1).get();
    // The last identification is the one examined, and a null entry ends the check.
    if (!report.warnUnexpectedValue(last, "Preface.identifications[ IdentificationCount - 1 ]")) return;
    reporter_.about(last).warnUnexpectedValue(last->getProductUID() != MXFUID::zero(), "Identification.ProductUID");
  }

  // The source package is read first, because its UID, timeline and layout are what the material
  // package is compared with. The source package's own tracks and descriptors follow after that.
  void checkContentStorage(const ContentStorage& storage) {
    const auto report = reporter_.about(&storage);
    report.warnUnexpectedCount(storage.getPackageCount() == 2, ContentStorage::packages);
    if (report.reportMissing(storage.hasEssenceContainerData(), ContentStorage::essenceContainerData)) {
      report.reportUnexpectedCount(storage.getEssenceContainerDataCount() == 1, ContentStorage::essenceContainerData);
    }

    const auto* source = firstOf<SourcePackage>(storage, ContentStorage::packages).get();
    if (report.reportMissing(source, SourcePackage::className)) {
      sourcePackageUID_ = source->getPackageUID();
      checkEssenceContainerData(storage);
      readTimeline(*source);
    }
    // This is called without a source package too, since some kinds have a fixed layout that needs
    // none.
    chooseTrackLayout(source);
    if (!std::ranges::all_of(preface_.getDMSchemes(), [&](const auto& key) { return isAdmittedScheme(key, mode_); })) {
      reporter_.warning(UnexpectedMetadata, "unexpected descriptive metadata scheme in preface");
    }

    const auto* material = firstOf<MaterialPackage>(storage, ContentStorage::packages).get();
    if (report.reportMissing(material, MaterialPackage::className)) checkMaterialPackage(*material);
    if (source) {
      // The source reference stays at its zero default, so the clips of the source package must
      // end the chain, and no text is asked for.
      checkPackageTracks(source, {layout_, timeline_}, mode_, reporter_);
      checkDescriptors(*source);
    }
  }

  void checkEssenceContainerData(const ContentStorage& storage) const {
    // The caller has already reported both cases, so there is nothing to add.
    if (!storage.hasEssenceContainerData() || storage.getEssenceContainerDataCount() == 0) return;
    const auto* data = storage.getEssenceContainerDataAt(0).get();
    if (!reporter_.about(&storage).reportMissing(data, ContentStorage::essenceContainerData)) return;

    const auto report = reporter_.about(data);
    if (data->getLinkedPackageUID() != sourcePackageUID_) {
      report.warning(UnexpectedMetadataValue,
                     "inconsistent EssenceContainerData.linkedPackageUID and SourcePackage.packageUID");
    }
    {
      // The block limits the override to this one call.
      const auto scope = report.locate();
      cross_.checkBodySID(data->getBodySID());
    }
    if (report.warnAbsent(*data, EssenceContainerData::indexSID)) {
      const auto scope = report.locate();
      cross_.checkIndexSID(data->getIndexSID());
    }
  }

  void readTimeline(const SourcePackage& source) {
    // The first track sets the timeline that all the others are compared with. If it is absent or
    // of another kind, `timeline_` keeps its defaults, and the finding comes later from
    // `checkPackageTracks`.
    const auto* track = source.getTrackCount() != 0 ? as<TimelineTrack>(source.getTrackAt(0)) : nullptr;
    if (!track) return;
    timeline_ = readTimelineTrackFacts(track, reporter_);
    const auto scope = reporter_.about(track).locate();
    cross_.checkEditRate(timeline_.editRate);
  }

  void chooseTrackLayout(const SourcePackage* source) {
    // Timecode and picture are implied, so one sound track makes a D-10 package of 3 tracks, and
    // full DV has 2 + 4 + 1 = 7. An unknown kind keeps the empty layout of 2.
    if (kinds_.is(D10)) {
      layout_ = {.soundTracks = 1};
    } else if (kinds_.is(DV)) {
      // The data track within the DIF stream comes with the sound; picture alone is one track.
      if (!source || countTracks(*source, soundDataDefinition) != 0) layout_ = {.soundTracks = 4, .dataTracks = 1};
    } else if (kinds_.is(KMProxy)) {
      layout_ = {.soundTracks = 4};
    } else if (kinds_.isKnown() && source) {
      // The sound tracks are taken as found, but data tracks are capped at one. With 8 sound and 2
      // data tracks the layout has 2 + 8 + 1 = 11 tracks, so the package's 12 draw a count warning
      // in `checkPackageTracks`.
      layout_ = {.soundTracks = countTracks(*source, soundDataDefinition),
                 .dataTracks = std::min<std::uint64_t>(countTracks(*source, dataDataDefinition), 1)};
      reporter_.about(source).warnUnexpectedCount(
          mode_ == QormValidationMode::RESTRICTED_AVC || layout_.soundTracks % 2 == 0, "SourcePackage.AudioTracks");
    }
  }

  std::uint64_t dmTrackCount() const {
    // These tracks are expected in the material package only; the source layout keeps none.
    if (mode_ == QormValidationMode::AS11) return 3;
    if (mode_ == QormValidationMode::RESTRICTED_AVC) return 2;
    return listsTextScheme_ ? 1 : 0;
  }

  /// From MXF 1.3 on, the duration of a source track includes what lies before its origin.
  std::int64_t materialDuration() const {
    // The marker for an unknown duration must not enter the subtraction. With duration 1010 and
    // origin 10 the material package needs 1000 from version 1.3 on, and 1010 before.
    if (timeline_.duration == unknownDuration || preface_.getVersion() < mxfVersion1_3) {
      return timeline_.duration;
    }
    // Unsigned arithmetic lets extreme values from the file wrap, where a signed subtraction could
    // overflow with undefined behaviour.
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(timeline_.duration) -
                                     static_cast<std::uint64_t>(timeline_.origin));
  }

  void checkMaterialPackage(const MaterialPackage& material) const {
    if (material.getPackageUID() == sourcePackageUID_) {
      reporter_.about(&material).warning(
          UnexpectedMetadataValue, "SourcePackage.packageUID should be different from MaterialPackage.packageUID");
    }
    // The material package shares the edit rate and the sound and data tracks of the source
    // package, but its origin must be 0. Its clips must name the source package.
    checkPackageTracks(&material,
                       {.layout = {layout_.soundTracks, layout_.dataTracks, dmTrackCount()},
                        .timeline = {timeline_.editRate, 0, materialDuration()},
                        .sourceReference = sourcePackageUID_,
                        .needsText = listsTextScheme_},
                       mode_, reporter_);
    if (preface_.getVersion() >= mxfVersion1_3) checkTrackNumbers(material);
    if (const auto* timecode = findTimecode(material)) {
      const auto scope = reporter_.about(timecode).locate();
      cross_.checkDropFrame(static_cast<std::uint64_t>(timecode->getStartTimecode()), timeline_.origin,
                            static_cast<std::uint64_t>(timeline_.duration), timecode->getDropFrame());
    }
  }

  /// AS-11 numbers the sound tracks from 1; every other number is 0.
  void checkTrackNumbers(const MaterialPackage& material) const {
    const bool isAS11 = mode_ == QormValidationMode::AS11;
    std::uint32_t soundTracks = 0;
    for (const auto& track : elementsOf<Track>(material, GenericPackage::tracks)) {
      const auto report = reporter_.about(track.get());
      if (isAS11) report.reportMissing(track->hasTrackNumber(), Track::trackNumber);
      if (!track->hasTrackNumber()) continue;
      // The counter moves only for sound tracks that have a number. In AS-11 the sequence
      // timecode, picture, sound, sound is thus expected to be numbered 0, 0, 1, 2.
      const auto expected = isAS11 && hasDataDefinition(*track, soundDataDefinition) ? ++soundTracks : 0;
      report.warnUnexpectedValue(track->getTrackNumber() == expected, Track::trackNumber);
    }
  }

  void checkDescriptors(const SourcePackage& source) const {
    DescriptorContext context{reporter_, mode_, preface_.getVersion(), timeline_, trackRecordsOf(source)};
    const auto* multiple = as<MultipleDescriptor>(source.getDescriptor());
    // Without a multiple descriptor the package's own descriptor has to be the picture's, and no
    // sound or data descriptor is looked for.
    if (!multiple) {
      checkPicture(as<PictureDescriptor>(source.getDescriptor()), source, context);
      return;
    }

    // The data track of DV lies within the DIF stream and has no descriptor.
    const bool describesData = layout_.dataTracks != 0 && !kinds_.is(DV);
    const auto report = reporter_.about(multiple);
    // One descriptor belongs to the picture and one to each sound track, so 8 sound tracks and a
    // described data track make 1 + 8 + 1 = 10.
    report.warnUnexpectedCount(multiple->getSubDescriptorCount() == 1 + layout_.soundTracks + (describesData ? 1 : 0),
                               MultipleDescriptor::subDescriptors);
    // For D-10 the multiple descriptor must name the picture container itself instead of the label
    // for multiple wrappings.
    checkFileDescriptor(multiple, timeline_.editRate,
                        kinds_.is(D10) ? pictureContainer_ : MXFStandardKeys::multipleWrappings, {}, context);
    checkPicture(firstOf<PictureDescriptor>(*multiple, MultipleDescriptor::subDescriptors).get(), *multiple, context);
    if (layout_.soundTracks != 0) checkSound(*multiple, context);
    if (!describesData) return;
    const auto* anc = firstOf<ANCDataDescriptor>(*multiple, MultipleDescriptor::subDescriptors).get();
    if (report.reportMissing(anc, ANCDataDescriptor::className)) {
      checkFileDescriptor(anc, timeline_.editRate, MXFEssenceLabels::ancDataContainer, dataDataDefinition, context);
    }
  }

  void checkPicture(const PictureDescriptor* picture, const MetadataRoot& owner, DescriptorContext& context) const {
    // The finding points at the owner, as there is no picture descriptor to point at.
    if (!reporter_.about(&owner).reportMissing(picture, PictureDescriptor::className)) return;
    if (kinds_.isMPEGFamily()) {
      checkMPEGPictureDescriptor(picture, pictureContainer_, expectation_, context);
    } else {
      checkPictureDescriptor(picture, pictureContainer_, context);
    }
  }

  bool isQuantizationAllowed(std::uint32_t bits) const {
    // Only floating-point and AES3 sound are limited here. D-10 and proxy descriptors have their
    // depth judged in their own checks, and wave sound may have any depth as long as the tracks
    // agree in standard mode.
    if (soundRules_ == SoundRules::floatingPoint) return bits == 32;
    if (soundRules_ != SoundRules::aes3) return true;
    if (kinds_.is(DV)) return bits == 16;
    if (kinds_.isRaw() || kinds_.is(AVC)) return bits == 24;
    // MPEG HD takes 16 or 24 bits; the kinds that remain are not limited.
    return !kinds_.is(MPEGHD) || bits == 16 || bits == 24;
  }

  void checkSound(const MultipleDescriptor& multiple, DescriptorContext& context) const {
    const auto* first = firstOf<SoundDescriptor>(multiple, MultipleDescriptor::subDescriptors).get();
    // Unsupported sound is reported as a missing descriptor even if one is there, since no rules
    // exist to check it by.
    if (!reporter_.about(&multiple).reportMissing(first && soundRules_ != SoundRules::unsupported,
                                                  SoundDescriptor::className)) {
      return;
    }
    // The depth of the first descriptor becomes the reference for the others: if it is 24, a
    // second descriptor with 16 bits is an error in standard mode.
    const auto bits = first->getQuantizationBits();
    reporter_.about(first).reportUnexpectedValue(isQuantizationAllowed(bits), SoundDescriptor::quantizationBits);
    if (soundRules_ == SoundRules::d10) {
      checkD10SoundDescriptor(first, soundContainer_, context);
    } else if (soundRules_ == SoundRules::proxy) {
      checkSoundTracks(multiple, checkProxySoundDescriptor, context);
    } else if (soundRules_ == SoundRules::aes3) {
      checkSoundTracks(multiple, checkAES3AudioDescriptor, bits, context);
    } else {
      // Floating-point sound comes here too, so it also needs wave descriptors.
      checkSoundTracks(multiple, checkWaveAudioDescriptor, bits, context);
    }
  }

  /// Checks one descriptor of the class that `check` takes for each sound track.
  template <class Descriptor, class... Parameters>
  void checkSoundTracks(const MultipleDescriptor& multiple,
                        void (*check)(const Descriptor*, const KLVKey&, Parameters...),
                        std::type_identity_t<Parameters>... arguments) const {
    // The argument types come from `check` alone, so `context` stays a reference to the caller's
    // object. With 4 sound tracks and 3 descriptors of the class, the 3 are checked and one
    // finding is made; with 5, the fifth is not examined.
    const auto descriptors = elementsOf<Descriptor>(multiple, MultipleDescriptor::subDescriptors);
    const auto count = std::min<std::uint64_t>(descriptors.size(), layout_.soundTracks);
    for (std::uint64_t i = 0; i < count; ++i) check(descriptors[i].get(), soundContainer_, arguments...);
    reporter_.about(&multiple).reportMissing(count == layout_.soundTracks, Descriptor::className);
  }

  void checkTextScheme() const {
    // `TEXT_ALLOWED` matches neither test, so that text may be present or absent without a
    // finding.
    if (expectation_ == Expectation::TEXT_REQUIRED && !listsTextScheme_) {
      reporter_.warning(MissingMetadata, "missing text based descriptive metadata");
    }
    if (util::is_one_of(expectation_, {Expectation::NONE, Expectation::XML}) && listsTextScheme_) {
      reporter_.warning(MissingMetadata, "unexpected text based descriptive metadata");
    }
  }

  // The references are not owned and must outlive the walk.
  const Preface& preface_;
  QormCrossValidator& cross_;
  Expectation& expectation_;
  const QormValidationMode::Enum mode_;
  const MetadataReporter reporter_;
  // The two containers have to stay declared before `kinds_`, which is built from them: members
  // are initialised in the order of declaration, whatever the constructor's list says.
  const KLVKey pictureContainer_;
  const KLVKey soundContainer_;
  const ValidatorEssenceKinds kinds_;
  const bool listsTextScheme_;

  // The members from here on are filled in during `run`, and hold defaults until then.
  SoundRules soundRules_ = SoundRules::unsupported;
  UMID sourcePackageUID_;  ///< Without a source package a new one, which nothing matches.
  Timeline timeline_;      ///< Of the source package.
  TrackLayout layout_;     ///< Of the source package.
};

}  // namespace

void checkHeaderMetadataModel(const MXFMetadataModel& model, QormCrossValidator& cross, Expectation& expectation,
                              QormValidationMode::Enum mode, const MetadataReporter& reporter) {
  // The preface must be the first set of the model. An empty model gives a null root, which ends
  // in the same finding as a first set of another class.
  const auto* root = model.empty() ? nullptr : model.front().get();
  const auto* preface = as<Preface>(root);
  const auto report = reporter.about(root);
  if (!report.reportMissing(preface, Preface::className)) return;
  // An unexpected version is an error but does not stop the walk.
  report.reportUnexpectedValue(util::is_one_of(preface->getVersion(), {mxfVersion1_2, mxfVersion1_3}),
                               Preface::version);
  {
    // Both calls have to precede the walk: its constructor asks `cross` for the essence containers
    // that are handed over here.
    const auto scope = report.locate();
    cross.checkMXFVersion(preface->getVersion());
    cross.checkEssenceContainers(preface->getEssenceContainers());
  }
  ModelWalk(*preface, cross, expectation, mode, reporter).run();
}

}  // namespace qorm
