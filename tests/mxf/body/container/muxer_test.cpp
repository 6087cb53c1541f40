/*
 * Drives the essence muxer through its handler interfaces and compares the bytes that reach a
 * string stream with elements built by hand. The stream opens on a grid of 512 bytes, and items,
 * chunks and elements must then come in an order that the muxer checks; brokenCondition gives the
 * text of the condition a call breaks, or an empty string. The last test measures edit units with
 * the indexer, whose positions come from a locator moved by hand and not from written bytes.
 */
#include "mxf/body/container/muxer.hpp"

#include "klv/reading/input_locator.hpp"
#include "mxf/body/container/indexer.hpp"
#include "mxf/body/samples.hpp"

namespace qorm::test {
namespace {

class GCMuxer : public testing::Test {
 protected:
  GCMuxer() { structure.start(512); }

  void write(const std::string& value, const KLVKey& key = pictureKey) {
    essence.pictureElement(key, dataOf(value), value.size());
  }

  // Announces a chunk whose bytes follow in write(). The size and buffer that the call may set are
  // dropped, and the cast throws std::bad_cast if the essence handler takes no chunks.
  void plan(std::uint64_t length, std::uint64_t offset, const KLVKey& key = pictureKey) {
    std::uint64_t size = 0;
    std::uint8_t* buffer = nullptr;
    dynamic_cast<MXFGCChunkedEssenceHandler&>(essence).essenceChunk(key, length, offset, size, buffer);
  }

  static constexpr auto unknown = MXFGCChunkedEssenceHandler::unknownLength;
  std::ostringstream out;
  // The members from `out` on are initialised in this order, since each one needs those before it.
  GenericKLVWriter writer{out};
  MXFGCMuxer muxer{&writer};
  MXFGCStructureHandler& structure = *muxer.structureHandler();
  MXFGCEssenceHandler& essence = *muxer.essenceHandler();
};

TEST_F(GCMuxer, PadsAndAlignsItems) {
  structure.startPaddedItem(1024);
  // The pack takes 16 + 4 + 57 = 77 bytes, so a fill of 947 completes the 1024.
  muxer.systemHandler()->systemFixedLengthPack(systemPackKey, util::Bytes(57));
  structure.endPaddedItem();
  structure.startAlignedItem(0);
  // With a single length byte the element takes 16 + 1 + 1 = 18 bytes, and a fill of 494 reaches
  // the next multiple of 512.
  essence.berLengthForm(0x01);
  write("a");
  structure.endAlignedItem();
  EXPECT_EQ(out.str(), element(systemPackKey, 57) + fill(947) + keyed(pictureKey, "01 61") + fill(494));
  EXPECT_EQ(muxer.getLocator()->getPosition(), 1536);

  EXPECT_EQ(brokenCondition([&] { structure.startPaddedItem(1000); }), "padded length is multiple of alignment");
  EXPECT_EQ(brokenCondition([&] { structure.startAlignedItem(256); }), "alignment is multiple of KAG size");
  structure.end();
  structure.start(0);
  structure.startPaddedItem(19);
  write("a");
  EXPECT_EQ(brokenCondition([&] { structure.endPaddedItem(); }),
            "achievable KLV padded length, expected maximum size 0x13, actual size 0x26");
}

TEST_F(GCMuxer, TakesEightLengthBytesFrom16MiBOnAndNeedsTheData) {
  EXPECT_EQ(brokenCondition([&] { essence.soundElement(soundKey, nullptr, 0x100'0000); }), "has essence data");
  // 0xFFFFFF is the largest length that three bytes hold, after the 0x83. One byte more moves to
  // the form of 0x87 with seven bytes, so the second header is 24 bytes long and not 20.
  write(std::string(0xFF'FFFF, 'x'));
  write(std::string(0x100'0000, 'x'));
  const auto bytes = out.str();
  EXPECT_EQ(bytes.substr(0, 20), keyed(pictureKey, "83 FFFFFF"));
  EXPECT_EQ(bytes.substr(20 + 0xFF'FFFF, 24), keyed(pictureKey, "87 00000001000000"));
}

TEST_F(GCMuxer, WritesChunksAsOneElement) {
  plan(4, 0);
  write("ab");
  // Two of four bytes are in. The refused calls must leave that state alone, because the right
  // plan and "cd" still complete the element below.
  EXPECT_EQ(brokenCondition([&] { plan(4, 0); }), "not in chunked essence");
  EXPECT_EQ(brokenCondition([&] { plan(4, 2, soundKey); }), "in chunked essence");
  EXPECT_EQ(brokenCondition([&] { plan(4, 3); }), "correct chunk offset");
  EXPECT_EQ(brokenCondition([&] { plan(5, 2); }), "correct chunked length");
  EXPECT_EQ(brokenCondition([&] { write("cde"); }), "correct chunked length");
  EXPECT_EQ(brokenCondition([&] { write("cd", soundKey); }), "correct chunked essence key");
  plan(4, 2);
  write("cd");
  write("e");
  EXPECT_EQ(out.str(), element(pictureKey, "abcd") + element(pictureKey, "e"));
}

TEST_F(GCMuxer, HoldsChunksUntilTheLengthIsKnown) {
  const auto expected = keyed(pictureKey, "87 00000000000003 616263");
  plan(unknown, 0);
  write("a");
  plan(unknown, 1);
  write("b");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(brokenCondition([&] { structure.end(); }), "not in chunked essence");
  // Two bytes are already held, so a total of 1 cannot be right.
  EXPECT_EQ(brokenCondition([&] { plan(1, 2); }), "correct chunked length");
  plan(3, 2);
  write("c");
  EXPECT_EQ(out.str(), expected);

  for (const bool sendsEmptyChunk : {false, true}) {  // the length comes after the last byte
    plan(unknown, 0);
    write("abc");
    // All three bytes are in, so the plan alone completes the element, and an empty write after it
    // must add nothing.
    plan(3, 3);
    if (sendsEmptyChunk) write("");
  }
  EXPECT_EQ(out.str(), expected + expected + expected);
  EXPECT_EQ(brokenCondition([&] { structure.end(); }), "");
}

TEST(GCIndexer, MeasuresEachEditUnit) {
  struct Indexer : MXFGCIndexer {
    Indexer(ContainerRecorder& recorder, Locator& locator) : MXFGCIndexer(recorder, locator), log(recorder.events) {}
    void index(std::uint64_t start, const std::vector<std::uint32_t>& offsets) override {
      log += " @" + std::to_string(start) + testing::PrintToString(offsets);
    }
    std::string& log;
  };
  ContainerRecorder recorder;
  InputLocator locator;
  Indexer indexer(recorder, locator);
  const auto editUnit = [&](const std::vector<std::int64_t>& elementStarts) {
    locator.setPosition(elementStarts.front());
    indexer.startEditUnit();
    for (const auto start : elementStarts) {
      locator.setPosition(start);
      indexer.startElement();
    }
    indexer.endEditUnit();
  };
  // Offsets count from the first element, which gets none itself. The last one here is the largest
  // that 32 bits hold; in the broken case below, 0x100000001 - 1 is one too many.
  editUnit({100, 110, 100 + 0xFFFF'FFFFLL});
  editUnit({500});
  EXPECT_EQ(recorder.events, "( < < < ) @100{ 10, 4294967295 } ( < ) @500{}");
  EXPECT_EQ(brokenCondition([&] { editUnit({1, 0x1'0000'0001}); }), "valid slice offset");
}

}  // namespace
}  // namespace qorm::test
