/*
 * Reads one page of a table's entries into a buffer that is allocated on first use and then
 * reused, at most `maxEntriesPerRead` entries at a time.
 */
#include "mp4/box/tables/table_cache.hpp"

#include <algorithm>

namespace qorm::zr7 {

zr7_table_cache::zr7_table_cache(const Source& file, const TableLayout& layout, std::uint64_t capacity)
    : file_(&file),
      layout_(layout),
      pageSize_(layout.count <= capacity
                    ? layout.count
                    : static_cast<std::uint32_t>(std::min<std::uint64_t>(capacity, maxEntriesPerRead))) {}

Status zr7_table_cache::load(std::uint64_t index) {
  // This also turns away an empty table, whose page size of 0 would make the modulo below divide
  // by zero.
  if (index >= layout_.count) return ZR7_ERR_NOT_FOUND;
  if (buffer_.empty()) buffer_ = ZR7_TRY(Bytes::zeroFilled(com(), bufferSize(), Pool::caches));

  held_ = 0;  // Stays so if a read fails or throws.
  // Pages start at multiples of the page size: with 1000 entries a page, index 2500 loads 2000 to
  // 2999, or fewer at the table's end.
  first_ = static_cast<std::uint32_t>(index - index % pageSize_);
  const std::uint32_t wanted = std::min(pageSize_, layout_.count - first_);
  for (std::uint32_t done = 0; done < wanted;) {
    const std::uint32_t count = std::min(wanted - done, maxEntriesPerRead);
    const auto room = buffer_.view().subspan(layout_.sizeOf(done), layout_.sizeOf(count));
    ZR7_TRY(file_->read(layout_.entry(first_ + done).offset, room));
    done += count;
  }
  held_ = wanted;
  return ZR7_OK;
}

}  // namespace qorm::zr7
