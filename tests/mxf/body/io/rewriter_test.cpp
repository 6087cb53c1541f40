/*
 * Rewrites regions of an MXF file in place and checks that the file changes there and nowhere
 * else. The fixtures keep the expected bytes of the whole file beside the stream, feed content
 * through the rewriter's handlers and then compare everything. The rewriter must first learn the
 * file, and sections and edit units also need a selection before content is sent.
 * `SectionRewriting` and `EditUnitRewriting` run in two modes: direct, where a refused section may
 * spoil its own region, and buffered, where the old bytes stay. `CopiesRewriting` holds rewrites
 * back to write them together, and uses `FaultyFile` to check what is put back after a failure.
 */
#include <algorithm>
#include <cerrno>
#include <functional>
#include <sstream>
#include <streambuf>
#include <utility>

#include <qorm/mxf/body/durable_buffer.hpp>
#include <qorm/mxf/body/rewrite_failure.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/body/io/rewriting.hpp"
#include "mxf/body/samples.hpp"
#include "mxf/metadata/metadata_coder.hpp"
#include "mxf/structure/filter.hpp"

namespace qorm::test {
namespace {

using testing::EndsWith;
using testing::HasSubstr;

// Part of the condition reported when a pack or an essence element neither fills its old place
// exactly nor leaves enough bytes for a fill item behind it.
constexpr const char* noFit = "achievable padded length";

/// The refusal of content that does not fit its region gives both sizes in words.
std::string noRoom(const std::string& content, const std::string& coded, int room) {
  // `coded` is text because a direct write can be refused before its full size is known, and then
  // gives a lower bound such as "at least 611" where a buffered one gives 615. Content smaller
  // than the room is refused too if the rest is too short: 581 bytes in a room of 600 leave 19,
  // and an empty fill item needs 16 for its key and 4 for its length.
  return content + " that fits its room: coded to " + coded + " bytes, room " + std::to_string(room) +
         " (what is shorter must leave 20 for a fill item)";
}

/// A string stream's buffer whose flush can be made to fail.
struct FallibleBuffer : std::stringbuf {
  // The string buffer has already taken the bytes when this is called, so a failing flush stands
  // for a stream that reports an error although its content has changed.
  int sync() override { return flushFails ? -1 : 0; }
  bool flushFails = false;
};

/// A rewriter over a file with a run-in. The parameter is `direct`.
class Rewriter : public testing::TestWithParam<bool> {
 protected:
  // Teaches the same rewriter another file instead of making a new one, so references to its
  // handlers stay valid. `bytes` comes without the run-in, which is put in front here.
  void open(const std::string& bytes, MXFStructureHandler* learner = nullptr) {
    expected = runIn + bytes;
    buffer.str(expected);
    learn(rewriter, stream, learner);
  }

  /// Expects the file to differ from its last state in exactly this way.
  void expectReplaced(const std::string& old, const std::string& with) {
    // The file keeps its length in every rewrite, so an expectation of another size is a mistake
    // in the test. ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(old.size(), with.size());
    // Takes the first occurrence, so `old` must not also occur earlier in the file; if it is
    // missing, `replace` throws std::out_of_range. The result stays in `expected` as the base for
    // the next step, so changes must be reported in the order in which they are made.
    expected.replace(expected.find(old), old.size(), with);
    ASSERT_TRUE(buffer.str() == expected);
  }

  /// The condition that `action` breaks. It may change only the bytes of `spoilt`.
  std::string refusal(const std::function<void()>& action, const std::string& spoilt = "") {
    auto condition = brokenCondition(action);
    auto bytes = buffer.str();
    // Puts the old bytes back into the copy, which hides any change inside the region but still
    // shows one a byte beside it. The empty default is found at 0 and replaces nothing, so then
    // the whole file counts. `expected` is left as it is: after a spoilt direct write, it matches
    // the file again once a rewrite has covered the whole region.
    bytes.replace(expected.find(spoilt), spoilt.size(), spoilt);
    EXPECT_TRUE(bytes == expected) << "the file was changed by: " << condition;
    return condition;
  }

  /// What a refusal may spoil of a region.
  static std::string ifDirect(const std::string& region) { return GetParam() ? region : ""; }

  // These six bytes shift every position in the stream against the one in the packs: the footer
  // that its pack puts at 1506 lies at byte 1512.
  const std::string runIn = "run-in";
  std::string expected;
  // The order of these three members matters: the stream is built on the buffer and the rewriter
  // on the stream, and they are destroyed the other way round.
  FallibleBuffer buffer;
  std::iostream stream{&buffer};
  MXFRewriter rewriter{stream};
};

class SectionRewriting : public Rewriter {
 protected:
  // The members declared below are initialised before this body runs, in their order of
  // declaration, so `file` can use the two old sections and its bytes are complete here.
  SectionRewriting() { open(file.bytes); }

  void writeMetadata(const std::string& bytes) {
    // Parsing the bytes turns them into handler calls. Malformed input therefore fails in the
    // reader with klvutil::parse_error, while content that does not suit the region breaks a
    // condition of the rewriter.
    std::istringstream in(bytes);
    GenericKLVReader(&rewriter.getMetadataKLVHandler()).read(in, 0);
  }
  void writeIndex(const std::vector<MXFIndexTableSegment>& segments) {
    sendIndex(rewriter.getIndexHandler(), segments);
  }
  void writePack(const KLVKey& key, const MXFPartitionPack& pack) {
    // The last argument is the byte count of the pack. It is 0 here and must not disturb what the
    // rewriter has learnt about where the metadata behind the pack begins.
    rewriter.getStructureHandler().partition(key, pack, 0);
  }

  static std::string coded(const KLVKey& key, const MXFPartitionPack& pack) {
    return element(key, textOf(util::encode(pack)));
  }

  static MXFIndexTableSegment segment(std::int64_t duration) {
    auto result = variableSegment(0, duration);
    // A fixed identifier makes two segments of the same duration code to the same bytes, which the
    // comparisons with `codeIndex` depend on.
    result.instanceUID = MXFUID({7});
    return result;
  }

  // 600 bytes in all: 20 for key and length and 580 of value. The sizes in the tests below are
  // worked out from this room.
  const std::string oldMetadata = metadata(std::string(580, 'o'));
  // 500 bytes in all. A segment takes 117 bytes and 11 more for each entry, so this one of two
  // entries takes 139 and the fill 361.
  const std::string oldIndex = codeIndex({segment(2)}) + fill(361);
  // Without the run-in, the header partition has 166 bytes of pack and fill, 600 of metadata, 500
  // of index and two edit units of 120 each, which puts the footer at 1506.
  SampleFile file{
      {{.key = headerKey, .metadata = oldMetadata, .index = oldIndex, .bodySID = 1, .body = editUnits("ab")},
       {.key = footerKey}}};
};

TEST_P(SectionRewriting, MetadataIsPaddedToItsOldSize) {
  rewriter.selectMetadataPartition(0, GetParam());
  const auto set = keyed(localSetKey, "04 3C0A 0000");
  // Fill between sets counts as content and keeps its size, but fill at the end does not: 23 + 220
  // + 21 bytes are 264, and the 700 that follow shrink to the 336 that are left of 600.
  writeMetadata(metadata("new") + element(KLVFillItemKey, std::string(200, 'f')) + set + fill(700));
  const auto first = metadata("new") + fill(220) + set + fill(336);
  expectReplaced(oldMetadata, first);

  // The version of the fill key is set on the stream, so it applies to the fill items that the
  // rewriter adds from here on.
  klvutil::set_fill_item_key_version(stream, 2);
  writeMetadata(metadata(""));
  const auto second = metadata("") + element(KLVFillItemKey.with(7, 2), 560);
  expectReplaced(first, second);
  // Exactly 600 bytes fill the region, so no fill item is added.
  writeMetadata(oldMetadata);
  expectReplaced(second, oldMetadata);
}

TEST_P(SectionRewriting, MetadataThatDoesNotFitStaysInItsRegionAndAnotherMayFollow) {
  rewriter.selectMetadataPartition(0, GetParam());
  const auto tooLarge = [&](const std::string& bytes) {
    return refusal([&] { writeMetadata(bytes); }, ifDirect(oldMetadata));
  };
  const auto noRoomFor = [](const std::string& coded) { return noRoom("header metadata", coded, 600); };
  EXPECT_EQ(tooLarge(metadata(std::string(581, 'n'))), noRoomFor(GetParam() ? "at least 601" : "601"));
  // 581 bytes do not exceed the room, so the refusal comes at the end, when 19 bytes are left
  // over. The size is final by then, and both modes give it without "at least".
  EXPECT_EQ(tooLarge(metadata(std::string(561, 'n'))), noRoomFor("581"));
  // The first item takes 595 bytes and fits. A direct write stops at the key of the second, at 595
  // + 16 = 611, while a buffered one counts that item in full: 595 + 20 = 615.
  EXPECT_EQ(tooLarge(metadata(std::string(575, 'n')) + metadata("")), noRoomFor(GetParam() ? "at least 611" : "615"));
  // The selection outlives the refusals. This write covers the whole region, so in direct mode it
  // also clears away what they spoilt.
  writeMetadata(metadata("new"));
  expectReplaced(oldMetadata, metadata("new") + fill(577));
}

TEST_P(SectionRewriting, MetadataThatBreaksOffIsNotCommitted) {
  rewriter.selectMetadataPartition(0, GetParam());
  auto& handler = rewriter.getMetadataKLVHandler();
  handler.berLengthForm(fourByteBERForm);
  handler.startStream(true);
  // Announces a value of 10 bytes that never comes, so the end of the stream finds a pack that is
  // still open.
  handler.startFixedLengthPack(MXFStandardKeys::primerPack, 10);
  EXPECT_EQ(refusal([&] { handler.endStream(false); }, ifDirect(oldMetadata)), "complete metadata");
  // The failed end has closed the section as well, so a value that arrives late is refused instead
  // of being written somewhere.
  EXPECT_EQ(brokenCondition([&] { handler.value("x", 1); }), "has started");
  // Three bytes cannot hold a key, so the reader fails after a complete primer has already gone to
  // the handler. In direct mode that primer may have reached the file.
  refusal([&] { EXPECT_THROW(writeMetadata(metadata("new") + "cut"), klvutil::parse_error); }, ifDirect(oldMetadata));
}

TEST_P(SectionRewriting, ASectionWithoutContentOrPrimerLeavesTheOldOne) {
  rewriter.selectMetadataPartition(0, GetParam());
  rewriter.selectIndexPartition(0, GetParam());
  // An empty condition means that nothing was refused. A section without segments, or with fill
  // alone, counts as nothing to write and does not blank the region.
  EXPECT_EQ(refusal([&] { writeIndex({}); }), "");
  EXPECT_EQ(refusal([&] { writeMetadata(fill(100)); }), "");
  // Metadata has to begin with a primer. The check comes before the first write, so the region is
  // intact in direct mode too, as the missing second argument demands.
  EXPECT_EQ(refusal([&] { writeMetadata(element(darkKey, 5)); }), "is start of metadata");
  writeMetadata(metadata("new"));
  expectReplaced(oldMetadata, metadata("new") + fill(577));
  // What is kept is the region as it now stands, with the metadata just written, not that of the
  // opened file.
  EXPECT_EQ(refusal([&] { writeMetadata(fill(100)); }), "");
}

TEST_P(SectionRewriting, OneMetadataCoderCanBeCleanedUpAndUsedAgainAfterEachFailure) {
  MXFMetadataCoder coder(rewriter.getMetadataKLVHandler());
  const auto start = [&] { coder.startMetadata(); };
  const auto end = [&] { coder.endMetadata(); };
  EXPECT_EQ(refusal(start), "valid partition index");
  rewriter.selectMetadataPartition(0, GetParam());
  start();
  // Nothing came between start and end, so the old metadata stays and the end is no error.
  EXPECT_EQ(refusal(end), "");

  start();
  coder.primer({});
  const MXFPrimedSet oneByteTags{packageSetKey, {}};
  EXPECT_EQ(brokenCondition([&] { coder.primedSet(oneByteTags); }), "supported primed set tag type");
  // The primer was already passed on when the set failed. A buffered rewrite reports at the end
  // that the metadata is incomplete; a direct one raises no condition there but has changed the
  // region.
  EXPECT_EQ(refusal(end, ifDirect(oldMetadata)), GetParam() ? "" : "complete metadata");

  constexpr auto version = MXFStandardKeys::Preface::version;
  const MXFPrimedSet alignedPreface{MXFStandardKeys::Preface::setKey, {{version.ul, {1, 3}}}};
  coder.setKAGSize(1024);  // so the fill before the preface is what does not fit
  start();
  coder.primer({version});
  // The fill that would bring the preface to the 1024-byte grid is larger than the whole room of
  // 600. Which condition breaks is left open here; the next line only requires that the end does
  // not pass as a success.
  brokenCondition([&] { coder.primedSet(alignedPreface); });
  EXPECT_NE(refusal(end, ifDirect(oldMetadata)), "");

  start();
  coder.primer({});
  end();
  // The primer's value is 8 bytes: no entries, each of 0x12 = 18 bytes (a 2-byte tag and a 16-byte
  // label). With key and length it takes 28, and 572 remain for fill. No set follows, so the grid
  // of 1024 asks for nothing.
  expectReplaced(oldMetadata, metadata(bytesOf("00000000 00000012")) + fill(572));
}

TEST_P(SectionRewriting, TheIndexIsAlignedAndPadded) {
  rewriter.selectIndexPartition(0, GetParam());
  const auto refused = [&](const std::vector<MXFIndexTableSegment>& segments) {
    return refusal([&] { writeIndex(segments); }, ifDirect(oldIndex));
  };
  // On the default grid of 512 bytes.
  EXPECT_EQ(refused({segment(1), segment(1)}), noRoom("index", GetParam() ? "at least 512" : "640", 500));
  // 40 entries give 117 + 40 * 11 = 557 bytes in a single segment, so a direct write names the
  // same number, though only as a lower bound.
  EXPECT_EQ(refused({segment(40)}), noRoom("index", GetParam() ? "at least 557" : "557", 500));
  auto uneven = segment(2);
  // One entry with a slice offset beside one without cannot be coded as a uniform array, so this
  // fails inside the coding of a segment, after a good segment has gone before.
  uneven.indexEntryArray[1].sliceOffsets = {1};
  rewriter.setIndexKAGSize(200);
  EXPECT_EQ(refused({segment(1), uneven}), "valid index entry externalize()");
  // An end that follows the failure must not pass the half-written index off as complete.
  EXPECT_NE(refusal([&] { rewriter.getIndexHandler().end(); }, ifDirect(oldIndex)), "");

  writeIndex({segment(1), segment(1)});
  // On a grid of 200 the first segment is filled from 128 to 200, the second ends at 328, and the
  // last 172 bytes of the room become fill.
  expectReplaced(oldIndex, codeIndex({segment(1), segment(1)}, 200) + fill(172));
}

TEST_P(SectionRewriting, NeedsASelectionThatIsStillValid) {
  const auto expectNoSelection = [&] {
    EXPECT_EQ(refusal([&] { writeMetadata(metadata("new")); }), "valid partition index");
    EXPECT_EQ(refusal([&] { writeIndex({}); }), "valid partition index");
    EXPECT_EQ(refusal([&] { rewriter.getIndexHandler().indexTableSegment({}); }), "valid partition index");
  };
  expectNoSelection();
  // A rewriter that has learnt no file knows no partitions, so a selection fails even for index 0.
  EXPECT_EQ(refusal([&] { MXFRewriter(stream).selectIndexPartition(0, GetParam()); }), "has partitions");
  EXPECT_EQ(refusal([&] { rewriter.selectMetadataPartition(2, GetParam()); }), "valid partition index");
  EXPECT_EQ(refusal([&] { rewriter.selectMetadataPartition(1, GetParam()); }), "has space for metadata");
  // The footer has neither metadata nor index, so there is no region whose size a rewrite could
  // keep. Such a selection is refused at once and not at the first write.
  EXPECT_EQ(refusal([&] { rewriter.selectIndexPartition(1, GetParam()); }), "has space for index");
  rewriter.selectMetadataPartition(0, GetParam());
  rewriter.selectIndexPartition(0, GetParam());
  // Learning the file again drops both selections, since the partitions that they refer to may
  // have changed.
  learn(rewriter, stream);
  expectNoSelection();

  rewriter.selectMetadataPartition(0, GetParam());
  writeMetadata(metadata("new"));
  expectReplaced(oldMetadata, metadata("new") + fill(577));
}

TEST_P(SectionRewriting, ChecksThatTheRegionIsWhereThePackSays) {
  // Plays the part of a reader by hand, so that the rewriter can be told positions and sizes that
  // the file does not bear out. It also selects anew, because learning drops the selections.
  const auto believe = [&](const MXFPartitionPack& pack, std::uint64_t packByteCount, bool withFooter = true) {
    auto& learner = rewriter.getInitializingStructureHandler();
    learner.runIn(runIn.size());
    learner.startStructure();
    learner.partition(headerKey, pack, packByteCount);
    if (withFooter) learner.partition(footerKey, file.packs[1], 166);
    learner.endStructure(false);
    rewriter.selectMetadataPartition(0, GetParam());
    rewriter.selectIndexPartition(0, GetParam());
  };
  const auto write = [&] { writeMetadata(metadata("new")); };
  auto pack = file.packs[0];
  // The pack and its fill take 166 bytes, so with 167 both regions are looked for one byte too
  // late, where no primer and no index segment begins.
  believe(pack, 167);
  EXPECT_EQ(refusal(write), "is start of metadata");
  EXPECT_EQ(refusal([&] { writeIndex({segment(1)}); }), "is start of index");
  // Now the metadata would start 8 bytes before the end of the file or closer, where not even a
  // 16-byte key can be read.
  believe(pack, file.bytes.size() - 8);
  refusal([&] { EXPECT_THROW(write(), klvutil::parse_error); });

  // The footer begins at 1506, so this size is 1341, and 166 + 1341 = 1507.
  pack.headerByteCount = file.entries[1].byteOffset - 165;  // one byte into the footer
  believe(pack, 166);
  EXPECT_EQ(refusal(write), "correct headerByteCount");
  pack.headerByteCount = 1ULL << 50;
  // Without a footer no later partition bounds the region, so the size has to be checked against
  // something other than the next pack.
  believe(pack, 166, false);
  EXPECT_EQ(refusal(write), "correct headerByteCount");
  believe(file.packs[0], 166);
  write();
  expectReplaced(oldMetadata, metadata("new") + fill(577));
}

// A writer should have made the region a multiple of the KAG; where it did not, the region keeps its size all the same.
TEST_P(SectionRewriting, KeepsTheSizeOfARegionThatTheGridDoesNotDivide) {
  auto uneven = file;
  uneven.packs[0].kagSize = 512;
  uneven.updatePack(0);
  // 600 % 512 is 88. The check makes sure that the sample still is the uneven case, should its
  // sizes change.
  ASSERT_NE(uneven.packs[0].headerByteCount % 512, 0U);
  open(uneven.bytes);
  rewriter.selectMetadataPartition(0, GetParam());
  writeMetadata(metadata("new"));
  expectReplaced(oldMetadata, metadata("new") + fill(577));
}

TEST_P(SectionRewriting, AFooterThatClaimsTheHeadersPlaceIsNotWrittenThere) {
  SampleFile lying({{.key = headerKey, .metadata = metadata("short"), .bodySID = 1, .body = editUnits("abcdef")},
                    {.key = footerKey, .metadata = oldMetadata}});
  // The header's place does hold a pack followed by metadata, so looking for a primer alone would
  // not tell that it belongs to another partition.
  lying.packs[1].thisPartition = 0;
  lying.updatePack(1);
  open(lying.bytes);
  rewriter.selectMetadataPartition(1, GetParam());
  EXPECT_EQ(refusal([&] { writeMetadata(metadata("new")); }), "is start of metadata");
}

TEST_P(SectionRewriting, ABodyThatClaimsThePlaceOfTheOneBeforeIsNotRewrittenThere) {
  const auto withUID = [](MXFIndexTableSegment segment, std::uint8_t uid) {
    segment.instanceUID = MXFUID({uid});
    return segment;
  };
  const auto earlier = withUID(variableSegment(0, 2), 7);
  const auto later = withUID(variableSegment(2, 2), 7);
  SampleFile lying({{.key = headerKey, .metadata = metadata("header")},
                    {.bodySID = 1, .body = editUnits("ab")},
                    {.index = codeIndex({earlier}), .bodySID = 1, .body = editUnits("cd")},
                    {.index = codeIndex({later}), .bodySID = 1, .body = editUnits("ef")},
                    {.key = footerKey}});
  // Both partitions have an index of the same size and with the same identifier, so neither the
  // room nor the identifier tells them apart; what differs is where the packs were read.
  lying.packs[3].thisPartition = lying.entries[2].byteOffset;
  lying.updatePack(3);
  open(lying.bytes);

  rewriter.selectIndexPartition(3, GetParam());
  EXPECT_EQ(refusal([&] { writeIndex({later}); }), "is start of index");
  EXPECT_EQ(refusal([&] { writePack(bodyKey, lying.packs[3]); }), "is start of partition");
  rewriter.selectIndexPartition(2, GetParam());  // which lies where its pack says
  // Rewriting the honest partition shows that the refusals concern the one that lies and do not
  // lock the place that it claims.
  writeIndex({withUID(earlier, 8)});
  expectReplaced(codeIndex({earlier}), codeIndex({withUID(earlier, 8)}));
  RandomReading reading(buffer.str());
  reading.initialize();
  // Reading all edit units back shows that the essence around the new index can still be reached.
  EXPECT_EQ(reading.letters(0, -1), "abcdef");
}

/// Passes on `listed` in place of the random index, as a sequential reader passes on the file's own; without it,
/// nothing, as a reader of a file without one does.
struct ListedRandomIndex final : MXFStructureFilter {
  ListedRandomIndex(MXFStructureHandler* next, std::optional<std::vector<MXFRandomIndexEntry>> entries)
      : MXFStructureFilter(next), listed(std::move(entries)) {}
  void randomIndex(const std::vector<MXFRandomIndexEntry>&) override {
    // Without `listed` the call is swallowed, so the next handler learns of no random index at
    // all.
    if (listed) MXFStructureFilter::randomIndex(*listed);
  }
  std::optional<std::vector<MXFRandomIndexEntry>> listed;
};

TEST_P(SectionRewriting, APackThatCopiesAnotherLeadsNoRewriteIntoThatPartition) {
  const std::vector<PartitionPlan> plans{
      {.key = headerKey, .metadata = metadata("header")},
      {.bodySID = 1, .body = editUnits("ab")},
      {.metadata = metadata("2"), .index = oldIndex, .bodySID = 1, .body = editUnits("cd")},
      {.metadata = metadata("3"), .index = oldIndex, .bodySID = 1, .body = editUnits("ef")},
      {.key = footerKey, .index = codeIndex({variableSegment(0, 6)})}};
  auto swapped = SampleFile(plans).entries;
  // Entry 3 now gives the place of partition 2, which agrees with what the copied pack will claim.
  std::swap(swapped[2], swapped[3]);
  ListedRandomIndex withoutRandomIndex(&rewriter.getInitializingStructureHandler(), std::nullopt);
  ListedRandomIndex lyingRandomIndex(&rewriter.getInitializingStructureHandler(), swapped);
  struct Case {
    Links links;
    MXFStructureHandler* learner;
    std::vector<std::uint32_t> refused;
  };
  // Where two packs alike give one place, there is no telling which was read there.
  const Case cases[] = {
      {Links::randomIndex, nullptr, {2, 3}},
      {Links::randomIndex, &withoutRandomIndex, {2, 3}},
      {Links::randomIndex, &lyingRandomIndex, {2, 3}},  // it says the copy was found where the pack it copies lies
      {Links::footerLink, nullptr, {2}},  // the walk back from the footer passes over the partition that was copied
  };
  // The learners wrap the handler of the same rewriter, so they can be reused across cases; each
  // `open` starts its learning afresh.
  for (const auto& [links, learner, refused] : cases) {
    SampleFile copied(plans, links);
    // Partitions 2 and 3 have regions of equal size, so the sizes in the copied pack are right for
    // partition 3 as well and only its place is wrong.
    copied.packs[3] = copied.packs[2];
    copied.updatePack(3);
    open(copied.bytes, learner);
    for (const auto partition : refused) {
      rewriter.selectMetadataPartition(partition, GetParam());
      EXPECT_EQ(refusal([&] { writeMetadata(metadata("X")); }), "is start of metadata");
      rewriter.selectIndexPartition(partition, GetParam());
      EXPECT_EQ(refusal([&] { writeIndex({segment(1)}); }), "is start of index");
    }
    EXPECT_EQ(refusal([&] { writePack(bodyKey, copied.packs[2]); }), "is start of partition");
    auto& structure = rewriter.getGCStructureHandler();
    // Edit unit 2 is the "c" in the partition whose place two packs claim, so the index cannot
    // lead to it with certainty.
    rewriter.selectEditUnit(1, 2, GetParam());
    EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "edit unit lies in its partition");

    rewriter.selectEditUnit(1, 1, GetParam());  // in the partition before, whose place no other pack claims
    structure.startEditUnit();
    rewriter.getGCEssenceHandler().pictureElement(pictureKey, dataOf("X"), 1);
    structure.endEditUnit();
    expectReplaced(element(pictureKey, "b"), element(pictureKey, "X"));
  }
}

TEST_P(SectionRewriting, APackIsFoundAmongPartitionsThatALyingPackPutsOutOfOrder) {
  SampleFile lying(threeBodies());
  lying.packs[3].thisPartition = lying.entries[1].byteOffset + 10;  // between the places of the two bodies before
  lying.updatePack(3);
  open(lying.bytes);
  auto pack = lying.packs[2];
  // Clearing this field keeps the pack's size, so the change needs no other fill.
  pack.footerPartition = 0;
  writePack(bodyKey, pack);
  expectReplaced(coded(bodyKey, lying.packs[2]), coded(bodyKey, pack));
  // No pack lies at the claimed place, ten bytes into another one, so this partition cannot be
  // rewritten while its neighbour can.
  EXPECT_EQ(refusal([&] { writePack(bodyKey, lying.packs[3]); }), "is start of partition");
}

TEST_P(SectionRewriting, NoRegionReachesTheNextPackWhereverThatPackOrTheRandomIndexSaysItLies) {
  SampleFile reaching({{.key = headerKey, .metadata = oldMetadata, .bodySID = 1, .body = editUnits("ab")},
                       {.key = footerKey, .index = oldIndex}});
  const auto packByteCount = SampleFile::packSize + 42;
  // The footer lies at 166 + 600 + 240 = 1006, which makes this size 841 and the end of the region
  // 1007.
  reaching.packs[0].headerByteCount = reaching.entries[1].byteOffset - packByteCount + 1;  // one byte into the footer
  reaching.updatePack(0);
  constexpr std::uint64_t farOff = 1ULL << 40;
  auto lyingPack = reaching;
  lyingPack.packs[1].thisPartition = farOff;
  lyingPack.updatePack(1);
  auto farOffEntries = reaching.entries;
  farOffEntries[1].byteOffset = farOff;
  ListedRandomIndex lyingRandomIndex(&rewriter.getInitializingStructureHandler(), farOffEntries);
  // The pairs hold references, so the byte strings have to outlive the loop, as these local
  // variables do.
  const std::pair<const std::string&, MXFStructureHandler*> cases[] = {{lyingPack.bytes, nullptr},
                                                                       {reaching.bytes, &lyingRandomIndex}};
  for (const auto& [bytes, learner] : cases) {
    open(bytes, learner);
    rewriter.selectMetadataPartition(0, GetParam());
    // The content would fit with room to spare. It is refused because the region would take in the
    // start of the footer, although a pack or the random index puts that footer far away.
    EXPECT_EQ(refusal([&] { writeMetadata(oldMetadata); }), "correct headerByteCount");
  }
}

TEST_P(SectionRewriting, APackChangesOnlyItselfAndItsFill) {
  auto pack = file.packs[0];
  auto old = coded(headerKey, pack) + fill(42);
  const auto rewrite = [&](std::size_t labels, const std::string& fillAfter) {
    pack.essenceContainers.resize(labels, labelKey);
    writePack(MXFStandardKeys::openIncompleteHeaderPartition, pack);
    const auto bytes = coded(MXFStandardKeys::openIncompleteHeaderPartition, pack) + fillAfter;
    // Compares with the state that the last successful rewrite left and remembers the new one.
    // `writePack` throws before this line on a refusal, so `old` then still matches the file.
    expectReplaced(std::exchange(old, bytes), bytes);
  };
  klvutil::set_fill_item_key_version(stream, 2);
  pack.footerPartition = 0;
  rewrite(1, fill(42));
  // Each label takes 16 bytes. The old pack has one and 124 bytes; with two it has 140, so 26 of
  // the 166 remain, a fill item with a value of 6. Without labels it has 108 and leaves 58.
  rewrite(2, element(KLVFillItemKey.with(7, 2), 6));
  rewrite(0, element(KLVFillItemKey.with(7, 2), 38));
  // Three labels make 156 bytes and leave 10, too few for a fill item; four make 172, which is
  // more than the 166 there are.
  EXPECT_EQ(refusal([&] { rewrite(3, ""); }), noFit);
  EXPECT_EQ(refusal([&] { rewrite(4, ""); }), noFit);
  // The key must suit the kind of partition that lies at the pack's place, and there the header
  // lies, not a footer.
  EXPECT_EQ(refusal([&] { writePack(footerKey, file.packs[0]); }), "is start of partition");
  EXPECT_EQ(refusal([&] { writePack(headerKey.with(14, 9), file.packs[0]); }), "valid partition key");
  // A rewrite finds its partition by this field of the new pack, so a place where none begins is
  // refused and nothing is moved there.
  pack.thisPartition = 1;
  EXPECT_EQ(refusal([&] { writePack(headerKey, pack); }), "partition exists");

  rewriter.selectMetadataPartition(0, GetParam());  // which has not moved, though the pack's byte count was given as 0
  const auto sameSize = metadata(std::string(580, 'n'));
  writeMetadata(sameSize);
  expectReplaced(oldMetadata, sameSize);
}

TEST_P(SectionRewriting, SurvivesAWriteInBetweenAndReportsAFailedFlush) {
  rewriter.selectIndexPartition(0, GetParam());
  rewriter.getIndexHandler().start();
  // Moves the stream while an index is open, so the rewriter must seek its own place again before
  // the segment is written.
  writePack(footerKey, file.packs[1]);
  rewriter.getIndexHandler().indexTableSegment(segment(3));
  rewriter.getIndexHandler().end();
  // Three entries take 117 + 33 = 150 bytes and leave 350 of the room.
  expectReplaced(oldIndex, codeIndex({segment(3)}) + fill(350));

  // A write that is not direct puts back the old bytes, which the stream took all the same.
  buffer.flushFails = true;
  const auto failure = [](const std::string& region) {
    return "could not write " + region + ": the stream failed; the file is as it was";
  };
  if (GetParam()) {
    // A direct write has no old bytes to put back, so it reports the failed write as a broken
    // condition and does not claim that the file is as it was.
    EXPECT_EQ(brokenCondition([&] { writeIndex({segment(3)}); }), "successful write()");
  } else {
    EXPECT_EQ(thrownMessage<MXFRewriteFailure>([&] { writeIndex({segment(3)}); }),
              failure("the index of the header partition at byte 6"));
  }
  // A pack is put back in direct mode too. The position in the message counts the run-in: 6 + 1506
  // = 1512.
  EXPECT_EQ(thrownMessage<MXFRewriteFailure>([&] { writePack(footerKey, file.packs[1]); }),
            failure("the pack of the footer partition at byte 1512"));
  buffer.flushFails = false;
  // The index is already in the file, so the comparison with the unchanged file holds, and the
  // success shows that the failures left the rewriter usable.
  EXPECT_EQ(refusal([&] { writeIndex({segment(3)}); }), "");
}

/// A file in memory whose reads, writes and flushes to the device can fail, each with `errno` set as the system sets
/// it: the `failAt`th call from then on, one of `underflow` (a read of at most 100 bytes), `xsputn` (a write) and
/// `syncToDevice`, and, if `andAfter`, every call after it. A write that fails takes half of its bytes, as one that the
/// disk fills part way. A flush that fails leaves the bytes as they were written, as the system's cache would.
class FaultyFile final : public std::streambuf, public DurableStreamBuffer {
 public:
  explicit FaultyFile(std::string bytes) : bytes_(std::move(bytes)) {}

  const std::string& bytes() const { return bytes_; }
  int calls() const { return calls_; }
  int syncs() const { return syncs_; }
  // Counts calls from here on, so `failAt` is 1 for the next call. 0 means that none fails.
  void fail(int failAt, int error, bool andAfter) {
    calls_ = 0;
    syncs_ = 0;
    failAt_ = failAt;
    error_ = error;
    andAfter_ = andAfter;
  }

 protected:
  int_type underflow() override {
    const auto at = position();
    setg(nullptr, nullptr, nullptr);
    position_ = at;
    // `failing` comes first, so a read at the end of the file counts as a call too.
    if (failing() || at >= std::ssize(bytes_)) return traits_type::eof();
    auto* const base = bytes_.data();
    // The get area begins at the start of the file and not at the current place, so that
    // `position` can be worked out from `gptr`.
    setg(base, base + at, base + std::min<std::streamsize>(at + 100, std::ssize(bytes_)));
    return traits_type::to_int_type(*gptr());
  }

  std::streamsize xsputn(const char* data, std::streamsize count) override {
    position_ = position();
    // The get area has to go once its place is saved; otherwise `position` would go on following
    // the read pointer and ignore the write.
    setg(nullptr, nullptr, nullptr);
    const bool fails = failing();
    // A write past the end is cut short, so this file cannot grow. A failing write of 600 bytes
    // changes 300 and then reports 0, which leaves the caller unaware of the half that was taken.
    const auto written = std::min(fails ? count / 2 : count, std::ssize(bytes_) - position_);
    bytes_.replace(static_cast<std::size_t>(position_), static_cast<std::size_t>(written), data,
                   static_cast<std::size_t>(written));
    position_ += written;
    return fails ? 0 : written;
  }

  int_type overflow(int_type c) override {
    const auto byte = traits_type::to_char_type(c);
    // There is no put area, so a single character arrives here and counts as a write of its own.
    // End of file as the argument writes nothing and succeeds.
    return traits_type::eq_int_type(c, traits_type::eof()) || xsputn(&byte, 1) == 1 ? traits_type::not_eof(c)
                                                                                    : traits_type::eof();
  }

  pos_type seekoff(off_type offset, std::ios::seekdir way, std::ios::openmode) override {
    const auto origin = way == std::ios::beg ? 0 : way == std::ios::cur ? position() : std::ssize(bytes_);
    // Seeking to the end itself is allowed. Seeks do not count as calls, but a successful one
    // drops the get area, so the next read does count.
    if (origin + offset < 0 || origin + offset > std::ssize(bytes_)) return pos_type(off_type(-1));
    setg(nullptr, nullptr, nullptr);
    position_ = origin + offset;
    return position_;
  }

  pos_type seekpos(pos_type position, std::ios::openmode which) override {
    return seekoff(position, std::ios::beg, which);
  }

  void syncToDevice() override {
    // Counts attempts, including those that fail, which is why a failure in the first flush and
    // another one after putting back add up to 2.
    ++syncs_;
    if (failing()) throw std::ios_base::failure("bad sync");
  }

 private:
  std::streamsize position() const { return gptr() ? gptr() - bytes_.data() : position_; }

  bool failing() {
    ++calls_;
    // With `failAt_` 3, calls 1 and 2 succeed and 3 fails; 4 succeeds again unless `andAfter_` is
    // set.
    if (failAt_ == 0 || calls_ < failAt_ || (calls_ > failAt_ && !andAfter_)) return false;
    errno = error_;
    return true;
  }

  std::string bytes_;
  std::streamsize position_ = 0;
  int calls_ = 0;
  int syncs_ = 0;
  int failAt_ = 0;
  int error_ = 0;
  bool andAfter_ = false;
};

/// A file whose header metadata is repeated in the footer, as most files have it, with less room there.
class CopiesRewriting : public testing::Test {
 protected:
  /// Rewrites the header metadata of both partitions with `header` and `footer`, all or nothing.
  static void rewriteBoth(std::iostream& stream, const std::string& header, const std::string& footer) {
    MXFRewriter rewriter(stream);
    learn(rewriter, stream);
    // From here the two writes are only checked and kept. The file changes in `writeHeldRewrites`,
    // so an exception before that leaves it untouched.
    rewriter.holdRewrites();
    writeMetadata(rewriter, 0, header);
    writeMetadata(rewriter, 1, footer);
    rewriter.writeHeldRewrites();
  }

  static void writeMetadata(MXFRewriter& rewriter, std::uint32_t partition, const std::string& bytes,
                            bool direct = false) {
    rewriter.selectMetadataPartition(partition, direct);
    std::istringstream in(bytes);
    GenericKLVReader(&rewriter.getMetadataKLVHandler()).read(in, 0);
  }

  /// The names of the regions of header metadata in `bytes` that differ from the original's.
  std::vector<std::string> changedRegions(const std::string& bytes) const {
    std::vector<std::string> changed;
    for (std::size_t number = 0; number < 2; ++number) {
      // The metadata follows the pack and its 42 bytes of fill, and there is no run-in in these
      // files.
      const auto start = file.entries[number].byteOffset + SampleFile::packSize + 42;
      const auto size = file.packs[number].headerByteCount;
      if (bytes.substr(start, size) != file.bytes.substr(start, size)) {
        // Uses the words of the rewriter's own messages, so that the result can be compared with
        // `getLeftNew` directly.
        changed.push_back("the header metadata of the " + std::string(number == 0 ? "header" : "footer") +
                          " partition at byte " + std::to_string(file.entries[number].byteOffset));
      }
    }
    return changed;
  }

  /// The file as it is after `rewriteBoth` with `newHeader` and `newFooter`.
  std::string rewritten() const {
    auto bytes = file.bytes;
    // The new header metadata takes 520 of 600 bytes and leaves 80; the footer's takes 270 of 300
    // and leaves 30.
    bytes.replace(bytes.find(oldHeader), oldHeader.size(), newHeader + fill(80));
    bytes.replace(bytes.find(oldFooter), oldFooter.size(), newFooter + fill(30));
    return bytes;
  }

  const std::string oldHeader = metadata(std::string(580, 'o'));
  const std::string oldFooter = metadata(std::string(280, 'o'));
  const std::string newHeader = metadata(std::string(500, 'n'));
  const std::string newFooter = metadata(std::string(250, 'n'));
  const SampleFile file{{{.key = headerKey, .metadata = oldHeader}, {.key = footerKey, .metadata = oldFooter}}};
};

TEST_F(CopiesRewriting, HoldsEveryCopyUntilAllFitAndAreWrittenTogether) {
  std::stringstream stream(file.bytes);
  MXFRewriter rewriter(stream);
  learn(rewriter, stream);
  rewriter.holdRewrites();
  writeMetadata(rewriter, 0, newHeader);
  // The footer has less room than the header: its refusal leaves the header as it was too.
  EXPECT_EQ(brokenCondition([&] { writeMetadata(rewriter, 1, newHeader); }), noRoom("header metadata", "520", 300));
  rewriter.dropHeldRewrites();
  // Nothing is held any more, so this writes nothing, not even the header that had been accepted.
  rewriter.writeHeldRewrites();
  EXPECT_TRUE(stream.str() == file.bytes);
  rewriter.holdRewrites();
  writeMetadata(rewriter, 0, newHeader);
  learn(rewriter, stream);  // which drops it
  rewriter.writeHeldRewrites();
  EXPECT_TRUE(stream.str() == file.bytes);

  rewriter.holdRewrites();
  writeMetadata(rewriter, 0, metadata("first"));
  writeMetadata(rewriter, 0, newHeader);  // in place of the one held
  writeMetadata(rewriter, 1, newFooter);
  const auto pack = [&] { rewriter.getStructureHandler().partition(footerKey, file.packs[1], 0); };
  // A pack and a direct write go into the file at once, which would break the promise of all or
  // nothing. Refusing them must not disturb what is held.
  EXPECT_EQ(brokenCondition(pack), "rewrites are not held");
  EXPECT_EQ(brokenCondition([&] { writeMetadata(rewriter, 1, newFooter, true); }), "rewrites are not held");
  EXPECT_TRUE(stream.str() == file.bytes);

  rewriter.writeHeldRewrites();
  EXPECT_TRUE(stream.str() == rewritten());
  // Writing the held rewrites also ends the holding, so the same call that was refused before now
  // goes through.
  pack();  // written at once again
}

TEST_F(CopiesRewriting, AFailedReadOrWriteLeavesTheFileAsItWasOrSaysWhatIsNew) {
  FaultyFile counted(file.bytes);
  std::iostream stream(&counted);
  rewriteBoth(stream, newHeader, newFooter);
  // The run without failures tells how many calls there are, so that the loops below can let each
  // one fail in turn.
  const auto calls = counted.calls();
  ASSERT_TRUE(counted.bytes() == rewritten());

  // The texts are those that the system gives for the two values of `errno`, as glibc words them.
  for (const auto& [error, reason] : {std::pair{EIO, "Input/output error"}, {ENOSPC, "No space left on device"}}) {
    for (const bool andAfter : {false, true}) {
      for (int failAt = 1; failAt <= calls; ++failAt) {
        FaultyFile faulty(file.bytes);
        std::iostream faultyStream(&faulty);
        faulty.fail(failAt, error, andAfter);
        const auto context = "call " + std::to_string(failAt) + (andAfter ? " and after" : "") + ", " + reason;
        try {
          // A read that fails while the file is learnt may only be one that the reader can do without.
          rewriteBoth(faultyStream, newHeader, newFooter);
          EXPECT_TRUE(faulty.bytes() == rewritten()) << context;
        } catch (const MXFRewriteFailure& failure) {
          EXPECT_THAT(failure.what(), HasSubstr(reason)) << context;
          // A region that cannot be read back is named, even if putting it back went further than it said.
          EXPECT_THAT(failure.getLeftNew(), testing::IsSupersetOf(changedRegions(faulty.bytes()))) << context;
          for (const auto& region : failure.getLeftNew()) EXPECT_THAT(failure.what(), HasSubstr(region)) << context;
          if (failure.getLeftNew().empty()) {
            EXPECT_THAT(failure.what(), EndsWith("; the file is as it was")) << context;
            EXPECT_TRUE(faulty.bytes() == file.bytes) << context;
          }
        } catch (const std::exception& failure) {
          // While the file is learnt, before anything is written.
          EXPECT_TRUE(faulty.bytes() == file.bytes) << context << ": " << failure.what();
        }
      }
    }
  }
  // The last call flushes both copies to the device, after the last write.
  EXPECT_EQ(counted.syncs(), 1);
  const auto failureOf = [&](int call, bool andAfter, int syncs) {
    FaultyFile faulty(file.bytes);
    std::iostream faultyStream(&faulty);
    faulty.fail(call, EIO, andAfter);
    const auto message = thrownMessage<MXFRewriteFailure>([&] { rewriteBoth(faultyStream, newHeader, newFooter); });
    EXPECT_EQ(faulty.syncs(), syncs) << message;
    // What was put back is on the device too.
    EXPECT_TRUE(andAfter || faulty.bytes() == file.bytes) << message;
    return message;
  };
  // The files here have no run-in, so the footer lies at 166 + 600 = 766.
  const std::string both =
      "the header metadata of the header partition at byte 0, the header metadata of the footer partition at byte 766";
  // A failure once, which the old bytes can always be put back after, leaves nothing new.
  EXPECT_EQ(failureOf(calls - 1, false, 1),
            "could not write the header metadata of the footer partition at byte 766: Input/output error; the file is "
            "as it was");
  EXPECT_EQ(failureOf(calls - 1, true, 1),
            "could not write the header metadata of the footer partition at byte 766: Input/output error, nor put back "
            "what was written: Input/output error; may hold new bytes: " +
                both);
  // Here both regions were written before the flush failed. Both are put back and flushed again,
  // hence two flushes and both names.
  EXPECT_EQ(failureOf(calls, false, 2),
            "could not put on the device what was written to " + both + ": Input/output error; the file is as it was");
  EXPECT_EQ(failureOf(calls, true, 2), "could not put on the device what was written to " + both +
                                           ": Input/output error, nor put back what was written: Input/output error; "
                                           "may hold new bytes: " +
                                           both);
}

TEST_F(CopiesRewriting, ASecondHeldRewriteOfARegionReplacesTheFirst) {
  // The calls on the file that writing what is held takes.
  const auto writingCalls = [&](const std::vector<std::string>& headers) {
    FaultyFile counted(file.bytes);
    std::iostream stream(&counted);
    MXFRewriter rewriter(stream);
    learn(rewriter, stream);
    rewriter.holdRewrites();
    for (const auto& header : headers) writeMetadata(rewriter, 0, header);
    writeMetadata(rewriter, 1, newFooter);
    // Learning and holding read the file too, so the count starts here and covers only the
    // writing.
    const auto before = counted.calls();
    rewriter.writeHeldRewrites();
    EXPECT_TRUE(counted.bytes() == rewritten());
    return counted.calls() - before;
  };
  // The first two headers have other sizes than the last. If one of them were still held it would
  // cost further calls, even though the file might end up the same.
  EXPECT_EQ(writingCalls({metadata("first"), metadata(std::string(560, 'f')), newHeader}), writingCalls({newHeader}));
}

// System items come one edit unit after another, and a flush to the device for each would cost more than its rewrite.
TEST_F(CopiesRewriting, PutsAHeaderOnTheDeviceAndASystemItemOnlyInTheSystem) {
  const SampleFile sample({{.key = headerKey,
                            .metadata = oldHeader,
                            .index = codeIndex({constantSegment(editUnitSize)}),
                            .bodySID = 1,
                            .body = editUnits("ab")},
                           {.key = footerKey}});
  FaultyFile faulty(sample.bytes);
  std::iostream stream(&faulty);
  MXFRewriter rewriter(stream);
  learn(rewriter, stream);
  // Not direct, since it is the buffered way of writing a system item that might be expected to
  // flush.
  rewriter.selectEditUnit(0, 0, false);
  for (int unit = 0; unit < 2; ++unit) {
    rewriter.getGCStructureHandler().startEditUnit();
    rewriter.getGCSystemHandler().systemFixedLengthPack(systemPackKey, util::Bytes(57, 's'));
    rewriter.getGCStructureHandler().endEditUnit();
  }
  // The items have left the rewriter but no flush to the device was asked for.
  EXPECT_EQ(faulty.syncs(), 0);
  // Both items are in the file. The sample's random identifiers may hold an 's' of their own, but not 57 in a row.
  const std::string item(57, 's');
  const auto first = faulty.bytes().find(item);
  ASSERT_NE(first, std::string::npos);
  EXPECT_NE(faulty.bytes().find(item, first + item.size()), std::string::npos);
  writeMetadata(rewriter, 0, newHeader);
  // Header metadata alone brings the flush, and exactly one.
  EXPECT_EQ(faulty.syncs(), 1);
}

class EditUnitRewriting : public Rewriter {
 protected:
  /// Opens a file whose one edit unit is `body`, and selects that.
  void openEditUnit(const std::string& body, std::vector<PartitionPlan> later = {{.key = footerKey}}) {
    // The index gives the body's size as that of one edit unit, so edit unit 0 covers all of it.
    const auto index = codeIndex({constantSegment(static_cast<std::uint32_t>(body.size()))});
    later.insert(later.begin(), {.key = headerKey, .index = index, .bodySID = 1, .body = body});
    open(SampleFile(later).bytes);
    // Body SID 0 names no container, so the rewriter has to find the partition with essence by
    // itself.
    rewriter.selectEditUnit(0, 0, GetParam());
  }

  void writeSystem(std::size_t size) { system.systemFixedLengthPack(systemPackKey, util::Bytes(size, 's')); }
  void writeSound(std::size_t size) { essence.soundElement(soundKey, dataOf(std::string(size, 'n')), size); }

  static std::string newSystem(std::size_t size) { return element(systemPackKey, std::string(size, 's')); }
  static std::string newSound(std::size_t size) { return element(soundKey, std::string(size, 'n')); }

  // The pack takes 77 bytes, its fill 20, the empty set 20 and the last fill 83: a room of 200 for
  // the whole system item.
  const std::string oldSystem = element(systemPackKey, 57) + fill(20) + element(packageSetKey, 0) + fill(83);
  const std::string oldSound = element(soundKey, 1920);
  // The rewriter is a member of the base class, so it exists before these references are bound and
  // outlasts them.
  MXFGCStructureHandler& structure = rewriter.getGCStructureHandler();
  MXFGCSystemHandler& system = rewriter.getGCSystemHandler();
  MXFGCEssenceHandler& essence = rewriter.getGCEssenceHandler();
};

TEST_P(EditUnitRewriting, MovesOnFromOneEditUnitToTheNextAcrossPartitions) {
  open(SampleFile(threeBodies()).bytes);
  rewriter.selectEditUnit(0, 7, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "found edit unit in index");
  // The start that failed must not leave an edit unit open, or these calls would be accepted.
  EXPECT_EQ(refusal([&] { structure.endEditUnit(); }), "in edit unit");
  EXPECT_EQ(refusal([&] { writeSystem(57); }), "in edit unit");
  EXPECT_EQ(refusal([&] { writeSound(1); }), "in edit unit");

  // Selected once for three edit units: each end moves the selection on to the next, also where
  // "d" and "e" follow in other partitions.
  rewriter.selectEditUnit(1, 2, GetParam());
  for (const auto& [old, letter] : {std::pair("c", "X"), std::pair("d", "Y"), std::pair("e", "Z")}) {
    structure.startEditUnit();
    EXPECT_EQ(brokenCondition([&] { structure.startEditUnit(); }), "not in edit unit");
    EXPECT_EQ(brokenCondition([&] { rewriter.selectEditUnit(1, 0, true); }), "not in edit unit");
    writeSystem(57);
    essence.pictureElement(pictureKey, dataOf(letter), 1);
    structure.endEditUnit();
    // 77 + 21 + 22 = 120, the size of the old edit unit, so its last fill stays where it is.
    expectReplaced(editUnits(old), newSystem(57) + element(pictureKey, letter) + fill(22));
  }
}

TEST_P(EditUnitRewriting, AnElementMustFillItsPlaceOrLeaveRoomForFill) {
  const auto oldPicture = keyed(pictureKey, "01 61") + fill(200);
  openEditUnit(oldSound + oldPicture);
  // Its elements go into the file one by one, so it cannot wait for other rewrites.
  rewriter.holdRewrites();
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "rewrites are not held");
  rewriter.dropHeldRewrites();
  structure.startEditUnit();
  std::uint8_t* noBuffer = nullptr;
  // The place takes 1920 bytes of value. 1921 is too long, and 1919 and 1901 leave 1 and 19 bytes,
  // too few for a fill item; 1900 below leaves just 20.
  for (const std::size_t size : {1921U, 1919U, 1901U}) EXPECT_EQ(refusal([&] { writeSound(size); }), noFit);
  // With a size this large, adding the key and the length field wraps around, so a careless sum
  // would look small enough to fit.
  EXPECT_EQ(refusal([&] { essence.wantsEssence(soundKey, ~0ULL, noBuffer); }), noFit);
  EXPECT_EQ(refusal([&] { essence.wantsEssence(darkKey, 1, noBuffer); }), "track exists");
  EXPECT_EQ(refusal([&] { essence.soundElement(soundKey, nullptr, 1920); }), "has essence data");
  // The edit unit was opened without a system item, so there is no region that could take one.
  EXPECT_EQ(refusal([&] { system.wantsSystem(systemPackKey); }), "system item exists");
  EXPECT_EQ(refusal([&] { system.systemLocalSet(packageSetKey, {}); }), "system item exists");
  writeSound(1900);
  expectReplaced(oldSound, newSound(1900) + fill(20));

  const std::string value(200, 'p');
  const auto writePicture = [&](std::uint64_t size) { essence.pictureElement(pictureKey, dataOf(value), size); };
  EXPECT_EQ(refusal([&] { writePicture(128); }), noFit);  // beyond the short form that it has
  essence.berLengthForm(0x89);
  // A length field of 0x89 and nine more bytes is refused for a single byte of content, although
  // 16 + 10 + 1 bytes would leave 191 of the 218.
  EXPECT_EQ(refusal([&] { writePicture(1); }), noFit);
  essence.berLengthForm(0x81);
  // The old picture and its fill take 18 + 200 = 218 bytes, and so does the new one: 16 of key, 2
  // of length and 200 of value.
  writePicture(200);
  expectReplaced(oldPicture, keyed(pictureKey, "81 C8") + value);
}

TEST_P(EditUnitRewriting, RefusesALeftoverThatNoFillItemCanHold) {
  openEditUnit(keyed(soundKey, "84 01000014") + std::string(0x100'0014, 'o'));
  structure.startEditUnit();
  // Leaves 0x1000014 bytes. A fill item with a 4-byte length field holds at most 0xFFFFFF of value
  // and so reaches 0x1000013, one too few. One byte of sound makes the leftover fit exactly.
  EXPECT_EQ(refusal([&] { writeSound(0); }), noFit);
  writeSound(1);
  EXPECT_TRUE(buffer.str().find(keyed(soundKey, "84 00000001 6E") + fill(0x100'0013) + keyed(footerKey)) !=
              std::string::npos);
}

TEST_P(EditUnitRewriting, ARefusedSystemItemLeavesTheOldOne) {
  openEditUnit(oldSystem + oldSound);
  structure.startEditUnit();
  system.wantsSystem(systemPackKey);  // and then none is given
  EXPECT_EQ(refusal([&] { structure.endEditUnit(); }), "");
  // Ending the edit unit moved on to the next one, so the first has to be selected again.
  rewriter.selectEditUnit(1, 0, GetParam());

  // 161 bytes make 181 with key and length and leave 19 of the 200; 181 make 201 and do not fit at
  // all.
  for (const std::size_t size : {161U, 181U}) {
    structure.startEditUnit();
    std::string condition = refusal([&] {
      writeSystem(size);
      structure.endEditUnit();
    });
    const auto coded = std::to_string(size + 20);  // with the pack's key and length
    EXPECT_EQ(condition, noRoom("system item", size > 180 && GetParam() ? "at least " + coded : coded, 200));
    brokenCondition([&] { structure.endEditUnit(); });  // a direct write is refused while the edit unit is open
    rewriter.selectEditUnit(1, 0, GetParam());
  }

  structure.startEditUnit();
  writeSystem(10);
  // Only a direct write shows in the file before the item is complete.
  EXPECT_EQ(buffer.str() != expected, GetParam());
  // The tag 0x100 does not fit the one byte that this set has for tags. No region is given to
  // `refusal`, so the old item must be back in the file in direct mode as well.
  EXPECT_EQ(refusal([&] { system.systemLocalSet(packageSetKey, {{0x100, {}}}); }), "enough subsequent octets");
  // Begins a new item after the refusal, with nothing left of the pack of 10 bytes.
  writeSystem(30);
  system.systemLocalSet(packageSetKey, {{0x83, {1}}});
  writeSound(1920);
  // The pack takes 50 bytes and the set 24, a 1-byte tag and 2-byte length before its one byte of
  // value, which leaves 126 of 200. The sound that follows completes the item, so this holds
  // before the edit unit ends.
  const auto first = newSystem(30) + element(packageSetKey, bytesOf("83 0001 01")) + fill(126);
  expectReplaced(oldSystem + oldSound, first + newSound(1920));
  // 180 bytes and 20 of key and length fill the room of 200 without fill.
  writeSystem(180);  // too late, so it begins the item again
  structure.endEditUnit();
  expectReplaced(first, newSystem(180));
}

TEST_P(EditUnitRewriting, RefusesAnEditUnitThatItCannotMap) {
  const auto pack = element(systemPackKey, 57);
  const auto set = element(packageSetKey, 0);
  const std::pair<std::string, std::string> cases[] = {
      {oldSound + pack, "system item at start of edit unit"},
      {pack + oldSound + set, "system item at start of edit unit"},
      {pack + element(darkKey, 5) + set, "system item at start of edit unit"},
      {pack + oldSound + oldSound, "unique essence keys"},
      {pack + keyed(soundKey, "83 0000A6"), "edit unit lies in its partition"},  // swallows the next pack and its fill
  };
  for (const auto& [body, condition] : cases) {
    openEditUnit(body, {{}, {.key = footerKey}});
    EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), condition);
  }
  open(SampleFile({{.key = headerKey}}).bytes);
  rewriter.selectEditUnit(0, 0, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "found partition with essence (non-zero bodySID)");
}

TEST_P(EditUnitRewriting, NeverReachesAnotherContainer) {
  const auto own = element(pictureKey, 146);  // as long as a pack with its fill, so edit unit 2 is the other's sound
  openEditUnit(own, {{.bodySID = 2, .body = oldSound + element(pictureKey.with(15, 1), 1)}, {.key = footerKey}});
  structure.startEditUnit();
  // The sound exists in the file but in the container with body SID 2, so it is no track of this
  // edit unit.
  EXPECT_EQ(refusal([&] { writeSound(1920); }), "track exists");
  structure.endEditUnit();
  rewriter.selectEditUnit(1, 2, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "edit unit lies in its partition");

  // 1000 edit units of 166 bytes lead far past the end of the file, so looking for a key there
  // fails in the reading.
  rewriter.selectEditUnit(1, 1000, GetParam());
  EXPECT_THROW(structure.startEditUnit(), klvutil::parse_error);
  rewriter.selectEditUnit(2, 0, GetParam());
  // The file's index covers container 1 alone, so the other gets a segment of its own. Edit unit 0
  // begins at offset 0 whatever size the segment states.
  sendIndex(rewriter.getInitializingIndexHandler(), {constantSegment(1, 0, 0, 2)});
  structure.startEditUnit();
  writeSound(1920);
  expectReplaced(oldSound, newSound(1920));
  buffer.flushFails = true;
  EXPECT_EQ(brokenCondition([&] { writeSound(1920); }), "write ok");
}

TEST_P(EditUnitRewriting, NeverFollowsAPackThatGivesThePlaceOfAnotherPartition) {
  SampleFile lying({{.key = headerKey, .metadata = metadata("header")},
                    {.bodySID = 1, .body = editUnits("abc")},
                    {.bodySID = 1, .body = editUnits("de")},
                    {.bodySID = 1, .body = editUnits("fg")},
                    {.key = footerKey, .index = codeIndex({variableSegment(0, 7)})}});
  lying.packs[3].thisPartition = lying.entries[2].byteOffset;  // so edit unit 5 would be sought where 3 lies
  lying.updatePack(3);
  open(lying.bytes);
  // Edit unit 5 is the "f" in partition 3. Followed blindly, the pack would lead to intact essence
  // of the wrong edit unit.
  rewriter.selectEditUnit(1, 5, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "edit unit lies in its partition");

  rewriter.selectEditUnit(1, 3, GetParam());
  structure.startEditUnit();
  essence.pictureElement(pictureKey, dataOf("X"), 1);
  structure.endEditUnit();
  expectReplaced(element(pictureKey, "d"), element(pictureKey, "X"));
  RandomReading reading(buffer.str());
  reading.initialize();
  EXPECT_EQ(reading.letters(0, -1), "abcXefg");
}

TEST_P(EditUnitRewriting, TakesNoIndexThatStartsBeforeTheEssence) {
  open(SampleFile({{.key = headerKey, .metadata = metadata("header")},
                   {.bodySID = 1, .body = editUnits("abc")},
                   {.key = footerKey, .index = codeIndex({variableSegment(0, 3)})}})
           .bytes);
  // Segments handed to the rewriter directly are not checked as an opening checks them.
  auto early = variableSegment(0, 3);
  // Entry 0 would then stand for position -1 and entry 1 for edit unit 0, which is one edit unit
  // too far.
  early.indexStartPosition = -1;  // so edit unit 0 would be sought where 1 lies
  sendIndex(rewriter.getInitializingIndexHandler(), {early});
  rewriter.selectEditUnit(1, 0, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "valid index start position");
}

TEST_P(EditUnitRewriting, RewritesOnlyWhereOverlappingSegmentsAgree) {
  open(SampleFile(overlappingSegments()).bytes);
  for (const std::uint64_t twice : {0U, 1U}) {
    rewriter.selectEditUnit(1, twice, GetParam());
    EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "consistent index segments");
  }
  // A contradiction about two edit units does not rule out the rest of the index; the third can be
  // rewritten.
  rewriter.selectEditUnit(1, 2, GetParam());
  structure.startEditUnit();
  writeSystem(57);
  essence.pictureElement(pictureKey, dataOf("X"), 1);
  structure.endEditUnit();
  expectReplaced(editUnits("c"), newSystem(57) + element(pictureKey, "X") + fill(22));
}

TEST_P(EditUnitRewriting, TakesNoLengthOnTrustFromWhereAPackClaimsToLie) {
  // The key of a body partition pack with the largest length that, with its key and length field, wraps to 9 bytes.
  const auto planted = element(bodyKey, "").substr(0, 16) + "\x88\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xF0";
  SampleFile lying({{.key = headerKey, .metadata = metadata("header")},
                    {.bodySID = 1, .body = editUnits("abc"), .packFill = element(KLVFillItemKey, planted)},
                    {.bodySID = 1, .body = editUnits("de")},
                    {.key = footerKey, .index = codeIndex({variableSegment(0, 5)})}});
  // The 20 bytes skipped are the key and length of the fill item, so the pack points exactly at
  // the planted key, which looks like a body partition at first sight.
  lying.packs[2].thisPartition = lying.entries[1].byteOffset + SampleFile::packSize + 20;  // where that key lies
  lying.updatePack(2);
  open(lying.bytes);

  rewriter.selectEditUnit(1, 3, GetParam());
  EXPECT_EQ(refusal([&] { structure.startEditUnit(); }), "edit unit lies in its partition");
  EXPECT_EQ(refusal([&] { rewriter.getStructureHandler().partition(bodyKey, lying.packs[2], 0); }),
            "is start of partition");
}

// GoogleTest builds the test names from this, so the results may contain only letters, digits and
// underscores and must differ between the modes.
const auto modeName = [](const testing::TestParamInfo<bool>& mode) { return mode.param ? "direct" : "buffered"; };
INSTANTIATE_TEST_SUITE_P(Modes, SectionRewriting, testing::Bool(), modeName);
INSTANTIATE_TEST_SUITE_P(Modes, EditUnitRewriting, testing::Bool(), modeName);

}  // namespace
}  // namespace qorm::test
