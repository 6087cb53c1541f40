/*
 * Checks how AS-11 metadata is added to the model of an MXF file and read back from it. The
 * fixture parses a real clip, appends a record to its preface, and either inspects the model or
 * codes and parses it again before reading. The shim name decides which frameworks are written,
 * and the segments become a track of their own with fillers in the gaps. Further tests cover
 * refused input, which must leave the model unchanged, malformed tracks, the choice of source
 * package and the active format byte.
 */
#include <limits>

#include <qorm/mxf/descriptors/factories.hpp>
#include <qorm/mxf/dm/as11_metadata.hpp>
#include <qorm/mxf/dm/factories.hpp>

#include "mxf/dm/active_format.hpp"
#include "mxf/dm/labels.hpp"
#include "mxf/dm/packages.hpp"
#include "support/clips.hpp"
#include "support/counting_generator.hpp"
#include "support/factory_round_trip.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using testing::ElementsAre;

constexpr auto someLabel = "06.0E.2B.34.04.01.01.01.0F.00.00.00.00.00.00.01"_ul;
constexpr auto longest = std::numeric_limits<std::int64_t>::max();

/// A model of 50 frames with tracks 1 to 3: timecode, picture and sound.
class AS11 : public testing::Test {
 protected:
  // A segment is part number, part total, start and duration. These two cover frames 2 to 11 and
  // 15 to 19, leaving a gap before, between and after them.
  AS11() { record->segments = {{1, 2, 2, 10}, {2, 2, 15, 5}}; }

  void append() { appendQormAS11Metadata(preface, record, generator); }
  std::string refusal() {
    return brokenCondition([&] { append(); });
  }
  // Goes through coded bytes, so what is read can come only from what was written, not from
  // objects shared with `preface`.
  std::shared_ptr<QormAS11Metadata> readBack() {
    return createQormAS11Metadata(test::parseModel(test::codeModel(preface, factory), factory));
  }
  // The index counts from 0 while track IDs start at 1: index 3 is the first track that `append`
  // adds. The result is null if the track holds something other than a sequence.
  std::shared_ptr<Sequence> sequenceOfTrack(std::size_t index) {
    return std::dynamic_pointer_cast<Sequence>(material->getTrackAt(index)->getSegment());
  }
  std::vector<std::uint32_t> trackIDs() {
    std::vector<std::uint32_t> ids;
    for (const auto& track : elementsOf<Track>(*material, GenericPackage::tracks)) ids.push_back(track->getTrackID());
    return ids;
  }

  // The order of these members matters: `preface` is parsed with `factory`, and `material` is
  // looked up in `preface`.
  MXFMetadataFactoryRegistry factory{
      makeFactories<MXFFormatMetadataModelFactory, MXFAES3MetadataModelFactory, MXFMPEGMetadataModelFactory,
                    MXFTextBasedDMModelFactory, MXFAMWAMetadataModelFactory>()};
  std::shared_ptr<Preface> preface =
      test::parseModel(test::headerMetadataOf(test::readFile(test::op1aClip())), factory);
  std::shared_ptr<MaterialPackage> material = findMaterialPackage(*preface->getContentStorage());
  std::shared_ptr<QormDefaultAS11Metadata> record = std::make_shared<QormDefaultAS11Metadata>();
  std::shared_ptr<test::CountingGenerator> generator = std::make_shared<test::CountingGenerator>();
};

/// Gives a field a value of its own that is not its default.
template <class T>
void fill(T& field, int number) {
  // Fields of other types are left alone, and a test that needs them sets them itself.
  if constexpr (std::is_same_v<T, std::wstring>) field = std::to_wstring(number);
  if constexpr (std::is_integral_v<T>) field = static_cast<T>(number);
}

TEST(DescriptiveSets, EverySetRoundTrips) {
  MXFTextBasedDMModelFactory text;
  MXFAMWAMetadataModelFactory as11;
  test::expectEverySetRoundTrips(text, text);
  test::expectEverySetRoundTrips(as11, text);
}

TEST_F(AS11, APlainFileReadsAsDefaults) {
  const auto read = createQormAS11Metadata(preface);
  EXPECT_TRUE(read->getShimName().empty() && read->getSegments().empty() && read->getMCALabelSubDescriptors().empty());
  // Flags that the file says nothing about read as `as11Absent`, which keeps them apart from a
  // plain no.
  EXPECT_EQ(read->getProgrammeHasText(), as11Absent);

  const auto intra = test::clip("intra.mxf",
                                "-f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 1 -c:v libx264 -pix_fmt yuv422p10le "
                                "-avcintra-class 100 -colorspace bt709");
  preface = test::parseModel(test::headerMetadataOf(test::readFile(intra)), factory);
  // Read from a file without AS-11 metadata, so the value must come from the picture descriptor.
  EXPECT_EQ(createQormAS11Metadata(preface)->getCodingEquations(), MXFStandardKeys::codingEquationsBT709);
}

TEST_F(AS11, AFrameworkTextMustFitATwoByteLength) {
  record->shimName = L"UK DPP SD";
  // Text takes two bytes per character here, so 32,768 of them need 65,536 bytes, one more than a
  // two-byte length can tell. Appending still works, and the coding fails.
  record->synopsis.assign(32768, L'x');
  append();
  EXPECT_EQ(brokenCondition([&] { readBack(); }), "enough subsequent octets");
}

TEST_F(AS11, EveryValueOfAUKDPPShimSurvivesAFile) {
  int number = 2;
// Applies `fill` to each field in the list. The numbers run on from 3, so two fields mixed up in
// writing or reading would not compare equal.
#define QORM_FIELD(Type, getter, field, initial) fill(record->field, ++number);
  QORM_AS11_METADATA_GETTERS(QORM_FIELD)
#undef QORM_FIELD
  record->shimName = std::wstring(L"UK DPP HD\0?", 11);
  // These follow the macro because `fill` would overwrite the numbers among them, and it passes
  // over types such as the ratio, the date and the labels.
  record->afd = 9;
  record->pictureRatio = {16, 9};
  record->productPlacement = record->programmeHasText = 1;
  record->textlessElementsExist = record->signalStandardMode = 0;
  record->completionDate = {2015, 6, 30, 12, 0, 0};
  record->prefaceLabels = {someLabel};
  record->codingEquations = MXFStandardKeys::codingEquationsBT709;
  append();

  const auto read = readBack();
// The same list now compares each getter with its field, so a field added to the list is tested
// without further code here.
#define QORM_FIELD(Type, getter, field, initial) EXPECT_TRUE(read->getter() == record->field) << #field;
  QORM_AS11_METADATA_GETTERS(QORM_FIELD)
#undef QORM_FIELD
  EXPECT_THAT(trackIDs(), ElementsAre(1, 2, 3, 4, 5, 6));
  EXPECT_EQ(material->getTrackAt(2)->getTrackNumber(), 1U);
  EXPECT_THAT(preface->getDMSchemes(),
              ElementsAre(AS11Labels::coreScheme, AS11Labels::segmentationScheme, AS11Labels::ukDPPScheme));
}

TEST_F(AS11, SegmentsAreFramedByFillersAndDrawUIDsInTreeOrder) {
  record->shimName = L"UK DPP SD";
  record->psePass = 2;
  record->signingPresent = 1;
  // Set to show that a UK DPP shim ignores it: a text object would draw a UID more than the 17
  // counted below.
  record->utf8TextData = "not for this shim";
  append();

  std::vector<std::int64_t> durations;
  for (const auto& component : elementsOf<Component>(*sequenceOfTrack(4), Sequence::components)) {
    durations.push_back(component->getDuration());
  }
  // The fillers are the 2 frames before the first segment, the 3 from 12 to 15, and the 30 from 20
  // to the end at 50.
  EXPECT_THAT(durations, ElementsAre(2, 10, 3, 5, 30));

  test::SetRecorder out;
  MXFMetadataModelCoder(out, factory).model({preface});
  std::uint8_t drawn = 0;
  for (const auto& set : out.sets) {
    const auto uid = util::decode<MXFUID>(set.properties.at(MXFStandardKeys::MetadataRoot::instanceUID.ul));
    // Moves on only when a set carries the next UID in turn. It reaches 17 only if the new sets
    // are coded in the order in which their UIDs were drawn.
    if (uid == MXFUID({static_cast<std::uint8_t>(drawn + 1)})) ++drawn;
  }
  EXPECT_EQ(drawn, 17);
  EXPECT_EQ(generator->count, 17);

  const auto ukDPP = std::dynamic_pointer_cast<AS11UKDPPFramework>(
      firstOf<DMSegment>(*sequenceOfTrack(5), Sequence::components)->getDMFramework());
  EXPECT_EQ(ukDPP->getTotalNumberOfParts(), 2);
  // The sum of the segments without the fillers: 10 + 5.
  EXPECT_EQ(ukDPP->getTotalProgrammeDuration(), 15);
  EXPECT_EQ(factory.code(ukDPP).first.properties.size(), 1U + 19U) << "no optional property";
}

TEST_F(AS11, OtherShimsCarryTextOfAnyLengthAndAudioLabels) {
  // Differs from the scheme label in byte 7 alone. After appending, the list must name that scheme
  // once, not twice.
  preface->setDMSchemes({TextBasedDMLabels::scheme.with(7, 1)});
  // The name is compared with regard to case, so this is not a UK DPP shim. The text is written
  // instead, and the name is not kept.
  record->shimName = L"uk dpp hd";
  record->utf8TextData.assign(65536, 'x');
  record->signalStandardMode = 1;
  record->channelAssignment = someLabel;
  // Null entries are dropped, so the label at [0][1] is read back at [0][0].
  record->mcaLabelSubDescriptors = {{nullptr, AudioChannelLabelSubDescriptor::create()}, {nullptr}};
  const auto picture = test::findDescriptor<PictureDescriptor>(*preface);
  // Set here so that `append` has something to remove.
  picture->setSignalStandard(1);
  append();

  const auto read = readBack();
  EXPECT_EQ(read->getUTF8TextData().size(), 65536U);
  EXPECT_EQ(read->getChannelAssignment(), someLabel);
  EXPECT_EQ(read->getMCALabelSubDescriptors().at(0).at(0)->getInstanceUID(), MXFUID({1}));
  EXPECT_TRUE(read->getShimName().empty());
  EXPECT_FALSE(picture->hasSignalStandard());
  EXPECT_EQ(picture->getContainerDuration(), 50);
  EXPECT_THAT(preface->getDMSchemes(), ElementsAre(TextBasedDMLabels::scheme, AS11Labels::segmentationScheme));

  // The label now has an owner, whose model a second append must not alter.
  EXPECT_EQ(refusal(), "object is not owned");
  // The second append must stop before it draws a new UID for the label, which the model already
  // refers to.
  EXPECT_EQ(record->mcaLabelSubDescriptors[0][1]->getInstanceUID(), MXFUID({1}));
}

TEST_F(AS11, InvalidSegmentsLeaveTheModelAsItWas) {
  // Gives `append` a change to make besides the segments, so that a refusal coming too late would
  // show in the coded model.
  record->prefaceLabels = {someLabel};
  const auto before = test::codeModel(preface, factory);
  using Segments = std::vector<QormAS11Segment>;
  // In turn: a negative start, a negative duration, an end at 51 of 50 frames, a second segment
  // that starts at 9 before the first ends at 10, a sum that would overflow, and 65,536 segments,
  // one more than 16 bits can count.
  for (const auto& segments : {Segments{{1, 1, -1, 5}}, Segments{{1, 1, 5, -1}}, Segments{{1, 1, 45, 6}},
                               Segments{{1, 2, 0, 10}, {2, 2, 9, 5}}, Segments{{1, 1, 1, longest}}, Segments(65536)}) {
    record->segments = segments;
    EXPECT_EQ(refusal(), "valid segments");
  }
  EXPECT_EQ(test::codeModel(preface, factory), before);
}

TEST_F(AS11, NewTracksContinueFromTheLargestIDAndNullEntriesAreSkipped) {
  test::findDescriptor<MultipleDescriptor>(*preface)->addSubDescriptor(nullptr);
  material->getTrackAt(0)->setTrackID(7);
  material->addTrack(nullptr);
  append();
  // The new track gets 7 + 1. There is no shim name, so the segments add the one new track.
  EXPECT_THAT(trackIDs(), ElementsAre(7, 2, 3, 8));
  // No larger ID is left, and wrapping round to 0 is refused.
  material->getTrackAt(0)->setTrackID(0xFFFFFFFF);
  EXPECT_EQ(refusal(), "valid track ID");
}

TEST_F(AS11, MalformedTracksAreNotRead) {
  append();
  const auto failure = [&] { return brokenCondition([&] { createQormAS11Metadata(preface); }); };
  // Holds filler, segment, filler, segment, filler. The reader stops at the first fault, so the
  // faults are added from back to front, each one hiding those after it.
  const auto sequence = sequenceOfTrack(3);
  // The position is already 12 here, so adding this duration would overflow.
  sequence->getComponentAt(2)->setDuration(longest);
  EXPECT_EQ(failure(), "valid segments");
  sequence->getComponentAt(1)->removeDuration();
  EXPECT_EQ(failure(), "segment has duration");
  sequence->getComponentAt(0)->removeDuration();
  EXPECT_EQ(failure(), "filler has duration");
  sequence->insertComponentAt(0, SourceClip::create());
  EXPECT_EQ(failure(), "valid DM sequence component");
}

TEST_F(AS11, TheLinkedSourcePackageWinsOverAnEarlierOne) {
  const auto storage = preface->getContentStorage();
  const auto linked = findFileSourcePackage(*storage);
  storage->insertPackageAt(0, SourcePackage::create());
  EXPECT_EQ(findFileSourcePackage(*storage), linked);
  // Without the link the first source package is taken, and that is the empty one inserted above.
  storage->removeEssenceContainerData();
  EXPECT_EQ(refusal(), "has picture descriptor");
}

TEST(ActiveFormat, FollowsTheLayoutOfTheVersion) {
  for (const auto& [byte, code] : {std::pair{0x0A, 10}, {0x50, 10}, {0x40, 8}, {0x4C, 9}}) {
    // The code sits in bits 3 to 6: 0x50 >> 3 is 10 and 0x4C >> 3 is 9. For 0x0102, a byte such as
    // 0x0A, with nothing above its low four bits, is taken as the code itself.
    EXPECT_EQ(getActiveFormatCode(std::uint8_t(byte), 0x0102), code);
  }
  // For 0x0103 the same byte is always shifted: 0x0A >> 3 is 1.
  EXPECT_EQ(getActiveFormatCode(0x0A, 0x0103), 1);

  PictureDescriptor picture;
  picture.setStoredWidth(720);
  picture.setStoredHeight(576);
  EXPECT_EQ(makeActiveFormatByte(8, picture, 0x0103), 0x40);
  picture.setStoredWidth(1024);
  // Bit 2 marks a wide picture, judged here from the stored size: 9 << 3 is 0x48, and 1024 by 576
  // adds 4. For 0x0102 the code is written unshifted and without that bit.
  EXPECT_EQ(makeActiveFormatByte(9, picture, 0x0103), 0x4C);
  EXPECT_EQ(makeActiveFormatByte(9, picture, 0x0102), 0x09);
}

}  // namespace
}  // namespace qorm
