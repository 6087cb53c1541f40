/*
 * Tests the coding of acquisition metadata sets into bytes and back, against known bytes, an
 * external program and a rewritten file. The fixture fills one lens and one camera set whose
 * expected bytes stand above it. Parser and coder report to one shared recorder, so a test sees
 * the messages of both in order. GoogleTest builds the fixture anew for each test, so neither
 * changed sets nor tags already warned about carry over.
 */
#include <qorm/acquisition/coding.hpp>
#include <qorm/acquisition/factories.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "support/clips.hpp"
#include "support/factory_round_trip.hpp"
#include "support/reading.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using test::fromHex;
using test::textOf;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string lensKey = "060e2b34025301010c02010101010000";
// A 16-byte key, a length of 0x1e in four bytes, then items of a two-byte tag, a two-byte length
// and a value. In e15e the top four bits are the exponent -2 and the rest is 0x15e = 350.
const auto lensBytes = fromHex(lensKey + "8300001e 80000002c000 80010002e15e 8003000101 80050002d032 800700034c3530");
const auto cameraBytes = fromHex(
    "060e2b34025301010c02010102010000 83000020 810600080000001900000001 8108000400002a30 810b00020320 810e000215e0");

class Acquisition : public testing::Test {
 protected:
  Acquisition() {
    parser->setErrorHandler(errors);
    coder->setErrorHandler(errors);
    lens->setInstanceUID(MXFUID::zero());
    lens->setIrisInFNumber(0xC000);
    lens->setFocusPositionFromImagePlane({350, -2});
    lens->setMacroSetting(true);
    lens->setLensZoomActualFocalLength({50, -3});
    lens->setLensAttributes("L50");
    camera->setInstanceUID(MXFUID::zero());
    camera->setCaptureFrameRate({25, 1});
    // 10800 sixtieths of a degree make the 180.0 that the mediainfo test looks for.
    camera->setShutterSpeedAngle(10800);
    camera->setISOSensitivity(800);
    camera->setWhiteBalance(5600);
  }

  // Lists the tags of one coded set in order. The 20 bytes skipped are the key and the four-byte
  // length; after each tag the loop's step reads the item's length and jumps over its value.
  std::vector<int> codedTags(const std::shared_ptr<AcquisitionMetadataObject>& object) {
    const auto bytes = coder->code({object}).at(0).second;
    util::ByteReader in(bytes);
    std::vector<int> tags;
    for (in.skip(20); in.remaining() != 0; in.skip(in.read<std::uint16_t>())) tags.push_back(in.read<std::uint16_t>());
    return tags;
  }

  std::shared_ptr<MXFAcquisitionMetadataModelParser> parser = createMXFAcquisitionMetadataModelParser();
  std::shared_ptr<MXFAcquisitionMetadataModelCoder> coder = createMXFAcquisitionMetadataModelCoder();
  std::shared_ptr<test::ErrorRecorder> errors = std::make_shared<test::ErrorRecorder>();
  std::shared_ptr<LensUnitMetadata> lens = LensUnitMetadata::create();
  std::shared_ptr<CameraUnitMetadata> camera = CameraUnitMetadata::create();
};

TEST_F(Acquisition, EverySetRoundTrips) {
  MXFAcquisitionMetadataModelFactory registry;
  test::expectEverySetRoundTrips(registry, registry);
}

TEST_F(Acquisition, CodesKnownBytesAndParsesThemBack) {
  const MXFGCLocalItems items{{0x88, lensBytes}, {0x88, cameraBytes}};
  EXPECT_EQ(coder->code({lens, camera}), items);

  auto both = lensBytes;
  util::append(both, fromHex("060e2b34025301010c02010103010000 04 12340000"));  // a set of no known kind
  util::append(both, cameraBytes);
  // The set under 0x83 and the empty item must add nothing: had the first been parsed, the lens
  // would be coded twice.
  const auto objects = parser->parse({{0x83, lensBytes}, {0x88, {}}, {0x88, both}});
  EXPECT_EQ(coder->code(objects), items);
  EXPECT_THAT(errors->reports, testing::IsEmpty());
}

TEST_F(Acquisition, MediainfoReadsTheValues) {
  auto file = test::readFile(test::op1aClip());
  const auto fillKey = fromHex("060e2b34010101020301021001000000");
  const auto packageKey = fromHex("060e2b34024301010d01030104010201");
  auto sets = coder->code({lens}).at(0).second;
  util::append(sets, coder->code({camera}).at(0).second);
  constexpr std::size_t fillSize = 380;
  // The sets, a new 20-byte fill header and the shortened fill must again add up to 380, here 102
  // + 20 + 258, so that nothing behind them moves. The leading 0x83 says that three length bytes
  // follow.
  const auto rest = static_cast<std::uint32_t>(0x83000000 + fillSize - sets.size() - 20);
  const auto replacement = textOf(sets) + textOf(fillKey) + textOf(util::encode(rest));
  // Each replacement is as long as what it covers, so the file keeps its size and the search can
  // go on just past the last match.
  for (auto at = file.find(textOf(packageKey)); at != std::string::npos; at = file.find(textOf(packageKey), at + 1)) {
    file.replace(file.find(textOf(fillKey), at), replacement.size(), replacement);
  }

  const auto report = test::run("mediainfo -f " + test::ScratchFile("acquired.mxf", file).quoted());
  for (const auto* value : {": 4.000000", ": 3.500 m", ": 50.000 mm", ": L50", ": 180.0", ": 800", ": 5600 K"}) {
    EXPECT_THAT(report, HasSubstr(value));
  }
}

TEST_F(Acquisition, TravelsInTheSystemItemsOfARewrittenFile) {
  const test::ScratchFile file("acquired.mxf", test::readFile(test::hdClip()));
  const test::Recording before(test::openFile(file.path()));
  const auto rewriter = test::learnedRewriter(test::openFile(file.path(), std::ios::in | std::ios::out));
  rewriter->selectEditUnit(0, 0, false);
  for (std::size_t i = 0; i < before.system.packs.size(); ++i) {
    // A copy, so that `before` still holds the old items for the comparison at the end.
    auto items = before.system.sets.at(i);
    for (const auto& item : coder->code({lens, camera})) items.push_back(item);
    rewriter->getGCStructureHandler()->startEditUnit();
    rewriter->getSDTICPSystemHandler()->systemMetadata(before.system.packs[i]);
    rewriter->getSDTICPSystemHandler()->packageMetadata(items);
    rewriter->getGCStructureHandler()->endEditUnit();
  }

  EXPECT_EQ(test::frameDigests(file.path()), test::frameDigests(test::hdClip()));
  const test::Recording after(test::openFile(file.path()));
  ASSERT_EQ(after.system.sets.size(), 25U);
  for (const auto& items : after.system.sets) {
    EXPECT_EQ(items.at(0), before.system.sets[0].at(0));
    // The parser must pick the two acquisition sets out from among the items already there.
    EXPECT_EQ(coder->code(parser->parse(items)), (MXFGCLocalItems{{0x88, lensBytes}, {0x88, cameraBytes}}));
  }
}

TEST_F(Acquisition, KeepsUnknownItemsAndReportsBadOnes) {
  // The 0x16 = 22 bytes hold an unknown tag, the iris twice and a focus position of one byte
  // instead of two.
  const MXFGCLocalItems items{{0x88, fromHex(lensKey + "16 12340001AA 80000002C000 800000020001 8001000100")}};
  const auto object = std::dynamic_pointer_cast<LensUnitMetadata>(parser->parse(items).at(0));
  EXPECT_THAT(errors->reports,
              ElementsAre("warning: unrecognized acquisition metadata item - 12.34",
                          "warning: duplicate acquisition metadata item - 80.00",
                          "error: invalid LensUnitMetadata.focusPositionFromImagePlane value - assertion failure: "
                          "successful get()"));
  // The first of the two iris values wins, the bad focus position is left out, and the unknown
  // item moves behind the known one.
  EXPECT_EQ(coder->code({object}).at(0).second, fromHex(lensKey + "8300000B 80000002C000 12340001AA"));

  // The second set claims 6 bytes but holds 4. Broken structure throws, even after a good set,
  // whereas a bad value is only reported.
  EXPECT_THROW(parser->parse({{0x88, lensBytes}, {0x88, fromHex(lensKey + "06 8000FFFF")}}), klvutil::parse_error);
  errors->reports.clear();
  EXPECT_EQ(parser->parse(items).size(), 1U);
  EXPECT_EQ(errors->reports.size(), 2U) << "an unknown tag warns once";

  // The value claims 0xFFFFFFFF elements of 8 bytes with none behind it, which must end in a
  // report and not in an exception.
  parser->parse({{0x88, fromHex("060e2b34025301010c02010102010000 0C 81180008 FFFFFFFF 00000008")}});
  EXPECT_THAT(errors->reports.back(), HasSubstr("colourMatrix value - assertion failure: successful get()"));
}

TEST_F(Acquisition, DarkPropertiesNeverDisplaceRealOnes) {
  constexpr auto irisLabel = "06.0E.2B.34.01.01.01.0D.04.20.02.02.01.00.00.00"_ul;
  // The lens must code none of these: the instance UID, the iris label and a variant of it, and a
  // private key for 0x8001, the tag that the focus position uses.
  const std::vector keys{MXFStandardKeys::MetadataRoot::instanceUID.ul, irisLabel, irisLabel.with(12, 0x08),
                         makePrivateItemKey(0x8001)};
  std::vector<std::string> warnings;
  for (const auto& key : keys) {
    lens->setDarkProperty(key, {1, 2});
    warnings.push_back("warning: unsupported dark acquisition metadata key - " + toString(key));
  }
  EXPECT_EQ(coder->code({lens}).at(0).second, lensBytes);
  EXPECT_EQ(errors->reports, warnings);

  // Neither a null pointer nor an object of the bare base class can be coded, even beside a good
  // set.
  for (const auto& object : AcquisitionMetadataObjects{nullptr, std::make_shared<AcquisitionMetadataObject>()}) {
    EXPECT_EQ(brokenCondition([&] { coder->code({lens, object}); }), "valid acquisition metadata type");
  }
}

TEST_F(Acquisition, UserDefinedItemsFollowTheListOfTheirIdentifier) {
  using namespace UDAMSetIdentifiers;
  const auto set = UserDefinedAcquisitionMetadata::create();
  set->setUDAMSetVersion(1);
  for (const int tag : {0x8007, 0xE202, 0xE20A, 0xE425, 0xE42F}) {
    set->setDarkProperty(makePrivateItemKey(std::uint16_t(tag)), {1});
  }
  const std::vector ascending{0x8007, 0xE202, 0xE20A, 0xE425, 0xE42F};
  // Tags listed for the identifier come first and the others follow in ascending order: the first
  // case leads with 0xE20A and 0xE202, then sorts the rest. Without a list the whole order is
  // ascending.
  const std::pair<KLVKey, std::vector<int>> cases[] = {
      {member(UDAMFamilyA, 0x1234), {0xE20A, 0xE202, 0x8007, 0xE425, 0xE42F}},
      {member(UDAMFamilyA, 0).with(7, 0), ascending},
      {member(UDAMFamilyD, 2).with(7, 0), {0xE42F, 0xE425, 0x8007, 0xE202, 0xE20A}},
      {member(UDAMFamilyD, 5), ascending}};
  // Copies each case, as the tags that lead every set are inserted below.
  for (auto [identifier, tags] : cases) {
    set->setUDAMSetIdentifier(identifier);
    tags.insert(tags.begin(), {0x3C0A, 0xE000, 0xE010});
    EXPECT_EQ(codedTags(set), tags) << identifier;
    EXPECT_EQ(coder->code(parser->parse(coder->code({set}))), coder->code({set}));
  }
  EXPECT_THAT(errors->reports, testing::IsEmpty());
}

// A set of a client's own.
class Slate : public AcquisitionMetadataObject {
  QORM_SET_CLASS(Slate)

  QORM_OPTIONAL(std::uint16_t, Take, take)
};

struct SlateFactory : SetFactory<Slate, AcquisitionMetadataObjectFactory> {
  SlateFactory()
      : SetFactory("06.0E.2B.34.02.53.01.01.0F.00.00.00.00.00.00.00"_ul,
                   {{Set::take, 0x9000, "06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.01"_ul}}) {}
};

TEST(AcquisitionFactories, AClientMayDeriveItsOwn) {
  MXFMetadataFactoryRegistry registry(makeFactories<SlateFactory>());
  test::expectEverySetRoundTrips(registry, registry);
}

TEST(AcquisitionValues, AreCodedExactly) {
  // The counter has 32 bits because a 16-bit one would wrap and never pass 0xFFFF.
  for (std::uint32_t word = 0; word <= 0xFFFF; ++word) {
    const auto bytes = util::encode(static_cast<std::uint16_t>(word));
    ASSERT_EQ(util::encode(util::decode<Decimal16>(bytes)), bytes);
    ASSERT_EQ(util::encode(util::decode<Binary16>(bytes)), bytes);
  }
  // The nibble F is the signed exponent -1, and 0x15E is the mantissa 350. The values refused
  // below do not fit: 4096 needs 13 bits, and a signed nibble ends at 7.
  EXPECT_EQ(util::decode<Decimal16>(fromHex("F15E")), Decimal16(350, -1));
  EXPECT_EQ(brokenCondition([] { Decimal16(4096, 0); }), "valid Decimal16 mantissa");
  EXPECT_EQ(brokenCondition([] { Decimal16(0, 8); }), "valid Decimal16 exponent");
  EXPECT_EQ(util::encode(GPSTriple{{35, 1}, {39, 1}, {2959, 100}}),
            fromHex("00000023 00000001 00000027 00000001 00000B8F 00000064"));
}

}  // namespace
}  // namespace qorm
