#pragma once

#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// An IEEE 754 half-precision number, as its three bit fields. Bits beyond a field's width are lost in coding.
struct Binary16 {
  std::uint8_t sign = 0;       ///< Not 0 for a negative number.
  std::uint8_t exponent = 0;   ///< 5 bits, biased by 15; 0 for zero and subnormals, 31 for infinity and NaN.
  std::uint16_t mantissa = 0;  ///< 10 bits.

  static constexpr Binary16 fromBits(std::uint16_t bits) {
    return {static_cast<std::uint8_t>(bits >> 15), static_cast<std::uint8_t>(bits >> 10 & 0x1F),
            static_cast<std::uint16_t>(bits & 0x3FF)};
  }
  constexpr std::uint16_t toBits() const {
    return static_cast<std::uint16_t>((sign != 0 ? 0x8000 : 0) | (exponent & 0x1F) << 10 | (mantissa & 0x3FF));
  }

  bool operator==(const Binary16&) const = default;
};

template <>
struct util::ValueCoder<Binary16> {
  static constexpr std::size_t size = 2;
  static Binary16 read(ByteReader& in) { return Binary16::fromBits(in.read<std::uint16_t>()); }
  static void write(Bytes& out, const Binary16& value) { externalize(out, value.toBits()); }
};

}  // namespace qorm
