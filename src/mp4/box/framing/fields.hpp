#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "mp4/box/runtime/arithmetic.hpp"
#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

/// A big-endian cursor over the first bytes of a payload, fetched with one read. Past their end it yields zeros, and
/// checkSize() fails.
class Fields {
 public:
  /// The longest fixed part, that of a version 1 "mvhd".
  static constexpr std::uint32_t maxSize = 112;

  /// The `maxVersion` that refuses none.
  static constexpr std::uint8_t anyVersion = 0xFF;

  /// The first `size` bytes; a shorter payload is ZR7_ERR_FORMAT.
  static Result<Fields> read(const Source& source, zr7_location payload, std::uint32_t size);

  /// For a layout that depends on its own values: as many of the first `size` bytes as there are.
  static Result<Fields> readUpTo(const Source& source, zr7_location payload, std::uint32_t size);

  /// As read(), for a full box: the cursor is left after the version and flags.
  static Result<Fields> readFullBox(const Source& source, zr7_location payload, std::uint32_t size,
                                    std::uint8_t maxVersion = 0);

  /// As readUpTo(), for a full box.
  static Result<Fields> readFullBoxUpTo(const Source& source, zr7_location payload, std::uint32_t size,
                                        std::uint8_t maxVersion = 0);

  /// For a full box whose version 1 has wider times.
  static Result<Fields> readVersioned(const Source& source, zr7_location payload, std::uint32_t version0Size,
                                      std::uint32_t version1Size);

  std::uint8_t version() const { return version_; }
  std::uint32_t flags() const { return flags_; }

  /// A number of 0 to 8 bytes.
  std::uint64_t number(std::uint32_t width) {
    position_ += width;
    return position_ <= size_ ? loadBigEndian(bytes_.data() + position_ - width, width) : 0;
  }
  std::uint8_t u8() { return static_cast<std::uint8_t>(number(1)); }
  std::uint16_t u16() { return static_cast<std::uint16_t>(number(2)); }
  std::uint32_t u24() { return static_cast<std::uint32_t>(number(3)); }
  std::uint32_t u32() { return static_cast<std::uint32_t>(number(4)); }
  std::uint64_t u64() { return number(8); }

  /// 32 bits in a version 0 box, else 64.
  std::uint64_t time() { return version_ == 0 ? u32() : u64(); }

  zr7_fixed_8_8 fixed8() { return {u8(), u8()}; }
  zr7_fixed_16_16 fixed16() { return {u16(), u16()}; }
  zr7_word_pair pair() { return {u16(), u16()}; }

  template <class T, std::size_t count>
  void fill(T (&values)[count]) {
    for (T& value : values) value = static_cast<T>(number(sizeof(T)));
  }

  void skip(std::uint32_t count) { position_ += count; }

  /// ZR7_ERR_FORMAT if the payload is shorter than what was taken from it.
  Status checkSize() const { return position_ <= size_ ? ZR7_OK : ZR7_ERR_FORMAT; }

  /// The payload from the cursor on.
  zr7_location rest() const { return payload_.after(std::min(position_, size_)); }

 private:
  std::array<std::uint8_t, maxSize> bytes_;  // Left unset: a field is taken only from the size_ bytes read.
  zr7_location payload_;
  std::uint32_t size_ = 0;
  std::uint32_t position_ = 0;
  std::uint32_t flags_ = 0;
  std::uint8_t version_ = 0;
};

/// Where the entries of a table lie. The count is never more than the box holds.
struct TableLayout {
  std::uint64_t offset = 0;
  std::uint32_t entrySize = 0;
  std::uint32_t count = 0;

  std::uint64_t sizeOf(std::uint32_t entries) const { return std::uint64_t{entries} * entrySize; }

  /// The entry `index`, counting from 0.
  zr7_location entry(std::uint32_t index) const { return {offset + sizeOf(index), entrySize}; }

  Result<Fields> read(const Source& source, std::uint32_t index) const {
    return Fields::read(source, entry(index), entrySize);
  }
};

/// The first `declaredCount` entries of `body`, or as many as it holds.
inline TableLayout tableIn(zr7_location body, std::uint32_t entrySize, std::uint32_t declaredCount = maxUInt32) {
  const std::uint64_t count = std::min<std::uint64_t>(declaredCount, body.size / entrySize);
  return {body.offset, entrySize, static_cast<std::uint32_t>(count)};
}

/// Every entry of a table, as `decode` makes it from its fields.
template <class Decode>
auto readTable(const Source& source, const TableLayout& table, Decode decode)
    -> Result<PoolArray<std::invoke_result_t<Decode, Fields&>>> {
  PoolArray<std::invoke_result_t<Decode, Fields&>> entries;
  ZR7_TRY(entries.reserve(source.com(), table.count));
  for (std::uint32_t i = 0; i < table.count; ++i) {
    Fields in = ZR7_TRY(table.read(source, i));
    ZR7_TRY(entries.append(source.com(), decode(in)));
  }
  return entries;
}

/// A full box that is an entry count followed by its entries.
struct zr7_l_table_info {
  std::uint8_t version = 0;
  std::uint32_t entryCount = 0;  ///< As declared.
  zr7_location body;

  TableLayout layout(std::uint32_t entrySize) const { return tableIn(body, entrySize, entryCount); }
};

Result<zr7_l_table_info> readTableInfo(const Source& source, zr7_location payload, std::uint8_t maxVersion = 0);

/// What follows the version and flags of a version 0 full box.
Result<zr7_location> readFullBoxBody(const Source& source, zr7_location payload);

}  // namespace qorm::zr7
