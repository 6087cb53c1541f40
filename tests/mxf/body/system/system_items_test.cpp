/*
 * Checks the coders and parsers of two kinds of system item, SDTI-CP and KMProxy, against exact
 * bytes and exact reports. A coder turns handler calls into packs and local sets, and a parser
 * turns those back into handler calls, so the SDTI-CP fixture joins the two and looks at what
 * comes out at the far end. Input that a coder would not produce goes to the parser directly. Bad
 * data ends as a report in the error recorder, while a call with a key of the wrong kind breaks a
 * condition.
 */
#include <qorm/mxf/body/diagnostics.hpp>

#include "mxf/body/samples.hpp"
#include "mxf/body/system/km_proxy.hpp"
#include "mxf/body/system/sdticp.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
namespace Ids = MXFDiagnosticIds;

constexpr KLVKey controlKey = "06.0E.2B.34.02.63.01.01.0D.01.03.01.04.01.06.00"_ul;

// Calls on `coder` run through `parser` into `recorder`. The two recorders are declared first
// because members are built in that order and destroyed in reverse, so they outlive the parser
// that holds on to them.
class SDTICP : public testing::Test {
 protected:
  SDTICP() { parser.setErrorHandler(errors); }

  void pack(std::uint8_t bitmap) { coder.systemMetadata({.systemMetadataBitmap = bitmap, .essenceContainer = {}}); }

  const MXFGCLocalItems oneItem{{0x83, {1, 2}}};
  SDTICPRecorder recorder;
  ErrorRecorder errors;
  MXFSDTICPSystemParser parser{recorder};
  MXFSDTICPSystemCoder coder{parser};
};

TEST_F(SDTICP, CodesTheWireFormAndParsesItBack) {
  const MXFSDTICPSystemMetadata metadata{0x5D, 0x04, 0x01, 0x1122, 0x3344, labelKey, {0x82}, {0x81, 0x10}};
  const auto send = [&](MXFSDTICPSystemHandler&& handler) {
    handler.systemMetadata(metadata);
    handler.packageMetadata(oneItem);
    handler.pictureMetadata({});
    handler.soundMetadata(oneItem);
    // The last byte of a set key is the item count modulo 256, so 300 items give 0x2C, or 44. The
    // parser finds 300 items against a count of 44, warns, and still delivers them.
    handler.dataMetadata(MXFGCLocalItems(300));
    handler.controlData(7, {9});
  };
  ContainerRecorder coded;
  send(MXFSDTICPSystemCoder(coded));
  // The fourth and fifth values change places on the wire: 0x1122, 0x3344 is coded as 3344 1122.
  // The last two fields are padded with zeros to 17 bytes each.
  EXPECT_EQ(textOf(coded.packs.at(0).at(0)), bytesOf("5D 04 01 3344 1122") + keyed(labelKey, "82") +
                                                 std::string(16, 0) + bytesOf("81 10") + std::string(15, 0));
  EXPECT_THAT(coded.setKeys,
              ElementsAre(packageSetKey, packageSetKey.with(14, 3).with(15, 0), packageSetKey.with(14, 4),
                          packageSetKey.with(14, 5).with(15, 0x2C), controlKey));

  send(MXFSDTICPSystemCoder(parser));
  EXPECT_THAT(recorder.events, ElementsAre("system", "package", "picture", "sound", "data", "control"));
  EXPECT_THAT(recorder.packs, ElementsAre(metadata));
  EXPECT_EQ(recorder.sets, coded.sets);
  EXPECT_THAT(errors.reports, ElementsAre("warning: incorrect SDTI-CP data metadata block count"));
  EXPECT_THAT(errors.ids, ElementsAre(Ids::sdticpBlockCount));

  // The coder asks its handler first, and a handler that wants nothing gets nothing.
  ContainerRecorder unwilling;
  unwilling.wanted = false;
  send(MXFSDTICPSystemCoder(unwilling));
  EXPECT_EQ(unwilling.events, "");
}

// The second round repeats the faults of the first and adds no report, yet the data is delivered
// in both.
TEST_F(SDTICP, ReportsEachFaultOnce) {
  for (int round = 0; round < 2; ++round) {
    // No pack has come yet, so this one call gives two reports: the system metadata is missing,
    // and the control data was not announced.
    coder.controlData(1, {});
    // Bit 0 of the bitmap announces control data. None follows, which shows when the next pack
    // arrives.
    pack(1);
    pack(0);
    coder.soundMetadata(oneItem);
    coder.soundMetadata(oneItem);
    pack(1);
    // Announced this time, but an empty set has the wrong block count and is not delivered.
    parser.systemLocalSet(controlKey, {});
  }
  EXPECT_THAT(errors.reports,
              ElementsAre("error: missing SDTI-CP system metadata", "error: unexpected SDTI-CP control data",
                          "error: missing SDTI-CP control data", "error: unexpected extra SDTI-CP sound metadata",
                          "error: incorrect SDTI-CP control data block count"));
  EXPECT_THAT(errors.ids, ElementsAre(Ids::sdticpSystemMetadata, Ids::sdticpControlData, Ids::sdticpControlData,
                                      Ids::sdticpExtraMetadata, Ids::sdticpControlData));
  EXPECT_EQ(std::ranges::count(recorder.events, "sound"), 4);
  EXPECT_EQ(std::ranges::count(recorder.events, "control"), 2);  // none for the empty sets
}

TEST_F(SDTICP, RefusesWhatItCannotDecode) {
  const auto unknownSet = packageSetKey.with(14, 7);
  // A pack value takes 57 bytes. With one too many the length check fails, with one too few the
  // reading does.
  parser.systemFixedLengthPack(systemPackKey, util::Bytes(58));
  parser.systemFixedLengthPack(systemPackKey, util::Bytes(56));
  // Neither pack could be decoded, but they still count as seen: this set is delivered without a
  // report of missing system metadata.
  coder.packageMetadata(oneItem);
  // This key passes the first question and is refused when the set arrives. `localSetKey` is
  // refused, and reported, by the question itself.
  EXPECT_TRUE(parser.wantsSystem(unknownSet));
  parser.systemLocalSet(unknownSet, oneItem);
  EXPECT_FALSE(parser.wantsSystem(localSetKey));

  const std::string invalid = "error: invalid SDTI-CP system ";
  EXPECT_THAT(
      errors.reports,
      ElementsAre(invalid + "metadata value - assertion failure: valid STTICP System Metadata external length",
                  invalid + "metadata value - assertion failure: successful read()",
                  invalid + "element - " + toString(unknownSet), invalid + "element - " + toString(localSetKey)));
  EXPECT_THAT(recorder.events, ElementsAre("package"));
  EXPECT_EQ(brokenCondition([&] { parser.systemFixedLengthPack(fixedPackKey, {}); }),
            "valid SDTI-CP fixed length pack");
}

constexpr KLVKey proxyKey = "06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00"_ul;
constexpr std::uint64_t timecode = 0x0807'0605'0403'0201;
const std::string timecodeHex = "0102030405060708";

TEST(KMProxy, WritesTimecodesLeastSignificantByteFirstAndNoZeroCount) {
  ContainerRecorder coded;
  // Unlike the SDTI-CP coder, this one sends its sets without asking, so they arrive all the same.
  coded.wanted = false;
  MXFKMProxySystemCoder coder(coded);
  coder.proxyMetadata(0, {timecode});
  coder.proxyMetadata(2, {timecode, 1});
  EXPECT_THAT(coded.setKeys, ElementsAre(proxyKey, proxyKey));
  // The number of timecodes and their size come first, most significant byte first. The timecodes
  // alone are reversed.
  EXPECT_THAT(coded.sets,
              ElementsAre(MXFGCLocalItems{{0x102, fromHex("00000001 00000008" + timecodeHex)}},
                          MXFGCLocalItems{{0x101, {0, 0, 0, 2}},
                                          {0x102, fromHex("00000002 00000008" + timecodeHex + "0100000000000000")}}));
}

TEST(KMProxy, DeliversWhatItCouldDecode) {
  struct Delivery : MXFKMProxySystemHandler {
    void proxyMetadata(std::uint32_t count, const std::vector<std::uint64_t>& values) override {
      got = {count, values};
    }
    // No case expects 99, so a parser that delivers nothing fails even where 0 is expected.
    std::pair<std::uint32_t, std::vector<std::uint64_t>> got{99, {}};
  };
  struct Case {
    MXFGCLocalItems items;
    std::uint32_t frameCount;
    std::size_t timecodes;
    std::vector<std::string> reports;
  };
  // Elements are 10 bytes long here: 8 make the timecode, and the FFFF after them is skipped.
  const KLVLocalItem one{0x102, fromHex("00000001 0000000A" + timecodeHex + "FFFF")};
  // Claims 0xFFFFFFFF timecodes but holds two and a stray byte. The two read before the data runs
  // out are kept.
  const KLVLocalItem cut{0x102, fromHex("FFFFFFFF 00000008" + timecodeHex + timecodeHex + "01")};
  const auto count = [](std::uint32_t n) { return KLVLocalItem{0x101, util::encode(n)}; };
  const std::string inconsistent = "warning: inconsistent frameCount and timecodes";
  // A missing count goes unreported beside a single timecode, but not beside two or none. Of
  // repeated items the first wins. A count that is present but cannot be decoded is delivered as 0
  // and reported as inconsistent, not as missing.
  const Case cases[] = {
      {{one}, 0, 1, {}},
      {{count(1), count(2), one, cut},
       1,
       1,
       {"error: unexpected repeated frameCount", "error: unexpected repeated timecodes"}},
      {{count(2), one, {0x103, {}}}, 2, 1, {"warning: unrecognized KMProxy metadata item - 01.03", inconsistent}},
      {{}, 0, 0, {"error: missing frameCount", "error: missing timecodes"}},
      {{count(1)}, 1, 0, {"error: missing timecodes"}},
      {{cut},
       0,
       2,
       {"error: invalid timecodes value - assertion failure: successful read()", "error: missing frameCount"}},
      {{{0x101, {0, 0, 0, 1, 0}}, one},
       0,
       1,
       {"error: invalid frameCount value - assertion failure: valid external length", inconsistent}},
  };
  for (const auto& [items, frameCount, timecodes, reports] : cases) {
    Delivery delivery;
    ErrorRecorder errors;
    MXFKMProxySystemParser parser(delivery);
    parser.setErrorHandler(errors);
    ASSERT_TRUE(parser.wantsSystem(proxyKey));
    parser.systemLocalSet(proxyKey, items);
    EXPECT_EQ(delivery.got, std::pair(frameCount, std::vector(timecodes, timecode)));
    EXPECT_THAT(errors.reports, ElementsAreArray(reports));

    EXPECT_FALSE(parser.wantsSystem(systemPackKey));
    EXPECT_EQ(errors.reports.back(), "error: invalid KMProxy system element - " + toString(systemPackKey));
    EXPECT_EQ(brokenCondition([&] { parser.systemLocalSet(packageSetKey, {}); }), "valid KMProxy local set");
  }
}

}  // namespace
}  // namespace qorm::test
