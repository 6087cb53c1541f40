/*
 * Finds a sub-sample by decoding the table in order into one held block. find() calls readBlock()
 * until the last key read reaches the wanted one, then searches that block; next_ carries the
 * place and the last record from one block to the next.
 */
#include "mp4/box/fragments/sub_samples.hpp"

#include <algorithm>

#include "mp4/box/tables/budget.hpp"

namespace qorm::zr7 {

static_assert(sizeof(SubSampleCache) + blockHeaderSize <= subsCost);

SubSampleCache::SubSampleCache(const Source& file, const zr7_l_table_info& box)
    : file_(file), box_(box), next_{box.body, {}} {}

Result<SubSampleRecord> SubSampleCache::find(std::uint32_t entry, std::uint32_t subSample) {
  const Key wanted{entry, subSample};
  // After a failed read nothing is held, so the search starts over then too.
  if (held_ == 0 || wanted < keyOf(records_[0])) next_ = {box_.body, {}};
  while (keyOf(next_.previous) < wanted && !atEnd(next_.previous)) ZR7_TRY(readBlock());
  for (const SubSampleRecord& record : std::span(records_).first(held_)) {
    if (keyOf(record) == wanted) return record;
  }
  return ZR7_ERR_NOT_FOUND;
}

bool SubSampleCache::atEnd(const SubSampleRecord& previous) const {
  return previous.entry == box_.entryCount && previous.number >= previous.count;
}

Status SubSampleCache::readBlock() {
  // A version 1 record that opens an entry: 6 + 4 + 1 + 1 + 4 bytes.
  constexpr std::uint32_t maxRecordSize = 16;
  held_ = 0;  // Stays so if a read fails or throws.
  auto [rest, record] = next_;
  std::uint32_t count = 0;
  while (count < blockSize && !atEnd(record)) {
    Fields in = ZR7_TRY(Fields::readUpTo(file_, rest, maxRecordSize));
    if (record.number >= record.count) record = {record.entry + 1, in.u32(), in.u16(), 0, 0, 0, 0};
    // An entry of count 0 gets number 1 here, so the next pass opens another entry.
    ++record.number;
    if (record.count != 0) {
      record.size = box_.version == 0 ? in.u16() : in.u32();
      record.priority = in.u8();
      record.discardable = in.u8();
      in.skip(4);
    }
    ZR7_TRY(in.checkSize());
    rest = in.rest();
    records_[count++] = record;
  }
  next_ = {rest, record};
  held_ = count;
  return ZR7_OK;
}

}  // namespace qorm::zr7
