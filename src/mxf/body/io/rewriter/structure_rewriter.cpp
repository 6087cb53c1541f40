#include "mxf/body/io/rewriter/structure_rewriter.hpp"

#include <qorm/mxf/structure/keys.hpp>

#include "mxf/body/io/rewriter/region_writer.hpp"
#include "mxf/structure/coder.hpp"

namespace qorm {

void MXFStructureRewriter::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t) {
  auto& index = file_.index;
  const auto number = index.find(pack.thisPartition, index.partitions.size());
  util::assert_true(number, "partition exists");
  auto& record = index.partitions[*number];

  const auto start = index.packStart(record);
  const auto oldSize = measureOldPack(record, key);
  const auto newSize = getElementSize(util::encode(pack).size(), fourByteBERForm);
  const FileRegion region{start, newSize == oldSize ? oldSize : record.packByteCount};
  util::assert_true(isPartitionPackKey(key), "valid partition key");
  util::assert_true(region.canBeFilledFrom(newSize) && file_.endsWithin(record, start, region.size),
                    region.sizeCondition);

  RegionWriter writer(file_.stream, region, false);
  writePartitionPack(writer.handler(), key, pack);
  writer.finish();

  record.key = key;
  record.pack = pack;
  file_.calculator.setPartitions(&index);
}

std::uint64_t MXFStructureRewriter::measureOldPack(const MXFPartitionRecord& record, const KLVKey& newKey) {
  constexpr const char* isStart = "is start of partition";
  util::assert_true(file_.hasPackAt(file_.index.packStart(record), newKey), isStart);
  const auto size = file_.measurePackOf(record);
  util::assert_true(size.has_value(), isStart);
  return *size;
}

}  // namespace qorm
