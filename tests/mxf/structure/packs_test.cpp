/*
 * Checks the byte layouts of the partition pack and the random index in both directions, and how
 * partition keys are told apart. The numeric fields of the sample pack all differ, so that two
 * swapped fields would show.
 */
#include "mxf/structure/random_index.hpp"
#include "mxf/structure/splitting.hpp"

namespace qorm {
namespace {

using namespace test;

TEST(MXFPartitionPack, CodesItsFieldsInOrder) {
  auto value = fromHex(
      "0001 0003 00000200 0000000000000004 0000000000000005 0000000000000006 0000000000000007 0000000000000008 "
      "00000009 000000000000000A 0000000B" +
      toString(labelKey) + "00000001 00000010" + toString(itemKey));
  const MXFPartitionPack pack(value);
  EXPECT_EQ(std::tuple(pack.majorVersion, pack.minorVersion, pack.kagSize), std::tuple(1, 3, 512U));
  EXPECT_THAT((std::vector<std::uint64_t>{pack.thisPartition, pack.previousPartition, pack.footerPartition,
                                          pack.headerByteCount, pack.indexByteCount, pack.indexSID, pack.bodyOffset,
                                          pack.bodySID}),
              testing::ElementsAre(4, 5, 6, 7, 8, 9, 10, 11));
  EXPECT_EQ(pack.operationalPattern, labelKey);
  EXPECT_THAT(pack.essenceContainers, testing::ElementsAre(itemKey));
  EXPECT_EQ(util::encode(pack), value);

  value.push_back(0);
  EXPECT_EQ(brokenCondition([&] { MXFPartitionPack{value}; }), "valid external length");
  // Without containers a pack has 88 bytes, so reading runs out within the item size of the
  // container list.
  value.resize(87);
  EXPECT_EQ(brokenCondition([&] { MXFPartitionPack{value}; }), "successful get()");
}

TEST(MXFRandomIndex, EndsWithTheLengthOfTheWholePack) {
  const std::vector<MXFRandomIndexEntry> entries{{1, 0}, {0, 0x100000002}};
  // The old byte must go: externalize replaces the contents.
  util::Bytes value{0xFF};
  util::externalize(value, entries, 0x83, true);
  // The last four bytes count key, length and value: 16 + 4 + 2 * 12 + 4 = 48, or 0x30.
  EXPECT_EQ(value, fromHex("00000001 0000000000000000 00000000 0000000100000002 00000030"));
  EXPECT_EQ(readRandomIndexEntries(value, 0x83), entries);
  EXPECT_EQ(readRandomIndexEntries(value, 0), entries);
  // Form 0x01 means a single length byte, which makes 45 instead of 48.
  EXPECT_EQ(brokenCondition([&] { readRandomIndexEntries(value, 0x01); }), "correct RIP overall length");
  // A value needs 12 bytes for each entry and 4 for the length, which none of these sizes fits.
  for (const std::size_t size : {0U, 3U, 15U}) {
    EXPECT_EQ(brokenCondition([&] { readRandomIndexEntries(util::Bytes(size), 0); }), "valid RIP external length");
  }
}

TEST(MXFPartitionKeys, AreToldByKindAndStatus) {
  EXPECT_TRUE(isPartitionPackKey(headerKey.with(7, 5)));
  EXPECT_TRUE(isFooterPartitionKey(footerKey.with(14, 1)));
  for (const auto& key : {headerKey.with(7, 0), headerKey.with(13, 1), headerKey.with(14, 0), headerKey.with(14, 5),
                          headerKey.with(15, 1), MXFStandardKeys::primerPack, MXFStandardKeys::randomIndexPack}) {
    EXPECT_FALSE(isPartitionPackKey(key)) << key;
    EXPECT_EQ(brokenCondition([&] { isClosedPartitionKey(key); }), "valid partition key");
  }
  // The closed statuses are 2 and 4.
  for (std::uint8_t status = 1; status <= 4; ++status) {
    EXPECT_EQ(isClosedPartitionKey(bodyKey.with(14, status)), status % 2 == 0);
  }
}

}  // namespace
}  // namespace qorm
