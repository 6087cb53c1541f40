#include "nrt/values/date_time.hpp"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

#include "nrt/values/numbers.hpp"

namespace qorm::nrt {
namespace {

constexpr auto validDateTime = "valid dateTimeType";

template <class Field>
Field narrow(std::int64_t value) {
  util::assert_true(std::in_range<Field>(value), validDateTime);
  return static_cast<Field>(value);
}

std::string zeroFilled(int value, std::size_t width) {
  const auto digits = std::to_string(value);
  return std::string(width - std::min(width, digits.size()), '0') + digits;
}

/// `time` moved by `offset` in the proleptic Gregorian calendar; fields beyond their ranges carry.
MXFTimestamp shift(const MXFTimestamp& time, std::chrono::minutes offset) {
  using namespace std::chrono;
  const auto carriedYears = time.month == 0 ? -1 : (time.month - 1) / 12;
  const sys_days firstOfMonth =
      year{narrow<std::int16_t>(time.year + carriedYears)} / (time.month - 12 * carriedYears) / 1;
  const auto instant =
      firstOfMonth + days{time.day - 1} + hours{time.hour} + minutes{time.minute} + seconds{time.second} + offset;
  const auto midnight = floor<days>(instant);
  util::assert_true(midnight >= sys_days{year::min() / 1 / 1} && midnight <= sys_days{year::max() / 12 / 31},
                    validDateTime);
  const year_month_day date{midnight};
  const hh_mm_ss clock{instant - midnight};
  return {narrow<std::int16_t>(int{date.year()}),
          narrow<std::uint8_t>(unsigned{date.month()}),
          narrow<std::uint8_t>(unsigned{date.day()}),
          narrow<std::uint8_t>(clock.hours().count()),
          narrow<std::uint8_t>(clock.minutes().count()),
          narrow<std::uint8_t>(clock.seconds().count()),
          time.quarterMillisecond};
}

/// Cuts one character of any kind, and the number after it, off `text`.
std::int32_t takeField(std::string_view& text) {
  util::assert_true(!text.empty(), validDateTime);
  text.remove_prefix(1);
  return takeInt32(text, validDateTime);
}

std::uint8_t takeQuarterMilliseconds(std::string_view& text) {
  if (!text.starts_with('.')) return 0;
  const auto sizeAfterPoint = text.size() - 1;
  const auto fraction = takeField(text);
  const auto digits = sizeAfterPoint - text.size();
  util::assert_true(fraction >= 0 && digits <= 6, validDateTime);
  return static_cast<std::uint8_t>(static_cast<std::uint64_t>(fraction) * 250 / powerOf10(digits));
}

/// A zone's offset from UTC as the dateTime syntax reads it: a sign, whole hours, any one character, whole minutes.
struct ZoneOffset {
  int sign;
  std::chrono::hours hours;
  std::chrono::minutes minutes;
};

/// Nothing for a zone that is no such offset.
std::optional<ZoneOffset> readZoneOffset(std::string_view zone) {
  if (!zone.starts_with('+') && !zone.starts_with('-')) return std::nullopt;
  const auto sign = zone.starts_with('-') ? -1 : 1;
  zone.remove_prefix(1);
  const auto hours = cutInt32(zone);
  if (!hours || zone.empty()) return std::nullopt;
  zone.remove_prefix(1);
  const auto minutes = cutInt32(zone);
  if (!minutes || !zone.empty()) return std::nullopt;
  return ZoneOffset{sign, std::chrono::hours{*hours}, std::chrono::minutes{*minutes}};
}

/// Moves `time` by the offset, times `direction`. An offset of no hours and no minutes leaves it as written.
MXFTimestamp applyOffset(const MXFTimestamp& time, const ZoneOffset& offset, int direction) {
  if (offset.hours.count() == 0 && offset.minutes.count() == 0) return time;
  return shift(time, offset.sign * direction * (offset.hours + offset.minutes));
}

}  // namespace

std::string formatDateTime(const MXFTimestamp& time, std::string_view zone) {
  return zeroFilled(time.year, 4) + '-' + zeroFilled(time.month, 2) + '-' + zeroFilled(time.day, 2) + 'T' +
         zeroFilled(time.hour, 2) + ':' + zeroFilled(time.minute, 2) + ':' + zeroFilled(time.second, 2) +
         std::string(zone);
}

MXFTimestamp toLocalTime(const MXFTimestamp& utc, std::string_view zone) {
  const auto offset = readZoneOffset(zone);
  return offset && utc != MXFTimestamp::zero() ? applyOffset(utc, *offset, +1) : utc;
}

DateTime readDateTime(std::string_view text) {
  text.remove_prefix(std::min(text.size(), text.find_first_not_of(" \t\n\v\f\r")));
  auto time = MXFTimestamp::zero();
  time.year = narrow<std::int16_t>(takeInt32(text, validDateTime));
  for (auto* field : {&time.month, &time.day, &time.hour, &time.minute, &time.second}) {
    *field = narrow<std::uint8_t>(takeField(text));
  }
  time.quarterMillisecond = takeQuarterMilliseconds(text);
  if (const auto offset = readZoneOffset(text)) {
    const auto utc = applyOffset(time, *offset, -1);
    // The coder writes the unknown date with the zone but unshifted.
    return {time == MXFTimestamp::zero() ? time : utc, std::string(text)};
  }
  util::assert_true(text.empty() || text == "Z", validDateTime);
  return {time, std::string(text)};
}

}  // namespace qorm::nrt
