/*
 * Checks the coder and the parser of index table segments against hand-written hex and against
 * each other. Segments become bytes through codeIndex, and bytes go through a KLV reader into
 * MXFIndexParser, whose segments and diagnostics a Parsed object keeps for the assertions. Other
 * tests break the coder's preconditions, or feed the parser faulty property values and check both
 * the reports and the segment that is delivered all the same.
 */
#include <qorm/mxf/body/diagnostics.hpp>
#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/body/index/parser.hpp"
#include "mxf/body/samples.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

// Every item in these sets is a two-byte tag, a two-byte length and the value, so 0010 announces
// the 16 bytes that follow it.
const std::string uid = "3C0A 0010 01000000000000000000000000000000";
// Two 32-bit numbers, 0x19 = 25 and 1, which is the rate {25, 1} of the segment in the first test.
const std::string rate = "3F0B 0008 00000019 00000001";

std::string segmentSet(const std::string& hex) {
  return element(MXFStandardKeys::IndexTableSegment::setKey, bytesOf(hex));
}

// Does the whole parse in its constructor. The parser may be a local there, because what it finds
// goes into the base and into `errors`, which outlive it.
struct Parsed : IndexRecorder {
  explicit Parsed(const std::string& bytes) {
    MXFIndexParser parser(*this);
    parser.setErrorHandler(&errors);
    std::istringstream in(bytes);
    GenericKLVReader(&parser).read(in, 0);
  }

  ErrorRecorder errors;
};

TEST(IndexCoding, EveryPropertyGoesOutInOrderAndComesBack) {
  // Nearly every property has a value of its own, so that two swapped properties would show in the
  // bytes.
  MXFIndexTableSegment segment{
      MXFUID({1}), {25, 1}, 7, 1, 0, 2, 3, 1, 1, {{-1, 1, 0x200}}, {{-2, -3, 0xC0, 0x1234, {0x400}, {{1, 2}}}},
      4,           5,       0};
  // An array begins with a count and an entry size of four bytes each. The index entry takes 1 + 1
  // + 1 + 8 bytes, 4 for its slice offset and 8 for its position table pair, together 23 or 0x17.
  // With the 8 bytes in front the item is 31 or 0x1F long.
  const auto bytes = segmentSet(uid + rate +
                                "3F0C 0008 0000000000000007  3F0D 0008 0000000000000001  3F05 0004 00000000"
                                "3F06 0004 00000002  3F07 0004 00000003  3F08 0001 01  3F0E 0001 01"
                                "3F09 000E 00000001 00000006 FF 01 00000200"
                                "3F0A 001F 00000001 00000017 FE FD C0 0000000000001234 00000400 00000001 00000002"
                                "3F11 0001 04  3F12 0001 05  3F13 0001 00");
  EXPECT_EQ(codeIndex({segment}), bytes);
  EXPECT_EQ(MXFIndexCoder::getCodedSize(segment), bytes.size());

  // The fill takes 30 bytes and the foreign set 20 of key and length plus 20 of value, so the
  // segment's key lies at 70. Its `start` is 90, behind key and length, and its `end` is behind
  // its last byte. The foreign set is passed over without a report.
  const Parsed parsed(fill(30) + element(localSetKey, bytesOf(uid)) + bytes);
  EXPECT_THAT(parsed.errors.reports, IsEmpty());
  EXPECT_EQ(codeIndex(parsed.segments), bytes);
  EXPECT_EQ(parsed.segments.at(0).start, 90);
  EXPECT_EQ(parsed.segments.at(0).end, 70 + std::ssize(bytes));
  EXPECT_EQ(std::pair(parsed.starts, parsed.ends), std::pair(1, 1));
}

TEST(IndexCoding, AlignsAllButTheLastSegmentAndGivesEachAUID) {
  // The first segment is padded to 512 bytes, 117 of its own and 395 of fill, while the last one
  // stays at 117.
  const auto bytes = codeIndex({constantSegment(9), constantSegment(9)}, 512);
  EXPECT_EQ(bytes.size(), 512U + 117);
  EXPECT_EQ(MXFIndexCoder::getCodedSize(constantSegment(9)), 117U);  // with its empty entry array
  EXPECT_EQ(MXFIndexCoder::getCodedSize(variableSegment(0, 5957)), codeIndex({variableSegment(0, 5957)}).size());
  EXPECT_EQ(bytes.substr(117, 395), fill(395));
  EXPECT_TRUE(bytes.ends_with(bytesOf("3F08 0001 00  3F0A 0008 00000000 00000000")));

  const Parsed parsed(bytes);
  EXPECT_THAT(parsed.errors.reports, IsEmpty());
  // The two segments were made by the same call, yet they must be distinguishable once coded.
  EXPECT_NE(parsed.segments.at(0).instanceUID, parsed.segments.at(1).instanceUID);
}

TEST(IndexCoding, RefusesWhatCannotBeCoded) {
  auto uneven = variableSegment(0, 2);
  // An entry array states one entry size for all its entries, so an entry with a slice offset
  // cannot stand beside one without.
  uneven.indexEntryArray[1].sliceOffsets = {1};
  EXPECT_EQ(brokenCondition([&] { codeIndex({uneven}); }), "valid index entry externalize()");
  // The two-byte item length allows 65535 bytes. 5957 entries of 11 bytes and the 8 bytes in front
  // fill that exactly, and one entry more would need 65546.
  EXPECT_EQ(brokenCondition([&] { codeIndex({variableSegment(0, 5957)}); }), "");
  EXPECT_EQ(brokenCondition([&] { codeIndex({variableSegment(0, 5958)}); }), "enough subsequent octets");

  KLVRecorder out;
  MXFIndexCoder coder(&out);
  // The state is checked ahead of the segment, since `uneven` would otherwise break the condition
  // on its entries.
  EXPECT_EQ(brokenCondition([&] { coder.indexTableSegment(uneven); }),
            "index coder state is before index table segment");
  coder.start();
  EXPECT_EQ(brokenCondition([&] { coder.start(); }), "index coder state is before start");
}

TEST(IndexCoding, ReportsFaultsAndStillDeliversTheSegment) {
  // A set with these items lacks nothing that is required, so a case that appends to it gets
  // reports only for what it adds or leaves inconsistent.
  const auto required = uid + rate + "3F0C 0008 0000000000000001  3F0D 0008 0000000000000001  3F07 0004 00000001";
  // Three single bytes and an eight-byte stream offset, 11 or 0x0B bytes, the size of an entry
  // when the slice count is zero.
  const std::string entry = "000000 0000000000000005";
  const std::string invalidEntries = "error: invalid indexEntryArray value - assertion failure: ";
  const std::string noEntries = "warning: inconsistent editUnitByteCount and indexEntryArray";
  struct Case {
    std::string hex;
    // How many index entries must survive; an array with a fault in it is dropped as a whole.
    std::size_t entries;
    std::vector<std::string> reports;
  };
  // An entry size of 0x0D is accepted although 11 bytes are used: the two surplus bytes of the
  // entry are skipped, as is the one behind the array. Too small a size is refused, as 11 bytes
  // where a slice count of 2 calls for 19. With the count FFFFFFFF the first entry can be read,
  // but the data ends inside the second, and neither is kept.
  const Case cases[] = {
      {"",
       0,
       {"error: missing instanceUID", "error: missing indexEditRate", "error: missing indexStartPosition",
        "error: missing indexDuration", "error: missing bodySID",
        "warning: inconsistent indexDuration and editUnitByteCount", noEntries}},
      {required + "3F10 0000  3F0A 0016 00000001 0000000D" + entry + "FFFF FF",
       1,
       {"error: unsupported tag in index segment - 3F.10"}},
      {required + "3F05 0004 00000009  3F0A 001E 00000002 0000000B" + entry + entry,
       2,
       {"warning: inconsistent indexDuration and indexEntryArray",
        "warning: inconsistent editUnitByteCount and indexStartPosition", noEntries}},
      {required + "3F08 0002 0101  3F0A 0013 00000001 0000000B" + entry,
       1,
       {"error: invalid sliceCount value - assertion failure: valid external length"}},
      {required + "3F08 0001 02  3F0A 0013 00000001 0000000B" + entry,
       0,
       {invalidEntries + "valid index entry external length", noEntries}},
      {required + "3F08 0001 01  3F0A 0022 FFFFFFFF 0000000F" + entry + "00000001" + entry,
       0,
       {invalidEntries + "successful get()", noEntries}},
      {uid + rate + "3F0C 0008 FFFFFFFFFFFFFFF6  3F0D 0008 8000000000000000  3F07 0004 00000001",
       0,
       {"error: invalid indexStartPosition value - assertion failure: valid index start position",
        "error: invalid indexDuration value - assertion failure: valid index duration", noEntries}},
  };
  for (const auto& [hex, entries, reports] : cases) {
    const Parsed parsed(segmentSet(hex));
    EXPECT_THAT(parsed.errors.reports, ElementsAreArray(reports));
    EXPECT_EQ(parsed.segments.at(0).indexEntryArray.size(), entries);
  }

  // The body SID is missing too and adds a report of its own, so just the two invalid properties
  // are counted.
  const Parsed negative(segmentSet(uid + rate + "3F0C 0008 FFFFFFFFFFFFFFF6  3F0D 0008 FFFFFFFFFFFFFFFF"));
  EXPECT_EQ(negative.segments.at(0).indexStartPosition, -10);  // kept, so that a reader can refuse the segment
  EXPECT_EQ(negative.segments.at(0).indexDuration, -1);
  EXPECT_EQ(std::ranges::count(negative.errors.ids, MXFDiagnosticIds::invalidProperty), 2);

  // An item of length zero leaves its property at zero and causes the first report. The second is
  // for a segment with neither an edit unit size nor entries.
  const Parsed empty(segmentSet(required + "3F11 0000"));
  EXPECT_EQ(empty.segments.at(0).singleIndexLocation, 0);
  EXPECT_THAT(empty.errors.ids, ElementsAre(testing::_, MXFDiagnosticIds::indexInconsistentSegment));
}

}  // namespace
}  // namespace qorm::test
