#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

#include "mp4/box/runtime/result.hpp"

namespace qorm::zr7 {

inline constexpr std::uint32_t maxUInt32 = std::numeric_limits<std::uint32_t>::max();
inline constexpr std::uint64_t maxUInt64 = std::numeric_limits<std::uint64_t>::max();

/// base + delta, where delta may be negative.
Result<std::uint64_t> zr7_l_calc_offset(std::uint64_t base, std::integral auto delta) {
  std::uint64_t sum = 0;
  if (__builtin_add_overflow(base, delta, &sum)) return ZR7_ERR_OVERFLOW;
  return sum;
}

/// value * to / from, exact before it is truncated.
inline Result<std::uint64_t> rescale(std::uint64_t value, std::uint32_t from, std::uint32_t to) {
  if (from == 0) return ZR7_ERR_ARGUMENT;
  const auto quotient = static_cast<unsigned __int128>(value) * to / from;
  if (quotient > maxUInt64) return ZR7_ERR_OVERFLOW;
  return static_cast<std::uint64_t>(quotient);
}

inline constexpr std::uint32_t maxPercent = 100;

/// `percent` must be at most 100.
constexpr std::uint64_t percentOf(std::uint64_t value, std::uint32_t percent) {
  return value / maxPercent * percent + value % maxPercent * percent / maxPercent;
}

inline Result<std::uint32_t> narrowTo32Bits(std::uint64_t value) {
  if (value > maxUInt32) return ZR7_ERR_OVERFLOW;
  return static_cast<std::uint32_t>(value);
}

constexpr std::uint32_t loadWord(const std::uint8_t* bytes) {
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

/// A number of `width` bytes, at most 8.
constexpr std::uint64_t loadBigEndian(const std::uint8_t* bytes, std::uint32_t width) {
  // The usual widths are each one load, not a loop over the bytes: every field of every box and every entry of a table
  // of sample sizes comes this way, and the speed of such a short loop depends on where it happens to lie.
  switch (width) {
    case 1: return bytes[0];
    case 2: return static_cast<std::uint32_t>(bytes[0] << 8 | bytes[1]);
    case 4: return loadWord(bytes);
    case 8: return std::uint64_t{loadWord(bytes)} << 32 | loadWord(bytes + 4);
    default: break;
  }
  std::uint64_t value = 0;
  for (std::uint32_t i = 0; i < width; ++i) value = value << 8 | bytes[i];
  return value;
}

/// The `width` bits of `word` that lie above its lowest `shift` bits.
template <class T = std::uint8_t>
constexpr T bitField(std::uint32_t word, unsigned shift, unsigned width) {
  return static_cast<T>(word >> shift & ((1U << width) - 1));
}

/// A four-character code, as in `"moov"_cc`.
constexpr std::uint32_t operator""_cc(const char* text, std::size_t size) {
  std::uint32_t code = 0;
  for (std::size_t i = 0; i < size; ++i) code = code << 8 | static_cast<std::uint8_t>(text[i]);
  return code;
}

}  // namespace qorm::zr7
