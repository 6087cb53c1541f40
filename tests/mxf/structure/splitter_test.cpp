/*
 * Feeds hand-made files to the splitter and checks how it cuts them up. After a partition pack and
 * the fill that follows it, headerByteCount and indexByteCount decide how many bytes go to the
 * metadata and index handlers; what comes next goes to the body until another partition pack or
 * the random index. Bad input ends in an error or a fatal report, and open sections and the
 * structure are closed in either case. A filter that stops at a limit or partition pack is checked
 * as well.
 */
#include <qorm/mxf/structure/diagnostics.hpp>

#include "klv/fill.hpp"
#include "mxf/structure/partition_filter.hpp"
#include "mxf/structure/splitting.hpp"
#include "mxf/structure/start_stream_stopper.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;
using testing::IsEmpty;
namespace Ids = MXFDiagnosticIds;

// Elements have a 16-byte key and a 4-byte length: fill takes 32 bytes in all, item 24.
const auto fill = element(KLVFillItemKey, 12);
const auto item = element(itemKey, "data");

std::string randomIndexPack(std::string_view hex) { return element(MXFStandardKeys::randomIndexPack, bytesOf(hex)); }

TEST(MXFSplitter, GivesEachSectionAStreamOfItsOwn) {
  Splitting s(false);
  // The header pack covers 108 + 32 = 140 bytes. The metadata then runs from 140 to 164, the index
  // from 164 to 189, and the body from there to the next pack.
  s.read(partitionPack(headerKey, 24, 25) + fill + item +
         element(MXFStandardKeys::indexTableSegment, bytesOf("0001 0001 69")) + everyKind() + partitionPack(bodyKey) +
         partitionPack(footerKey) + randomIndexPack("00000001 0000000000000002 00000024"));
  EXPECT_THAT(s.errors.reports, IsEmpty());
  EXPECT_THAT(s.structure.events, ElementsAre("startStructure", "partition header", "endPartition header",
                                              "partition body", "endPartition body", "partition footer",
                                              "endPartition footer", "randomIndex", "endStructure 0"));
  EXPECT_EQ(s.structure.partitions[0].packByteCount, 140U);
  EXPECT_EQ(s.structure.partitions[1].packByteCount, 108U);
  EXPECT_THAT(s.structure.randomIndexEntries, ElementsAre(MXFRandomIndexEntry{1, 2}));

  EXPECT_THAT(s.metadata.events,
              ElementsAre("setLocator", "startStream 1", "berLengthForm 131",
                          KLVRecorder::line("startIndividualItem", itemKey, 4), "valueChunk 4 0 4", "value 4",
                          KLVRecorder::line("endIndividualItem", itemKey), "endStream 0"));
  // Positions refer to the whole file, though the stream is the section's own: 160 is past the key
  // and length of the item, 164 past its value.
  EXPECT_THAT(s.metadata.positions, ElementsAre(140, 140, 160, 160, 160, 164, 164, 164));
  EXPECT_THAT(s.index.positions, ElementsAre(164, 164, 184, 184, 188, 188, 189, 189, 189, 189));

  // The body must see what it would see if its bytes were read alone, but for one event. Metadata
  // and index end by byte count, so they see no length of the following element.
  KLVRecorder alone;
  std::istringstream in(everyKind());
  GenericKLVReader(&alone).read(in, 0);
  alone.events.insert(alone.events.end() - 1, "berLengthForm 131");  // That of the pack which ends the section.
  EXPECT_EQ(s.body.events, alone.events);
}

TEST(MXFSplitter, PassesOnAPackInsideASectionAndReportsAdjacentFill) {
  Splitting s(false);
  // The first fill belongs to the pack. The header's 140 bytes are the second fill and the body
  // pack, which is plain section data there: values of 12 + 88 bytes and no second partition.
  s.read(partitionPack(headerKey, 32 + 108) + fill + fill + partitionPack(bodyKey));
  EXPECT_THAT(s.errors.reports, ElementsAre("error: adjacent fill items should be concatenated"));
  EXPECT_THAT(s.errors.ids, ElementsAre(Ids::adjacentFillItems));
  EXPECT_EQ(s.structure.partitions.size(), 1U);
  EXPECT_EQ(s.metadata.values.size(), 12U + 88U);
  EXPECT_THAT(s.index.events, IsEmpty());
}

TEST(MXFSplitter, ClosesEverythingAfterAFatalFindingAndCanReadAgain) {
  const auto unexpected = [](const std::string& kind, const KLVKey& key) {
    return "unexpected " + kind + " - " + toString(key);
  };
  // A complete file: whatever follows its random index is unexpected.
  const auto ended = partitionPack(headerKey) + randomIndexPack("00000000 0000000000000000 00000024");
  // The byte counts are too small, too large, or so large that a 64-bit sum would wrap: 24 + ~0ULL
  // gives 23. They have to be refused all the same. The length in the last case, 2^63 - 1, must
  // fail as a short read.
  const std::tuple<std::string, MXFDiagnosticId, std::string> cases[] = {
      {fill, Ids::unexpectedKLV, unexpected("individual item", KLVFillItemKey)},
      {element(fixedPackKey, 0), Ids::unexpectedKLV, unexpected("fixed length pack", fixedPackKey)},
      {ended + keyed(labelKey), Ids::unexpectedKLV, unexpected("label", labelKey)},
      {ended + element(wrapperKey, 0), Ids::unexpectedKLV, unexpected("wrapper", wrapperKey)},
      {ended + partitionPack(footerKey), Ids::unexpectedKLV, unexpected("fixed length pack", footerKey)},
      {partitionPack(headerKey, 23) + item, Ids::sectionByteCount, "incorrect headerByteCount"},
      {partitionPack(headerKey, 25) + item, Ids::sectionByteCount, "incorrect headerByteCount"},
      {partitionPack(headerKey, 1), Ids::sectionByteCount, "incorrect headerByteCount"},
      {partitionPack(headerKey, ~0ULL, 1) + item, Ids::sectionByteCount, "incorrect headerByteCount"},
      {partitionPack(headerKey, 24, 23) + item + item, Ids::sectionByteCount, "incorrect indexByteCount"},
      {partitionPack(headerKey, 24, ~0ULL) + item + item, Ids::sectionByteCount, "incorrect indexByteCount"},
      {element(headerKey, 89), Ids::invalidPartitionValue,
       "invalid partition value - assertion failure: valid external length"},
      {keyed(headerKey, "88 7FFFFFFFFFFFFFFF"), Ids::klvStreamFailure, "unsuccessful read()"},
  };
  for (const auto& c : cases) {
    const auto& message = std::get<2>(c);
    Splitting s(true);
    EXPECT_EQ(thrownMessage<std::runtime_error>([&] { s.read(std::get<0>(c)); }), message);
    EXPECT_THAT(s.errors.reports, testing::Contains("fatal: " + message).Times(1U));
    EXPECT_EQ(s.errors.ids.back(), std::get<1>(c)) << message;
    EXPECT_EQ(s.structure.events.back(), "endStructure 1") << message;
    EXPECT_THAT(s.structure.events, testing::Contains("endPartition header").Times(s.structure.partitions.size()));
    for (const auto* section : {&s.metadata, &s.index}) {
      if (!section->events.empty()) {
        EXPECT_THAT(section->events.back(), testing::StartsWith("endStream")) << message;
      }
    }
    s.errors = {};
    // The same splitter must read a good file next, with no state left over.
    s.read(ended);
    EXPECT_THAT(s.errors.reports, IsEmpty()) << message;
  }
}

TEST(MXFSplitter, ClosesEverythingWhenASectionHandlerFailsToEnd) {
  struct FailingBody : DullKLVHandler {
    // Counts its calls in the message: "end 2" in the second read shows that the first read called
    // it once, although the structure was still closed after the exception.
    void endStream(bool) override { throw std::runtime_error("end " + std::to_string(++ends)); }
    int ends = 0;
  } body;
  StructureRecorder structure;
  // All three sections share the failing handler; with both byte counts at 0, the item goes to the
  // body.
  MXFSplitter splitter(&structure, &body, &body, &body, true);
  for (const auto* message : {"end 1", "end 2"}) {
    structure.events.clear();
    std::istringstream in(partitionPack(headerKey) + item);
    EXPECT_EQ(thrownMessage<std::runtime_error>([&] { GenericKLVReader(&splitter).read(in, 0); }), message);
    EXPECT_THAT(structure.events,
                ElementsAre("startStructure", "partition header", "endPartition header", "endStructure 1"));
  }
}

TEST(MXFSplitter, CanReadAgainAfterTheErrorHandlerThrowsAtTheEnd) {
  struct Strict : ErrorRecorder {
    void error(const MXFDiagnosticId&, const std::string& message) override { throw std::runtime_error(message); }
  } strict;
  Splitting s(true);
  s.splitter.setErrorHandler(&strict);
  // The second read must fail in the same way, not with a broken condition from a stream that
  // still counts as started.
  for (int read = 0; read < 2; ++read) {
    EXPECT_THAT(thrownMessage<std::runtime_error>([&] { s.read(partitionPack(headerKey)); }),
                testing::StartsWith("missing random index"));
    EXPECT_THAT(s.structure.events.back(), testing::StartsWith("endStructure"));
  }
}

TEST(MXFSplitter, ReadsOnAfterABadRandomIndex) {
  // The first value has the right length, 16 + 4 + 4 = 24 or 0x18, but no entry. The second states
  // 37 instead of 36. Both cost only the random index event; the structure ends without failure.
  for (const auto& [value, condition] : {std::pair("00000018", "MXF Splitter has RIP entries"),
                                         {"00000000 0000000000000000 00000025", "correct RIP overall length"}}) {
    Splitting s(false);
    s.read(randomIndexPack(value));
    EXPECT_THAT(s.errors.reports,
                ElementsAre(std::string("error: invalid random index value - assertion failure: ") + condition));
    EXPECT_THAT(s.errors.ids, ElementsAre(Ids::randomIndexValue));
    EXPECT_THAT(s.structure.events, ElementsAre("startStructure", "endStructure 0"));
  }
}

TEST(MXFSplitter, ChecksNoByteCountWhenItIsStopped) {
  StructureRecorder structure;
  KLVRecorder metadata;
  bool stop = false;
  mxfutil::StartStreamStopper stopper(&stop);
  MXFSplitter splitter(&structure, &metadata, &stopper, &stopper, false);
  // The flag is set when the index stream starts, so the reader stops before the wrong index count
  // or the garbage can matter. The structure still ends with 1, though nothing was thrown.
  std::istringstream in(partitionPack(headerKey, 24, 1000) + item + item + "garbage");
  GenericKLVReader(&splitter).read(in, 0, -1, stop);
  EXPECT_EQ(metadata.events.back(), "endStream 0");
  EXPECT_THAT(structure.events,
              ElementsAre("startStructure", "partition header", "endPartition header", "endStructure 1"));
}

TEST(MXFSplitter, RefusesEventsOutOfOrder) {
  Splitting s(false);
  auto& splitter = s.splitter;
  // An end without a start is ignored.
  splitter.endStream(false);
  EXPECT_THAT(s.structure.events, IsEmpty());
  EXPECT_EQ(brokenCondition([&] { splitter.startStream(false); }), "MXF Splitter has accurate lengths");
  EXPECT_EQ(brokenCondition([&] { splitter.startStream(true); }), "MXF Splitter has locator");
  InputLocator locator;
  splitter.setLocator(&locator);
  splitter.startStream(true);
  EXPECT_EQ(brokenCondition([&] { splitter.runIn(1); }), "MXF Splitter state is before start");
  EXPECT_EQ(brokenCondition([&] { splitter.endIndividualItem(itemKey); }), "MXF Splitter is expected individual item");
  EXPECT_EQ(brokenCondition([&] { splitter.endFixedLengthPack(headerKey); }),
            "MXF splitter expected fixed length pack");
  EXPECT_EQ(brokenCondition([&] { splitter.startLocalItem(1, 1); }), "MXF splitter expected local item");
  EXPECT_EQ(brokenCondition([&] { splitter.value("", 0); }), "MXF splitter expected value");
}

TEST(MXFPartitionFilter, StopsAtTheLimitOrAtTheNextPartitionPack) {
  const auto bytes = item + randomIndexPack("00000018") + item + partitionPack(bodyKey) + item;
  // The limit is compared with the start of an element, which then passes whole: at 25 the random
  // index from 24 to 48 still goes through. At 72 the limit wins over the pack that starts there.
  const struct {
    std::streamoff limit, position;
    bool foundPack;
  } cases[] = {{-1, 72, true}, {73, 72, true}, {72, 72, false}, {25, 48, false}, {24, 24, false}, {0, 0, false}};
  for (const auto& c : cases) {
    KLVRecorder next;
    bool stop = false;
    MXFPartitionFilter filter(&next, c.limit, &stop);
    std::istringstream in(bytes);
    GenericKLVReader(&filter).read(in, 0, -1, stop);
    EXPECT_EQ(filter.getPosition(), c.position) << c.limit;
    EXPECT_EQ(filter.foundPartitionPack(), c.foundPack) << c.limit;
    // Each 24-byte element has 4 bytes of value.
    EXPECT_EQ(std::ssize(next.values), c.position / 24 * 4) << c.limit;
    // A limit of 0 stops the read before the stream starts.
    EXPECT_EQ(next.events.back(), c.limit == 0 ? "setLocator" : "endStream 1") << c.limit;

    // The flag is still set, so this read stops at once, and must not show the result of the last.
    GenericKLVReader(&filter).read(in.seekg(0), 0, -1, stop);
    EXPECT_FALSE(filter.foundPartitionPack());
    EXPECT_EQ(next.events.back(), "setLocator");
  }
}

}  // namespace
}  // namespace qorm
