#include <array>
#include <limits>

#include "mp4/box/api/boundary.hpp"

using namespace qorm::zr7;

namespace {

constexpr std::uint64_t firstYear = 1904;
constexpr std::uint64_t yearsPerCycle = 400;
constexpr std::uint64_t daysPerCycle = 146097;
constexpr std::uint64_t secondsPerMinute = 60;
constexpr std::uint64_t secondsPerHour = 60 * secondsPerMinute;
constexpr std::uint64_t secondsPerDay = 24 * secondsPerHour;

constexpr bool isLeapYear(std::uint64_t year) { return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0); }
constexpr std::uint64_t daysOfYear(std::uint64_t year) { return isLeapYear(year) ? 366 : 365; }

constexpr std::uint64_t daysOfMonth(std::uint64_t year, std::uint16_t month) {
  constexpr std::array<std::uint64_t, 12> lengths = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return lengths[month - 1U] + (month == 2 && isLeapYear(year) ? 1 : 0);
}

constexpr bool isValid(const zr7_com_date& date) {
  return date.year >= firstYear && date.month >= 1 && date.month <= 12 && date.day >= 1 &&
         date.day <= daysOfMonth(date.year, date.month) && date.hour <= 23 && date.minute <= 59 && date.second <= 60;
}

}  // namespace

zr7_retcode zr7_com_init(const zr7_init* init, void** com) {
  if (!given(init, com)) return ZR7_ERR_ARGUMENT;
  auto* const context = static_cast<CommonContext*>(init->malloc(init->user, sizeof(CommonContext)));
  if (!context) return ZR7_ERR_MEMORY;
  init->memset(init->user, context, 0, sizeof *context);
  init->memcpy(init->user, &context->callbacks, sizeof context->callbacks, init, sizeof *init);
  *com = context;
  return ZR7_OK;
}

zr7_retcode zr7_com_fin(void* com) {
  if (!com) return ZR7_OK;
  const zr7_init& callbacks = contentsOf<CommonContext>(com).callbacks;
  callbacks.free(callbacks.user, com);
  return ZR7_OK;
}

zr7_retcode zr7_com_get_memory_manager_info(void* com, zr7_com_memory_manager_info* info) {
  if (!given(com, info)) return ZR7_ERR_ARGUMENT;
  const auto& context = contentsOf<CommonContext>(com);
  const PoolAccount& pool1 = context.structures;
  const PoolAccount& pool2 = context.caches;
  if (pool1.used > pool1.cap || pool2.used > pool2.cap) return ZR7_ERR_INTERNAL;
  return writeStored(context, info, {pool1.cap, pool1.used, pool1.free(), pool2.cap, pool2.used, pool2.free()});
}

zr7_retcode zr7_com_convert_time_to_date(void* com, uint64_t seconds, zr7_com_date* date) {
  if (!given(com, date)) return ZR7_ERR_ARGUMENT;
  std::uint64_t days = seconds / secondsPerDay;
  std::uint64_t year = firstYear + days / daysPerCycle * yearsPerCycle;
  for (days %= daysPerCycle; days >= daysOfYear(year); ++year) days -= daysOfYear(year);
  if (year > std::numeric_limits<std::uint16_t>::max()) return ZR7_ERR_OVERFLOW;
  std::uint16_t month = 1;
  for (; days >= daysOfMonth(year, month); ++month) days -= daysOfMonth(year, month);

  const auto field = [](std::uint64_t value) { return static_cast<std::uint16_t>(value); };
  return writeStored(contentsOf<CommonContext>(com), date,
                     {field(year), month, field(days + 1), field(seconds / secondsPerHour % 24),
                      field(seconds / secondsPerMinute % 60), field(seconds % secondsPerMinute)});
}

zr7_retcode zr7_com_convert_date_to_time(void* com, const zr7_com_date* date, uint64_t* seconds) {
  if (!given(com, date, seconds) || !isValid(*date)) return ZR7_ERR_ARGUMENT;
  const std::uint64_t cycles = (date->year - firstYear) / yearsPerCycle;
  std::uint64_t days = cycles * daysPerCycle + date->day - 1;
  for (std::uint64_t year = firstYear + cycles * yearsPerCycle; year < date->year; ++year) days += daysOfYear(year);
  for (std::uint16_t month = 1; month < date->month; ++month) days += daysOfMonth(date->year, month);
  *seconds = days * secondsPerDay + date->hour * secondsPerHour + date->minute * secondsPerMinute + date->second;
  return ZR7_OK;
}

zr7_retcode zr7_com_convert_timescale(uint64_t value, uint32_t from_scale, uint32_t to_scale, uint64_t* result) {
  if (!result) return ZR7_ERR_ARGUMENT;
  *result = ZR7_TRY(rescale(value, from_scale, to_scale));
  return ZR7_OK;
}
