/*
 * Checks how the calculator turns edit units into stream offsets, and stream offsets into file
 * offsets and back. Index segments and partitions are built by hand, and each lookup must give
 * either an exact offset or the text of the condition it breaks. One test counts the segments
 * visited over an hour of edit units, so that lookups in a repeated index stay far from a full
 * scan. The last one covers the validation of single segments and the search for an index SID.
 */
#include "mxf/body/index/calculator.hpp"

#include <limits>

#include "mxf/body/samples.hpp"

namespace qorm::test {
namespace {

constexpr auto largest = std::numeric_limits<std::int64_t>::max();
constexpr const char* notIndexed = "found edit unit in index";
constexpr const char* disagreeing = "consistent index segments";

/// The stream offset as text, or the condition that the lookup breaks.
std::string lookUp(const MXFIndexTableSegments& segments, std::int64_t editUnit, bool useOrdering) {
  std::string offset;
  // Stream offsets need no partitions, so the first argument stays null.
  const MXFIndexCalculator calculator(nullptr, &segments, useOrdering);
  const auto condition = brokenCondition([&] { offset = std::to_string(calculator.getStreamOffset(1, editUnit)); });
  // One of the two is empty: a broken condition leaves `offset` unset, and a successful lookup
  // breaks none.
  return offset + condition;
}

// The entry array keeps its length, so duration and entries can be made to differ.
MXFIndexTableSegment withDuration(MXFIndexTableSegment segment, std::int64_t duration) {
  segment.indexDuration = duration;
  return segment;
}

// The entries keep the offsets of the old start, so a moved segment gives other answers than its
// neighbours.
MXFIndexTableSegment withStart(MXFIndexTableSegment segment, std::int64_t start) {
  segment.indexStartPosition = start;
  return segment;
}

TEST(IndexCalculator, FindsTheStreamOffsetOfAnEditUnit) {
  struct Case {
    MXFIndexTableSegments segments;
    std::int64_t editUnit;
    std::string answer;
  };
  // Edit unit 0 has 700 bytes and the later ones 500 each, so edit unit 3 starts at 700 + 2 * 500
  // = 1700.
  const auto first = constantSegment(700, 0, 1);
  const auto rest = constantSegment(500, 1);
  // Entry 1 would be at 120. With 7 it contradicts any plain copy of the segment at edit unit 1
  // and nowhere else.
  auto moved = variableSegment(0, 3);
  moved.indexEntryArray.at(1).streamOffset = 7;
  // Variable segments have 120 bytes for each edit unit, so 120 gives 14400. An edit unit must lie
  // within both the duration and the entries: 2 entries with duration 5, and 5 entries with
  // duration 2, both lack edit unit 2. Offsets beyond the signed 64-bit range count as not
  // indexed: 500 * (largest / 400) is about 1.25 times the largest value, and 700 + (largest - 1)
  // also exceeds it. The segment 51 to 60 moved to 50 says 6720 for edit unit 55, where the other
  // says 6600.
  const Case cases[] = {
      {{constantSegment(500, 0, 2)}, 1000, "500000"},
      {{first, rest}, 0, "0"},
      {{first, rest}, 3, "1700"},
      {{rest, first}, 3, "1700"},
      {{first}, 1, notIndexed},
      {{rest}, 3, "valid CBE index segment"},
      {{variableSegment(0, 1), rest}, 3, "valid CBE index segment"},
      {{constantSegment(500, 2)}, 3, "valid CBE index start position"},
      {{constantSegment(500)}, -1, notIndexed},
      {{constantSegment(500)}, largest / 400, notIndexed},
      {{first, constantSegment(1, 1)}, largest, notIndexed},
      {{constantSegment(500, 0, 0, 2)}, 0, notIndexed},
      {{variableSegment(0, 100), variableSegment(100, 50)}, 120, "14400"},
      {{variableSegment(100, 50), variableSegment(0, 100)}, 99, "11880"},
      {{variableSegment(100, 50)}, 150, notIndexed},
      {{variableSegment(100, 50)}, 99, notIndexed},
      {{variableSegment(0, 100), variableSegment(50, 10)}, 70, "8400"},
      {{withDuration(variableSegment(0, 2), 5)}, 2, notIndexed},
      {{withDuration(variableSegment(0, 5), 2)}, 2, notIndexed},
      {{withDuration(variableSegment(5, 1), largest), variableSegment(6, 1)}, largest, notIndexed},
      {{withStart(variableSegment(0, 5), -2)}, 1, "valid index start position"},
      // Segments that overlap place an edit unit only where they agree.
      {{variableSegment(0, 3), fromZero(3, 2)}, 0, disagreeing},
      {{variableSegment(0, 3), fromZero(3, 2)}, 2, "240"},
      {{fromZero(3, 2), variableSegment(0, 3)}, 1, disagreeing},
      {{variableSegment(0, 3), variableSegment(0, 3)}, 1, "120"},
      // A footer that repeats the index is out of order, but no overlap.
      {{variableSegment(0, 3), variableSegment(3, 2), variableSegment(0, 3), variableSegment(3, 2)}, 4, "480"},
      {{variableSegment(0, 3), variableSegment(3, 2), variableSegment(0, 3), variableSegment(3, 2)}, 5, notIndexed},
      {{variableSegment(3, 2), variableSegment(0, 3), variableSegment(3, 2), variableSegment(0, 3)}, 0, "0"},
      {{variableSegment(0, 3), variableSegment(3, 2), moved, variableSegment(3, 2)}, 1, disagreeing},
      {{variableSegment(0, 3), variableSegment(3, 2), moved, variableSegment(3, 2)}, 3, "360"},
      {{variableSegment(0, 100), withStart(variableSegment(51, 10), 50)}, 55, disagreeing},
      {{variableSegment(0, 100), withStart(variableSegment(51, 10), 50)}, 60, "7200"},
      {{constantSegment(500), constantSegment(500, 0, 10)}, 3, "1500"},
      {{constantSegment(500), constantSegment(400, 0, 10)}, 3, disagreeing},
      {{constantSegment(500), constantSegment(500, 0, 10), constantSegment(400)}, 3, disagreeing},
      {{first, rest, constantSegment(500, 1)}, 3, "1700"},
      {{first, rest, constantSegment(700)}, 0, "0"},
      {{first, rest, constantSegment(700)}, 3, disagreeing},
      // Where they overlap, every segment that covers the edit unit is looked at, in their order.
      {{variableSegment(0, 3), constantSegment(120), constantSegment(120, 2)}, 1, "valid CBE index start position"},
      {{variableSegment(0, 3), constantSegment(120, 2), moved}, 1, "valid CBE index start position"},
  };
  for (const auto& [segments, editUnit, answer] : cases) {
    // The ordering may change how a segment is found, but not the answer or which condition
    // breaks.
    for (const bool useOrdering : {true, false}) EXPECT_EQ(lookUp(segments, editUnit, useOrdering), answer) << editUnit;
  }
}

MXFPartitionRecord record(const KLVKey& key, std::uint64_t offset, std::uint32_t bodySID, std::uint64_t bodyOffset) {
  // The essence of a partition starts 100 + 20 + 3 = 123 bytes after the partition itself; the
  // file offsets in the conversion test rest on this sum.
  MXFPartitionRecord result{key, offset, {}, 100};
  result.pack.headerByteCount = 20;
  result.pack.indexByteCount = 3;
  result.pack.bodySID = bodySID;
  result.pack.bodyOffset = bodyOffset;
  return result;
}

TEST(IndexCalculator, FindsEachEditUnitOfARepeatedIndexWithoutAScan) {
  // An hour's index in segments of a second, which a footer repeats: in the same segments, in segments nested inside
  // the body's, or in segments of another length.
  constexpr std::int64_t seconds = 3600, editUnits = 25 * seconds;
  const auto body = [&](std::int64_t length) {
    MXFIndexTableSegments segments;
    // 90,000 edit units divide evenly by 25, by 40 and by themselves, so the last segment never
    // runs past the end.
    for (std::int64_t first = 0; first < editUnits; first += length) segments.push_back(variableSegment(first, length));
    return segments;
  };
  const auto withFooter = [](MXFIndexTableSegments segments, const MXFIndexTableSegments& footer) {
    segments.insert(segments.end(), footer.begin(), footer.end());
    return segments;
  };
  auto nested = body(25);
  for (auto& segment : nested) {
    // Each segment of 25 loses its first and last edit unit, so `nested` leaves gaps and needs the
    // body to cover everything. The offsets still follow from the edit unit number, so the two
    // agree where they overlap.
    segment = variableSegment(segment.indexStartPosition + 1, 23);
  }
  const MXFIndexTableSegments cases[] = {
      body(25),
      withFooter(body(25), body(25)),
      withFooter(body(25), nested),
      withFooter(body(editUnits), nested),
      withFooter(nested, body(editUnits)),
      withFooter(body(25), body(40)),
  };
  for (const auto& segments : cases) {
    // A new calculator for each case starts the count of visits at zero.
    const MXFIndexCalculator calculator(nullptr, &segments, true);
    for (std::int64_t editUnit = 0; editUnit < editUnits; ++editUnit) {
      // An assertion stops at the first wrong offset, where an expectation could report 90,000 of
      // them.
      ASSERT_EQ(calculator.getStreamOffset(1, editUnit), static_cast<std::uint64_t>(editUnit) * editUnitSize);
    }
    // A scan of the segments looks at thousands for each edit unit.
    EXPECT_LT(calculator.getSegmentVisits(), 40 * editUnits) << segments.size();
  }
}

TEST(IndexCalculator, ConvertsBetweenStreamAndFileOffsets) {
  // The 8 is added to every partition offset. Essence of the partition at 1000 starts at 1000 + 8
  // + 123 = 1131, and that of the one at 7000 at 7131.
  MXFPartitionIndex index{8,
                          {record(headerKey, 0, 0, 0), record(bodyKey, 1000, 1, 0), record(bodyKey, 6123, 1, 5000),
                           record(bodyKey, 7000, 1, 5000), record(footerKey, 9000, 0, 0)}};
  MXFIndexCalculator calculator(&index, nullptr, true);
  // The partition at 6123 starts at file offset 6131, but a position exactly on a start still
  // belongs to the partition before. For the same reason offset 8, the start of the header, has no
  // partition.
  EXPECT_EQ(calculator.findPartitionAt(6131).thisPartition, 1000U);
  EXPECT_EQ(calculator.findPartitionAt(6132).thisPartition, 6123U);
  // 6131 - 1131 = 5000, counted from the partition at 1000.
  EXPECT_EQ(calculator.getStreamOffsetAt(6131), 5000U);
  EXPECT_EQ(brokenCondition([&] { calculator.findPartitionAt(8); }), "found partition for fileOffset");
  EXPECT_EQ(getFirstEssenceBodySID(index), 1U);

  for (const bool footerInTheMiddle : {false, true}) {
    if (footerInTheMiddle) {
      // Moves the footer from the end to the third place, between the body partitions, which must
      // not change the results.
      std::rotate(index.partitions.begin() + 2, index.partitions.end() - 1, index.partitions.end());
    }
    calculator.setPartitions(&index);
    EXPECT_EQ(calculator.getFileOffset(1, 4999), 6130U);
    // Two partitions begin at stream offset 5000. The one at 6123 holds no essence, so the later
    // one has to be chosen: 7000 + 8 + 123 = 7131.
    EXPECT_EQ(calculator.getFileOffset(1, 5000), 7131U);
    EXPECT_EQ(brokenCondition([&] { calculator.getFileOffset(2, 0); }), "found partition for streamOffset");
    // The largest 64-bit offset would wrap around if the start of a partition were added to it.
    EXPECT_EQ(brokenCondition([&] { calculator.getFileOffset(1, ~0ULL); }), "found partition for streamOffset");
  }

  EXPECT_EQ(brokenCondition([&] { calculator.findSegment(1, 0); }), "index segments set");
  calculator.setPartitions(nullptr);
  EXPECT_EQ(brokenCondition([&] { calculator.getFileOffset(1, 0); }), "partitions set");
}

TEST(IndexCalculator, ValidatesSegmentsAndFindsTheirSID) {
  // A segment may have a constant size or entries, not both.
  auto constantWithEntries = variableSegment(0, 1);
  constantWithEntries.editUnitByteCount = 1;
  // One slice is declared, but the entries bring no slice offsets.
  auto sliced = variableSegment(0, 1);
  sliced.sliceCount = 1;
  const std::pair<MXFIndexTableSegment, std::string> cases[] = {
      {constantSegment(1, 1), ""},
      {constantSegment(0, 7, 7), ""},
      {constantSegment(1, -1), "valid index start position"},
      {variableSegment(-10, 50), "valid index start position"},
      {variableSegment(-1, 0), "valid index start position"},
      {variableSegment(10, 50), ""},
      {constantWithEntries, "valid index entry array"},
      {withDuration(variableSegment(0, 2), 3), "correct index duration"},
      {sliced, "valid index entry array slice offsets"},
  };
  for (const auto& test : cases) EXPECT_EQ(brokenCondition([&] { validateSegment(test.first); }), test.second);

  // The search passes over the first segment, which belongs to another body SID, and does not
  // validate it: `sliced` is the segment that validateSegment refuses above.
  EXPECT_EQ(getIndexSID({sliced, constantSegment(1, 0, 0, 2)}, 2), 102U);
  EXPECT_EQ(brokenCondition([&] { getIndexSID({sliced}, 2); }), "found bodySID in index");
}

}  // namespace
}  // namespace qorm::test
