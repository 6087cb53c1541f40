/*
 * Stamps new timestamps with the current UTC time and codes them as a 16-bit year followed by six
 * single bytes.
 */
#include <qorm/util/timestamp.hpp>

#include "util/platform/clock.hpp"

namespace qorm {
namespace {

// std::tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
MXFTimestamp fromCalendar(const std::tm& time) {
  const auto byte = [](int value) { return static_cast<std::uint8_t>(value); };
  return {static_cast<std::int16_t>(1900 + time.tm_year),
          byte(time.tm_mon + 1),
          byte(time.tm_mday),
          byte(time.tm_hour),
          byte(time.tm_min),
          byte(time.tm_sec)};
}

}  // namespace

MXFTimestamp::MXFTimestamp() : MXFTimestamp(fromCalendar(util::platform::utcNow())) {}

MXFTimestamp util::ValueCoder<MXFTimestamp>::read(ByteReader& in) {
  const auto byte = [&] { return in.read<std::uint8_t>(); };
  // Braces evaluate from left to right, which keeps the reads in the order that write uses.
  return {in.read<std::int16_t>(), byte(), byte(), byte(), byte(), byte(), byte()};
}

void util::ValueCoder<MXFTimestamp>::write(Bytes& out, const MXFTimestamp& time) {
  externalize_all(out, time.year, time.month, time.day, time.hour, time.minute, time.second, time.quarterMillisecond);
}

}  // namespace qorm
