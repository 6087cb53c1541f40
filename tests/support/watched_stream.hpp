#pragma once

#include <algorithm>
#include <functional>
#include <istream>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace qorm::test {

/// Bytes in memory, with nothing buffered. It counts what is read, and can be made to fail.
class WatchedStream : private std::streambuf, public std::istream {
 public:
  explicit WatchedStream(std::string bytes) : std::istream(this), bytes_(std::move(bytes), std::ios::in) {}

  std::streamsize bytesRead = 0;
  int reads = 0;
  int seeks = 0;
  std::optional<int> failingRead;
  std::function<void()> onRead = [] {};  ///< Called before each read. What it throws sets the bad flag.
  /// Reads find nothing from here on, as those of a failing device may; seeks still go anywhere.
  std::optional<std::streamoff> readableEnd;

 private:
  void countRead() {
    onRead();
    if (reads++ == failingRead) throw std::ios::failure("disc error");
  }

  /// How many of `size` bytes from here on can be read.
  std::streamsize readable(std::streamsize size) {
    if (!readableEnd) return size;
    const std::streamoff position = bytes_.pubseekoff(0, std::ios::cur, std::ios::in);
    return std::clamp<std::streamsize>(*readableEnd - position, 0, size);
  }

  std::streambuf::int_type underflow() override {
    return readable(1) ? bytes_.sgetc() : std::streambuf::traits_type::eof();
  }
  std::streambuf::int_type uflow() override {
    countRead();
    if (!readable(1)) return std::streambuf::traits_type::eof();
    ++bytesRead;
    return bytes_.sbumpc();
  }
  std::streamsize xsgetn(char* destination, std::streamsize size) override {
    countRead();
    const auto count = bytes_.sgetn(destination, readable(size));
    bytesRead += count;
    return count;
  }
  std::streampos seekoff(std::streamoff offset, std::ios::seekdir way, std::ios::openmode) override {
    ++seeks;
    return bytes_.pubseekoff(offset, way, std::ios::in);
  }
  std::streampos seekpos(std::streampos position, std::ios::openmode) override {
    ++seeks;
    return bytes_.pubseekpos(position, std::ios::in);
  }

  std::stringbuf bytes_;
};

}  // namespace qorm::test
