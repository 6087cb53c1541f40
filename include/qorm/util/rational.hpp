#pragma once

#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// An edit rate, sample rate or aspect ratio. It is never normalised.
struct MXFRational {
  std::int32_t numerator = 0;
  std::int32_t denominator = 0;

  /// Equal in value: 50/2 equals 25/1. Rationals with a zero denominator equal each other and nothing else.
  constexpr bool operator==(const MXFRational& other) const {
    if (denominator == 0 || other.denominator == 0) return denominator == other.denominator;
    return std::int64_t{numerator} * other.denominator == std::int64_t{other.numerator} * denominator;
  }
};

template <>
struct util::ValueCoder<MXFRational> {
  static constexpr std::size_t size = 8;
  static MXFRational read(ByteReader& in) { return {in.read<std::int32_t>(), in.read<std::int32_t>()}; }
  static void write(Bytes& out, const MXFRational& value) { externalize_all(out, value.numerator, value.denominator); }
};

}  // namespace qorm
