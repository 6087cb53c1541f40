#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <optional>

#include <qorm/mp4/zr7/common.h>

namespace qorm::zrwrap {

/// A stream as the box library reads it: through a window of its bytes, so that the many small reads and seeks of
/// the box fields cost no call on the stream while they stay within the window. The window only copies the file's
/// bytes, so others may move the stream between the library's calls: each refill seeks first.
class StreamWindow {
 public:
  explicit StreamWindow(std::istream& stream) : stream_(stream) {}
  StreamWindow(const StreamWindow&) = delete;
  StreamWindow& operator=(const StreamWindow&) = delete;

  /// Up to `count` bytes from the position on; fewer only at the end of the stream.
  /// @returns ZR7_ERR_IO if the stream fails.
  zr7_retcode read(char* destination, std::uint64_t count, std::uint64_t& countRead);
  /// `origin` is 0 for the start, 1 for the position and 2 for the end; any other moves nothing.
  zr7_retcode seek(std::int64_t offset, std::uint32_t origin);
  std::uint64_t position() const { return windowStart_ + consumed_; }
  /// Leaves the position where it was.
  zr7_retcode measure(std::uint64_t& size);

 private:
  /// The stream, positioned at `position()` with its state cleared.
  std::istream& positionedStream();
  /// Reads straight from the stream, and leaves the window empty after what it read.
  zr7_retcode readPast(char* destination, std::int64_t count, std::uint64_t& countRead);
  zr7_retcode seekStream(std::int64_t offset, std::uint32_t origin);

  std::istream& stream_;
  std::array<char, std::size_t{16} * 1024> window_{};
  std::uint64_t windowStart_ = 0;  ///< Where the window's first byte lies in the stream.
  std::uint64_t filled_ = 0;       ///< Bytes of the window that came from the stream.
  std::uint64_t consumed_ = 0;     ///< Bytes of the window before the position.
  /// As last measured. Refills stop there: a read past the end sets the fail bit, which the client may make throw.
  std::optional<std::uint64_t> size_;
};

/// The callbacks for a file that is a `StreamWindow`, with memory from the C library. They let the stream's
/// exceptions pass.
extern const zr7_init streamCallbacks;

}  // namespace qorm::zrwrap
