#pragma once

#include <cstdint>
#include <memory>

namespace qorm::util {

/// A reusable block of bytes that, unlike a vector, leaves new bytes uninitialised. It grows to exactly the size
/// asked for, so many small appends are slow.
class byte_buffer {
 public:
  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::uint64_t size() const { return size_; }
  std::uint64_t capacity() const { return capacity_; }

  /// Keeps the bytes that are there.
  void resize(std::uint64_t size);
  void append(const std::uint8_t* first, const std::uint8_t* last);
  void assign(const std::uint8_t* first, const std::uint8_t* last);

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::uint64_t capacity_ = 0;
  std::uint64_t size_ = 0;
};

}  // namespace qorm::util
