#pragma once

// Every Boost stream over a file device reads through this buffer; a client need not name it.

#include <algorithm>
#include <array>
#include <concepts>
#include <ios>
#include <memory>

#include <boost/iostreams/stream_buffer.hpp>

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
/// destination, and after them or a seek fetches only a little at first.
template <class Device, class Traits, class Mode>
requires std::derived_from<Device, qorm::file_device> && std::derived_from<Mode, boost::iostreams::input>
class boost::iostreams::stream_buffer<Device, Traits, std::allocator<char>, Mode>
    : public stream_buffer<Device, Traits, qorm::detail::general_allocator<char>, Mode> {
  using General = stream_buffer<Device, Traits, qorm::detail::general_allocator<char>, Mode>;

 public:
  using General::General;

 protected:
  typename Traits::int_type underflow() override {
    if (!this->gptr()) smallFetchesLeft_ = smallFetches;
    if (smallFetchesLeft_ == 0 || this->pptr() || this->gptr() != this->egptr()) return General::underflow();
    --smallFetchesLeft_;

    auto* const first = small_.data() + putbackSize;
    const auto kept = std::min<std::streamsize>(this->gptr() - this->eback(), putbackSize);
    Traits::move(first - kept, this->gptr() - kept, static_cast<std::size_t>(kept));
    this->setg(first - kept, first, first);
    const auto count = (*this)->read(first, smallSize);
    if (count <= 0) return Traits::eof();
    this->setg(first - kept, first, first + count);
    return Traits::to_int_type(*first);
  }

  std::streamsize xsgetn(char* destination, std::streamsize size) override {
    std::streamsize done = this->egptr() - this->gptr();
    if (this->pptr() || size - done < smallSize) return General::xsgetn(destination, size);
    std::copy_n(this->gptr(), done, destination);
    this->setg(nullptr, nullptr, nullptr);
    while (done < size) {
      const auto count = (*this)->read(destination + done, size - done);
      if (count <= 0) break;
      done += count;
    }
    return done;
  }

 private:
  static constexpr std::streamsize putbackSize = 4;
  static constexpr std::streamsize smallSize = 8192;
  static constexpr int smallFetches = 4;

  std::array<char, putbackSize + smallSize> small_;
  int smallFetchesLeft_ = smallFetches;
};
