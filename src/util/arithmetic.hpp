#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace qorm::util {

/// The sum, or nothing if `Result` cannot hold it.
template <std::integral Result = std::int64_t>
constexpr std::optional<Result> checked_add(std::integral auto a, std::integral auto b) {
  Result sum{};
  if (__builtin_add_overflow(a, b, &sum)) return std::nullopt;
  return sum;
}

/// The difference, or nothing if `Result` cannot hold it.
template <std::integral Result = std::int64_t>
constexpr std::optional<Result> checked_subtract(std::integral auto a, std::integral auto b) {
  Result difference{};
  if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
  return difference;
}

/// The product, or nothing if `Result` cannot hold it.
template <std::integral Result = std::int64_t>
constexpr std::optional<Result> checked_multiply(std::integral auto a, std::integral auto b) {
  Result product{};
  if (__builtin_mul_overflow(a, b, &product)) return std::nullopt;
  return product;
}

/// The stream offset `count` bytes after `offset`, or the largest offset if that lies beyond it.
constexpr std::int64_t saturating_add(std::int64_t offset, std::uint64_t count) {
  return checked_add(offset, count).value_or(std::numeric_limits<std::int64_t>::max());
}

/// The sum, or the largest count if that lies beyond it: for counts of file values that only grow.
constexpr std::uint64_t saturating_sum(std::uint64_t a, std::uint64_t b) {
  return checked_add<std::uint64_t>(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}

/// The product, or the largest count if that lies beyond it.
constexpr std::uint64_t saturating_product(std::uint64_t a, std::uint64_t b) {
  return checked_multiply<std::uint64_t>(a, b).value_or(std::numeric_limits<std::uint64_t>::max());
}

/// The sum modulo 2^64, for file values that are only compared or shown.
constexpr std::int64_t wrapping_add(std::integral auto a, std::integral auto b) {
  return static_cast<std::int64_t>(static_cast<std::uint64_t>(a) + static_cast<std::uint64_t>(b));
}

/// `size` rounded up to a multiple of `alignment`. An alignment of 0 counts as 1.
constexpr std::uint64_t round_up(std::uint64_t size, std::uint64_t alignment) {
  return alignment <= 1 ? size : size + (alignment - size % alignment) % alignment;
}

/// The smallest fill item: a key and a four-byte length.
inline constexpr std::uint64_t smallestFillSize = 20;

/// `size` together with the fill item, if one is needed, that brings it to a multiple of `alignment`.
constexpr std::uint64_t pad(std::uint64_t size, std::uint64_t alignment) {
  return round_up(size, alignment) == size ? size : round_up(size + smallestFillSize, alignment);
}

}  // namespace qorm::util
