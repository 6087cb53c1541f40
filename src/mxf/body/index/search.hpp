#pragma once

#include <cstddef>
#include <span>

namespace qorm {

/// The last element of `list` that does not come after a key, or null. Unlike the standard binary searches, this one
/// is defined for a list that a file has left unsorted.
template <class T>
const T* lastNotAfter(std::span<const T> list, auto comesAfterKey) {
  std::size_t low = 0;
  for (std::size_t high = list.size(); low < high;) {
    const auto middle = low + (high - low) / 2;
    if (comesAfterKey(list[middle])) {
      high = middle;
    } else {
      low = middle + 1;
    }
  }
  return low == 0 ? nullptr : &list[low - 1];
}

}  // namespace qorm
