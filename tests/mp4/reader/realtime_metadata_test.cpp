/*
 * Feeds hand-built realtime metadata samples to RealtimeMetadataParser and checks what it
 * delivers, reports and throws. Each test builds a sample as bytes, and Parsing puts it into a
 * stream behind 100 zeros, runs the parser and records events, errors and positions. In these
 * samples eight header bytes come first, then tags of a two-byte number, a two-byte length and a
 * value, then KLV sets. Expected positions count from the start of the stream, so the first tag
 * lies at 108 and its value at 112.
 */
#include "mp4/reader/realtime_metadata.hpp"

#include <boost/numeric/conversion/cast.hpp>

#include <qorm/product/validation/diagnostics.hpp>

#include "movies.hpp"
#include "support/body_recorders.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Lines = std::vector<std::string>;

const std::string noKey = "realtime metadata sets don't start with a KLVKey";
const std::string wrongForm = "error: invalid realtime metadata set length form";

/// Also notes where the locator stands at each event.
struct Parsing : SDTICPRecorder {
  static constexpr std::size_t offset = 100;

  /// The file ends `missing` bytes before the sample does.
  Parsing& parse(const std::string& sample, std::size_t missing = 0) {
    QormDefaultMetadata metadata;
    metadata.essenceFormat = makeEssenceFormat(QormPictureFormat::AVC, QormSoundFormat::AES3);
    metadata.editRate = {50, 1};
    // Only the stream is shortened. The entry below still tells the full size, so the parser meets
    // the end of the file inside a sample that its index calls whole.
    std::istringstream stream(zeros(offset) + sample.substr(0, sample.size() - missing));
    RealtimeMetadataParser parser(stream, metadata, this, &errors, locator);
    const MP4EditUnitEntry entry{offset, static_cast<std::uint32_t>(sample.size())};
    parser.asStream([&] { parser.parseRealtimeMetadataSample(0x10002, entry); });
    return *this;
  }

  // The position is noted before the base records the event, so both lists keep the same order.
  // The qualified name bypasses virtual dispatch, without which the override would call itself
  // endlessly.
  void systemMetadata(const MXFSDTICPSystemMetadata& pack) override { located().SDTICPRecorder::systemMetadata(pack); }
  void packageMetadata(const MXFGCLocalItems& items) override { located().SDTICPRecorder::packageMetadata(items); }
  void pictureMetadata(const MXFGCLocalItems& items) override { located().SDTICPRecorder::pictureMetadata(items); }
  Parsing& located() {
    positions.push_back(locator.getPosition());
    return *this;
  }

  ErrorRecorder errors;
  InputLocator locator;
  std::vector<std::streamoff> positions;
};

TEST(RealtimeMetadata, DeliversTheLastOfEachTagAndTheSets) {
  const std::string umid(64, 'u');
  const auto sets = setKey + u32(0x83000001) + "a" + setKey + u32(0x83000000);
  const auto tags = realtimeTag(0xF002, zeros(32)) + ltc(1, 25) + realtimeTag(0xF002, umid) + ltc(2, 25);
  Parsing parsed;
  // The file lacks the last five bytes of the sample, but they lie behind the sets, so nothing is
  // reported.
  parsed.parse(realtimeSample(tags, sets, 5), 5);
  EXPECT_EQ(parsed.errors.reports, Lines{});
  ASSERT_THAT(parsed.events, ElementsAre("system", "package", "picture"));
  // The first UMID tag takes 108 to 144 and the first LTC 144 to 164. The second UMID value then
  // starts at 168, the second LTC value at 236 and the sets at 252. The system event comes first
  // although its value lies behind the UMID.
  EXPECT_THAT(parsed.positions, ElementsAre(236, 168, 252));
  EXPECT_THAT(parsed.sets, ElementsAre(ElementsAre(Pair(0x83, bytesOf(umid))), ElementsAre(Pair(0x88, bytesOf(sets)))));
  EXPECT_EQ(parsed.packs[0].userStamp[1], 2);
  EXPECT_EQ(parsed.packs[0].continuityCount, 2);
  EXPECT_EQ(parsed.packs[0].contentPackageRate, 10);

  const auto bare = Parsing().parse(realtimeSample("", "", 9)).packs.at(0);
  EXPECT_EQ(bare.systemMetadataBitmap, 0x4C);
  EXPECT_EQ(bare.userStamp, MXFSDTICPSystemMetadata::Stamp{});
}

TEST(RealtimeMetadata, ReportsEachFaultWhereItLies) {
  const std::string dataSize = "error: invalid realtime metadata sample data size";
  const auto set = setKey + u32(0x83000001) + "a";
  const struct {
    std::string sample;
    std::size_t missing;
    std::string report;
    std::int64_t position;
    Lines events;
  } cases[] = {
      {realtimeSample("") + "x", 0, dataSize, 100, {}},
      {u16(7) + zeros(5), 0, dataSize, 100, {}},
      {u16(4) + u16(0) + u16(0) + u16(4), 0, "error: invalid header size", 100, {}},
      {realtimeSample(ltc(0, 25) + "abc", set), 0, "error: invalid header size", 128, {}},
      {realtimeSample(u16(0xF002) + u16(32) + zeros(31), set), 0, "error: invalid length", 110, {}},
      {realtimeSample(ltc(0, 25)), 1, "error: unsuccessful LTC or UMID read", 112, {}},
      {realtimeSample(realtimeTag(0xF001, zeros(15))), 0, "error: invalid timecode value", 112, {"system"}},
      {realtimeSample(realtimeTag(7, "x"), set), 0, "warning: unsupported realtime tag", 108, {"system", "picture"}},
      {realtimeSample("", set), 1, "error: read Sets Area failed", 108, {"system"}},
      {realtimeSample("", set + setKey.substr(0, 15)), 0, "error: " + noKey, 108, {"system"}},
      {realtimeSample("", setKey + u32(0x83000002) + "a"), 0, "error: " + noKey, 108, {"system"}},
      {realtimeSample("", setKey + u8(1) + "a" + setKey + u16(0x8100)), 0, wrongForm, 108, {"system", "picture"}},
  };
  // Positions point at the faulty part: 128 is 108 plus an LTC tag of 20 bytes, where "abc" is too
  // short for another tag header, and 110 is the length field of the first tag. Faults in the sets
  // come after the system event, so that one is still delivered. Two wrong length forms in one
  // sample give a single report.
  for (const auto& [sample, missing, report, position, events] : cases) {
    SCOPED_TRACE(report);
    Parsing parsed;
    parsed.parse(sample, missing);
    using namespace QormDiagnosticIds;
    EXPECT_THAT(parsed.errors.reports, ElementsAre(report));
    EXPECT_THAT(parsed.errors.positions, ElementsAre(position));
    EXPECT_THAT(parsed.errors.ids, ElementsAre(report[0] == 'w' ? RealtimeMetadataTag : RealtimeMetadataSample));
    EXPECT_EQ(parsed.events, events);
  }
}

TEST(RealtimeMetadata, RepairsPlainLengthsThatLeadToAKeyOrTheEnd) {
  const auto sets = [](std::uint32_t form) {
    // With form 0 the lengths are plain numbers, 256 and 1. With 0x83000000 they become 0x83000100
    // and 0x83000001, the long form with three length bytes, which is how the repaired sets must
    // be delivered.
    return setKey + u32(form + 256) + zeros(256) + setKey + u32(form + 1) + "a";
  };
  Parsing parsed;
  parsed.parse(realtimeSample("", sets(0)));
  EXPECT_THAT(parsed.errors.reports, ElementsAre(wrongForm));
  EXPECT_THAT(parsed.sets, ElementsAre(ElementsAre(Pair(0x88, bytesOf(sets(0x83000000))))));

  // The second length would wrap around to the start of its own set.
  for (const auto& length : {u32(2) + "a", u8(0x88) + u64(-25ULL)}) {
    // The key takes 16 bytes and the second length nine, so 25 + (2^64 - 25) wraps to 0.
    EXPECT_THAT(Parsing().parse(realtimeSample("", setKey + length)).errors.reports,
                ElementsAre(wrongForm, "error: " + noKey));
  }
}

TEST(RealtimeMetadata, ThrowsForWhatCannotBeParsed) {
  Parsing parsed;
  // A missing key at the very start throws and is reported as fatal, whereas one missing after a
  // first set is only an error.
  EXPECT_EQ(thrownMessage<std::runtime_error>([&] { parsed.parse(realtimeSample("", zeros(20))); }), noKey);
  EXPECT_THROW(parsed.parse(realtimeSample("", setKey + u8(0x89))), klvutil::parse_error);
  EXPECT_THROW(parsed.parse(realtimeSample("", setKey)), klvutil::parse_error);
  EXPECT_THROW(parsed.parse(realtimeSample(ltc(256, 25))), boost::numeric::positive_overflow);
  EXPECT_THAT(parsed.errors.reports, ElementsAre("fatal: " + noKey));
  // The stream is ended after each of the four throws, though only the first left a report.
  EXPECT_EQ(parsed.errors.streamsEnded, 4);

  const std::pair<std::string, const char*> cases[] = {
      {realtimeTag(0xF002, zeros(48)), "valid UMID size"}, {ltc(0, 29), "valid rounded timecode base"},
      {ltc(0, 0), "valid rounded timecode base"},          {ltc(0, 30, 0x80), "valid timecode sub frames"},
      {ltc(256, 30 * 256), "valid timecode sub frames"},   {ltc(40, 25), "valid timecode tens"},
  };
  for (const auto& [tags, condition] : cases) {
    EXPECT_EQ(brokenCondition([&, sample = realtimeSample(tags)] { parsed.parse(sample); }), condition);
  }
  EXPECT_EQ(brokenCondition([&] { parsed.parse(realtimeSample(""), 1); }), "successful get()");
  // Cutting 17 bytes removes the 16 of the LTC value and the last of its tag header. That breaks a
  // condition, while a value cut short is reported as an error.
  EXPECT_EQ(brokenCondition([&] { parsed.parse(realtimeSample(ltc(0, 25)), 17); }), "successful get()");
  EXPECT_EQ(brokenCondition([&] { parsed.parse(realtimeSample("", setKey + zeros(3))); }), "successful get()");
}

TEST(RealtimeMetadata, CodesTheLTCAsATimeAddress) {
  const auto allFlags = u24(0x8080C0) + u32(0xA1A2A3A4);
  const std::pair<std::string, std::string> cases[] = {
      {ltc(24, 25), "24 03 02 01 00000000"},
      {ltc(49, 50), "24 03 02 81 00000000"},
      {ltc(59, 60, 0x01), "69 83 02 01 00000000"},
      {ltc(6, 120), "81 03 02 01 00000000"},
      {ltc(23, 24, 0x40, 59), "A3 59 02 01 00000000"},
      {ltc(0, 25, 0x00, 3, allFlags), "00 03 82 C1 A1A2A3A4"},
      {ltc(0, 25, 0x20, 3, allFlags), "00 83 82 41 A1A2A3A4"},
      {ltc(0, 25, 0x00, 3, u24(0x40) + zeros(4)), "00 03 02 81 00000000"},
      {ltc(0, 50, 0x00, 3, allFlags), "00 03 82 41 A1A2A3A4"},
  };
  // The stamp is 0x81, then frames, seconds, minutes and hours in BCD with flags in the high bits,
  // four bytes of user bits and eight zeros. Frame 49 at base 50 is the second half of frame 24,
  // marked by the top bit of the hours: 0x01 becomes 0x81. At base 60 that mark sits in the
  // seconds, so 0x03 becomes 0x83.
  for (const auto& [tag, timecode] : cases) {
    EXPECT_THAT(Parsing().parse(realtimeSample(tag)).packs.at(0).userStamp,
                testing::ElementsAreArray(fromHex("81" + timecode + "00000000 00000000")));
  }
}

}  // namespace
}  // namespace qorm::test::mp4
