/*
 * Reads bits and bytes from borrowed memory and searches it for byte patterns. Bit reads take from
 * a one-byte buffer that load_byte() refills, through read_filtered() when filtering is on and
 * through read_raw() otherwise. Both advance the same position that searches and seeks move, which
 * is why those drop the buffered bits first. Running out of data sets a flag that stays until
 * seek(), so callers can read on and test ended() afterwards.
 */
#include "product/driver/bitstream/byte_bit_stream.hpp"

#include <algorithm>
#include <cstring>

#include <qorm/util/assertion.hpp>

namespace qorm::util {
namespace {

constexpr std::uint8_t emulationPreventionByte = 0x03;

/// The four bytes that end at `last`.
std::uint32_t windowAt(const std::uint8_t* begin, const std::uint8_t* last) {
  // Places before `begin` keep their FF bits: with only 00 01 seen so far the window is FFFF0001,
  // which cannot pass for a 00 00 01 start code.
  std::uint32_t window = 0xFFFFFFFF;
  for (const auto* byte = last - std::min<std::ptrdiff_t>(last - begin, 3); byte <= last; ++byte) {
    window = window << 8 | *byte;
  }
  return window;
}

}  // namespace

void carray_copy(std::uint8_t* destination, std::uint64_t size, const std::uint8_t* source, std::uint64_t count) {
  assert_true(size >= count, "valid carray_copy() parameters");
  std::copy_n(source, count, destination);
}

const std::uint8_t* find_pattern(const std::uint8_t* begin, const std::uint8_t* end, std::uint32_t pattern,
                                 std::uint32_t mask) {
  // memchr() can only look for a fully specified byte. With a low mask bit clear, the positions
  // are tested one by one.
  const bool lastByteIsKnown = (mask & 0xFF) == 0xFF;
  for (const auto* last = begin; last < end; ++last) {
    if (lastByteIsKnown) {
      // Whole pictures pass through here: only the candidates are looked at.
      last = static_cast<const std::uint8_t*>(
          std::memchr(last, static_cast<std::uint8_t>(pattern), static_cast<std::size_t>(end - last)));
      if (!last) break;
    }
    if ((windowAt(begin, last) & mask) == pattern) return last + 1;
  }
  return nullptr;
}

void byte_bit_stream::stream_impl::seek(std::int64_t offset, std::ios_base::seekdir direction) {
  using std::ios_base;
  assert_true(direction == ios_base::beg || direction == ios_base::cur || direction == ios_base::end,
              "valid seek direction");
  const auto* origin = direction == ios_base::beg ? begin : direction == ios_base::cur ? position : end;
  // Compares distances, so no pointer outside the bytes is formed. The end itself is a valid
  // target.
  assert_true(offset >= begin - origin && offset <= end - origin, "valid seek");
  position = origin + offset;
}

std::uint32_t byte_bit_stream::read_bits(unsigned count) {
  std::uint32_t value = 0;
  while (count > 0 && (bitsLeft_ > 0 || load_byte())) {
    // At most 8 bits move per round: a read of 12 with 4 left in the buffer takes those 4, then 8
    // from the next byte.
    const auto taken = std::min(count, bitsLeft_);
    value = value << taken | std::uint32_t{currentByte_} >> (8 - taken);
    currentByte_ = static_cast<std::uint8_t>(currentByte_ << taken);
    bitsLeft_ -= taken;
    count -= taken;
  }
  return value;
}

std::uint64_t byte_bit_stream::read_ue() {
  unsigned leadingZeros = 0;
  while (!read_flag()) {
    if (++leadingZeros == 32) {
      source_.eof = true;
      bitsLeft_ = 0;
    }
    if (ended()) return 0;
  }
  // The code 00101 has two leading zeros and ends in 01, which gives 4 - 1 + 1 = 4. With at most
  // 31 zeros the result stays below 2^32.
  return (std::uint64_t{1} << leadingZeros) - 1 + read_bits(leadingZeros);
}

void byte_bit_stream::read_bytes(std::uint8_t* destination, std::uint64_t count) {
  if (filter_ == filtering::off) return read_raw(destination, count);
  for (std::uint64_t i = 0; i < count && !source_.eof; ++i) read_filtered(destination[i]);
}

bool byte_bit_stream::find_pattern(std::uint32_t pattern, std::uint32_t mask) {
  bitsLeft_ = 0;
  if (ended()) return false;
  const auto* stop = source_.begin + std::min(limit_, static_cast<std::uint64_t>(source_.end - source_.begin));
  const auto* match = util::find_pattern(source_.position, stop, pattern, mask);
  source_.position = match ? match : stop;
  if (match) return true;
  // At least one of the two flags becomes true, so a failed search ends the stream whichever bound
  // stopped it.
  source_.eof = stop == source_.end;
  limitReached_ = at_limit();
  return false;
}

void byte_bit_stream::seek(std::int64_t offset, std::ios_base::seekdir direction) {
  bitsLeft_ = 0;
  source_.eof = source_.failed = limitReached_ = false;
  source_.seek(offset, direction);
}

std::uint64_t byte_bit_stream::bits_remaining() const {
  return ended() ? 0 : 8 * static_cast<std::uint64_t>(source_.end - source_.position) + bitsLeft_;
}

bool byte_bit_stream::load_byte() {
  if (at_limit()) limitReached_ = true;
  if (ended()) return false;
  if (filter_ == filtering::on) {
    read_filtered(currentByte_);
  } else {
    read_raw(&currentByte_, 1);
  }
  // Data that ends on a dropped byte sets eof only during the read above; the buffer then stays
  // empty.
  if (source_.eof) return false;
  bitsLeft_ = 8;
  return true;
}

void byte_bit_stream::read_filtered(std::uint8_t& byte) {
  const auto take = [&] {
    source_.eof = source_.position == source_.end;
    if (!source_.eof) byte = *source_.position++;
    return !source_.eof;
  };
  if (!take()) return;
  // 00 00 03 01 comes out as 00 00 01. The byte after the dropped one is delivered whatever its
  // value, and the zero count starts afresh with it.
  if (zeroRun_ == 2 && byte == emulationPreventionByte) {
    take();
    zeroRun_ = 0;
  }
  zeroRun_ = byte == 0 && zeroRun_ < 2 ? zeroRun_ + 1 : 0;
}

void byte_bit_stream::read_raw(std::uint8_t* destination, std::uint64_t count) {
  if (source_.eof || source_.failed) {
    source_.failed = true;
    return;
  }
  const auto delivered = std::min(count, static_cast<std::uint64_t>(source_.end - source_.position));
  carray_copy(destination, count, source_.position, delivered);
  source_.position += delivered;
  source_.lastCount = static_cast<std::int64_t>(delivered);
  // Taking exactly what is left is not yet the end: with 4 bytes left, asking for 4 leaves eof
  // clear, while asking for 6 delivers 4 and sets it.
  source_.eof = delivered < count;
}

}  // namespace qorm::util
