/*
 * Builds KLV bytes in memory, runs them through the metadata parser and compares the entries, sets
 * and reports that the recorders collected. The other direction codes primed sets and slices the
 * written bytes, or feeds `MXFMetadataCoder` its calls and expects a broken condition when they
 * come in the wrong order. The offsets throughout rest on `written` fixing lengths at four bytes:
 * a 16-byte key and its length take 20. A set can be read after a primer pack, because its
 * two-byte tags get their labels from there.
 */
#include "klv/emit.hpp"
#include "mxf/metadata/primed_set_coder.hpp"
#include "mxf/metadata/standard_primer.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using test::fromHex;
using testing::ElementsAre;
using testing::ElementsAreArray;

constexpr auto setKey = MXFStandardKeys::Filler::setKey;
constexpr auto instanceUID = MXFStandardKeys::MetadataRoot::instanceUID;
// The three labels differ in byte 15 alone, so a property map ordered by key yields A, B, C
// however a test lists them.
constexpr auto labelA = "06.0E.2B.34.01.01.01.01.0F.00.00.00.00.00.00.0A"_ul;
constexpr auto labelB = labelA.with(15, 0x0B);
constexpr auto labelC = labelA.with(15, 0x0C);

/// The bytes that `emit` writes, with four-byte lengths.
template <class Emit>
std::string written(Emit emit) {
  std::ostringstream out;
  GenericKLVWriter writer(out);
  writer.startStream(true);
  writer.berLengthForm(fourByteBERForm);
  emit(writer);
  return out.str();
}

// Takes the encoded value rather than entries, so that a test can also pass a value that is no
// valid primer.
std::string primerPack(const util::Bytes& value) {
  return written([&](auto& out) { klvutil::emit_fixed_length_pack(out, MXFStandardKeys::primerPack, value); });
}

std::string localSet(const KLVKey& key, const std::vector<KLVLocalItem>& items) {
  return written([&](auto& out) { klvutil::emit_local_set(out, key, items, fourByteBERForm); });
}

struct Parsed {
  // The members below are initialized before this body runs, so parsing can already record into
  // them.
  explicit Parsed(const std::string& bytes) { test::parseMetadata(bytes, recorder, &errors); }

  test::SetRecorder recorder;
  test::ErrorRecorder errors;
};

// Returns the items alone: 20 bytes of set key and length are cut off in front, and the 20 bytes
// of the trailing empty item behind. That item has this size only while the writer still uses
// four-byte lengths, so the size check also fails if the coder leaves another form behind. The
// middle term compares the computed length with what was really written.
util::Bytes codedValue(const MXFPrimedSet& set) {
  const auto bytes = written([&](auto& out) {
    codePrimedSet(out, {{labelA, 0x800A}, {labelB, 0x800B}, {labelC, 0x800C}}, set, fourByteBERForm);
    klvutil::emit_individual_item(out, labelA, nullptr, 0);  // shows the form that the writer was left in
  });
  EXPECT_EQ(bytes.size(), 20 + getPrimedSetLength(set) + 20);
  return {bytes.begin() + 20, bytes.end() - 20};
}

TEST(PrimedSetCoder, WritesHintedPropertiesFirstAndNoPseudoProperty) {
  MXFPrimedSet set{setKey, {{labelC, {3}}, {labelB, {}}, {labelA, {1}}}};
  // A property with an empty value is still written, as a tag and a zero length.
  EXPECT_EQ(codedValue(set), fromHex("800A 0001 01  800B 0000  800C 0001 03"));

  auto& hint = set.properties[MXFPseudoPropertyKeys::propertyOrderHint];
  // The hint also names a property that the set lacks and the hint's own key. Neither is written;
  // C moves to the front, and A and B follow in key order.
  hint = util::encode(std::vector{labelC, instanceUID.ul, MXFPseudoPropertyKeys::propertyOrderHint});
  EXPECT_EQ(codedValue(set), fromHex("800C 0001 03  800A 0001 01  800B 0000"));

  hint = util::encode(std::vector{labelC, labelC});
  EXPECT_EQ(brokenCondition([&] { codedValue(set); }), "no repeated properties in primed set order hint");
  EXPECT_EQ(brokenCondition([] { codedValue({setKey, {{instanceUID.ul, {}}}}); }), "valid primed set property key");
  // 0x43 keeps the two-byte lengths of 0x53 but announces another tag type.
  EXPECT_EQ(brokenCondition([] { codedValue({setKey.with(5, 0x43), {}}); }), "supported primed set tag type");
}

TEST(PrimedSetCoder, GivesEachBERItemItsOwnForm) {
  // 128 bytes need the long form, here four bytes wide (83 000080), while 127 fits the single byte
  // 7F. The first item takes 2 + 4 + 128 = 134 bytes, which is where the second one starts.
  const auto value = codedValue({setKey.with(5, 0x13), {{labelA, util::Bytes(128)}, {labelB, util::Bytes(127)}}});
  EXPECT_EQ(util::Bytes(value.begin(), value.begin() + 6), fromHex("800A 83000080"));
  EXPECT_EQ(util::Bytes(value.begin() + 134, value.begin() + 137), fromHex("800B 7F"));
}

TEST(MetadataParser, ReportsAnUnusualPrimerAndResolvesThroughIt) {
  // The first mapping of a tag wins: 0x8001 stays with the instance UID although labelB claims it
  // next. labelA has two tags, and both resolve to it, so of the items 0x8002 and 0x3C0A the
  // second is a repeat and its value {2} is dropped. The second, empty primer pack adds no report
  // and changes no mapping.
  const MXFPrimer primer{{0x3C0A, labelA}, {0x8001, instanceUID.ul}, {0x8001, labelB}, {0x8002, labelA}};
  const Parsed parsed(primerPack(util::encode(primer)) + primerPack({}) +
                      localSet(setKey, {{0x8002, {1}}, {0x3C0A, {2}}, {0x9999, {3}}, {0x8001, {}}}));
  EXPECT_THAT(parsed.errors.reports,
              ElementsAre("error: non-standard primer key - { 3C.0A, " + toString(labelA) + " }",
                          "warning: non-standard primer tag - { 80.01, " + toString(instanceUID.ul) + " }",
                          "error: inconsistent primer key - { 80.01, " + toString(labelB) + " }",
                          "warning: inconsistent primer tag - { 80.02, " + toString(labelA) + " }",
                          "error: unexpected repeated property - 3C.0A", "error: tag missing in primer - 99.99"));
  // The entries are handed on as read, the inconsistent ones included.
  EXPECT_EQ(parsed.recorder.entries, primer);
  EXPECT_EQ(parsed.recorder.sets.at(0).properties, (MXFPropertyMap{{labelA, {1}}, {instanceUID.ul, {}}}));
}

TEST(MetadataParser, FallsBackOnTheStandardPrimer) {
  const auto set = localSet(setKey, {{0x3C0A, {1}}});
  // A batch header that announces 0xFFFFFFFF entries of 18 bytes (tag and label), with none behind
  // it.
  const Parsed parsed(primerPack(fromHex("FFFFFFFF 00000012")) + set);
  EXPECT_THAT(parsed.errors.reports, ElementsAre("error: invalid primer value - assertion failure: successful get()"));
  EXPECT_EQ(parsed.recorder.entries.size(), 123U);
  // Equal sizes in both directions mean that no two standard labels share a tag.
  EXPECT_EQ(MXFStandardPrimer::getStandardPrimerKeyMap().size(), 123U);
  EXPECT_EQ(MXFStandardPrimer::getStandardPrimerTagMap().size(), 123U);

  const auto& read = parsed.recorder.sets.at(0);
  EXPECT_EQ(read.properties, (MXFPropertyMap{{instanceUID.ul, {1}}}));
  // Positions of the set's value: the primer pack takes 20 + 8 bytes and the set's key and length
  // 20 more, which gives 48. The one item adds 2 + 2 + 1 bytes.
  EXPECT_EQ(read.start, 48);
  EXPECT_EQ(read.end, 53);

  EXPECT_EQ(brokenCondition([&] { Parsed{set}; }), "primed set parser state is before primed set");
}

// BER lengths are reported as long as two bytes would have done: at 65535, but not at 65536.
TEST(MetadataParser, WarnsOfUnusualItemLengths) {
  const std::string warning = "warning: non-standard local item length type - ";
  const struct {
    std::uint8_t coding;
    std::size_t itemSize;
    std::vector<std::string> reports;
  } cases[] = {{0x53, 1, {}},
               {0x33, 1, {warning + "Fixed 1 byte"}},
               {0x73, 1, {warning + "Fixed 4 byte"}},
               {0x13, 65535, {warning + "BER"}},
               {0x13, 65536, {}}};
  for (const auto& [coding, itemSize, reports] : cases) {
    const Parsed parsed(primerPack(util::encode(MXFPrimer{instanceUID})) +
                        localSet(setKey.with(5, coding), {{0x3C0A, util::Bytes(itemSize)}}));
    EXPECT_THAT(parsed.errors.reports, ElementsAreArray(reports));
    EXPECT_EQ(parsed.recorder.sets.at(0).properties.at(instanceUID.ul).size(), itemSize);
  }
}

TEST(MetadataParser, DoesNotTrustTheLengthThatAnItemAnnounces) {
  // Reserving this much up front would fail, so the value has to grow with the bytes that arrive.
  // The set then ends with the item still open, and the two bytes received are kept.
  constexpr auto hugeLength = std::uint64_t{1} << 60;
  test::SetRecorder recorder;
  MXFMetadataParser parser(recorder);
  parser.startStream(true);
  klvutil::emit_fixed_length_pack(parser, MXFStandardKeys::primerPack, util::encode(MXFPrimer{instanceUID}));
  ASSERT_TRUE(parser.startLocalSet(setKey, hugeLength, KLVTagType::twoBytes, KLVLengthType::ber));
  ASSERT_TRUE(parser.startLocalItem(instanceUID.localTag, hugeLength));
  parser.value("\1", 1);
  parser.value("\2", 1);
  parser.endLocalSet(setKey);
  EXPECT_EQ(recorder.sets.at(0).properties, (MXFPropertyMap{{instanceUID.ul, {1, 2}}}));
}

TEST(MetadataCoder, AlignsThePrefaceFromVersion13On) {
  constexpr auto version = MXFStandardKeys::Preface::version;
  // Without alignment the preface follows the primer pack directly: 20 + 8 + 18 = 46. Version
  // 0x0103 moves its key to the next multiple of the KAG size, 256. The three-byte value is no
  // valid version and leaves the preface at 46.
  for (const auto& [value, prefaceOffset] : {std::pair{"0102", 46U}, {"0103", 256U}, {"010300", 46U}}) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    MXFMetadataCoder coder(writer);
    coder.setKAGSize(256);
    coder.startMetadata();
    coder.primer({version});
    coder.primedSet({MXFStandardKeys::Preface::setKey, {{version.ul, fromHex(value)}}});
    coder.endMetadata();
    EXPECT_EQ(Parsed(out.str()).recorder.sets.at(0).start, prefaceOffset + 20) << value;
  }
}

TEST(MetadataCoder, RefusesWrongOrderAndInconsistentPrimers) {
  DullKLVHandler out;
  MXFMetadataCoder coder(out);
  EXPECT_EQ(brokenCondition([&] { coder.primer({}); }), "metadata coder state is before primer");
  coder.startMetadata();
  EXPECT_EQ(brokenCondition([&] { coder.startMetadata(); }), "metadata coder state is before start");
  EXPECT_EQ(brokenCondition([&] { coder.primedSet({}); }), "metadata coder state is before primed set");
  EXPECT_EQ(brokenCondition([&] {
              coder.primer({{1, labelA}, {1, labelB}});
            }),
            "metadata coder consistent primer tag -> key");
  coder.endMetadata();
  coder.startMetadata();
  // This primer is consistent in itself. It contradicts tag 1, which labelA got in the refused
  // call above, so entries are remembered beyond `endMetadata`.
  EXPECT_EQ(brokenCondition([&] { coder.primer({{2, labelA}}); }), "metadata coder consistent primer key -> tag");
}

}  // namespace
}  // namespace qorm
