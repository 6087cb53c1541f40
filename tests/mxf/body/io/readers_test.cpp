/*
 * Tests the random, the sequential and the partial reader, and the writer, on files built in
 * memory. Pictures are mostly single letters, so that the outcome of a read can be checked as a
 * string such as "cd". The tests go from ranges of edit units and the choice of metadata to
 * damaged keys and streams that end early, where the place and the wording of the report count
 * too. One group runs all three readers on the same file and expects the same findings from each.
 * The writer is checked by opening its output with the random reader.
 */
#include <limits>
#include <string>

#include "mxf/body/container/muxer.hpp"
#include "mxf/body/index/parser.hpp"
#include "mxf/body/io/partial_reader.hpp"
#include "mxf/body/io/reader.hpp"
#include "mxf/body/io/writer.hpp"
#include "mxf/body/samples.hpp"
#include "support/unseekable_stream.hpp"
#include "support/watched_stream.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Added to any start above 0, this count would overflow.
constexpr auto largest = std::numeric_limits<std::int64_t>::max();

// A sample file made from the plans and opened at once.
struct Opened : RandomReading {
  explicit Opened(const std::vector<PartitionPlan>& plans) : RandomReading(SampleFile(plans).bytes) { initialize(); }

  /// The text of the header metadata, or the condition that reading it breaks.
  std::string metadataText(std::uint32_t partition = MXFRandomReader::automaticPartition) {
    KLVRecorder recorder;
    reader.setMetadataHandler(&recorder);
    const auto condition = brokenCondition([&] { reader.readMetadata(partition); });
    // At most one part is filled in these tests, so the result is either the text or the broken
    // condition. It is empty for a partition that is there but has no metadata.
    return recorder.values + condition;
  }
};

TEST(RandomReader, ReadsRangesOfEditUnitsAcrossPartitions) {
  Opened file(threeBodies());
  // A read ends either by counting the edit units that pass or at the place that the index gives
  // for its end. Both ways must deliver the same wherever the index is complete.
  for (const bool counted : {true, false}) {
    EXPECT_EQ(file.letters(1, 1, counted), "b");
    EXPECT_EQ(file.letters(1, 2, counted), "bc");
    EXPECT_EQ(file.letters(2, 4, counted), "cdef");
    EXPECT_EQ(file.letters(4, -1, counted), "efg");
    // The count is far beyond the end, and 4 + `largest` does not fit the type; the read must
    // still stop after the last edit unit.
    EXPECT_EQ(file.letters(4, largest, counted), "efg");
    EXPECT_EQ(file.read(3, 0, counted).events, "");
  }
  EXPECT_EQ(file.read(2, 2).events, "start ( pack picture ) end start ( pack picture ) end");
  // The file has edit units 0 to 6. Reading none at all from 7 fails too, because the start must
  // be in the index.
  EXPECT_EQ(brokenCondition([&] { file.read(7, 0); }), "found edit unit in index");
}

TEST(RandomReader, HandsOutAnEditUnitOnlyWhereOverlappingSegmentsAgree) {
  // The segments contradict each other on edit units 0 and 1 and agree on 2. Edit unit 3 is in
  // none of them.
  Opened file(overlappingSegments());
  for (const bool counted : {true, false}) {
    EXPECT_EQ(brokenCondition([&] { file.read(0, 1, counted); }), "consistent index segments");
    // An open range fails as well when the edit unit it begins with is in dispute.
    EXPECT_EQ(brokenCondition([&] { file.read(1, -1, counted); }), "consistent index segments");
    EXPECT_EQ(file.letters(2, 1, counted), "c");
  }
  EXPECT_EQ(brokenCondition([&] { file.read(3, 1); }), "found edit unit in index");
}

TEST(RandomReader, WhereTheEndIsNotIndexedOnlyCountingStopsInsideThePartition) {
  auto plans = threeBodies();
  // The segment now covers edit unit 3 alone, so the index has no place for 4, where a read of
  // "cd" ends.
  plans[3].index = codeIndex({variableSegment(3, 1)});
  Opened file(plans);
  // Without a place for the end the read goes on to the end of the partition and takes "e" along.
  EXPECT_EQ(file.letters(2, 2, false), "cde");
  EXPECT_EQ(file.letters(2, 2, true), "cd");
}

TEST(RandomReader, KeepsInterleavedContainersApartAndRecoversFromAFailedRead) {
  // One segment for each of the two containers; the last argument of the second is its body SID.
  const auto index = codeIndex({constantSegment(editUnitSize), constantSegment(editUnitSize, 0, 0, 2)});
  Opened file({{.key = headerKey, .index = index},
               {.bodySID = 2, .body = editUnits("AB")},
               {.bodySID = 1, .body = editUnits("ab")},
               {.bodySID = 2, .body = editUnits("C")},
               {.metadata = metadata("again"), .bodySID = 1, .body = editUnits("cd")},
               {.key = footerKey}});
  // Without a body SID the reader takes the container that comes first in the file, here 2.
  EXPECT_EQ(file.letters(0, -1), "ABC");
  EXPECT_EQ(file.letters(1, -1, true, 1), "bcd");
  // Fails in two ways: before anything is read, as edit unit 1000 is not indexed, and in the
  // middle, when the container ends after "C".
  const auto failRead = [&] {
    EXPECT_THROW(file.read(1000, 1), util::assertion_failure);
    EXPECT_THROW(file.read(2, 1000), klvutil::parse_error);  // after the container's last edit unit
  };
  // Each failure is followed by a different kind of call, to show that it leaves nothing behind
  // that disturbs the body, the metadata or a new opening.
  failRead();
  EXPECT_EQ(file.letters(2, 1), "C");
  failRead();
  EXPECT_EQ(file.metadataText(4), "again");
  failRead();
  file.reader.clearPartitions();
  EXPECT_EQ(file.initialize().size(), 6U);

  // The index SID 102 leads to the segment of container 2.
  EXPECT_EQ(file.index(102).segments.at(0).bodySID, 2U);
  EXPECT_EQ(std::pair(file.index().starts, file.index().ends), std::pair(1, 1));
  // An index SID that does not occur in the file gives no events, not even a start and an end.
  EXPECT_EQ(file.index(7).starts + file.index(7).ends, 0);
}

TEST(RandomReader, FillDoesNotCountAsAnEditUnit) {
  // Each edit unit has 30 bytes of fill ahead of it, which the edit unit size in the index
  // includes. If the fill counted, a read of two edit units would stop after "a".
  const auto body = fill(30) + editUnits("a") + fill(30) + editUnits("b") + fill(30) + editUnits("c");
  Opened file(
      {{.key = headerKey, .index = codeIndex({constantSegment(editUnitSize + 30)}), .bodySID = 1, .body = body}});
  EXPECT_EQ(file.letters(0, 2), "ab");
}

/// The pictures that a read delivers, then "!" if it fails as where a key is cut.
std::string picturesBeforeFailure(MXFRandomReader& reader, std::int64_t start, std::int64_t count) {
  ContainerRecorder recorder;
  MXFGCSplitter splitter(&recorder, &recorder, &recorder);
  reader.setBodyHandler(&splitter);
  std::string failed;
  try {
    // Leaves the choice of the container to the reader and ends the read by counting.
    reader.readEditUnits(0, start, count, true);
  } catch (const klvutil::parse_error& failure) {
    failed = std::string("!") + (failure.id() == MXFDiagnosticIds::klvStreamFailure ? "" : "?") + failure.what();
  }
  std::string text;
  // What arrived before a failure is kept, so that the result shows how far the read came.
  for (const auto& value : recorder.values("picture")) text += value;
  return text + failed.substr(0, 1);
}

TEST(RandomReader, FailsWhereTheIndexPlacesAnEditUnitThatTheKeysDoNotBegin) {
  constexpr std::size_t codingByte = 5;  // a variable-length pack in place of the fixed-length one
  // The same key as in the damaged file, for use in the expected report.
  const auto damagedKey = systemPackKey.with(codingByte, 4);
  // The report names the first edit unit that begins otherwise than edit unit 0, with both keys.
  const auto inconsistent = [](int editUnit, const KLVKey& key, const KLVKey& firstKey) {
    return "fatal: inconsistent index and edit units - edit unit " + std::to_string(editUnit) + " begins with " +
           toString(key) + ", edit unit 0 with " + toString(firstKey);
  };
  // With the first edit unit of partition 1 damaged, 0 has the odd key and the read stops at 1,
  // which differs from it. From 1 on all keys are alike and nothing is wrong. The second edit unit
  // of partition 2 is edit unit 4, so a read from 0 stops after "abcd", while one of 4 alone has
  // nothing to compare it with and gives "e".
  const struct {
    std::size_t partition, editUnit;
    std::int64_t start, count;
    std::string pictures;
    std::string report;
  } cases[] = {
      {1, 0, 0, -1, "a!", inconsistent(1, systemPackKey, damagedKey)},
      {1, 0, 0, 5, "a!", inconsistent(1, systemPackKey, damagedKey)},
      {1, 0, 1, -1, "bcdefg", ""},
      {1, 0, 1, -7, "bcdefg", ""},  // any negative count reads to the end
      {2, 1, 0, -1, "abcd!", inconsistent(4, damagedKey, systemPackKey)},
      {2, 1, 4, 1, "e", ""},
  };
  for (const auto& test : cases) {
    auto plans = threeBodies();
    // Overwrites one byte of the key that the chosen edit unit begins with.
    plans[test.partition].body[test.editUnit * editUnitSize + codingByte] = 0x04;
    Opened file(plans);
    EXPECT_EQ(picturesBeforeFailure(file.reader, test.start, test.count), test.pictures);
    EXPECT_EQ(file.errors.reports.empty() ? "" : file.errors.reports.back(), test.report);
  }
}

TEST(RandomReader, GivesNoEditUnitPastTheEndOfAContainerOfConstantSizeEditUnits) {
  // Such an index gives a size but no number of edit units, so the reader has to take the end from
  // the partitions.
  const auto index = codeIndex({constantSegment(editUnitSize)});
  const std::vector<std::vector<PartitionPlan>> files{
      {{.key = headerKey, .index = index, .bodySID = 1, .body = editUnits("abc")}, {.key = footerKey}},
      {{.key = headerKey, .index = index, .bodySID = 1, .body = editUnits("a")},
       {.bodySID = 1, .body = editUnits("bc")},
       {.key = footerKey}},
  };
  // The same three edit units, once in one partition and once spread over two.
  for (const auto& plans : files) {
    Opened file(plans);
    for (const bool counted : {true, false}) {
      EXPECT_EQ(file.letters(0, -1, counted), "abc");
      EXPECT_EQ(file.letters(1, 2, counted), "bc");
      // The size in the index would place edit unit 3 in the footer, where the container has
      // nothing.
      EXPECT_EQ(brokenCondition([&] { file.read(3, 1, counted); }), "found edit unit in index");
      EXPECT_EQ(brokenCondition([&] { file.read(3, 0, counted); }), "found edit unit in index");
    }
    // As where the file is cut.
    EXPECT_EQ(picturesBeforeFailure(file.reader, 1, 5), "bc!");
    EXPECT_EQ(file.errors.reports.back(), "fatal: unsuccessful read()");
    EXPECT_EQ(file.errors.positions.back(), static_cast<std::int64_t>(SampleFile(plans).entries.back().byteOffset));
  }
}

TEST(RandomReader, AStreamThatEndsBeforeWhatTheIndexPlacesFailsAsOneThatEndsInsideAKey) {
  auto withDeltas = variableSegment(0, 4);
  // With these deltas the index places the picture as well, 77 bytes into each edit unit.
  withDeltas.deltaEntryArray = {{.elementDelta = 0}, {.elementDelta = 77}};  // the system pack, then the picture
  struct Case {
    MXFIndexTableSegment index;
    std::size_t end;  ///< Within the body.
    std::int64_t start;
    std::int64_t count;
    std::string pictures;
  };
  // An edit unit has 120 bytes, so this is 2 * 120 + 77 = 317, and the end of the third is 360.
  constexpr auto inThird = 2 * editUnitSize + 77;  // before the picture of edit unit 2
  constexpr auto afterThird = 3 * editUnitSize;
  // A read fails if it needs something that the index places at or behind the end. At 317 "b"
  // alone succeeds, as it ends at 240. At 360 four entries make a read to the end expect a fourth
  // edit unit, so it fails after "abc", whereas a constant size promises no number and the read
  // just ends. An end behind the system pack of the fourth matters only if deltas place its
  // picture.
  const Case cases[] = {
      {variableSegment(0, 4), inThird, 2, 1, "!"},
      {variableSegment(0, 4), inThird, 0, -1, "ab!"},
      {variableSegment(0, 4), inThird, 1, 1, "b"},
      {variableSegment(0, 4), afterThird, 2, 1, "c"},
      {variableSegment(0, 4), afterThird, 0, -1, "abc!"},
      {variableSegment(0, 4), afterThird, 3, 1, "!"},
      {variableSegment(0, 4), afterThird + 77, 3, 1, ""},  // nothing places its picture
      {withDeltas, afterThird + 77, 3, 1, "!"},
      {constantSegment(editUnitSize), inThird, 0, -1, "ab!"},
      {constantSegment(editUnitSize), inThird, 2, 5, "!"},
      {constantSegment(editUnitSize), afterThird, 0, -1, "abc"},  // as a file still being written
      {constantSegment(editUnitSize), afterThird, 3, 1, "!"},     // as a key that is not there
  };
  for (const auto& [index, end, start, count, pictures] : cases) {
    const auto bytes =
        SampleFile({{.key = headerKey, .index = codeIndex({index}), .bodySID = 1, .body = editUnits("abcd")}}).bytes;
    const auto bodyStart = bytes.find(editUnits("abcd"));
    // The same end in two forms: a file that was short when it was opened, and one that was opened
    // whole and whose stream then gives out.
    RandomReading cut(bytes.substr(0, bodyStart + end));
    cut.initialize();
    RandomReading failing(bytes);
    failing.initialize();
    WatchedStream ending(bytes);
    ending.readableEnd = bodyStart + end;
    // Changing the stream keeps what has been learnt, so the reader still expects the whole file.
    failing.reader.setStream(ending);
    for (auto* reading : {&cut, &failing}) {
      SCOPED_TRACE(testing::Message() << "end " << end << ", read " << start << "+" << count);
      EXPECT_EQ(picturesBeforeFailure(reading->reader, start, count), pictures);
      if (pictures.ends_with("!")) {
        ASSERT_FALSE(reading->errors.reports.empty());
        EXPECT_EQ(reading->errors.reports.back(), "fatal: unsuccessful read()");
        // The report points to the place where the stream ended, not to the start of the edit
        // unit.
        EXPECT_EQ(reading->errors.positions.back(), static_cast<std::int64_t>(bodyStart + end));
      }
    }
  }

  const auto header = metadata("header") + fill(30);
  const auto bytes = SampleFile({{.key = headerKey, .metadata = header}, {.key = footerKey}}).bytes;
  RandomReading reading(bytes);
  reading.initialize();
  WatchedStream ending(bytes);
  // The stream ends between the metadata and its fill, so no element is cut. The read fails all
  // the same, as the pack has promised more bytes.
  ending.readableEnd = bytes.find(header) + metadata("header").size();
  reading.reader.setStream(ending);
  EXPECT_THROW(reading.reader.readMetadata(0), klvutil::parse_error);
  EXPECT_EQ(reading.errors.reports.back(), "fatal: unsuccessful read()");
}

TEST(RandomReader, ChoosesTheBestHeaderMetadata) {
  // Opens a file of a header and a footer with the given metadata and returns the text that the
  // reader picks by itself.
  const auto choose = [](const KLVKey& key, const std::string& header, const std::string& footer) {
    return Opened({{.key = key, .metadata = header}, {.key = footerKey, .metadata = footer}}).metadataText();
  };
  const auto open = MXFStandardKeys::openCompleteHeaderPartition;
  EXPECT_EQ(choose(headerKey, metadata("header"), metadata("footer")), "header");
  // The metadata of an open header may have been superseded, so the footer's is preferred if there
  // is any.
  EXPECT_EQ(choose(open, metadata("header"), metadata("footer")), "footer");
  EXPECT_EQ(choose(headerKey, "", metadata("footer")), "footer");
  EXPECT_EQ(choose(open, metadata("header"), ""), "header");
  EXPECT_EQ(choose(headerKey, "", ""), "found partition");

  Opened file(threeBodies());
  // Partition 2 exists and has no metadata, which is no failure. The partitions are numbered 0 to
  // 4, so asking for 5 is one.
  EXPECT_EQ(file.metadataText(2), "");
  EXPECT_EQ(file.metadataText(5), "found partition");
}

TEST(RandomReader, LearnsAFileThroughItsInitializingHandlers) {
  const SampleFile file(threeBodies());
  RandomReading first("run-in" + file.bytes);
  first.initialize();
  // This reader gets no stream; it learns all it knows from what the first one delivers.
  RandomReading second;
  first.reader.setIndexHandler(second.reader.getInitializingIndexHandler());
  first.reader.setStructureHandler(second.reader.getInitializingStructureHandler());
  // Receiving the index twice must not double the segments.
  for (int round = 0; round < 2; ++round) first.reader.readIndex(0, false);
  EXPECT_EQ(second.segments(), "0+3 3+2 5+2");
  // Positions in the file need the partitions, which are not known until the structure has been
  // delivered.
  EXPECT_EQ(brokenCondition([&] { second.index(0, true); }), "is initialized");

  first.reader.readStructure();
  // The run-in of 6 bytes, the offset of partition 1, its pack with fill of 166 bytes, and one
  // edit unit.
  EXPECT_EQ(second.index(0, true).segments.at(0).indexEntryArray.at(1).streamOffset,
            6 + file.entries[1].byteOffset + 166 + editUnitSize);
  EXPECT_EQ(second.index().segments.at(0).indexEntryArray.at(1).streamOffset, editUnitSize);
  EXPECT_EQ(brokenCondition([&] { second.read(0, 1); }), "is initialized");
  // With the bytes there, edit units can be read without another opening.
  second.setBytes(first.stream.str());
  EXPECT_EQ(second.letters(2, 2), "cd");
}

TEST(SequentialReader, SplitsAPipeIntoItsSections) {
  const SampleFile file(threeBodies());
  StructureRecorder structure;
  KLVRecorder metadata;
  IndexRecorder index;
  MXFIndexParser indexParser(index);
  ContainerRecorder container;
  MXFGCSplitter splitter(nullptr, nullptr, &container);
  MXFReader reader;
  reader.setStructureHandler(&structure);
  reader.setMetadataHandler(&metadata);
  reader.setIndexHandler(&indexParser);
  reader.setBodyHandler(&splitter);
  // The stream cannot seek, so everything, the long run-in included, must be dealt with in a
  // single pass.
  UnseekableStream pipe(std::string(1000, 'x') + file.bytes);
  reader.read(pipe);
  EXPECT_EQ(structure.events.at(0), "runIn 1000");
  EXPECT_EQ(structure.randomIndexEntries, file.entries);
  EXPECT_EQ(metadata.values, "header");
  // Each of the three partitions with an index starts the handler anew and gives one segment.
  EXPECT_EQ(std::pair(index.starts, index.segments.size()), std::pair(3, std::size_t{3}));
  EXPECT_THAT(container.values("picture"), ElementsAre("a", "b", "c", "d", "e", "f", "g"));

  structure = {};
  std::istringstream plain(file.bytes);
  reader.read(plain);
  EXPECT_EQ(structure.events.at(0), "startStructure");
  // Without skipping, a single byte ahead of the header is an error.
  reader.setSkipRunIn(false);
  std::istringstream withRunIn("x" + file.bytes);
  EXPECT_THROW(reader.read(withRunIn), klvutil::parse_error);
}

TEST(SequentialReader, ValidatesWithoutHandlersAndBehindAFilter) {
  struct Counter : DullKLVFilter {
    void endFixedLengthPack(const KLVKey& key) override {
      // The override has to pass the event on, or whatever comes behind the filter would miss the
      // end of the pack.
      ++packs;
      DullKLVFilter::endFixedLengthPack(key);
    }
    int packs = 0;
  } filter;
  ErrorRecorder errors;
  MXFReader reader;
  reader.setKLVFilter(&filter);
  reader.setErrorHandler(&errors);
  std::istringstream in(SampleFile({{.key = bodyKey}, {.key = footerKey}}).bytes);
  reader.read(in);
  // Two partition packs and the random index pack. The reader parses them although no handler is
  // set.
  EXPECT_EQ(filter.packs, 3);
  EXPECT_THAT(errors.reports, ElementsAre("error: missing header partition"));
}

class PartialReader : public testing::Test {
 protected:
  // Can be called again for other bytes. It empties just the structure recorder; reports, index
  // and metadata go on adding up unless the test clears them.
  void open(const std::string& bytes) {
    stream.str(bytes);
    structure = {};
    reader.setStream(&stream);
    reader.setStructureHandler(&structure);
    reader.setMetadataHandler(&metadataRecorder);
    reader.setIndexHandler(&index);
    reader.setErrorHandler(&errors);
  }

  std::istringstream stream;
  StructureRecorder structure;
  KLVRecorder metadataRecorder;
  IndexRecorder index;
  ErrorRecorder errors;
  MXFPartialReader reader;
};

TEST_F(PartialReader, ReadsOnePieceAtATime) {
  EXPECT_EQ(brokenCondition([&] { reader.readRunIn(); }), "has stream");
  auto plans = threeBodies();
  // A segment of constant size that begins at 1 causes the warning expected below, but it is
  // delivered.
  plans[2].index = codeIndex({constantSegment(9, 1)});
  const SampleFile file(plans);
  open(file.bytes);
  // Three bytes are not enough for a key, so the read fails instead of returning false.
  EXPECT_THROW(reader.readPartition(std::ssize(file.bytes) - 3), klvutil::parse_error);
  EXPECT_THAT(errors.reports, ElementsAre("fatal: unsuccessful read()"));
  // Clears away what the failed read has left in the recorders.
  structure = {};
  errors = {};

  EXPECT_EQ(reader.readRunIn(), 0U);
  EXPECT_TRUE(reader.readRandomIndex());
  EXPECT_EQ(structure.randomIndexEntries, file.entries);
  EXPECT_TRUE(reader.readPartition(static_cast<std::streamoff>(file.entries[2].byteOffset)));
  // Each call makes a structure of its own, with a start and an end.
  EXPECT_THAT(structure.events, ElementsAre("runIn 0", "startStructure", "randomIndex", "endStructure 0",
                                            "startStructure", "partition body", "endPartition body", "endStructure 1"));
  EXPECT_EQ(index.segments.size(), 1U);
  EXPECT_THAT(errors.reports, ElementsAre("warning: inconsistent editUnitByteCount and indexStartPosition"));

  structure = {};
  EXPECT_TRUE(reader.readPartition(static_cast<std::streamoff>(file.entries[4].byteOffset)));
  // The random index directly behind the footer is not part of the partition and stays unread.
  EXPECT_THAT(structure.randomIndexEntries, IsEmpty());
  // At the very end of the file there is no partition, which is an answer and not an error. The
  // stream remains usable.
  EXPECT_FALSE(reader.readPartition(std::ssize(file.bytes)));
  EXPECT_TRUE(stream.good());
}

TEST_F(PartialReader, NothingOfTheNextPartitionReachesAHandler) {
  // With no fill behind the pack, the next partition begins right where the reader looks for more
  // of this one.
  const SampleFile file({{.key = headerKey, .packFill = ""}, {.metadata = metadata("next"), .packFill = ""}});
  // In the second sample the next pack is malformed, which must not be noticed either.
  for (const auto& bytes : {file.bytes, partitionPack(headerKey) + element(bodyKey, "malformed")}) {
    open(bytes);
    EXPECT_TRUE(reader.readPartition(0));
    EXPECT_THAT(structure.events,
                ElementsAre("startStructure", "partition header", "endPartition header", "endStructure 1"));
  }
  EXPECT_THAT(metadataRecorder.events, IsEmpty());
  EXPECT_THAT(errors.reports, IsEmpty());
}

/// A file whose footer holds `index` after its pack and `packFill`.
SampleFile withFooterIndex(const std::string& index, const std::string& packFill = "",
                           Links links = Links::randomIndex) {
  // The partitions ahead of the footer are the same for any arguments, so the footer has the same
  // offset in all these files.
  return SampleFile({{.key = headerKey, .metadata = metadata("header")},
                     {.bodySID = 1, .body = editUnits("abc")},
                     {.key = footerKey, .index = index, .packFill = packFill}},
                    links);
}

/// The reports of the sequential, the random and the partial reader on `file`, with their positions, a reader a line.
std::vector<std::string> findingsOfReaders(const SampleFile& file) {
  // Joins report and position, so that a finding in the wrong place counts as a difference.
  const auto text = [](const ErrorRecorder& errors) {
    std::string line;
    for (std::size_t i = 0; i < errors.reports.size(); ++i) {
      line += errors.reports[i] + " @" + std::to_string(errors.positions[i]) + "; ";
    }
    return line;
  };
  std::vector<std::string> lines;

  ErrorRecorder sequential;
  MXFReader reader;
  reader.setErrorHandler(&sequential);
  std::istringstream in(file.bytes);
  reader.read(in);
  lines.push_back(text(sequential));

  RandomReading random(file.bytes);
  random.initialize();
  lines.push_back(text(random.errors));

  ErrorRecorder partial;
  std::istringstream stream(file.bytes);
  MXFPartialReader partialReader;
  partialReader.setStream(&stream);
  partialReader.setErrorHandler(&partial);
  // Reads the footer partition alone. Its line can equal the other two because the partitions
  // ahead of it cause no reports.
  EXPECT_TRUE(partialReader.readPartition(static_cast<std::streamoff>(file.entries.back().byteOffset)));
  lines.push_back(text(partial));
  return lines;
}

TEST(Readers, ReportAnIndexThatHoldsWhatIsNoSegmentOrNoSegmentAtAll) {
  const auto segment = codeIndex({variableSegment(0, 3)});
  auto damaged = segment;
  damaged[12] = '\0';  // no longer the key of a segment
  // The index begins directly behind the pack if there is no pack fill, and the offsets passed to
  // `at` count from here.
  const auto indexStart = withFooterIndex("").entries.back().byteOffset + SampleFile::packSize;
  const auto at = [&](std::size_t offset) { return " @" + std::to_string(indexStart + offset) + "; "; };
  struct Case {
    std::string index;
    std::string findings;
    std::string packFill = "";
  };
  // An element is reported at the start of its value, 20 bytes on, behind its key and length; a
  // missing segment is reported at the end of the index. With a pack fill of 42 bytes a second
  // fill at the start of the index is adjacent to it, so the report lies at 42 + 20 and the end at
  // 42 + 40.
  const Case cases[] = {
      {segment + fill(40), ""},
      {segment + segment, ""},
      {segment, "", fill(42)},
      {damaged + fill(40), "error: unexpected local set in index - 06.0E.2B.34.02.53.01.01.0D.01.02.01.00.10.01.00" +
                               at(20) + "error: missing index table segment" + at(segment.size() + 40)},
      {fill(40),
       "error: adjacent fill items should be concatenated" + at(42 + 20) + "error: missing index table segment" +
           at(42 + 40),
       fill(42)},
      {segment + editUnits("x"),
       "error: unexpected fixed length pack in index - " + toString(systemPackKey) + at(segment.size() + 20)},
  };
  // Without a random index the footer is found by a read of its pack alone, which may begin its index too.
  for (const auto links : {Links::randomIndex, Links::footerLink}) {
    for (const auto& [index, findings, packFill] : cases) {
      SCOPED_TRACE(findings);
      EXPECT_THAT(findingsOfReaders(withFooterIndex(index, packFill, links)),
                  ElementsAre(findings, findings, findings));
    }
  }
}

TEST_F(PartialReader, ReportsAStreamThatEndsBeforeWhatThePackPromises) {
  const SampleFile file(threeBodies());
  const auto footer = static_cast<std::size_t>(file.entries.back().byteOffset);
  // The pack is followed by 42 bytes of fill.
  const auto metadataStart = SampleFile::packSize + 42;
  const auto indexStart = footer + SampleFile::packSize + 42;
  struct Case {
    std::size_t partition;
    std::size_t end;
    std::string report;
    std::size_t position;  ///< Where the read that failed began, or where the stream ended.
  };
  // A read cut short is reported where it began: ten bytes of metadata do not make a key, so that
  // is the start of the metadata. The first item of the segment has its value behind 20 bytes of
  // key and length and 4 of tag and length, and 24 + 16 exceeds the 30 bytes there are. If the
  // stream ends exactly where the index should begin, no read is cut, and the pack's byte count is
  // what fails.
  const Case cases[] = {
      {0, metadataStart + 10, "fatal: unsuccessful read()", metadataStart},
      {footer, indexStart + 30, "fatal: unsuccessful read()", indexStart + 20 + 4},  // the first item of the segment
      {footer, indexStart, "fatal: incorrect indexByteCount", indexStart},
  };
  for (const auto& [partition, end, report, position] : cases) {
    WatchedStream failing(file.bytes);
    failing.readableEnd = end;
    std::istringstream cut(file.bytes.substr(0, end));
    for (std::istream* in : {static_cast<std::istream*>(&cut), static_cast<std::istream*>(&failing)}) {
      SCOPED_TRACE(testing::Message() << "end " << end << (in == &cut ? ", cut" : ", failing"));
      open(file.bytes);
      // Replaces the whole stream that open() has set, while the handlers stay.
      reader.setStream(in);
      EXPECT_ANY_THROW(reader.readPartition(static_cast<std::streamoff>(partition)));
      EXPECT_THAT(errors.reports, ElementsAre(report));
      EXPECT_THAT(errors.positions, ElementsAre(static_cast<std::int64_t>(position)));
      errors = {};
    }
  }
}

TEST_F(PartialReader, FindsARandomIndexOnlyWhereThereIsOne) {
  const auto pack = partitionPack(footerKey);
  // The last four bytes of a file give the size of the random index pack. Here they belong to a
  // pack without entries, exceed the file, lead into the middle of the partition pack, or lead to
  // its start: 0x84 = 132 is the 108 bytes of the pack and the 24 of the element.
  for (const auto& bytes : {pack + SampleFile::randomIndexPack({}), pack + bytesOf("FFFFFFFF"),
                            pack + bytesOf("00000020"), pack + element(pictureKey, bytesOf("00000084"))}) {
    open(bytes);
    EXPECT_FALSE(reader.readRandomIndex());
    EXPECT_TRUE(stream.good());
  }

  struct Refusing : DullMXFStructureHandler {
    // Throws something that is no std::exception, and the function still answers with false.
    void randomIndex(const std::vector<MXFRandomIndexEntry>&) override { throw 1; }
  } refusing;
  open(SampleFile(threeBodies()).bytes);
  EXPECT_FALSE(mxfutil::readRandomIndex(stream, refusing));
  // Three bytes cannot hold the four of the size, so the seek to them fails.
  open("abc");
  EXPECT_EQ(brokenCondition([&] { reader.readRandomIndex(); }), "successful seekg()");
}

// Writes one pack of `size` bytes in all, in place of real metadata. The key takes 16 bytes and
// the length 4, so `size` must be at least 20, or the subtraction wraps around.
void writeMetadata(KLVHandler& handler, std::size_t size) {
  handler.startStream(true);
  // Fixes the length field at four bytes, on which the sum of 20 relies.
  handler.berLengthForm(fourByteBERForm);
  klvutil::emit_fixed_length_pack(handler, MXFStandardKeys::primerPack, util::Bytes(size - 20, 'm'));
  handler.endStream(false);
}

TEST(Writer, SplicesSectionsIntoAFileThatReadsBack) {
  std::ostringstream out;
  MXFWriter writer(out);
  MXFIndexCoder indexCoder(writer.getIndexHandler());
  MXFGCMuxer muxer(writer.getBodyHandler());
  auto& structure = *writer.getStructureHandler();
  MXFPartitionPack pack;
  pack.kagSize = 512;
  // Both byte counts exceed what is written below, so the writer has to add fill up to them.
  pack.headerByteCount = 1024;
  pack.indexByteCount = 512;
  pack.indexSID = 101;
  pack.bodySID = 1;
  structure.startStructure();
  structure.partition(headerKey, pack, 0);
  writeMetadata(*writer.getMetadataHandler(), 30);
  sendIndex(indexCoder, {constantSegment(512)});
  muxer.structureHandler()->start(512);
  for (const std::string letter : {"a", "b", "c"}) {
    // Each picture is padded to 512 bytes, the edit unit size that the index segment states.
    muxer.structureHandler()->startPaddedItem(512);
    muxer.essenceHandler()->pictureElement(pictureKey, dataOf(letter), 1);
    muxer.structureHandler()->endPaddedItem();
  }
  muxer.structureHandler()->end();
  structure.partition(footerKey, {}, 0);
  structure.randomIndex({});

  RandomReading reading(out.str());
  // The pack with fill takes 512 bytes, the metadata 1024, the index 512 and the three pictures 3
  // * 512, which puts the footer at 3584.
  EXPECT_THAT(reading.initialize(), ElementsAre(0, 3584));
  EXPECT_THAT(reading.errors.reports, IsEmpty());
  EXPECT_EQ(reading.letters(1, 2), "bc");

  KLVRecorder diverted;
  // From here on the output goes to the recorder, and the file must not grow, as the comparison
  // with the earlier copy shows.
  writer.setKLVHandler(&diverted);
  pack.indexByteCount = 0;
  structure.partition(bodyKey, pack, 0);
  // Exactly as many bytes as the pack announces, so no fill follows and the end of the pack is the
  // last event.
  writeMetadata(*writer.getMetadataHandler(), 1024);
  EXPECT_EQ(diverted.events.back(), KLVRecorder::line("endFixedLengthPack", MXFStandardKeys::primerPack));
  EXPECT_TRUE(out.str() == reading.stream.str());

  writer.resetKLVHandler();
  structure.partition(bodyKey, pack, 0);
  // Back on the file, the partition pack with its fill adds one unit of 512 bytes.
  EXPECT_EQ(out.str().size(), reading.stream.str().size() + 512);
  // 1014 bytes leave 10 of the 1024, but a fill item takes at least 20 for its key and length. The
  // smallest size that can be reached is 1034 or 0x40A, which is too much.
  EXPECT_EQ(brokenCondition([&] { writeMetadata(*writer.getMetadataHandler(), 1014); }),
            "achievable KLV padded length, expected maximum size 0x400, actual size 0x40A");
}

}  // namespace
}  // namespace qorm::test
