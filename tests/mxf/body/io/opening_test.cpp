/*
 * Tests how the random reader finds the partitions of a file, by a random index, by the links
 * between packs or by a search back from the end, and how it gathers the index from them. Sample
 * files are built from partition plans and then cut, extended or given false links. RandomReading
 * opens them, and the tests compare the partition offsets, the structure events, the index
 * segments and the pictures that can be read. The last tests call the backward search directly.
 */
#include <fstream>

#include "mxf/body/io/last_partition_search.hpp"
#include "mxf/body/samples.hpp"
#include "support/media.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The condition that breaks when a link leads to something that is no partition pack.
constexpr const char* packRead = "partition pack read successfully";

// The offsets of the first `count` partitions; the default of five takes in all those of
// threeBodies(). A larger count than the file has entries is not allowed.
std::vector<std::uint64_t> offsetsOf(const SampleFile& file, std::size_t count = 5) {
  std::vector<std::uint64_t> offsets;
  for (std::size_t i = 0; i < count; ++i) offsets.push_back(file.entries[i].byteOffset);
  return offsets;
}

TEST(Opening, FindsEveryPartitionByWhicheverWayTheFileOffers) {
  for (const auto links : {Links::randomIndex, Links::footerLink, Links::none}) {
    // The expected offsets are the same with and without the six bytes of run-in, because they
    // count from the first partition and not from the start of the stream.
    for (const std::string runIn : {"", "run-in"}) {
      const SampleFile file(threeBodies(), links);
      RandomReading reading(runIn + file.bytes);
      EXPECT_EQ(reading.initialize(true), offsetsOf(file));
      EXPECT_THAT(reading.structure.events,
                  ElementsAre("runIn " + std::to_string(runIn.size()), "startStructure", "partition header",
                              "endPartition header", "partition body", "endPartition body", "partition body",
                              "endPartition body", "partition body", "endPartition body", "partition footer",
                              "endPartition footer", "randomIndex", "endStructure 0"));
      // The entries are complete even for files that hold no random index, because the reader
      // makes them from the partitions it found.
      EXPECT_EQ(reading.structure.randomIndexEntries, file.entries);
      // Counts the pack together with the fill behind it.
      EXPECT_EQ(reading.structure.partitions.at(1).packByteCount, 166U);
      EXPECT_THAT(reading.errors.reports, IsEmpty());
      EXPECT_EQ(reading.segments(), "0+3 3+2 5+2");
      EXPECT_EQ(reading.letters(0, -1), "abcdefg");

      // Empties the recorder, so that the events of readStructure() can be compared alone with
      // those of the opening.
      const auto events = std::exchange(reading.structure, {}).events;
      reading.reader.readStructure();
      EXPECT_EQ(reading.structure.events, events);
      // Opening again must not add the partitions or the segments a second time.
      EXPECT_EQ(reading.initialize(true), offsetsOf(file));
      EXPECT_EQ(reading.segments(), "0+3 3+2 5+2");
      // Two openings, two reads of the index, one of the body and one of the structure make six
      // streams, and each that is started must be ended.
      EXPECT_EQ(std::pair(reading.errors.streamsStarted, reading.errors.streamsEnded), std::pair(6, 6));
    }
  }
}

TEST(Opening, WithoutALinkOnlyThePartitionAfterAnEmptyHeaderIsFound) {
  const SampleFile file(threeBodies(), Links::none);
  // Without the search, and with no link to follow, the reader gets no further than the pack
  // directly behind the header partition.
  EXPECT_EQ(RandomReading(file.bytes).initialize(), offsetsOf(file, 2));
  const auto header = file.bytes.substr(0, file.entries[1].byteOffset);
  // Neither the end of the file nor bytes that are no pack make the opening fail; the header is
  // then all there is.
  for (const auto& rest : {std::string(), std::string(100, 'x')}) {
    EXPECT_THAT(RandomReading(header + rest).initialize(), ElementsAre(0));
  }
  // A header partition with essence does not say where that essence ends, so the footer behind it
  // is not found.
  const SampleFile withEssence({{.key = headerKey, .bodySID = 1}, {.key = footerKey}}, Links::none);
  EXPECT_THAT(RandomReading(withEssence.bytes).initialize(), ElementsAre(0));
}

TEST(Opening, TheRandomIndexHoldsOverTheLinks) {
  const SampleFile file(threeBodies(), Links::footerLink);
  const auto& entries = file.entries;
  // The random index leaves out partitions and is out of order. Its order is kept in the result,
  // and the links that contradict it cause warnings only.
  RandomReading reading(file.bytes + SampleFile::randomIndexPack({entries[0], entries[3], entries[1]}));
  EXPECT_THAT(reading.initialize(), ElementsAre(0, entries[3].byteOffset, entries[1].byteOffset));
  EXPECT_THAT(reading.errors.reports, testing::Contains(testing::StartsWith("warning: incorrect previousPartition")));
  // Reported at the end of the pack and its fill, 166 bytes into the partition.
  EXPECT_EQ(reading.errors.positions.at(0), entries[3].byteOffset + 166);
}

TEST(Opening, ACompleteIndexInTheFooterReplacesTheOthers) {
  auto plans = threeBodies();
  plans[2].packFill = "";  // so its first segment is read together with its pack
  // The footer repeats the whole index, seven edit units in two segments, in place of the last two
  // alone.
  plans[4].index = codeIndex({variableSegment(0, 6), variableSegment(6, 1)});
  const SampleFile file(plans);
  RandomReading reading(file.bytes);
  reading.initialize();
  EXPECT_EQ(reading.segments(), "0+6 6+1");

  // Without the footer the segments of the body partitions are all there is, and these lack edit
  // units 5 and 6.
  RandomReading growing(file.bytes.substr(0, file.entries[4].byteOffset));
  growing.initialize(true);
  EXPECT_EQ(growing.segments(), "0+3 3+2");
  // Once the footer is there, its complete index takes the place of the segments learnt before,
  // instead of joining them.
  growing.setBytes(file.bytes);
  growing.initialize();
  EXPECT_EQ(growing.segments(), "0+6 6+1");
}

TEST(Opening, FollowsAFileAsItGrows) {
  auto plans = threeBodies();
  plans[1].packFill = "";
  const SampleFile file(plans);
  // The file up to `more` bytes into the given partition.
  const auto cutAt = [&](std::size_t partition, std::size_t more) {
    return file.bytes.substr(0, file.entries[partition].byteOffset + more);
  };
  RandomReading reading(cutAt(1, SampleFile::packSize + 30));  // inside its first element
  EXPECT_EQ(reading.initialize(), offsetsOf(file, 2));
  // A partition whose index is cut does not count yet, so three partitions are known, and of the
  // segments just the one in partition 2.
  reading.setBytes(cutAt(3, 200));  // inside its index
  EXPECT_EQ(reading.initialize(true), offsetsOf(file, 3));
  EXPECT_EQ(reading.segments(), "0+3");
  reading.setBytes(cutAt(4, 200));
  EXPECT_EQ(reading.initialize(true), offsetsOf(file, 4));
  // The file is still without its random index; the four entries come from the partitions that
  // were found.
  EXPECT_EQ(reading.structure.randomIndexEntries.size(), 4U);
  reading.setBytes(file.bytes);
  // With the whole file there the random index leads to everything, and no search is needed.
  EXPECT_EQ(reading.initialize(), offsetsOf(file));
  EXPECT_EQ(reading.segments(), "0+3 3+2 5+2");
}

TEST(Opening, AFileCutAnywhereAfterItsFirstPackOpens) {
  const SampleFile file(threeBodies());
  const ScratchFile scratch("cut.mxf", file.bytes);
  // Ends at 166, the size of the first pack with its fill, below which there is no partition to
  // open.
  for (auto size = file.bytes.size(); size >= 166; --size) {
    // The file on disk is shortened further in each round. This works in descending order only,
    // since making it longer again would append zeros and not the lost bytes.
    std::filesystem::resize_file(scratch.path(), size);
    std::ifstream onDisk(scratch.path(), std::ios::binary);
    RandomReading reading(file.bytes.substr(0, size));
    // A string stream and a file stream can behave differently at their end, so both are tried at
    // each size.
    for (std::istream* stream : std::initializer_list<std::istream*>{&reading.stream, &onDisk}) {
      reading.reader.clearPartitions();
      reading.reader.setStream(*stream);
      const auto offsets = reading.initialize(true);
      // What is found must be the first partitions without a gap.
      ASSERT_EQ(offsets, offsetsOf(file, offsets.size())) << size;
      // A partition may be missing only if the file ends within its first 320 bytes.
      ASSERT_TRUE(offsets.size() == 5 || size < file.entries[offsets.size()].byteOffset + 320) << size;
    }
  }
}

TEST(Opening, RefusesLinksThatLeadNowhere) {
  SampleFile loop(threeBodies(), Links::footerLink);
  // A pack that names itself as its predecessor would keep a reader that follows the links going
  // round for ever.
  loop.packs[3].previousPartition = loop.packs[3].thisPartition;
  loop.updatePack(3);
  RandomReading reading(loop.bytes);
  EXPECT_EQ(brokenCondition([&] { reading.initialize(); }), "valid previousPartition");
  // A stream that was started is ended even when the opening fails.
  EXPECT_EQ(reading.errors.streamsEnded, 1);
  EXPECT_EQ(brokenCondition([&] { reading.reader.readStructure(); }), "is initialized");

  SampleFile file(threeBodies(), Links::footerLink);
  // This entry gives the size of the file, which is the place where the random index pack itself
  // begins.
  const auto toItself = SampleFile::randomIndexPack({file.entries[0], {1, file.bytes.size()}});
  EXPECT_EQ(brokenCondition([&] { RandomReading(file.bytes + toItself).initialize(); }), packRead);
  // The same false place as above, reached through the header's link this time. The random index
  // appended below has no entries, so the reader turns to that link.
  file.packs[0].footerPartition = file.bytes.size();
  file.updatePack(0);
  EXPECT_EQ(brokenCondition([&] { RandomReading(file.bytes + SampleFile::randomIndexPack({})).initialize(); }),
            packRead);
}

TEST(Opening, AFailureLeavesWhatWasKnownBefore) {
  auto plans = threeBodies();
  for (const bool completeFooter : {false, true}) {
    if (completeFooter) plans[4].index = codeIndex({variableSegment(0, 7)});
    const SampleFile file(plans);
    // Opened first without partitions 3 and 4, so that there is something known which the failure
    // could destroy.
    RandomReading reading(file.bytes.substr(0, file.entries[3].byteOffset));
    reading.initialize(true);

    auto broken = file.entries;
    // An additional entry ahead of the footer's, one byte into a pack, where no key can be read.
    broken.insert(broken.end() - 1, {1, broken[3].byteOffset + 1});
    reading.setBytes(SampleFile(plans, Links::footerLink).bytes + SampleFile::randomIndexPack(broken));
    EXPECT_THROW(reading.initialize(), klvutil::parse_error);
    // The failed opening has read good partitions as well, yet nothing of them may show.
    EXPECT_EQ(reading.segments(), "0+3");
    EXPECT_EQ(reading.letters(0, 3), "abc");

    reading.setBytes(file.bytes);
    // After the failure an intact file opens as if nothing had happened.
    EXPECT_EQ(reading.initialize(), offsetsOf(file));
    EXPECT_EQ(reading.segments(), completeFooter ? "0+7" : "0+3 3+2 5+2");
  }
}

TEST(Opening, SurvivesEarlierRecordsThatAreOutOfOrder) {
  const SampleFile file(threeBodies(), Links::none);
  const auto& entries = file.entries;
  // The first opening learns partitions 2 and 3 alone. The second, on a file without a random
  // index, must not build on these and lose the header at 0.
  RandomReading reading(file.bytes + SampleFile::randomIndexPack({entries[2], entries[3]}));
  reading.initialize();
  reading.setBytes(file.bytes);
  EXPECT_THAT(reading.initialize(), testing::Contains(0));
}

TEST(Opening, AnUnusableSegmentFailsTheWholeOpening) {
  // One segment has edit units of constant size but begins at edit unit 2, the other begins before
  // 0.
  for (const auto& segment : {constantSegment(9, 2), variableSegment(-10, 2)}) {
    std::istringstream in(SampleFile({{.key = headerKey, .index = codeIndex({segment})}}).bytes);
    MXFRandomReader reader;
    EXPECT_EQ(brokenCondition([&] { reader.open(in); }), "valid index start position");
    // The failed open() keeps neither the stream nor anything learnt.
    EXPECT_EQ(brokenCondition([&] { reader.initialize(false); }), "has stream");
    EXPECT_EQ(brokenCondition([&] { reader.readStructure(); }), "is initialized");
  }
}

// Searches all of `bytes` for the last pack. The result 0 means that there is none, so the samples
// below begin with other bytes to keep a real pack away from 0.
std::uint64_t scan(const std::string& bytes) {
  std::istringstream in(bytes);
  return scanForPartitionPack(in, 0, std::ssize(bytes));
}

TEST(LastPartitionSearch, APackCountsOnceWhatFollowsItIsWhole) {
  const auto pack = partitionPack(bodyKey);
  // Twenty bytes with the first four of a key in them, followed by one that does not continue it.
  const auto falsePrefix = bytesOf("00 060E2B34 FF") + std::string(14, 'x');
  EXPECT_EQ(scan(falsePrefix + pack), 20U);
  // The second pack lies at 20 + 108 + 120 = 248, behind the false prefix, the first pack and an
  // edit unit.
  EXPECT_EQ(scan(falsePrefix + pack + editUnits("a") + pack + fill(30)), 248U);
  // The fill behind the second pack is cut, here in its value and below in its key, so the search
  // falls back to the first pack at 20.
  EXPECT_EQ(scan(falsePrefix + pack + pack + fill(30).substr(0, 25)), 20U);
  EXPECT_EQ(scan(falsePrefix + pack + pack + fill(30).substr(0, 5)), 20U);
  EXPECT_EQ(scan(falsePrefix + pack.substr(0, 100)), 0U);

  // After unreadable bytes only the last prefix counts.
  const std::string garbage(40, 'x');
  EXPECT_EQ(scan(falsePrefix + editUnits("a") + pack + garbage), 140U);
  // The last prefix before the garbage belongs to the edit unit, so the pack at 20 is not found.
  EXPECT_EQ(scan(falsePrefix + pack + editUnits("a") + garbage), 0U);
}

TEST(LastPartitionSearch, ALongRunBeforeUnreadableBytesIsReadOnce) {
  struct CountingBuffer : std::stringbuf {
    using std::stringbuf::stringbuf;
    // Adds up how far absolute seeks move from the current position. Relative seeks, as for asking
    // the position, are not counted.
    pos_type seekoff(off_type offset, std::ios::seekdir origin, std::ios::openmode mode) override {
      if (origin == std::ios::beg) travelled += std::abs(offset - (gptr() - eback()));
      return std::stringbuf::seekoff(offset, origin, mode);
    }
    std::int64_t travelled = 0;
  };
  const auto bytes = editUnits(std::string(1000, 'a')) + std::string(40, 'x') + partitionPack(footerKey);
  CountingBuffer buffer(bytes);
  std::istream in(&buffer);
  // The footer pack has 108 bytes and is the last thing in the file; the end of -1 lets the search
  // run to the end of the stream.
  EXPECT_EQ(scanForPartitionPack(in, 0, -1), bytes.size() - 108);
  // Going back anew for each of the 1000 edit units in the run would add up to many times this
  // distance.
  EXPECT_LT(buffer.travelled, 2 * std::ssize(bytes));
}

TEST(LastPartitionSearch, WarnsOfEachChunkDownToTheLastKnownPartition) {
  const std::string essence = editUnits(std::string(10, 'a'));
  // The essence takes 1200 bytes on each side and the pack 108, so the pack lies at 1200 and the
  // file ends at 2508.
  std::istringstream in(essence + partitionPack(bodyKey) + essence);
  MXFPartitionIndex index{0, {{}}};
  ErrorRecorder errors;
  InputLocator locator;
  errors.setLocator(&locator);
  // The first chunk is the last 100 bytes, from 2408 on, and the others go back by 500 each, to
  // 1908 and 1408. The next one, from 908, holds the pack and causes no warning.
  EXPECT_EQ(findLastPartitionPack(in, index, 100, 500, &errors, &locator), 1200U);
  EXPECT_THAT(errors.reports, testing::Each("warning: partition pack not found in chunk"));
  EXPECT_THAT(errors.positions, ElementsAre(2408, 1908, 1408));

  errors.positions.clear();
  index.partitions.back().thisPartition = 2000;
  // Now the search must stop at the partition known at 2000, so the second chunk is shorter and
  // the pack at 1200 stays out of reach.
  EXPECT_EQ(findLastPartitionPack(in, index, 100, 500, &errors, &locator), 0U);
  EXPECT_THAT(errors.positions, ElementsAre(2408, 2000));
}

}  // namespace
}  // namespace qorm::test
