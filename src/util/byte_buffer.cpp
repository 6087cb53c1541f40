/*
 * Grows a block of bytes by moving it to a larger one; shrinking only lowers the size and keeps
 * the capacity.
 */
#include "util/byte_buffer.hpp"

#include <algorithm>

#include <qorm/util/assertion.hpp>

namespace qorm::util {

void byte_buffer::resize(std::uint64_t size) {
  if (capacity_ < size) {
    auto larger = std::make_unique_for_overwrite<std::uint8_t[]>(size);
    std::copy_n(data_.get(), size_, larger.get());
    data_ = std::move(larger);
    capacity_ = size;
  }
  size_ = size;
}

// The range must lie outside this buffer, since growing frees the old block before the copy.
void byte_buffer::append(const std::uint8_t* first, const std::uint8_t* last) {
  assert_true(first <= last, "valid range to append");
  const auto end = size_;
  resize(size_ + static_cast<std::uint64_t>(last - first));
  std::copy(first, last, data() + end);
}

void byte_buffer::assign(const std::uint8_t* first, const std::uint8_t* last) {
  // With the size at 0, growing copies no old bytes.
  size_ = 0;
  append(first, last);
}

}  // namespace qorm::util
