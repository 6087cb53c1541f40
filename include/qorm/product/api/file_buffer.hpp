#pragma once

// Every Boost stream over a file device goes through this buffer; a client need not name it.

#include <algorithm>
#include <array>
#include <concepts>
#include <ios>
#include <memory>

#include <boost/iostreams/stream_buffer.hpp>

#include <qorm/mxf/body/durable_buffer.hpp>

namespace qorm {

class file_device;

namespace detail {

/// The standard allocator under another name, which selects Boost's general `stream_buffer` in place of the one below.
template <class T>
struct general_allocator : std::allocator<T> {};

}  // namespace detail
}  // namespace qorm

/// The general buffer copies every byte once more than needed, and fills itself whole after each seek. Reading MXF is
/// mostly a few keys, then a large value that is taken or skipped. So this one reads large values straight into their
/// destination, and after them or a seek fetches only a little at first. It writes large values straight from their
/// source too, in the same whole buffers.
///
/// Four bytes can be put back after any read. Given a buffer size or a put-back size, it is the general buffer.
///
/// Even then, a write that the device refuses drops the bytes that the buffer held for it. Boost's own buffer keeps
/// them and tries them again at the next flush, seek or close, which would change the file after the failure was
/// reported.
template <class Device, class Traits, class Mode>
requires std::derived_from<Device, qorm::file_device>
class boost::iostreams::stream_buffer<Device, Traits, std::allocator<char>, Mode>
    : public stream_buffer<Device, Traits, qorm::detail::general_allocator<char>, Mode>,
      public qorm::DurableStreamBuffer {
  using General = stream_buffer<Device, Traits, qorm::detail::general_allocator<char>, Mode>;

 public:
  stream_buffer() = default;
  stream_buffer(const Device& device, std::streamsize bufferSize = defaultSize, std::streamsize putback = defaultSize) {
    open(device, bufferSize, putback);
  }

  void open(const Device& device, std::streamsize bufferSize = defaultSize, std::streamsize putback = defaultSize) {
    General::open(device, bufferSize, putback);
    general_ = bufferSize != defaultSize || putback != defaultSize;
    smallFetchesLeft_ = smallFetches;
  }

  bool strict_sync() override {
    const auto result = General::strict_sync();
    if (!result) drop();
    return result;
  }

  void syncToDevice() override {
    if (!strict_sync()) throw std::ios_base::failure("bad write", std::io_errc::stream);
    (*this)->sync();
  }

 protected:
  typename Traits::int_type underflow() override {
    if (!this->gptr()) smallFetchesLeft_ = smallFetches;
    if (!reads || general_ || smallFetchesLeft_ == 0 || this->pptr() || this->gptr() != this->egptr()) {
      return droppingOnFailure([&] { return General::underflow(); });
    }
    --smallFetchesLeft_;
    keepForPutback(this->gptr(), 0);
    const auto count = fetch(this->gptr(), smallSize);
    this->setg(this->eback(), this->gptr(), this->gptr() + count);
    return count == 0 ? Traits::eof() : Traits::to_int_type(*this->gptr());
  }

  std::streamsize xsgetn(char* destination, std::streamsize size) override {
    std::streamsize done = this->egptr() - this->gptr();
    if (!reads || general_ || this->pptr() || size < done + smallSize) return General::xsgetn(destination, size);
    std::copy_n(this->gptr(), done, destination);
    this->setg(this->eback(), this->egptr(), this->egptr());
    smallFetchesLeft_ = smallFetches;
    while (done < size) {
      const auto count = fetch(destination + done, size - done);
      if (count == 0) break;
      keepForPutback(destination + done, count);
      done += count;
    }
    return done;
  }

  std::streamsize xsputn(const char* source, std::streamsize size) override {
    return droppingOnFailure([&] { return putn(source, size); });
  }

  typename Traits::int_type overflow(typename Traits::int_type c) override {
    return droppingOnFailure([&] { return General::overflow(c); });
  }

  int sync() override {
    const auto result = General::sync();
    if (result == -1) drop();
    return result;
  }

 private:
  std::streamsize putn(const char* source, std::streamsize size) {
    const std::streamsize capacity = this->epptr() - this->pbase();
    const std::streamsize room = this->epptr() - this->pptr();
    if (general_ || capacity == 0 || size < room + capacity) return General::xsputn(source, size);
    std::copy_n(source, room, this->pptr());
    this->pbump(static_cast<int>(room));
    (*this)->write(this->pbase(), capacity);
    this->setp(this->pbase(), this->epptr());
    const auto done = room + (*this)->write(source + room, (size - room) / capacity * capacity);
    return done + General::xsputn(source + done, size - done);
  }

  /// The device writes all that it is given or nothing of what is left, so a failed write left the put area as it was.
  void drop() { this->setp(this->pbase(), this->epptr()); }

  auto droppingOnFailure(auto write) {
    try {
      return write();
    } catch (...) {
      drop();
      throw;
    }
  }

  static constexpr bool reads = std::derived_from<Mode, input>;
  static constexpr std::streamsize defaultSize = -1;
  static constexpr std::streamsize putbackSize = default_pback_buffer_size;
  static constexpr std::streamsize smallSize = 8192;
  static constexpr int smallFetches = 4;

  /// 0 at the end of the file. Unless that is recorded, Boost's filters take it for a device that would block.
  std::streamsize fetch(char* destination, std::streamsize size) {
    const auto count = (*this)->read(destination, size);
    if (count < 0) this->set_true_eof(true);
    return std::max<std::streamsize>(count, 0);
  }

  /// Leaves the get area empty in `small_`, behind the last bytes taken: its own, then `count` that went past it.
  void keepForPutback(const char* passed, std::streamsize count) {
    auto* const first = small_.data() + putbackSize;
    const auto newer = std::min(count, putbackSize);
    const auto older = std::min<std::streamsize>(this->gptr() - this->eback(), putbackSize - newer);
    Traits::move(first - newer - older, this->gptr() - older, static_cast<std::size_t>(older));
    std::copy_n(passed + count - newer, newer, first - newer);
    this->setg(first - newer - older, first, first);
  }

  std::array<char, putbackSize + smallSize> small_;
  int smallFetchesLeft_ = smallFetches;
  bool general_ = false;
};
