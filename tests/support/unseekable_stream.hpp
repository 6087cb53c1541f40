#pragma once

#include <algorithm>
#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace qorm::test {

/// Yields its bytes as a pipe does, a block at a time and without seeking, but can always put them back.
class UnseekableBuffer : public std::streambuf {
 public:
  explicit UnseekableBuffer(std::string bytes, std::ptrdiff_t blockSize = 4096)
      : bytes_(std::move(bytes)), blockSize_(blockSize) {
    setg(bytes_.data(), bytes_.data(), bytes_.data());
  }

 protected:
  int_type underflow() override {
    const auto size = std::min(blockSize_, bytes_.data() + bytes_.size() - gptr());
    if (size == 0) return traits_type::eof();
    setg(eback(), gptr(), gptr() + size);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::string bytes_;
  std::ptrdiff_t blockSize_;
};

class UnseekableStream : public std::istream {
 public:
  explicit UnseekableStream(std::string bytes, std::ptrdiff_t blockSize = 4096)
      : std::istream(nullptr), buffer_(std::move(bytes), blockSize) {
    rdbuf(&buffer_);
  }

 private:
  UnseekableBuffer buffer_;
};

}  // namespace qorm::test
