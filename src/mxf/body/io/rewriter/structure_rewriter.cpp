/*
 * Replaces a partition pack in the file and brings the shared index up to date with it. The
 * partition is found by the place that the new pack gives for itself, the old pack is measured to
 * decide how much room to use, and the result goes through the batch. The record changes only
 * after the batch has taken the write, and section rewriters on the same file then find their byte
 * counts in the new pack.
 */
#include "mxf/body/io/rewriter/structure_rewriter.hpp"

#include <qorm/mxf/structure/keys.hpp>

#include "mxf/body/io/rewriter/region_writer.hpp"
#include "mxf/structure/coder.hpp"

namespace qorm {
namespace {

constexpr const char* isStartOfPartition = "is start of partition";

}  // namespace

void MXFStructureRewriter::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t) {
  util::assert_true(!file_.batch.isHeld(), rewritesNotHeld);
  auto& index = file_.index;
  const auto claimants = file_.claimantsOf(pack.thisPartition);
  util::assert_true(!claimants.empty(), "partition exists");
  // Where two packs give the same place, there is no telling which partition the new pack is for.
  util::assert_true(claimants.size() == 1, isStartOfPartition);
  auto& record = index.partitions[claimants.front()];

  const auto start = index.packStart(record);
  const auto oldSize = measureOldPack(record, key);
  const auto newSize = getElementSize(util::encode(pack).size(), fourByteBERForm);
  // If the old pack takes 124 bytes, or 512 with its fill, a new one of 124 replaces just those
  // 124, while one of 140 gets all 512 and is padded.
  const FileRegion region{start, newSize == oldSize ? oldSize : record.packByteCount};
  util::assert_true(isPartitionPackKey(key), "valid partition key");
  // Being small enough is not sufficient: a pack of 507 bytes would leave 5 of 512, too few for a
  // fill item, whose key alone takes 16.
  util::assert_true(region.canBeFilledFrom(newSize) && file_.endsWithin(record, start, region.size),
                    region.sizeCondition);

  RegionWriter writer(file_.stream, region, false);
  writePartitionPack(writer.handler(), key, pack);
  file_.batch.write(region, writer.finish(), "the pack of " + file_.nameOf(record));

  // `packByteCount` stays as it is, since the region never reaches beyond the old pack and its
  // fill.
  record.key = key;
  record.pack = pack;
  file_.calculator.setPartitions(&index);
}

// Looks for the pack in the file itself, so that an index that does not match the file cannot
// direct the write to something else.
std::uint64_t MXFStructureRewriter::measureOldPack(const MXFPartitionRecord& record, const KLVKey& newKey) {
  util::assert_true(file_.hasPackAt(file_.index.packStart(record), newKey), isStartOfPartition);
  const auto size = file_.measurePackOf(record);
  util::assert_true(size.has_value(), isStartOfPartition);
  return *size;
}

}  // namespace qorm
