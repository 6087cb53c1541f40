#include "mxf/body/io/rewriter/structure_rewriter.hpp"

#include <qorm/mxf/structure/keys.hpp>

#include "klv/reading/streams.hpp"
#include "mxf/body/io/rewriter/region_writer.hpp"
#include "mxf/structure/coder.hpp"

namespace qorm {

void MXFStructureRewriter::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t) {
  auto& index = file_.index;
  const auto number = index.find(pack.thisPartition, index.partitions.size());
  util::assert_true(number, "partition exists");
  auto& record = index.partitions[*number];

  const auto start = index.packStart(record);
  const auto oldSize = measureOldPack(start, key);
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

std::uint64_t MXFStructureRewriter::measureOldPack(std::int64_t start, const KLVKey& newKey) {
  util::assert_true(file_.hasPackAt(start, newKey), "is start of partition");
  const auto [length, form] = klvutil::read_ber_length(file_.stream);
  return getElementSize(length, form);
}

}  // namespace qorm
