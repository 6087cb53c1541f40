#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <istream>

#include "klv/coding.hpp"
#include "klv/reading/streams.hpp"
#include "klv/report.hpp"

namespace qorm {

/// A client's input stream, as elements are read from it. Every failure throws `klvutil::parse_error`.
///
/// Asking a file for its position is a system call, and seeking drops its buffer. So the position is counted, and
/// bytes that the stream has already buffered are taken or passed over right there.
class KLVInput {
 public:
  static constexpr const char* readFailure = "unsuccessful read()";

  /// `position` is where `stream` stands.
  KLVInput(std::istream& stream, bool seekable, std::streamoff position = 0)
      : stream_(stream), ios_(stream), seekable_(seekable), position_(static_cast<std::uint64_t>(position)) {}

  std::streamoff position() const { return static_cast<std::streamoff>(position_); }
  /// What `tellg` would say, were the end-of-file flag clear.
  std::streamoff tell() const { return ios_.fail() ? -1 : position(); }
  bool good() const { return ios_.good(); }

  void read(char* data, std::uint64_t size) {
    if (const auto* buffered = takeBuffered(size)) {
      std::memcpy(data, buffered, size);
    } else {
      readFromStream(data, size);
    }
    position_ += size;
  }

  /// A file lets this go beyond its end; see `checkSkippedBytesExist`.
  void skip(std::uint64_t count) {
    if (!takeBuffered(count)) seekable_ ? skipBeyondBuffer(count) : ignore(count);
    position_ += count;
  }

  KLVKey readKey() {
    KLVKey key;
    read(util::as_chars(key.bytes.data()), key.bytes.size());
    return key;
  }

  /// A big-endian number of `size` bytes, eight at most.
  std::uint64_t readNumber(std::size_t size) {
    std::array<char, sizeof(std::uint64_t)> spare;
    const auto* bytes = takeBuffered(size);
    if (!bytes) {
      readFromStream(spare.data(), size);
      bytes = spare.data();
    }
    position_ += size;
    return util::load_big_endian(util::as_bytes(bytes, size));
  }

  klvutil::BERLength readBERLength() {
    const auto first = static_cast<std::uint8_t>(readNumber(1));
    if (first < noBERForm) return {first, shortBERForm};
    const std::size_t size = first - noBERForm;
    klvutil::report_fatal_hex(size >= 1 && size <= maxBERLengthBytes, MXFDiagnosticIds::klvInvalidBERLongForm,
                              "invalid BER long form", first);
    return {readNumber(size), first};
  }

  /// Whether no byte follows; if so, the end-of-file flag is set.
  bool atEnd() { return GetArea::size(*ios_.rdbuf()) == 0 && peekFindsEnd(); }

  /// Fails as the seek should have if the stream stands beyond its end.
  void checkSkippedBytesExist();

 private:
  /// Reaches the protected get area of any stream buffer. `in_avail` will not do: with nothing buffered it asks the
  /// system, and answers with the rest of the file.
  struct GetArea : std::streambuf {
    static std::uint64_t size(std::streambuf& buffer) {
      return static_cast<std::uint64_t>((buffer.*&GetArea::egptr)() - (buffer.*&GetArea::gptr)());
    }
    static const char* take(std::streambuf& buffer, std::uint64_t count) {
      auto* next = (buffer.*&GetArea::gptr)();
      (buffer.*&GetArea::setg)((buffer.*&GetArea::eback)(), next + count, (buffer.*&GetArea::egptr)());
      return next;
    }
  };

  /// Consumes the next `count` bytes if they are all buffered; else null.
  const char* takeBuffered(std::uint64_t count) {
    if (!good() || count > GetArea::size(*ios_.rdbuf())) return nullptr;
    return GetArea::take(*ios_.rdbuf(), count);
  }

  void readFromStream(char* data, std::uint64_t size);
  void skipBeyondBuffer(std::uint64_t count);
  void seekForward(std::uint64_t count);
  void ignore(std::uint64_t count);
  bool peekFindsEnd();

  std::istream& stream_;
  const std::ios& ios_;  ///< The stream's virtual base, which costs two loads each time it is looked up.
  bool seekable_;
  bool hasSought_ = false;
  std::uint64_t position_;
};

}  // namespace qorm
