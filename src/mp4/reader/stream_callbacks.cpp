/*
 * Lets a C library read from a std::istream through a table of callbacks, with a window of bytes
 * in between so that small reads and short seeks need not touch the stream. The library's file
 * handle is a StreamWindow. windowStart_ is the stream offset of the window's first byte, filled_
 * counts the bytes held and consumed_ those given out. The stream itself often stands elsewhere,
 * so reads from it seek first.
 */
#include "mp4/reader/stream_callbacks.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

namespace qorm::zrwrap {
namespace {

using Size = std::uint64_t;

StreamWindow& windowOf(void* file) { return *static_cast<StreamWindow*>(file); }

/// The callbacks answer with the codes of the library.
int answer(zr7_retcode code) { return static_cast<int>(code); }

int readStream(void* file, void* buffer, Size count, Size* countRead) {
  if (!file || !buffer || !countRead) return ZR7_ERR_ARGUMENT;
  return answer(windowOf(file).read(static_cast<char*>(buffer), count, *countRead));
}

int seekStream(void* file, std::int64_t offset, std::uint32_t origin) {
  if (!file) return ZR7_ERR_ARGUMENT;
  return answer(windowOf(file).seek(offset, origin));
}

// Asks the window and not the stream, which stands past the bytes given out once a window is
// filled.
int tellStream(void* file, Size* position) {
  if (!file || !position) return ZR7_ERR_ARGUMENT;
  *position = windowOf(file).position();
  return ZR7_OK;
}

int measureStream(void* file, Size* size) {
  if (!file || !size) return ZR7_ERR_ARGUMENT;
  return answer(windowOf(file).measure(*size));
}

// A source shorter than `count` is filled up with zeros; a longer one gets no terminator: 4
// characters of "abcdef" give "abcd" alone.
char* copyString(void*, char* destination, Size capacity, const char* source, Size count) {
  return count > capacity ? nullptr : std::strncpy(destination, source, count);
}

// Serves as both memcpy and memmove, so it must allow blocks that overlap.
void* copyBytes(void*, void* destination, Size capacity, const void* source, Size count) {
  return count > capacity ? nullptr : std::memmove(destination, source, count);
}

}  // namespace

zr7_retcode StreamWindow::read(char* destination, std::uint64_t count, std::uint64_t& countRead) {
  auto wanted = boost::numeric_cast<std::streamsize>(count);
  countRead = 0;
  while (wanted > 0) {
    if (consumed_ == filled_) {
      // A read that would fill the window goes past it, and so does one that reaches the end of the stream.
      const auto room = std::min<Size>(window_.size(), size_ ? *size_ - std::min(*size_, position()) : window_.size());
      // With a known size of 1000, a position of 900 and a larger window, room is 100: a request
      // for 200 goes straight to the stream, while one for 10 fills the window with those 100.
      if (std::cmp_greater_equal(wanted, room)) return readPast(destination + countRead, wanted, countRead);
      auto& stream = positionedStream().read(window_.data(), static_cast<std::streamsize>(room));
      windowStart_ += consumed_;
      filled_ = static_cast<Size>(stream.gcount());
      consumed_ = 0;
      // What fails may lie past the bytes asked for: they are the stream's to give or refuse, as without the window.
      if (stream.fail() && !stream.eof()) {
        filled_ = 0;
        return readPast(destination + countRead, wanted, countRead);
      }
      if (filled_ == 0) return ZR7_OK;  // The end of the stream.
    }
    // With 30 bytes left and 100 wanted, 30 are copied now and the next round sees to the other
    // 70.
    const auto chunk = std::min<Size>(filled_ - consumed_, static_cast<Size>(wanted));
    std::memcpy(destination + countRead, window_.data() + consumed_, chunk);
    consumed_ += chunk;
    countRead += chunk;
    wanted -= static_cast<std::streamsize>(chunk);
  }
  return ZR7_OK;
}

zr7_retcode StreamWindow::readPast(char* destination, std::int64_t count, std::uint64_t& countRead) {
  auto& stream = positionedStream().read(destination, count);
  countRead += static_cast<Size>(stream.gcount());
  // position() still counts consumed_, so this has to come before the reset.
  windowStart_ = position() + static_cast<Size>(stream.gcount());
  filled_ = consumed_ = 0;
  // A read cut short by the end sets the fail bit too, so only a failure without eof is an error.
  return !stream.fail() || stream.eof() ? ZR7_OK : ZR7_ERR_IO;
}

// An offset from the current position is made absolute, as the stream's own position is not the
// reader's: at 100, an offset of -20 gives 80.
zr7_retcode StreamWindow::seek(std::int64_t offset, std::uint32_t origin) {
  if (origin > 1) return seekStream(offset, origin);
  // Modulo 2^64: a target before the start lies outside the window, and the stream refuses it.
  const Size target = static_cast<Size>(offset) + (origin == 1 ? position() : 0);
  // With a window of 500 bytes from 1000 on, targets 1000 to 1499 only change consumed_.
  if (target >= windowStart_ && target - windowStart_ < filled_) {
    consumed_ = target - windowStart_;
    return ZR7_OK;
  }
  return seekStream(static_cast<std::int64_t>(target), 0);
}

/// Any seek that leaves the window is the stream's to judge, so that one past its end fails where the stream refuses
/// it.
zr7_retcode StreamWindow::seekStream(std::int64_t offset, std::uint32_t origin) {
  constexpr std::array directions{std::ios::beg, std::ios::cur, std::ios::end};
  stream_.clear();
  if (origin >= directions.size()) return ZR7_OK;
  stream_.seekg(offset, directions[origin]);
  // A refused seek leaves the window and the position as they were.
  if (!stream_.good()) return ZR7_ERR_IO;
  windowStart_ = origin == 0 ? static_cast<Size>(offset) : static_cast<Size>(std::streamoff(stream_.tellg()));
  filled_ = consumed_ = 0;
  return ZR7_OK;
}

// Leaves the stream at its end, which the next read makes up for by seeking. The size kept here
// limits later fills of the window.
zr7_retcode StreamWindow::measure(std::uint64_t& size) {
  stream_.clear();
  size = static_cast<Size>(std::streamoff(stream_.seekg(0, std::ios::end).tellg()));
  if (!stream_.good()) return ZR7_ERR_IO;
  size_ = size;
  return ZR7_OK;
}

// The state is cleared first because a stream that has failed, as after a read past its end, would
// not seek.
std::istream& StreamWindow::positionedStream() {
  stream_.clear();
  return stream_.seekg(boost::numeric_cast<std::streamoff>(position()));
}

constexpr zr7_init streamCallbacks{
    .user = nullptr,
    .fread = readStream,
    .fwrite = nullptr,
    .fseek = seekStream,
    .ftell = tellStream,
    .fsize = measureStream,
    .malloc = [](void*, Size size) { return std::malloc(size); },
    .free = [](void*, void* block) { std::free(block); },
    .strncmp = [](void*, const char* a, const char* b, Size count) { return std::strncmp(a, b, count); },
    .strncpy = copyString,
    .memcmp = [](void*, const void* a, const void* b, Size count) { return std::memcmp(a, b, count); },
    .memcpy = copyBytes,
    .memmove = copyBytes,
    .memset = [](void*, void* block, int value, Size count) { return std::memset(block, value, count); },
};

}  // namespace qorm::zrwrap
