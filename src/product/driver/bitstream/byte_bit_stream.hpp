#pragma once

#include <cstdint>
#include <ios>
#include <limits>

namespace qorm::util {

/// Copies `count` bytes into a destination of `size` bytes.
/// @throws assertion_failure if they do not fit.
void carray_copy(std::uint8_t* destination, std::uint64_t size, const std::uint8_t* source, std::uint64_t count);

/// The address just past the first match in [begin, end), or null. A match is a position where the last four bytes,
/// big endian and masked, equal `pattern`; bytes before `begin` count as FF and are never read.
const std::uint8_t* find_pattern(const std::uint8_t* begin, const std::uint8_t* end, std::uint32_t pattern,
                                 std::uint32_t mask);

/// Reads bits, most significant first, from bytes that it does not own, and drops the emulation-prevention bytes of
/// H.264 and H.265 on the way. Running out of data never throws: it leaves the stream `ended`.
class byte_bit_stream {
 public:
  /// The unfiltered bytes.
  struct stream_impl {
    /// @throws assertion_failure for a position outside the bytes.
    void seek(std::int64_t offset, std::ios_base::seekdir direction);

    const std::uint8_t* begin;
    const std::uint8_t* position;
    const std::uint8_t* end;
    bool eof = false;            ///< A read asked for more than was left.
    bool failed = false;         ///< An unfiltered read came after that.
    std::int64_t lastCount = 0;  ///< What the last unfiltered read delivered.
  };

  enum class filtering { off, on };

  static constexpr auto noLimit = std::numeric_limits<std::uint64_t>::max();

  /// Bit reads and searches consume at most `limit` bytes.
  byte_bit_stream(const std::uint8_t* begin, const std::uint8_t* end, filtering filter = filtering::on,
                  std::uint64_t limit = noLimit)
      : source_{begin, begin, end}, filter_(filter), limit_(limit) {}

  /// Up to 32 bits. When the data ends first, the bits that were there.
  std::uint32_t read_bits(unsigned count);
  bool read_flag() { return read_bits(1) != 0; }

  /// One unsigned Exp-Golomb code. One that does not fit 32 bits ends the stream; a code without its 1 bit reads as 0.
  std::uint64_t read_ue();

  /// Delivers up to `count` bytes and leaves the rest of `destination` as it was.
  void read_bytes(std::uint8_t* destination, std::uint64_t count);

  /// Abandons a partly read byte and moves past the next match in the unfiltered bytes; without one, ends the stream.
  bool find_pattern(std::uint32_t pattern, std::uint32_t mask);

  /// Abandons a partly read byte and the ended state, and moves within the unfiltered bytes.
  void seek(std::int64_t offset, std::ios_base::seekdir direction);

  bool ended() const { return source_.eof || limitReached_; }
  bool byte_aligned() const { return bitsLeft_ == 0; }

  /// An upper bound, as it counts emulation-prevention bytes too.
  std::uint64_t bits_remaining() const;

  const stream_impl& source() const { return source_; }

 private:
  bool at_limit() const { return static_cast<std::uint64_t>(source_.position - source_.begin) >= limit_; }
  bool load_byte();
  void read_filtered(std::uint8_t& byte);
  void read_raw(std::uint8_t* destination, std::uint64_t count);

  stream_impl source_;
  filtering filter_;
  std::uint64_t limit_;
  bool limitReached_ = false;
  unsigned zeroRun_ = 0;          ///< Zero bytes just delivered, 0 to 2. It outlasts a search.
  unsigned bitsLeft_ = 0;         ///< Unread bits of `currentByte_`.
  std::uint8_t currentByte_ = 0;  ///< Shifted so that the next bit is the highest.
};

}  // namespace qorm::util
