/*
 * Gathers one AS-11 record from the object model below a Preface. Picture and sound values come
 * from the descriptors of the file source package, programme values from the tracks of the
 * material package. A track is read as a sequence, each component of it in turn, and a segment's
 * framework decides by its class which reader fills the record. The functions share only that
 * record, so a second framework of the same class overwrites the values it holds, while programme
 * parts pile up in the list of segments.
 */
#include <algorithm>

#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/mxf/dm/as11_metadata.hpp>
#include <qorm/mxf/dm/as11_sets.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/dm/active_format.hpp"
#include "mxf/dm/labels.hpp"
#include "mxf/dm/packages.hpp"
#include "mxf/metadata/elements.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using Record = QormDefaultAS11Metadata;

// Values without a `has` test are read from each core framework. The two that have one are
// optional.
void readCore(const AS11CoreFramework& set, Record& record) {
  record.seriesTitle = set.getSeriesTitle();
  record.programmeTitle = set.getProgrammeTitle();
  record.episodeTitleNumber = set.getEpisodeTitleNumber();
  record.shimName = set.getShimName();
  record.shimVersion = set.getShimVersion();
  record.audioTrackLayout = set.getAudioTrackLayout();
  record.primaryAudioLanguage = set.getPrimaryAudioLanguage();
  record.closedCaptionsPresent = set.getClosedCaptionsPresent();
  // An absent optional value leaves the field as it was: at the record's default, or at what an
  // earlier core framework put there.
  if (set.hasClosedCaptionsType()) record.closedCaptionsType = set.getClosedCaptionsType();
  if (set.hasClosedCaptionsLanguage()) record.closedCaptionsLanguage = set.getClosedCaptionsLanguage();
}

// Works like `readCore`: each `has` test guards an optional value, so a field whose property is
// absent is not touched. Keep the test when adding an optional property here.
void readUKDPP(const AS11UKDPPFramework& set, Record& record) {
  record.productionNumber = set.getProductionNumber();
  record.synopsis = set.getSynopsis();
  record.originator = set.getOriginator();
  record.copyrightYear = set.getCopyrightYear();
  if (set.hasOtherIdentifier()) record.otherIdentifier = set.getOtherIdentifier();
  if (set.hasOtherIdentifierType()) record.otherIdentifierType = set.getOtherIdentifierType();
  if (set.hasGenre()) record.genre = set.getGenre();
  if (set.hasDistributor()) record.distributor = set.getDistributor();
  if (set.hasPictureRatio()) record.pictureRatio = set.getPictureRatio();
  record.is3D = set.getIs3D();
  if (set.hasTypeOf3D()) record.typeOf3D = set.getTypeOf3D();
  if (set.hasProductPlacement()) record.productPlacement = set.getProductPlacement();
  record.psePass = set.getPSEPass();
  if (set.hasPSEManufacturer()) record.pseManufacturer = set.getPSEManufacturer();
  if (set.hasPSEVersion()) record.pseVersion = set.getPSEVersion();
  if (set.hasVideoComments()) record.videoComments = set.getVideoComments();
  record.secondaryAudioLanguage = set.getSecondaryAudioLanguage();
  record.tertiaryAudioLanguage = set.getTertiaryAudioLanguage();
  record.audioLoudnessStandard = set.getAudioLoudnessStandard();
  if (set.hasAudioComments()) record.audioComments = set.getAudioComments();
  record.lineUpStart = set.getLineUpStart();
  record.identClockStart = set.getIdentClockStart();
  record.audioDescriptionPresent = set.getAudioDescriptionPresent();
  if (set.hasAudioDescriptionType()) record.audioDescriptionType = set.getAudioDescriptionType();
  record.openCaptionsPresent = set.getOpenCaptionsPresent();
  if (set.hasOpenCaptionsType()) record.openCaptionsType = set.getOpenCaptionsType();
  if (set.hasOpenCaptionsLanguage()) record.openCaptionsLanguage = set.getOpenCaptionsLanguage();
  record.signingPresent = set.getSigningPresent();
  if (set.hasSignLanguage()) record.signLanguage = set.getSignLanguage();
  record.completionDate = set.getCompletionDate();
  if (set.hasTextlessElementsExist()) record.textlessElementsExist = set.getTextlessElementsExist();
  if (set.hasProgrammeHasText()) record.programmeHasText = set.getProgrammeHasText();
  if (set.hasProgrammeTextLanguage()) record.programmeTextLanguage = set.getProgrammeTextLanguage();
  record.contactEmail = set.getContactEmail();
  record.contactTelephoneNumber = set.getContactTelephoneNumber();
}

void readText(const TextBasedDMFramework& framework, Record& record) {
  const auto text = std::dynamic_pointer_cast<const UTF8TextBasedSet>(framework.getTextBasedObject());
  // The scheme tells the programme text from other text sets that use the same class. A missing
  // text object, one of another class or one with another scheme leaves the record alone.
  if (text && text->getTextBasedMetadataPayloadSchemeID() == AS11Labels::textPayloadScheme) {
    record.utf8TextData = text->getUTF8TextData();
  }
}

/// Returns how far the segment moves the position on its track: only programme parts count.
std::int64_t readSegment(const DMSegment& segment, std::int64_t position, Record& record) {
  // May be null. Each cast below then gives null too, so a segment without a framework changes
  // nothing and returns 0.
  const auto* framework = segment.getDMFramework().get();
  if (const auto* part = dynamic_cast<const AS11SegmentationFramework*>(framework)) {
    util::assert_true(segment.hasDuration(), "segment has duration");
    // The part starts at the position reached so far on its own track. With a part of 1000, a
    // filler of 250 and a part of 500, the starts are 0 and 1250.
    record.segments.push_back({part->getPartNumber(), part->getPartTotal(), position, segment.getDuration()});
    return segment.getDuration();
  }
  if (const auto* core = dynamic_cast<const AS11CoreFramework*>(framework)) readCore(*core, record);
  if (const auto* ukDPP = dynamic_cast<const AS11UKDPPFramework*>(framework)) readUKDPP(*ukDPP, record);
  if (const auto* text = dynamic_cast<const TextBasedDMFramework*>(framework)) readText(*text, record);
  // The other frameworks leave the position where it is, even if their segment has a duration.
  return 0;
}

std::int64_t readComponent(const Component* component, std::int64_t position, Record& record) {
  if (const auto* segment = dynamic_cast<const DMSegment*>(component)) return readSegment(*segment, position, record);
  // Whatever is not a segment must be a filler. A null component fails this test as well, so the
  // next lines can use the pointer.
  util::assert_true(dynamic_cast<const Filler*>(component), "valid DM sequence component");
  util::assert_true(component->hasDuration(), "filler has duration");
  return component->getDuration();
}

void readTrack(const Track& track, Record& record) {
  const auto sequence = std::dynamic_pointer_cast<const Sequence>(track.getSegment());
  // Skips tracks of other kinds, such as picture, sound or timecode, and those whose segment is
  // not a sequence.
  if (!sequence || sequence->getDataDefinition() != MXFStandardKeys::descriptiveDataDefinition) return;
  std::int64_t position = 0;
  for (std::size_t i = 0; i < sequence->getComponentCount(); ++i) {
    // The component gets the position before its own duration is added, which makes it the start
    // of a part. The sum is tested before it is used, so durations that overflow end the reading
    // with an assertion.
    const auto end = util::checked_add(position, readComponent(sequence->getComponentAt(i).get(), position, record));
    util::assert_true(end, "valid segments");
    position = *end;
  }
}

void readPicture(const PictureDescriptor& picture, std::uint16_t version, Record& record) {
  if (picture.hasActiveFormatDescriptor()) {
    // The code is worked out from the descriptor together with the Preface version, not copied as
    // it stands.
    record.afd = getActiveFormatCode(picture.getActiveFormatDescriptor(), version);
  }
  if (picture.hasCodingEquations()) record.codingEquations = picture.getCodingEquations();
}

void readSounds(const std::vector<std::shared_ptr<SoundDescriptor>>& sounds, Record& record) {
  auto& lists = record.mcaLabelSubDescriptors;
  for (const auto& sound : sounds) {
    const auto wave = std::dynamic_pointer_cast<WaveAudioDescriptor>(sound);
    // The record has room for one channel assignment, so the last wave descriptor that has one
    // decides.
    if (wave && wave->hasChannelAssignment()) record.channelAssignment = wave->getChannelAssignment();
    // Each sound descriptor adds a list, even an empty one, so that the index of a list is the
    // index of its descriptor.
    lists.push_back(elementsOf<MCALabelSubDescriptor>(*sound, GenericDescriptor::genericSubDescriptors));
  }
  // Two descriptors without labels leave no lists instead of two empty ones. If only the first has
  // labels, both lists stay, as the second still marks its descriptor's place.
  if (std::all_of(lists.begin(), lists.end(), [](const MCALabels& labels) { return labels.empty(); })) lists.clear();
}

}  // namespace

// Asserts that the Preface, its ContentStorage, a source package and a material package are there.
// Descriptors and frameworks may be missing: their fields then keep the record's defaults.
std::shared_ptr<QormAS11Metadata> createQormAS11Metadata(const std::shared_ptr<Preface>& preface) {
  util::assert_true(preface, "preface is present");
  auto record = std::make_shared<Record>();
  if (preface->hasDarkProperty(AS11Labels::prefaceLabelBatch)) {
    // A dark property is held as coded bytes, so the batch is decoded here.
    util::internalize(preface->getDarkProperty(AS11Labels::prefaceLabelBatch), record->prefaceLabels);
  }

  const auto storage = preface->getContentStorage();
  util::assert_true(storage, "model has a ContentStorage");
  // The search may find no package. `collectEssenceDescriptors` asserts on null, so no test is
  // needed here.
  const auto descriptors = collectEssenceDescriptors(findFileSourcePackage(*storage));
  if (descriptors.picture) readPicture(*descriptors.picture, preface->getVersion(), *record);
  readSounds(descriptors.sounds, *record);

  const auto material = findMaterialPackage(*storage);
  util::assert_true(material, "model has a MaterialPackage");
  for (const auto& track : elementsOf<Track>(*material, GenericPackage::tracks)) readTrack(*track, *record);
  return record;
}

}  // namespace qorm
