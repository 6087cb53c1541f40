/*
 * Checks the findings that metadata validation reports for object models built from records. Most
 * tests start from a model that gives no findings, change it through a lambda and compare the
 * reports with an expected list, where an empty list means the change is tolerated. Record content
 * and mode together decide what is expected, so the same change can pass in one test and be
 * reported in another. The later tests drive the validator callbacks directly, and the last two
 * follow the stream position attached to a finding through a locator shared by the validator and a
 * wrapping error handler.
 */
#include <limits>

#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>

#include "models.hpp"
#include "mxf/dm/labels.hpp"

namespace qorm::test {
namespace {

using enum QormPictureFormat;
using enum QormSoundFormat;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Looks only at index 0 to decide: if that package is not of the wanted type, the one at index 1
// goes without a check of its type. The storage must therefore hold two packages, one of them a
// Package, in either order.
template <class Package>
void removePackage(Model& m) {
  const bool isFirst = std::dynamic_pointer_cast<Package>(m.storage().getPackageAt(0)) != nullptr;
  m.storage().removePackageAt(isFirst ? 0 : 1);
}

// Puts the new track at the index of the old one, so the tracks behind it keep their indexes and
// only this position differs. The track may be null, which several cases use to leave an empty
// slot in the package.
void replaceTrack(GenericPackage& package, std::size_t index, const std::shared_ptr<Track>& track) {
  package.removeTrackAt(index);
  package.insertTrackAt(index, track);
}

// The baseline for the other tests: 18 records in two modes make 36 models without a finding. If a
// record here stops being clean, the expected lists further down that start from the same format
// can no longer be trusted to show only the effect of their change.
TEST(MetadataValidation, WellFilledRecordsGiveCleanModels) {
  const std::vector<Record> records{wellFilledRecord(D10, D10Sound),
                                    wellFilledRecord(DV),
                                    wellFilledRecord(KMProxy, ALaw),
                                    wellFilledRecord(MPEGHD),
                                    studioProfileRecord(),
                                    wellFilledRecord(BrevanRaw),
                                    wellFilledRecord(RZTA),
                                    wellFilledRecord(AVC),
                                    wellFilledRecord(AVC, PrivateAudio),
                                    avcIntraRecord(),
                                    wellFilledRecord(HEVC),
                                    wellFilledRecord(HEVC, BWF),
                                    wellFilledRecord(VC3),
                                    wellFilledRecord(VC3, BWF),
                                    wellFilledRecord(Uncompressed, BWF),
                                    wellFilledRecord(ProRes),
                                    wellFilledRecord(ProRes, BWF),
                                    wellFilledRecord(HEVC, PrivateAudio)};
  for (const auto& record : records) {
    // Private audio needs its sound set by hand to come out clean. A VC3 record with PrivateAudio
    // left as it was filled is used further down to provoke the FP32 error. The change is made
    // through the pointer, before the mode loop, so both modes see it.
    if (getSoundFormat(record->essenceFormat) == PrivateAudio) setSound(*record, {1, 1}, 32);
    for (const auto mode : {Mode::STANDARD, mode4}) {
      EXPECT_EQ(findingsOf(Model(record, mode)), Reports{}) << std::hex << record->essenceFormat;
    }
  }
}

// Every pair holds a change and the complete list of findings it causes. The lists carry nothing
// over from earlier pairs: the operational pattern case expects no version finding although the
// case before it set a wrong version. A new case can thus be written as if it were the only one.
TEST(MetadataValidation, ChecksThePrefaceAndTheContentStorage) {
  const std::string dataPath = "ContentStorage.essenceContainerData";
  expectFindings(
      wellFilledRecord(VC3),
      {{[](Model& m) { m.preface->setVersion(0x0104); }, {wrong("Preface.version")}},
       {[](Model& m) { m.preface->setVersion(0x0101); }, {wrong("Preface.version")}},
       {[](Model& m) { m.preface->setOperationalPattern({}); }, {"error: unsupported operationalPattern value"}},
       {[](Model& m) { m.preface->removeIdentificationAt(0); }, {missing("Preface.identifications")}},
       {[](Model& m) { m.preface->addIdentification(Identification::create()); },
        {miscounted("Preface.identifications"), odd("Identification.ProductUID")}},
       {[](Model& m) { m.preface->addIdentification(nullptr); },
        {miscounted("Preface.identifications"), odd("Preface.identifications[ IdentificationCount - 1 ]")}},
       {[](Model& m) { m.preface->setContentStorage(nullptr); }, {missing("Preface.contentStorage")}},
       {[](Model& m) {
          // Two labels give one finding, as the scheme list is judged as a whole. The AS11 mode
          // test accepts these same two labels together with a third.
          m.preface->setDMSchemes({AS11Labels::coreScheme, AS11Labels::segmentationScheme});
        },
        {unwanted("descriptive metadata scheme in preface")}},
       {[](Model& m) { m.preface->setDMSchemes({TextBasedDMLabels::scheme}); },
        {miscounted("GenericPackage.tracks"), "error: UTF8TextBasedSet not found",
         unwanted("text based descriptive metadata")}},
       {[](Model& m) { m.storage().addPackage(SourcePackage::create()); }, {miscounted("ContentStorage.packages")}},
       {[](Model& m) { m.storage().removeEssenceContainerData(); }, {missing(dataPath)}},
       {[](Model& m) { m.storage().insertEssenceContainerDataAt(0, nullptr); },
        {"error: unexpected " + dataPath + " count", missing(dataPath)}},
       {[](Model& m) { m.containerData().setLinkedPackageUID(numberedUMID(9)); },
        {"warning: inconsistent EssenceContainerData.linkedPackageUID and SourcePackage.packageUID"}},
       {[](Model& m) { m.containerData().setBodySID(0); }, {wrong("bodySID")}},
       {[](Model& m) { m.containerData().setIndexSID(0); }, {wrong("indexSID")}},
       {[](Model& m) { m.containerData().removeIndexSID(); }, {absent("EssenceContainerData.indexSID")}},
       {removePackage<MaterialPackage>, {miscounted("ContentStorage.packages"), missing("MaterialPackage")}},
       {[](Model& m) { m.material().setPackageUID(m.source().getPackageUID()); },
        {"warning: SourcePackage.packageUID should be different from MaterialPackage.packageUID"}}});
}

// Indexes in m.track, m.sequence and m.component refer to tracks of the material package: 0 is the
// timecode track, and 1 holds a source clip. Damage to a segment can also bring up findings for
// what hangs below it, which is why a bare SourceClip in place of a sequence gives three.
TEST(MetadataValidation, ChecksTracksAndComponents) {
  expectFindings(
      wellFilledRecord(MPEGHD),
      {{[](Model& m) { m.material().addTrack(StaticTrack::create()); }, {miscounted("GenericPackage.tracks")}},
       {[](Model& m) { m.track(0).setTrackID(5); }, {odd("Track.trackID")}},
       {[](Model& m) { m.track(1).setTrackNumber(1); }, {odd("Track.trackNumber")}},
       {[](Model& m) { m.track(1).setOrigin(1); }, {odd("TimelineTrack.origin")}},
       {[](Model& m) {
          // Only the edit rate is reported; the durations of the track are not counted as wrong
          // because of it.
          m.track(1).setEditRate({50, 1});
        },
        {odd("TimelineTrack.editRate")}},
       {[](Model& m) { m.track(1).setSegment(nullptr); }, {missing("Track.segment")}},
       {[](Model& m) { m.track(2).setSegment(SourceClip::create()); },
        {wrong("Component.dataDefinition"), absent("Component.duration"), missing("Sequence")}},
       {[](Model& m) { replaceTrack(m.material(), 0, StaticTrack::create()); },
        {odd("Track.trackID"), missing("TimelineTrack")}},
       {[](Model& m) { m.sequence(1).setDuration(11); }, {odd("Component.duration")}},
       {[](Model& m) { m.sequence(0).removeComponentAt(0); }, {miscounted("Sequence.component")}},
       {[](Model& m) { m.sequence(0).insertComponentAt(0, SourceClip::create()); },
        {miscounted("Sequence.component"), missing("TimecodeComponent")}},
       {[](Model& m) { m.sequence(1).insertComponentAt(0, nullptr); },
        {miscounted("Sequence.component"), missing("SourceClip")}},
       {[](Model& m) { m.component<TimecodeComponent>(0).setRoundedTimecodeBase(30); },
        {wrong("TimecodeComponent.roundedTimecodeBase")}},
       {[](Model& m) { m.component<TimecodeComponent>(0).setDropFrame(true); },
        {"error: invalid timecode drop frame rate"}},
       {[](Model& m) { m.component(1).setDataDefinition({}); }, {wrong("Component.dataDefinition")}},
       {[](Model& m) { m.component(1).setSourcePackageID(UMID::zero()); }, {odd("SourceReference.sourcePackageID")}},
       {[](Model& m) { m.component(1).setSourceTrackID(0); }, {odd("SourceReference.sourceTrackID")}},
       {[](Model& m) { m.component(1).setStartPosition(1); }, {odd("SourceClip.startPosition")}}});
  // The same change as in the second case above, but this mode accepts a track ID of 5 on the
  // first track, so the list is empty.
  expectFindings(wellFilledRecord(MPEGHD), mode4, {{[](Model& m) { m.track(0).setTrackID(5); }, {}}});
}

// Origin and ANC data are set on the record before the model is built, so the model's durations
// already allow for the origin of 2 and the first check is clean.
TEST(MetadataValidation, TakesTheOriginOffTheDurationFromVersion1_3On) {
  const auto record = wellFilledRecord(MPEGHD);
  record->origin = 2;
  record->ancData = true;
  EXPECT_THAT(findingsOf(Model(record)), IsEmpty());
  Model model(record);
  // Lowering the version afterwards leaves the stored durations alone and changes only what the
  // validator expects of them. The value 0x0102 is itself accepted here, whereas the preface test
  // has 0x0101 and 0x0104 reported.
  model.preface->setVersion(0x0102);
  // The parentheses matter: they make ten copies of one finding, so the number of wrong durations
  // is checked as well as the text.
  EXPECT_EQ(findingsOf(model), Reports(10, odd("Component.duration")));
}

TEST(MetadataValidation, ChecksTextBasedDescriptiveMetadata) {
  // Index of the text track in the material package of an AVC record. Its segment is a sequence
  // holding a DMSegment, and the track is a static one, so a duration on the sequence is unwanted.
  static constexpr std::size_t text = 4;
  const std::string notFound = "error: UTF8TextBasedSet not found";
  expectFindings(
      wellFilledRecord(AVC),
      {{[](Model& m) { m.preface->setDMSchemes({}); },
        {miscounted("GenericPackage.tracks"), absent("text based descriptive metadata")}},
       {[](Model& m) { m.track<Track>(text).setSegment(nullptr); }, {missing("Track.segment"), notFound}},
       {[](Model& m) { m.sequence(text).setDuration(1); }, {unwanted("Component.duration")}},
       {[](Model& m) { m.sequence(text).setDataDefinition({}); }, {wrong("Component.dataDefinition"), notFound}},
       {[](Model& m) { m.sequence(text).addComponent(DMSegment::create()); },
        {miscounted("Sequence.component"), missing("DMFramework")}},
       {[](Model& m) { m.component<DMSegment>(text).setDMFramework(TextBasedDMFramework::create()); }, {notFound}},
       {[](Model& m) { replaceTrack(m.material(), text, nullptr); }, {missing("TimelineTrack"), notFound}},
       {[](Model& m) {
          // Moves the intact text segment into a timeline track, so that the kind of track is the
          // only thing wrong. The segment has to be fetched before the old track is replaced, and
          // it is detached first so that two tracks do not hold it at once.
          const auto segment = m.track<Track>(text).getSegment();
          m.track<Track>(text).setSegment(nullptr);
          replaceTrack(m.material(), text, TimelineTrack::create());
          // The track at index 4 gets ID 5, which keeps a track ID finding out of the expected
          // list. What remains is the missing duration, which a timeline track needs and a static
          // track must not have.
          m.track(text).setTrackID(text + 1);
          m.track(text).setSegment(segment);
        },
        {absent("Component.duration"), "error: TextBasedObject not in StaticTrack"}}});
}

// Shows that the accepted schemes depend on the mode. AS11 takes core, segmentation and UK DPP
// labels together, while RESTRICTED_AVC takes the segmentation label beside the text based one but
// not the core label.
TEST(MetadataValidation, DeliveryModesHaveTheirOwnSchemesAndTrackNumbers) {
  const auto scheme = unwanted("descriptive metadata scheme in preface");
  expectFindings(avcIntraRecord(BWF), Mode::AS11,
                 {{[](Model& m) {
                     using namespace AS11Labels;
                     m.preface->setDMSchemes({coreScheme, segmentationScheme, ukDPPScheme});
                   },
                   {}},
                  {[](Model& m) {
                     // Two unsuitable labels again lead to a single finding for the list.
                     m.preface->setDMSchemes({KLVKey{}, KLVKey{}});
                   },
                   {scheme}},
                  {[](Model& m) { m.material().removeTrackAt(6); }, {miscounted("GenericPackage.tracks")}},
                  {[](Model& m) { m.track(1).removeTrackNumber(); }, {missing("Track.trackNumber")}},
                  {[](Model& m) { m.track(3).setTrackNumber(1); }, {odd("Track.trackNumber")}}});
  expectFindings(wellFilledRecord(D10, D10Sound), Mode::AS11, {});

  const auto record = wellFilledRecord(AVC, BWF);
  setSound(*record, {2}, 16);
  expectFindings(record, Mode::RESTRICTED_AVC,
                 {{[](Model& m) {
                     m.preface->setDMSchemes({TextBasedDMLabels::scheme, AS11Labels::segmentationScheme});
                   },
                   {}},
                  {[](Model& m) {
                     m.preface->setDMSchemes({TextBasedDMLabels::scheme, AS11Labels::coreScheme});
                   },
                   {scheme}},
                  {[](Model& m) { m.track(2).setTrackNumber(1); }, {odd("Track.trackNumber")}}});
  // The record that served as the starting point for RESTRICTED_AVC gives three findings in the
  // other mode. ElementsAre fixes their order as well as their number.
  EXPECT_THAT(findingsOf(Model(record, mode4)),
              ElementsAre("error: unsupported essenceContainers value", "error: Wave audio is unsupported",
                          miscounted("SourcePackage.AudioTracks")));
}

TEST(MetadataValidation, MatchesDescriptorsWithTracks) {
  const auto record = wellFilledRecord(VC3);
  // Adds an ANC descriptor at index 3 of the multiple descriptor, behind the picture at 0 and the
  // AES3 sound at 1. The removals by index below rely on this order.
  record->ancData = true;
  const auto count = miscounted("MultipleDescriptor.subDescriptors");
  expectFindings(record,
                 {{[](Model& m) { m.source().setDescriptor(nullptr); }, {missing("PictureDescriptor")}},
                  {[](Model& m) { m.multiple().removeSubDescriptorAt(0); }, {count, missing("PictureDescriptor")}},
                  {[](Model& m) { m.multiple().removeSubDescriptorAt(1); }, {count, missing("AES3AudioDescriptor")}},
                  {[](Model& m) { m.multiple().removeSubDescriptorAt(3); }, {count, missing("ANCDataDescriptor")}},
                  {[](Model& m) { m.multiple().addSubDescriptor(AES3AudioDescriptor::create()); }, {count}},
                  {[](Model& m) { m.multiple().setEssenceContainer({}); }, {wrong("FileDescriptor.essenceContainer")}},
                  {[](Model& m) {
                     // With a type argument, the picture helper fetches the descriptor of that
                     // type, here the ANC one. Its rate of 50/1 differs from the rest of the model
                     // and is reported.
                     m.picture<ANCDataDescriptor>().setSampleRate({50, 1});
                   },
                   {odd("FileDescriptor.sampleRate")}},
                  {[](Model& m) {
                     // 50/2 is the same rate as 25/1, and it passes although its terms are not
                     // reduced.
                     m.picture().setSampleRate({50, 2});
                   },
                   {}},
                  {[](Model& m) { m.picture().removeLinkedTrackID(); }, {absent("FileDescriptor.linkedTrackID")}},
                  {[](Model& m) { m.picture().setLinkedTrackID(3); }, {odd("FileDescriptor.linkedTrackID")}},
                  {[](Model& m) { m.sound(1).setLinkedTrackID(3); }, {odd("FileDescriptor.linkedTrackID")}}});

  // Contains leaves room for other findings, while the ElementsAre check below it demands the full
  // list.
  EXPECT_THAT(findingsOf(Model(wellFilledRecord(VC3, PrivateAudio))), Contains("error: FP32 audio is unsupported"));
  EXPECT_THAT(findingsOf(Model(wellFilledRecord(Uncompressed, AES3))),
              ElementsAre("error: unsupported essenceContainers value", missing("SoundDescriptor")));
}

// Validation has to carry on after a gap and still report what it can, so these cases look at the
// findings that follow the first one.
TEST(MetadataValidation, GoesOnPastMissingObjectsAndHugeValues) {
  // Takes a plain function pointer, which both a removePackage instance and a lambda without
  // captures convert to.
  const auto findingsAfter = [](void (*change)(Model&)) {
    Model model(wellFilledRecord(MPEGHD));
    change(model);
    return findingsOf(model);
  };
  // Without the source package the material tracks have nothing to agree with, so values that are
  // correct in a whole model turn up as odd: twice an edit rate followed by two durations, and at
  // the end the reference to the package that is gone.
  EXPECT_THAT(findingsAfter(removePackage<SourcePackage>),
              ElementsAre(miscounted("ContentStorage.packages"), missing("SourcePackage"),
                          miscounted("GenericPackage.tracks"), odd("TimelineTrack.editRate"), odd("Component.duration"),
                          odd("Component.duration"), odd("TimelineTrack.editRate"), odd("Component.duration"),
                          odd("Component.duration"), odd("SourceReference.sourcePackageID")));
  // An empty slot gives one finding and no follow-ups, as the other tracks are still checked
  // against an intact source package.
  EXPECT_THAT(findingsAfter([](Model& m) { replaceTrack(m.material(), 0, nullptr); }),
              ElementsAre(missing("TimelineTrack")));
  EXPECT_THAT(findingsAfter([](Model& m) { replaceTrack(m.source(), 0, nullptr); }),
              Contains(missing("TimelineTrack")));
  EXPECT_THAT(
      findingsAfter([](Model& m) {
        // The lowest 64-bit value has no positive counterpart: a duration of 0 minus this origin
        // would be 2^63, one more than the type can hold. The case wants an ordinary duration
        // finding for it. The reference cast throws if the first source track is not a timeline
        // track.
        dynamic_cast<TimelineTrack&>(*m.source().getTrackAt(0)).setOrigin(std::numeric_limits<std::int64_t>::min());
      }),
      Contains(odd("Component.duration")));

  // An empty list and a list whose object is not a preface are treated alike. The client still
  // receives both model events, so a finding does not stop the forwarding.
  MetadataValidation validation;
  validation.validator.model({});
  validation.validator.model({Identification::create()});
  EXPECT_THAT(validation.take(), ElementsAre(missing("Preface"), missing("Preface")));
  EXPECT_THAT(validation.client.events, ElementsAre("model", "model"));
}

// The XML packet is expected for MPEGHD and AVC-Intra; for the other four formats the same packet
// is reported as dark metadata.
TEST(MetadataValidation, ExpectsTheXMLPacketByEssence) {
  const std::pair<Record, bool> cases[] = {{wellFilledRecord(MPEGHD), true}, {avcIntraRecord(), true},
                                           {wellFilledRecord(VC3), false},   {wellFilledRecord(RZTA), false},
                                           {wellFilledRecord(AVC), false},   {wellFilledRecord(HEVC), false}};
  for (const auto& [record, expected] : cases) {
    MetadataValidation v;
    const std::uint8_t xml[] = {'<', '>'};
    // The model must come before the XML packet, because the essence described in it decides
    // whether the packet is welcome. The events show that the packet reaches the client in either
    // case.
    v.validator.startMetadata();
    v.validator.model({Model(record).preface});
    v.validator.xmlMetadata(xml, sizeof xml);
    v.validator.endMetadata();
    EXPECT_EQ(v.take(), expected ? Reports{} : Reports{unwanted("dark XML metadata")});
    EXPECT_THAT(v.client.events, ElementsAre("start", "model", "xml <>", "end"));
    // A list with one null object still counts as one object, and the size of 0x83 comes back
    // unchanged.
    EXPECT_EQ(v.validator.modelSize({nullptr}, 0x83), MXFMetadataModelSize(1, 0x83));
  }
}

// Stands in for a stream at a fixed position. The position is returned by reference and so has to
// live in the object, which must outlast its use because handlers are given a plain pointer to it.
struct FixedLocator : Locator {
  explicit FixedLocator(std::streampos at) : position(at) {}
  const std::streampos& getPosition() const override { return position; }
  std::streampos position;
};

TEST(QormOverridableLocator, ShowsWhereTheSetOfAFindingEnded) {
  MetadataValidation v;
  const auto locator = std::make_shared<QormOverridableLocator>();
  // The wrapper and the validator share one locator: the validator can override the position in it
  // for the set it is checking, and the wrapper hands findings on to v.errors. Both v.cross and
  // the validator must report through the wrapper, or their findings would bypass it.
  QormOverridableLocator::ErrorHandler wrapper(v.errors, locator);
  FixedLocator stream(999);
  wrapper.setLocator(&stream);
  v.cross.setErrorHandler(&wrapper);
  v.validator.setErrorHandler(&wrapper);
  v.validator.setLocator(locator);

  const Model model(wellFilledRecord(MPEGHD));
  // Only the preface and the picture descriptor get a position of their own, with values far from
  // the stream's 999, so every expected number tells where it came from.
  model.preface->setEndStreampos(100);
  model.preface->setOperationalPattern({});
  model.track(1).setOrigin(1);  // it has no position
  model.picture().setEndStreampos(200);
  model.picture().removeSignalStandard();
  model.picture().setStoredF2Offset(0);
  model.picture().setColourSiting(4);  // reported without a set
  v.validator.model({model.preface});
  // In order: operational pattern at 100 from the preface, origin at 999 from the stream as the
  // track has no position, signal standard and stored F2 offset at 200 from the descriptor, and
  // colour siting back at 999. The last one shows that the override of 200 does not linger.
  EXPECT_THAT(v.errors->positions, ElementsAre(100, 999, 200, 200, 999));
  using namespace QormDiagnosticIds;
  EXPECT_THAT(v.errors->ids, ElementsAre(OperationalPattern, UnexpectedMetadataValue, MissingMetadata,
                                         UnexpectedMetadata, UnexpectedMetadataValue));
}

// Locators nest like the streams they belong to: ending the inner stream brings back the outer
// position.
TEST(QormOverridableLocator, ReturnsToTheOuterStream) {
  const auto client = std::make_shared<ErrorRecorder>();
  const auto locator = std::make_shared<QormOverridableLocator>();
  QormOverridableLocator::ErrorHandler wrapper(client, locator);
  FixedLocator outer(1), inner(2);
  // The locator is set before its stream starts, and the second round begins while the first
  // stream is still open, which gives a depth of two.
  for (auto* stream : {&outer, &inner}) {
    wrapper.setLocator(stream);
    wrapper.startStream();
  }
  wrapper.fatal(QormDiagnosticIds::BodySID, "message");
  EXPECT_THAT(client->reports, ElementsAre("fatal: message"));
  // Position 2 belongs to the inner stream, the one started last.
  EXPECT_THAT(client->positions, ElementsAre(2));
  wrapper.endStream();
  EXPECT_EQ(locator->getPosition(), 1);
  wrapper.endStream();
  // One end more than there were starts. It is still passed to the client, hence two starts
  // against three ends, and afterwards asking for a position breaks the "has locator" condition
  // since no stream is left.
  wrapper.endStream();
  EXPECT_EQ(brokenCondition([&] { locator->getPosition(); }), "has locator");
  EXPECT_EQ(std::pair(client->streamsStarted, client->streamsEnded), std::pair(2, 3));
}

}  // namespace
}  // namespace qorm::test
