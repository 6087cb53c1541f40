#pragma once

#include <bit>
#include <concepts>
#include <cstdint>
#include <vector>

#include <qorm/util/assertion.hpp>

#include "product/driver/bitstream/byte_bit_stream.hpp"

namespace qorm {

/// The bytes 00 00 01 that open every NAL unit and MPEG-2 header.
inline constexpr std::uint32_t startCodePrefix = 0x000001;
inline constexpr std::uint32_t startCodePrefixMask = 0xFFFFFF;

/// Ceil(Log2(count)): the width of an index among `count` things.
template <std::unsigned_integral T>
constexpr unsigned ceilLog2(T count) {
  return static_cast<unsigned>(std::bit_width(static_cast<T>(count - 1)));
}

/// Reads syntax elements by their descriptors in H.264 and H.265 (clause 7.2 of both) straight into the fields of a
/// record, left to right. A field narrower than its value keeps the low bits.
/// `Codec` supplies `readUE` and `successfulRead`, the condition that malformed data breaks.
template <class Codec>
class SyntaxReader : public util::byte_bit_stream {
 public:
  using byte_bit_stream::byte_bit_stream;

  bool findStartCode() { return find_pattern(startCodePrefix, startCodePrefixMask); }

  void require(bool wellFormed) const { util::assert_true(wellFormed, Codec::successfulRead); }
  void requireData() const { require(!ended()); }

  /// Returns the flag too, as most flags decide what follows.
  bool flag(bool& field) { return field = read_flag(); }
  bool flag(std::vector<bool>::reference field) { return field = read_flag(); }

  template <class... Fields>
  void flags(Fields&... fields) {
    (flag(fields), ...);
  }

  /// Fields of `width` bits each. The width may come from the data.
  template <class... Fields>
  void u(std::uint64_t width, Fields&... fields) {
    require(width <= 32);
    ((fields = static_cast<Fields>(read_bits(static_cast<unsigned>(width)))), ...);
  }

  std::uint64_t ue() { return Codec::readUE(*this); }

  template <class... Fields>
  void ue(Fields&... fields) {
    ((fields = static_cast<Fields>(ue())), ...);
  }

  std::int64_t se() {
    const auto code = ue();
    const auto half = static_cast<std::int64_t>(code / 2);
    return code % 2 ? half + 1 : -half;
  }

  template <class... Fields>
  void se(Fields&... fields) {
    ((fields = static_cast<Fields>(se())), ...);
  }

  void skipBits(unsigned count) {
    for (; count > 32; count -= 32) read_bits(32);
    read_bits(count);
  }

  /// Passes over `count` Exp-Golomb codes, signed or not. The count may come from the data.
  void skipCodes(std::uint64_t count) {
    for (; count > 0; --count) {
      ue();
      requireData();
    }
  }

  /// `count`, once it is known that the data can hold as many items of at least one bit.
  std::size_t checkedCount(std::uint64_t count) const {
    require(count <= bits_remaining());
    return count;
  }

  /// A ue(v) count of such items, which it also returns.
  template <class Field>
  Field count(Field& field) {
    return field = static_cast<Field>(checkedCount(ue()));
  }

  /// rbsp_trailing_bits(), and byte_alignment(), which has the same form.
  void parseRBSPTrailingBits() {
    util::assert_true(read_flag(), "valid rbsp_stop_one_bit");
    while (!byte_aligned()) util::assert_true(!read_flag(), "valid rbsp_alignment_zero_bit");
  }
};

}  // namespace qorm
