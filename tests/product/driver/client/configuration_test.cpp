/*
 * Pins down what the default driver configuration derives from a master record: element sizes,
 * room for header metadata, index segments, flags, timecode stamps, and the conditions under which
 * it refuses. The helpers build a record, change it in place and hand it to a configuration
 * through a source that has no frames, since these answers come from the record and the source's
 * flags. Handing over the source is the step that initialises the configuration, so a record that
 * cannot be laid out is refused there and later questions depend on it. Records are shared
 * pointers, so a change made after that step can still show in an answer.
 */
#include <functional>

#include <qorm/mxf/structure/keys.hpp>
#include <qorm/product/driver/default_configuration.hpp>

#include "support/driving.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"
#include "support/records.hpp"

namespace qorm::test {
namespace {

using namespace MXFStandardKeys;
using enum QormPictureFormat;
using enum QormSoundFormat;
using testing::ElementsAre;
using Record = std::shared_ptr<QormDefaultMetadata>;
using Sizes = std::vector<std::uint64_t>;

// Changes the caller's own record and hands the same pointer back, with no copy made. The calls
// can therefore be nested in a table row, but a record that is used twice keeps the changes of its
// first use.
Record with(Record record, const std::function<void(QormDefaultMetadata&)>& change) {
  change(*record);
  return record;
}

// Works in place like `with`, so that `at(ntsc, d10Record())` alters the new record before the row
// is stored.
Record at(MXFRational editRate, Record record) {
  record->editRate = editRate;
  return record;
}

Record d10Record() { return wellFilledRecord(D10, D10Sound); }

// The sound stays as `wellFilledRecord` chooses it; just the code and the width vary, which is
// enough to move the picture size from 516096 to 10190848 bytes in the table below.
Record rawRecord(std::uint16_t code, std::uint32_t width) {
  auto record = wellFilledRecord(BrevanRaw);
  record->profileAndLevel = code;
  record->sampledSize.width = width;
  return record;
}

// A configuration that is ready to be asked as soon as it is constructed. Because the constructor
// hands over the source, a refusal is thrown from the constructor itself, which the tests of
// refusals rely on.
struct Configured : QormDefaultDriverConfiguration {
  // `kag` is set in the initialiser list, ahead of the body, so that `getKAGSize` already gives
  // the chosen grid if the base class asks for it during `setQormSource`.
  explicit Configured(Record record, bool segmented = false, std::optional<std::uint32_t> kagSize = {}) : kag(kagSize) {
    const auto source = std::make_shared<FrameSource>(std::move(record), Frames{});
    // Has to come before the source is handed over, since the configuration initialises itself
    // from the source at that point.
    source->segmented = segmented;
    setQormSource(source);
  }

  // A given 0 counts as an answer and differs from no value at all. The argument of `value_or` is
  // evaluated in either case, so the base class is asked, and may refuse, even when a grid is
  // given.
  std::uint32_t getKAGSize() const override { return kag.value_or(QormDefaultDriverConfiguration::getKAGSize()); }

  Sizes elementSizes() const {
    Sizes sizes;
    for (const auto& element : getEssenceElements()) sizes.push_back(element.size);
    return sizes;
  }

  /// The room that a model of this size gets.
  std::uint64_t roomFor(const KLVKey& key, MXFMetadataModelSize size = {0, 0}) {
    // Stands in for a real metadata writer: it reports one fixed size for whatever model it is
    // asked about, so that a test controls the room needed to the byte.
    struct : MetadataRecorder {
      MXFMetadataModelSize modelSize(const MXFMetadataModel&, std::uint8_t) override { return answer; }
      MXFMetadataModelSize answer;
    } handler;
    // Set before the call because the configuration asks the handler for the size while it works
    // out the room.
    handler.answer = size;
    return getHeaderMetadataByteCount(key, handler);
  }

  std::optional<std::uint32_t> kag;
};

// Sound sizes follow from the samples in an edit unit. At 48 kHz and 25 frames a second there are
// 1920, which take 5760 bytes at 3 bytes each and 5780 with 20 bytes of key and length; a grid of
// 512 rounds that up to 6144. At 30000/1001 an edit unit has up to 1602 samples, hence 4826 bytes
// and an element of 5120.
TEST(DefaultConfiguration, SizesTheElementsOfEveryFormat) {
  const MXFRational ntsc{30000, 1001};
  const std::pair<Record, Sizes> cases[] = {
      {d10Record(), {250368, 61952}},
      {at(ntsc, d10Record()), {208896, 51712}},
      {wellFilledRecord(DV), {144384, 4096, 4096, 4096, 4096}},
      {at(ntsc, wellFilledRecord(DV, AAC)), {120320}},
      {wellFilledRecord(MPEGHD), {2048, 6144, 6144, 512}},
      {at(ntsc, wellFilledRecord(MPEGHD)), {2048, 5120, 5120, 512}},
      {studioProfileRecord(AAC), {920064, 11776}},
      {with(at({50, 1}, studioProfileRecord(AAC)), [](auto& r) { r.sampledSize.width = 2048; }), {460288, 6144}},
      {rawRecord(0, 4096), {10190848, 6144, 6144, 11776}},
      {rawRecord(0x322, 4096), {5091328, 6144, 6144, 11776}},
      {rawRecord(0x421, 1280), {516096, 6144, 6144, 11776}},
      {with(wellFilledRecord(AVC), [](auto& r) { setSound(r, {2}, 24); }), {512, 11776, 11776}},
      {avcIntraRecord(ALaw), {569344, 11776}},
      {with(avcIntraRecord(AAC), [](auto& r) { r.sampledSize.height = 720; }), {565248, 11776}},
      {wellFilledRecord(VC3, AAC), {188928, 11776}},
      {wellFilledRecord(ProRes), {1, 5780, 5780, 11756}},
      {at(ntsc, wellFilledRecord(HEVC)), {1, 4846, 4846, 11776}},
      {wellFilledRecord(Uncompressed, AAC), {1167380, 11776}},
      {wellFilledRecord(RZTA, AAC), {475136, 11776}},  // the stored size is derived
      {with(wellFilledRecord(RZTA, AAC), [](auto& r) { r.profileAndLevel = 0x654; }), {736768, 6656}},
  };
  for (const auto& [record, sizes] : cases) {
    // Asks for ancillary data in each row, so the expected lists end in its element. D10 and DV
    // have none: DV with AAC leaves the picture alone, {120320}.
    record->ancData = true;
    EXPECT_EQ(Configured(record).elementSizes(), sizes) << std::hex << record->essenceFormat;
  }
  // A grid of 0 turns the rounding off. The picture takes 188436 bytes in place of 188928 and each
  // sound element 5780 in place of 6144; this new record asks for no ancillary data.
  EXPECT_THAT(Configured(wellFilledRecord(VC3), false, 0).elementSizes(), ElementsAre(188436, 5780, 5780));
}

/// The frame sizes are those that ffmpeg encodes.
TEST(DefaultConfiguration, FitsTheFramesOfEveryIntraClass) {
  // The frames listed here are whole multiples of 512, so the 20 bytes of key and length always
  // spill into one more block, which fill completes: 281088 + 512 = 281600.
  constexpr std::uint64_t blockForKeyAndFill = 512;
  const MXFRational fps25{25, 1}, fps29_97{30000, 1001}, fps50{50, 1}, fps59_94{60000, 1001};
  const struct {
    QormPictureSize size;
    MXFRational editRate;
    std::uint32_t bitRate, frame;
  } avcIntra[] = {
      {{1440, 1080}, fps25, 54'272'000, 281088},   {{1440, 1080}, fps29_97, 53'575'680, 232960},
      {{960, 720}, fps50, 54'067'200, 140800},     {{960, 720}, fps59_94, 53'329'920, 116736},
      {{1920, 1080}, fps25, 111'820'800, 568832},  {{1920, 1080}, fps29_97, 111'083'520, 472576},
      {{1280, 720}, fps50, 111'616'000, 284672},   {{1280, 720}, fps59_94, 110'837'760, 236544},
      {{1920, 1080}, fps25, 226'918'400, 1144320}, {{1920, 1080}, fps29_97, 226'344'960, 952832},
      {{1280, 720}, fps50, 226'713'600, 572416},   {{1280, 720}, fps59_94, 226'099'200, 476672},
  };
  for (const auto& c : avcIntra) {
    // A new record for each row, because the assignments below change it in place and would
    // otherwise carry over to the next.
    const auto record = at(c.editRate, avcIntraRecord());
    record->sampledSize = c.size;
    record->bitRate = c.bitRate;
    if (c.size.width == 1440 || c.size.width == 960) record->profileAndLevel = 0x6E20;  // class 50: High 10 Intra
    EXPECT_EQ(Configured(record).elementSizes().at(0), c.frame + blockForKeyAndFill) << c.bitRate;
  }

  const std::pair<std::uint16_t, std::uint32_t> vc3[] = {
      {1235, 917504}, {1237, 606208}, {1238, 917504}, {1241, 917504}, {1242, 606208}, {1243, 917504}, {1244, 606208},
      {1250, 458752}, {1251, 458752}, {1252, 303104}, {1253, 188416}, {1258, 212992}, {1259, 417792},
  };
  for (const auto& [id, frame] : vc3) {
    const auto record = wellFilledRecord(VC3);
    // Nothing but the id changes from row to row. Picture size and edit rate stay as they were,
    // which shows that the id alone decides the size of the element.
    record->profileAndLevel = id;
    EXPECT_EQ(Configured(record).elementSizes().at(0), frame + blockForKeyAndFill) << id;
  }
}

TEST(DefaultConfiguration, GivesEachChannelAnElementUnlessTracksAreGiven) {
  const auto record = wellFilledRecord(VC3, BWF);
  // With no channel counts for tracks, the layout falls back to one element for each of the six
  // channels below.
  record->audioTrackChannelCounts.clear();
  record->audioChannelCount = 6;
  // The rates go to the channels in order. A rate of 0 falls back to 48 kHz, the second channel
  // has twice the samples (3840 × 3 + 20 = 11540 bytes, rounded up to 11776), and the four
  // channels past the end of the list get 48 kHz again.
  record->audioSamplingRates = {{0, 1}, {96000, 1}};
  const Configured configuration(record);
  EXPECT_THAT(configuration.elementSizes(), ElementsAre(188928, 6144, 11776, 6144, 6144, 6144, 6144));
  // The key counts the sound elements and numbers them from 0, so that the sixth of six ends in
  // 06.01.05.
  EXPECT_EQ(configuration.getEssenceElements().back().key, "06.0E.2B.34.01.02.01.01.0D.01.03.01.16.06.01.05"_ul);

  record->essenceFormat = makeEssenceFormat(DV, BWF);  // is always at 48 kHz
  // Index 0 is the picture, so this is the second channel, whose 96 kHz gave 11776 bytes above and
  // is now ignored.
  EXPECT_EQ(Configured(record).elementSizes().at(2), 6144U);
}

TEST(DefaultConfiguration, RefusesWhatItCannotLayOut) {
  const std::pair<Record, const char*> cases[] = {
      {wellFilledRecord(0x020C), "supported Qorm Driver Configuration essence format"},
      {at({0, 1}, d10Record()), "non-zero edit rate numerator"},
      {at({0, 1}, wellFilledRecord(AVC, AAC)), "non-zero edit rate numerator"},
      {at({7, 1}, wellFilledRecord(AVC)), "valid roundedTiemcodeBase"},
      {with(wellFilledRecord(RZTA), [](auto& r) { r.sampledSize = {}; }),
       "R-ZTA display size unambiguously maps to stored size"},
      {with(wellFilledRecord(RZTA), [](auto& r) { r.storedSize.width = 2048; }),
       "supported R-ZTA stored size and profile and level"},
      {with(wellFilledRecord(VC3), [](auto& r) { r.audioTrackChannelCounts.clear(), r.audioChannelCount = ~0U; }),
       "valid audio track count"},
      {with(wellFilledRecord(KMProxy, ALaw), [](auto& r) { r.ancData = true; }),
       "supported Qorm Driver Configuration essence format for ANC data"},
  };
  // The refusal comes from the constructor of `Configured`, so no question needs to be asked. The
  // texts are compared word for word.
  for (const auto& c : cases) EXPECT_EQ(brokenCondition([&] { Configured{c.first}; }), c.second);

  const auto source = std::make_shared<FrameSource>(wellFilledRecord(AVC), Frames{});
  // The flag belongs to the source and not to the record, so the test builds its own source and
  // passes it to a plain configuration instead of using `Configured`.
  source->cbe = true;
  EXPECT_EQ(brokenCondition([&] { QormDefaultDriverConfiguration().setQormSource(source); }),
            "CBE AVC essence maxGOP == 1");
  // This format passes initialisation, unlike those in the table, and is refused when a partition
  // is to be started.
  EXPECT_EQ(
      brokenCondition([] { Configured(wellFilledRecord(KMProxy)).startPartition(closedCompleteFooterPartition); }),
      "supported Qorm Driver Configuration essence format");
}

TEST(DefaultConfiguration, AnswersOnlyWhileItIsInitialised) {
  constexpr auto present = "Qorm Driver Configuration master metadata is present";
  QormDefaultDriverConfiguration empty;
  // Without a source there is no record to answer from, and even the grid size is refused rather
  // than guessed.
  EXPECT_EQ(brokenCondition([&] { empty.getKAGSize(); }), present);
  EXPECT_EQ(brokenCondition([&] { empty.initialise(); }), "Qorm Driver Configuration has source");

  Configured used(d10Record());
  // `reset` drops the metadata but keeps the source, so that `initialise` below can bring the
  // configuration back without another `setQormSource`.
  used.reset();
  EXPECT_EQ(brokenCondition([&] { used.getDefaultUserStamp(0); }), present);
  used.initialise();
  EXPECT_TRUE(used.essenceInHeaderPartition());

  const auto source = std::make_shared<FrameSource>(d10Record(), Frames{});
  source->record = nullptr;
  EXPECT_EQ(brokenCondition([&] { used.setQormSource(source); }), present);
  // The failed handover has also discarded the metadata of the earlier source: the configuration
  // must not go on answering for a source that has been replaced.
  EXPECT_EQ(brokenCondition([&] { used.essenceInHeaderPartition(); }), present);
}

TEST(DefaultConfiguration, FillsInTheVersionAndTheDates) {
  // A version of 0 in the record means that none was given. The default depends on the format,
  // 0x0102 or 0x0103, while a version that is given is passed on unchanged.
  const auto versionOf = [](QormEssenceFormat format, std::uint16_t given) {
    return Configured(with(wellFilledRecord(format), [&](auto& r) { r.version = given; }))
        .getMasterMetadata()
        ->getVersion();
  };
  EXPECT_EQ(versionOf(0x0101, 0), 0x0102);
  EXPECT_EQ(versionOf(0x0202, 0), 0x0102);
  EXPECT_EQ(versionOf(0x0402, 0), 0x0103);
  EXPECT_EQ(versionOf(0x0202, 0x0100), 0x0100);

  const auto record = wellFilledRecord(VC3);
  record->creationDate = record->modificationDate = MXFTimestamp::zero();
  const auto filtered = Configured(record).getMasterMetadata();
  EXPECT_GE(filtered->getCreationDate().year, 2020);
  // Both dates are missing and are filled from a single moment, so that the file does not seem to
  // have been modified after its creation.
  EXPECT_EQ(filtered->getModificationDate(), filtered->getCreationDate());
  // One field other than 0 is enough for the date to count as given. The metadata object obtained
  // earlier shows it at once, because it looks at the record when asked and holds no copy of the
  // date.
  record->creationDate.month = 5;
  EXPECT_EQ(filtered->getCreationDate(), record->creationDate);
}

TEST(DefaultConfiguration, ReservesRoomForHeaderMetadata) {
  const auto withXML = [](auto& r) { r.xmlMetadata.assign(10000, ' '); };
  const struct {
    Record record;
    std::uint64_t header, closedFooter;
  } cases[] = {
      {d10Record(), 15872, 0},
      {wellFilledRecord(MPEGHD), 15872, 0},
      {with(wellFilledRecord(MPEGHD), withXML), 17408, 0},
      {with(studioProfileRecord(), [](auto& r) { r.ancData = true; }), 8192, 8192},
      {with(rawRecord(0x421, 2048), withXML), 24064, 24064},
      {with(wellFilledRecord(RZTA), [](auto& r) { r.version = 0x0102; }), 6656, 6656},
      {wellFilledRecord(AVC), 523776, 0},
      {avcIntraRecord(), 523264, 0},
      {wellFilledRecord(Uncompressed), 523264, 0},
      {wellFilledRecord(ProRes), 523776, 523776},
      {wellFilledRecord(HEVC), 523776, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record->essenceFormat);
    Configured configuration(c.record);
    EXPECT_EQ(configuration.roomFor(closedCompleteHeaderPartition), c.header);
    EXPECT_EQ(configuration.roomFor(closedCompleteBodyPartition), 0U);
    EXPECT_EQ(configuration.roomFor(closedCompleteFooterPartition), c.closedFooter);
    // Has to follow the checks above, as it changes the shared record. With the duration unknown
    // the header cannot be final, so the footer must have room for the same metadata again, also
    // in formats whose closed footer holds none.
    c.record->duration = -1;
    EXPECT_EQ(Configured(c.record).roomFor(closedCompleteFooterPartition), c.header);
  }
}

TEST(DefaultConfiguration, GrowsTheRoomUntilFillFits) {
  const auto& key = closedCompleteHeaderPartition;
  // The first part is filled up to the grid here: 1000 becomes 1024, and with 20470 makes 21494.
  // The 10 bytes left before 21504 cannot hold a fill item, which takes at least 20, so the room
  // grows by a block to 22016. Without that first fill 21470 leaves 34 bytes, and 21504 is enough.
  EXPECT_EQ(Configured(with(d10Record(), [](auto& r) { r.version = 0x0103; })).roomFor(key, {1000, 20470}), 22016U);
  EXPECT_EQ(Configured(d10Record()).roomFor(key, {1000, 20470}), 21504U);  // no fill after the primer

  Configured unaligned(wellFilledRecord(HEVC));
  // Steps across the edge of the reserved room of 523776. 776 + 522980 leaves exactly 20 bytes,
  // the smallest fill. One byte more leaves 19, so the room becomes the content plus 20, 523757 +
  // 20 = 523777. When the content fills the room exactly, no fill is needed and the room stays as
  // it was.
  EXPECT_EQ(unaligned.roomFor(key, {776, 522980}), 523776U);
  EXPECT_EQ(unaligned.roomFor(key, {776, 522981}), 523777U);
  EXPECT_EQ(unaligned.roomFor(key, {776, 522999}), 523795U);
  EXPECT_EQ(unaligned.roomFor(key, {776, 523000}), 523776U);
}

TEST(DefaultConfiguration, HasAnXMLPacketOnlyInSomeFormats) {
  const auto packetOf = [](const Record& record) {
    // Every record is given the same XML, so an empty answer shows that the format leaves it out
    // and not that it was missing.
    record->xmlMetadata = "<a/>";
    return Configured(record).getXMLMetadata();
  };
  for (const auto& record : {d10Record(), wellFilledRecord(ProRes), avcIntraRecord()})
    EXPECT_EQ(packetOf(record), "<a/>");
  for (const auto format : {AVC, VC3, RZTA, HEVC}) EXPECT_EQ(packetOf(wellFilledRecord(format)), "");
  // Being intra-coded is not enough: the same AVC record loses its packet once it is interlaced.
  EXPECT_EQ(packetOf(with(avcIntraRecord(), [](auto& r) { r.progressive = false; })), "");
}

TEST(DefaultConfiguration, SizesIndexSegmentsByTheEditRate) {
  const struct {
    QormPictureFormat format;
    MXFRational editRate;
    // A segment spans about ten seconds, 300 edit units at 30000/1001. An index entry takes 15
    // bytes when there is sound, so these need 4500 bytes and get 5120.
    std::uint32_t units, bytes;
    const char* refusal = "";
  } cases[] = {
      {AVC, {25, 1}, 240, 4096},
      {MPEGHD, {24000, 1001}, 240, 4096},
      {ProRes, {30000, 1001}, 300, 5120},
      {HEVC, {50, 1}, 480, 7680},
      {MPEGHD, {60000, 1001}, 600, 9728},
      {VC3, {25, 1}, 0, 512},
      {MPEGHD, {100, 1}, 990, 0, "valid MPEG HD edit rate"},
      {ProRes, {100, 1}, 1000, 0, "valid MPEG HD edit rate"},
      {AVC, {48, 1}, 480, 0, "valid AVC edit rate"},
      {HEVC, {100, 1}, 990, 0, "valid HEVC edit rate"},
  };
  for (const auto& c : cases) {
    const Configured configuration(at(c.editRate, wellFilledRecord(c.format)));
    EXPECT_EQ(configuration.getMaxIndexSegmentUnits(), c.units);
    // When the call refuses, the throw leaves the lambda ahead of the inner check, so the 0 given
    // as byte count in such rows is never compared. The number of units is still answered at those
    // rates.
    EXPECT_EQ(brokenCondition([&] { EXPECT_EQ(configuration.getIndexSegmentByteCount(), c.bytes); }), c.refusal);
  }
}

TEST(DefaultConfiguration, FlagsHowTheIndexIsLaidOut) {
  const auto flagsOf = [](const Record& record, bool segmented = false) {
    const auto segment = Configured(record, segmented).getDefaultIndexSegment();
    std::string flags;
    // One character for each flag in this order, with "-" for a flag that is not set at all, which
    // differs from one set to 0.
    for (const auto flag :
         {segment.singleIndexLocation, segment.singleEssenceLocation, segment.forwardIndexDirection}) {
      flags += flag ? std::to_string(*flag) : "-";
    }
    return flags;
  };
  EXPECT_EQ(flagsOf(avcIntraRecord()), "111");
  EXPECT_EQ(flagsOf(wellFilledRecord(AVC)), "110");
  // The same record gives "110" while the essence is in one piece, so it is the segmenting that
  // clears the first two flags.
  EXPECT_EQ(flagsOf(wellFilledRecord(AVC), true), "000");
  EXPECT_EQ(flagsOf(wellFilledRecord(Uncompressed)), "111");
  EXPECT_EQ(flagsOf(wellFilledRecord(HEVC)), "000");
  EXPECT_EQ(flagsOf(wellFilledRecord(MPEGHD)), "---");
}

TEST(DefaultConfiguration, StartsASegmentWhereTheLongestGOPWouldNotFit) {
  const auto intra = fromHex("00000100 0008 0000"), predicted = fromHex("00000100 0050 0000");
  Configured configuration(wellFilledRecord(MPEGHD));
  // The calls share one configuration and follow the order of a stream: an intra picture and
  // eleven predicted ones make a GOP of 12.
  const auto asks = [&](const util::Bytes& picture, std::int64_t count) {
    return configuration.shouldCreateNewIndexSegment(bufferOf(picture), count);
  };
  EXPECT_FALSE(asks(intra, 0));
  // A predicted picture never begins a segment here, however many entries there are, since a
  // segment has to begin where decoding can.
  for (int i = 1; i < 12; ++i) EXPECT_FALSE(asks(predicted, 1000));
  // Another GOP of 12 would end at 228 + 12 = 240, just within the limit. From 229 it would reach
  // 241, so the segment has to begin now.
  EXPECT_FALSE(asks(intra, 228));
  EXPECT_TRUE(asks(intra, 229));
  EXPECT_EQ(brokenCondition([&] { asks({}, 0); }), "Qorm Driver Configuration has picture element");
  // D10 pictures have a constant size and need no series of segments, so there is no limit to
  // measure the count against.
  EXPECT_EQ(brokenCondition([&] { Configured(d10Record()).shouldCreateNewIndexSegment(bufferOf(intra), 0); }),
            "valid Qorm Driver Configuration max index segment units");
}

TEST(DefaultConfiguration, StampsTheRunningTimecode) {
  // After the first byte come frames, seconds, minutes and hours in decimal digits. 90000 edit
  // units at 25 a second are one hour. 2160001 is one past a full day and wraps to frame 1. Unit 1
  // with an origin of 2 lies one frame before midnight, 23:59:59:24. At 50 a second unit 3 is the
  // second of the pair numbered 1, marked by 0x80. Drop-frame counting goes from 1799 to
  // 00:01:00:02, with 0x40 added to the frames.
  const struct {
    MXFRational editRate;
    bool dropFrame;
    std::int64_t start, origin, editUnit;
    const char* stamp;
  } cases[] = {
      {{25, 1}, false, 90000, 0, 0, "81 00 00 00 01"},     {{25, 1}, false, 0, 0, 2160001, "81 01 00 00 00"},
      {{25, 1}, false, 0, 2, 1, "81 24 59 59 23"},         {{50, 1}, false, 0, 0, 3, "81 01 00 00 80"},
      {{30000, 1001}, true, 1799, 0, 1, "81 42 00 01 00"},
  };
  for (const auto& c : cases) {
    const auto record = at(c.editRate, wellFilledRecord(VC3));
    record->dropFrame = c.dropFrame;
    record->startTimecode = c.start;
    record->origin = c.origin;
    auto expected = fromHex(c.stamp);
    // The stamp has 17 bytes; those after the timecode must be 0.
    expected.resize(17);
    EXPECT_THAT(Configured(record).getDefaultUserStamp(c.editUnit), testing::ElementsAreArray(expected));
  }
}

TEST(DefaultConfiguration, AnnouncesOnlyTheANCDataThatIsWritten) {
  const auto withANC = [](auto& r) { r.ancData = true; };
  for (const auto format : {QormEssenceFormats::d10, QormEssenceFormats::dv}) {
    const Configured plain(wellFilledRecord(format)), announced(with(wellFilledRecord(format), withANC));
    // The record asks for ancillary data but these two formats write none, so neither the bitmap
    // nor the container labels may promise it to a reader.
    EXPECT_EQ(announced.getSystemMetadataBitmap(), 0x5C);
    EXPECT_EQ(announced.getEssenceContainers(), plain.getEssenceContainers());
    EXPECT_EQ(announced.getSystemEssenceContainer(), plain.getSystemEssenceContainer());
  }
  const auto silent = with(wellFilledRecord(VC3), [](auto& r) { setSound(r, {}, 0); });
  // The reverse case: no sound but ancillary data that is written, which swaps the bit 0x04 for
  // 0x02, from 0x5C to 0x5A.
  EXPECT_EQ(Configured(with(silent, withANC)).getSystemMetadataBitmap(), 0x5A);
}

}  // namespace
}  // namespace qorm::test
