#pragma once

#include <cstdint>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

inline constexpr std::uint32_t maxEntriesPerRead = 1000;

/// A window on a table in the file, which holds its entries as they are stored. A table that fits the capacity is
/// held whole; a larger one is held a page at a time, and any page is one seek away. The buffer comes from the cache
/// pool when the first entry is asked for.
class zr7_table_cache {
 public:
  /// `capacity` is in entries, and at least 1 unless the table is empty.
  zr7_table_cache(const Source& file, const TableLayout& layout, std::uint64_t capacity);

  CommonContext& com() const { return file_->com(); }
  std::uint32_t count() const { return layout_.count; }
  std::uint64_t bufferSize() const { return layout_.sizeOf(pageSize_); }

  /// The indexes of the entries that can be had without a read are [firstHeld(), endHeld()).
  std::uint32_t firstHeld() const { return first_; }
  std::uint32_t endHeld() const { return first_ + held_; }

  /// The bytes of the entry `index`, counting from 0. They are valid until the next call.
  Result<const std::uint8_t*> entry(std::uint64_t index) {
    if (index - first_ >= held_) ZR7_TRY(load(index));
    return buffer_.data() + (index - first_) * layout_.entrySize;
  }

  /// The entry `index` as one number.
  Result<std::uint64_t> value(std::uint64_t index) { return loadBigEndian(ZR7_TRY(entry(index)), layout_.entrySize); }

 private:
  Status load(std::uint64_t index);

  const Source* file_;
  TableLayout layout_;
  Bytes buffer_;
  std::uint32_t pageSize_;
  std::uint32_t first_ = 0;
  std::uint32_t held_ = 0;
};

}  // namespace qorm::zr7
