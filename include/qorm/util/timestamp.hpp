#pragma once

#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// A date and time of day.
struct QORM_EXPORT MXFTimestamp {
  /// Now, in UTC, to the second.
  MXFTimestamp();
  constexpr MXFTimestamp(std::int16_t y, std::uint8_t mon, std::uint8_t d, std::uint8_t h, std::uint8_t min,
                         std::uint8_t s, std::uint8_t quarter = 0)
      : year(y), month(mon), day(d), hour(h), minute(min), second(s), quarterMillisecond(quarter) {}
  /// The "unknown" date of SMPTE ST 377-1.
  static constexpr MXFTimestamp zero() { return {0, 0, 0, 0, 0, 0}; }

  bool operator==(const MXFTimestamp&) const = default;

  std::int16_t year;
  std::uint8_t month;  ///< 1 to 12.
  std::uint8_t day;
  std::uint8_t hour;
  std::uint8_t minute;
  std::uint8_t second;
  std::uint8_t quarterMillisecond;  ///< Milliseconds divided by 4.
};

template <>
struct QORM_EXPORT util::ValueCoder<MXFTimestamp> {
  static constexpr std::size_t size = 8;
  static MXFTimestamp read(ByteReader& in);
  static void write(Bytes& out, const MXFTimestamp& time);
};

}  // namespace qorm
