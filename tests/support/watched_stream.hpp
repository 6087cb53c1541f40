#pragma once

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
  std::optional<int> failingRead;
  std::function<void()> onRead = [] {};  ///< Called before each read. What it throws sets the bad flag.

 private:
  void countRead() {
    onRead();
    if (reads++ == failingRead) throw std::ios::failure("disc error");
  }

  std::streambuf::int_type underflow() override { return bytes_.sgetc(); }
  std::streambuf::int_type uflow() override {
    countRead();
    ++bytesRead;
    return bytes_.sbumpc();
  }
  std::streamsize xsgetn(char* destination, std::streamsize size) override {
    countRead();
    const auto count = bytes_.sgetn(destination, size);
    bytesRead += count;
    return count;
  }
  std::streampos seekoff(std::streamoff offset, std::ios::seekdir way, std::ios::openmode) override {
    return bytes_.pubseekoff(offset, way, std::ios::in);
  }
  std::streampos seekpos(std::streampos position, std::ios::openmode) override {
    return bytes_.pubseekpos(position, std::ios::in);
  }

  std::stringbuf bytes_;
};

}  // namespace qorm::test
