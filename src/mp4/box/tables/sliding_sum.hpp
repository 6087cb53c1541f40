#pragma once

#include <cstdint>

#include "mp4/box/runtime/result.hpp"

namespace qorm::zr7 {

/// The sum of a range of 32-bit table values. It is carried over from the range before, so a pass through a chunk
/// adds each value once rather than once for every sample.
class SlidingSum {
 public:
  /// The sum of `valueAt(index)` for `index` in [first, end).
  template <class ValueAt>
  Result<std::uint64_t> over(std::uint32_t first, std::uint32_t end, ValueAt valueAt) {
    if (distance(first, first_) + distance(end, end_) > end - first) {
      first_ = end_ = first;
      sum_ = 0;
    }
    for (; end_ < end; ++end_) sum_ += ZR7_TRY(valueAt(end_));
    for (; first_ > first; --first_) sum_ += ZR7_TRY(valueAt(first_ - 1));
    for (; first_ < first; ++first_) sum_ -= ZR7_TRY(valueAt(first_));
    for (; end_ > end; --end_) sum_ -= ZR7_TRY(valueAt(end_ - 1));
    return sum_;
  }

 private:
  static std::uint64_t distance(std::uint32_t a, std::uint32_t b) { return a < b ? b - a : a - b; }

  std::uint32_t first_ = 0;
  std::uint32_t end_ = 0;
  std::uint64_t sum_ = 0;
};

}  // namespace qorm::zr7
