#include <array>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "mp4/box/framing/children.hpp"
#include "mp4/box/tables/budget.hpp"

namespace qorm::zr7 {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

CommonContext plainContext() {
  CommonContext com{};
  com.callbacks.malloc = [](void*, std::uint64_t size) { return std::malloc(size); };
  com.callbacks.free = [](void*, void* block) { std::free(block); };
  com.callbacks.memset = [](void*, void* block, int value, std::uint64_t size) {
    return std::memset(block, value, size);
  };
  com.callbacks.memcpy = [](void*, void* to, std::uint64_t, const void* from, std::uint64_t count) {
    return std::memcpy(to, from, count);
  };
  com.callbacks.strncpy = [](void*, char* to, std::uint64_t, const char* from, std::uint64_t count) {
    return std::strncpy(to, from, count);
  };
  return com;
}

TEST(MemoryManager, SplitsTheTotalBetweenThePools) {
  CommonContext com = plainContext();
  ASSERT_EQ(zr7_l_com_init_mem_mgr(com, 1000, 30, 700), ZR7_OK);
  EXPECT_THAT(com.structures, FieldsAre(700, 0));
  EXPECT_THAT(com.caches, FieldsAre(300, 0));
  EXPECT_EQ(zr7_l_com_init_mem_mgr(com, 1000, 31, 700), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(zr7_l_com_init_mem_mgr(com, 1000, 101, 0), ZR7_ERR_ARGUMENT);

  ASSERT_EQ(zr7_l_com_init_mem_mgr(com, maxUInt64, 99, 0), ZR7_OK);
  EXPECT_EQ(com.caches.cap, 18262276632972456098u);

  ASSERT_EQ(zr7_l_com_init_mem_mgr(com, 0, 101, 700), ZR7_OK);
  EXPECT_FALSE(com.limited);
  EXPECT_THAT(com.caches, FieldsAre(131072, 0));
}

TEST(MemoryManager, CountsTaggedBlocksUpToTheCap) {
  CommonContext com = plainContext();
  ASSERT_EQ(zr7_l_com_init_mem_mgr(com, 1000, 30, 0), ZR7_OK);
  EXPECT_EQ(zr7_l_com_malloc(com, Pool::caches, 293), nullptr);
  EXPECT_EQ(zr7_l_com_malloc(com, Pool::structures, maxUInt64), nullptr);

  char* const block = static_cast<char*>(zr7_l_com_malloc(com, Pool::caches, 292));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(std::string(block - 8, 300), std::string("ZR7\2\0\0\1\x2C", 8) + std::string(292, '\0'));
  EXPECT_EQ(zr7_l_com_malloc(com, Pool::caches, 0), nullptr);

  for (const int damaged : {-8, -5}) {  // The mark, then the pool.
    const char intact = std::exchange(block[damaged], '\3');
    zr7_l_com_free(com, block);
    EXPECT_EQ(com.caches.used, 300u);
    block[damaged] = intact;
  }
  zr7_l_com_free(com, block);
  EXPECT_EQ(com.caches.used, 0u);
}

TEST(StringCopy, TerminatesAndNeverWritesPastTheCapacity) {
  const CommonContext com = plainContext();
  char text[] = "........";
  EXPECT_EQ(zr7_l_strncpy(com, text, 4, "abcdef", 5), nullptr);
  EXPECT_EQ(zr7_l_strncpy(com, text, 4, "abcdef", 0), text);
  EXPECT_STREQ(text, "........");
  EXPECT_EQ(zr7_l_strncpy(com, text, 4, "abcdef", 4), text);
  EXPECT_STREQ(text, "abc");
}

TEST(TrackBudget, ServesShortTablesWholeAndSharesTheRestEvenly) {
  zr7_trak_smplgrp track;
  track.stts = {.count = 10};
  track.stsc = {.count = 5000};
  track.chunkOffsets = {.count = 5000};
  track.sizes = {.sampleCount = 9000, .table = {}};

  // 10,000 - 56 - 240 leaves 346 rows of 28 bytes, and then 347 of 12.
  EXPECT_THAT(divideShare(10'000, std::nullopt, track).take().capacities, ElementsAre(10, 0, 348, 346, 347, 0, 0));
  const TrackBudget fragmented = divideShare(10'000, 30, track).take();
  EXPECT_EQ(fragmented.tfraShare, 3000u);
  EXPECT_EQ(fragmented.trafBudget, 6776u);

  // Two entries of every table are the least that will do.
  EXPECT_EQ(divideShare(56 + 2 * 52, std::nullopt, track).code(), ZR7_OK);
  EXPECT_EQ(divideShare(56 + 2 * 52 - 1, std::nullopt, track).code(), ZR7_ERR_MEMORY);
  track.sizes->constantSize = 1;
  track.aux = {zr7_l_saio_info{}, zr7_l_saiz_info{}};
  EXPECT_THAT(divideShare(1040 + 56 + 2 * 48, std::nullopt, track).take().capacities, ElementsAre(2, 0, 0, 2, 2, 0, 0));
  EXPECT_EQ(divideShare(1040 + 56 + 2 * 48 - 1, std::nullopt, track).code(), ZR7_ERR_MEMORY);
  EXPECT_EQ(divideShare(223, 0, zr7_trak_smplgrp()).code(), ZR7_ERR_MEMORY);
}

TEST(BigEndianLoad, ReadsEveryWidthUpToEightBytes) {
  constexpr std::uint8_t bytes[] = {0x81, 0x72, 0x63, 0x54, 0x45, 0x36, 0x27, 0x18};
  const std::uint64_t expected[] = {
      0, 0x81, 0x8172, 0x817263, 0x81726354, 0x8172635445, 0x817263544536, 0x81726354453627, 0x8172635445362718};
  for (std::uint32_t width = 0; width <= 8; ++width) EXPECT_EQ(loadBigEndian(bytes, width), expected[width]) << width;
}

/// Bytes that start at offset 1 of the file, as no box lies at 0.
class BytesSource final : public Source {
 public:
  BytesSource(CommonContext& com, std::vector<std::uint8_t> bytes) : Source(com), bytes_(std::move(bytes)) {}

  zr7_location whole() const { return {1, bytes_.size()}; }

  Status read(std::uint64_t offset, std::span<std::uint8_t> buffer) const override {
    if (offset < 1 || offset - 1 > bytes_.size() || buffer.size() > bytes_.size() - (offset - 1)) {
      return ZR7_ERR_FORMAT;
    }
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset - 1), buffer.size(), buffer.begin());
    return ZR7_OK;
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

TEST(BoxFraming, TellsWhetherTheSizeSaysWhereTheBoxEnds) {
  struct Case {
    std::vector<std::uint8_t> header;  // Within 24 bytes.
    bool saysWhereItEnds;
    std::uint64_t size;
    std::uint64_t missing;
  };
  const Case cases[] = {
      {{0, 0, 0, 16, 'f', 'r', 'e', 'e'}, true, 16, 0},
      {{0, 0, 0, 40, 'f', 'r', 'e', 'e'}, true, 24, 16},  // Clamped, but its end is known.
      {{0, 0, 0, 0, 'f', 'r', 'e', 'e'}, false, 24, 0},
      {{0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 24}, true, 24, 0},
      {{0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 25}, false, 24, 1},
      {{0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 0}, false, 24, 0},
  };
  CommonContext com = plainContext();
  for (const Case& c : cases) {
    std::vector<std::uint8_t> bytes = c.header;
    bytes.resize(24);
    const BytesSource source(com, bytes);
    const zr7_box_record box = zr7_l_play_psr_box_com(source, source.whole()).take();
    EXPECT_EQ(box.type, "free"_cc);
    EXPECT_EQ(box.saysWhereItEnds, c.saysWhereItEnds) << box.missing;
    EXPECT_EQ(box.box.size, c.size);
    EXPECT_EQ(box.missing, c.missing);
  }
}

TEST(BoxFraming, FramesAHeldCopyAsTheFile) {
  // Headers of every length that the bytes allow, among them large sizes with too few bytes for them, sizes too
  // small for their header, and sizes that claim more than there is.
  const std::vector<std::vector<std::uint8_t>> headers = {
      {0, 0, 0, 8, 'f', 'r', 'e', 'e'},
      {0, 0, 0, 16, 'f', 'r', 'e', 'e'},
      {0, 0, 0, 0, 'f', 'r', 'e', 'e'},
      {0, 0, 0, 7, 'f', 'r', 'e', 'e'},
      {0, 0, 0, 2, 'f', 'r', 'e', 'e'},
      {0xFF, 0xFF, 0xFF, 0xFF, 'f', 'r', 'e', 'e'},
      {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 16},
      {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 15},
      {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0, 0, 0, 0, 0, 0, 0, 0},
      {0, 0, 0, 1, 'f', 'r', 'e', 'e', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
  };
  CommonContext com = plainContext();
  for (const auto& header : headers) {
    for (std::size_t available = 1; available <= 24; ++available) {
      std::vector<std::uint8_t> bytes = header;
      bytes.resize(available);
      const BytesSource file(com, bytes);
      auto fromFile = zr7_l_play_psr_box_com(file, file.whole());
      auto held = MemorySource::load(file, file.whole());
      ASSERT_EQ(held.code(), ZR7_OK);
      const MemorySource copy = held.take();
      auto fromCopy = zr7_l_play_psr_box_com(copy, file.whole());
      ASSERT_EQ(fromCopy.code(), fromFile.code()) << available << " bytes of a header of " << header.size();
      // Children frame most boxes of a held copy themselves, and must find what the framing of the file finds.
      auto childOfCopy = Children(copy, file.whole()).next("free"_cc);
      if (available < boxHeaderSize) {
        ASSERT_EQ(childOfCopy.code(), ZR7_OK);
        EXPECT_FALSE(childOfCopy.take()) << available;
        continue;
      }
      ASSERT_EQ(childOfCopy.code(), fromFile.code()) << available << " bytes of a header of " << header.size();
      if (fromFile.code() != ZR7_OK) continue;
      const auto fields = [](const zr7_box_record& box) {
        return std::tuple(box.type, box.saysWhereItEnds, box.box.offset, box.box.size, box.payload.offset,
                          box.payload.size, box.missing);
      };
      const zr7_box_record a = fromFile.take();
      EXPECT_EQ(fields(a), fields(fromCopy.take())) << available << " bytes of a header of " << header.size();
      EXPECT_EQ(fields(a), fields(*childOfCopy.take())) << available << " bytes of a header of " << header.size();
    }
  }
}

// A copy that takes one box after another keeps its block, and must still show the box it holds and nothing else.
TEST(HeldCopy, ShowsTheRangeItWasReloadedWithAlone) {
  std::vector<std::uint8_t> bytes(64);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  CommonContext com = plainContext();
  ASSERT_EQ(zr7_l_com_init_mem_mgr(com, 1000, 10, 0), ZR7_OK);  // room for one block of 56 bytes and their header
  const BytesSource file(com, bytes);
  // Read, or given where the copy holds it, alike.
  const auto byteAt = [](const MemorySource& copy, std::uint64_t offset) -> Result<std::uint8_t> {
    std::uint8_t given = 0;
    auto held = copy.bytesAt(offset, std::span(&given, 1));
    std::uint8_t byte = 0;
    const zr7_code read = copy.read(offset, std::span(&byte, 1)).code();
    EXPECT_EQ(held.code(), read) << offset;
    if (read != ZR7_OK) return read;
    EXPECT_EQ(held.take()[0], byte) << offset;
    return byte;
  };
  MemorySource copy = MemorySource::load(file, {1, 40}, Pool::caches).take();
  EXPECT_EQ(com.caches.used, 48u);

  // Shorter and further on: the bytes of the larger box are not to be reached past its end, nor before its start.
  ASSERT_EQ(copy.reload(file, {21, 10}, Pool::caches), ZR7_OK);
  EXPECT_EQ(com.caches.used, 48u);
  EXPECT_EQ(byteAt(copy, 21).take(), 21);
  EXPECT_EQ(byteAt(copy, 30).take(), 30);
  EXPECT_EQ(byteAt(copy, 31).code(), ZR7_ERR_INTERNAL);
  EXPECT_EQ(byteAt(copy, 20).code(), ZR7_ERR_INTERNAL);
  std::array<std::uint8_t, 7> buffer{};
  EXPECT_EQ(copy.bytesAt(25, buffer).code(), ZR7_ERR_INTERNAL);

  // Larger than the block: the old one is given up before the new one is taken, which the pool holds alone.
  ASSERT_EQ(copy.reload(file, {9, 56}, Pool::caches), ZR7_OK);
  EXPECT_EQ(com.caches.used, 64u);
  EXPECT_EQ(byteAt(copy, 9).take(), 9);
  EXPECT_EQ(byteAt(copy, 64).take(), 64);

  // A box that the file cannot give leaves the copy holding nothing, not what it held.
  EXPECT_EQ(copy.reload(file, {41, 30}, Pool::caches), ZR7_ERR_FORMAT);
  EXPECT_EQ(com.caches.used, 0u);
  EXPECT_EQ(byteAt(copy, 41).code(), ZR7_ERR_INTERNAL);
  EXPECT_EQ(byteAt(copy, 9).code(), ZR7_ERR_INTERNAL);
}

// A copy's bytes go with it when it is moved, and the one it was moved from holds nothing, as before it was loaded.
TEST(HeldCopy, MovedAwayHoldsNothing) {
  std::vector<std::uint8_t> bytes(32);
  std::iota(bytes.begin(), bytes.end(), std::uint8_t{1});
  CommonContext com = plainContext();
  const BytesSource file(com, bytes);
  const auto byteAt = [](const MemorySource& copy, std::uint64_t offset) -> Result<std::uint8_t> {
    std::uint8_t byte = 0;
    return ZR7_TRY(copy.bytesAt(offset, std::span(&byte, 1)))[0];
  };
  MemorySource first = MemorySource::load(file, {1, 16}).take();
  MemorySource second(std::move(first));
  EXPECT_EQ(byteAt(first, 5).code(), ZR7_ERR_INTERNAL);
  EXPECT_EQ(byteAt(second, 5).take(), 5);

  MemorySource third = MemorySource::load(file, {17, 16}).take();
  third = std::move(second);
  EXPECT_EQ(byteAt(second, 5).code(), ZR7_ERR_INTERNAL);
  EXPECT_EQ(byteAt(third, 16).take(), 16);
  EXPECT_EQ(byteAt(third, 17).code(), ZR7_ERR_INTERNAL);
}

// Every top-level box of a file is held as one record, so a movie fragmented at every frame holds hundreds of
// thousands of them.
TEST(BoxFraming, KeepsItsRecordToSixWords) {
  EXPECT_EQ(sizeof(zr7_box_record), 2 * sizeof(zr7_location) + 2 * sizeof(std::uint64_t));
}

}  // namespace
}  // namespace qorm::zr7
