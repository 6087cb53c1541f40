#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <utility>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// A SMPTE universal label or key (SMPTE ST 336). Equality and order ignore the version byte.
struct KLVKey {
  using Array = std::array<std::uint8_t, 16>;
  static constexpr std::size_t versionByte = 7;

  constexpr std::uint8_t operator[](std::size_t index) const { return bytes[index]; }
  constexpr std::uint8_t& operator[](std::size_t index) { return bytes[index]; }

  /// This key with the byte at `index` replaced.
  constexpr KLVKey with(std::size_t index, std::uint8_t value) const {
    auto key = *this;
    key[index] = value;
    return key;
  }

  /// Eight bytes from `first` on as one big-endian number; compilers make a single load of it.
  constexpr std::uint64_t word(std::size_t first) const {
    const auto* b = bytes.data() + first;
    using Word = std::uint64_t;
    return Word{b[0]} << 56 | Word{b[1]} << 48 | Word{b[2]} << 40 | Word{b[3]} << 32 | Word{b[4]} << 24 |
           Word{b[5]} << 16 | Word{b[6]} << 8 | Word{b[7]};
  }

  constexpr bool operator==(const KLVKey& other) const {
    return word(8) == other.word(8) && (word(0) ^ other.word(0)) >> 8 == 0;
  }
  constexpr std::weak_ordering operator<=>(const KLVKey& other) const {
    return std::pair(word(0) >> 8, word(8)) <=> std::pair(other.word(0) >> 8, other.word(8));
  }

  Array bytes{};
};

/// A family of keys. The mask alone decides which bits are free, in the version byte too.
struct MaskedKLVKey {
  constexpr bool matches(const KLVKey& candidate) const {
    const auto differs = [&](std::size_t first) {
      return (candidate.word(first) ^ key.word(first)) & mask.word(first);
    };
    return (differs(0) | differs(8)) == 0;
  }

  KLVKey key;
  KLVKey mask;
};

inline namespace literals {

/// A key or mask as a hex dump shows it: `"06.0E.2B.34.01.01.01.01.03.01.02.10.01.00.00.00"_ul`.
consteval KLVKey operator""_ul(const char* text, std::size_t size) {
  const auto digit = [](char c) {
    const auto value = std::string_view("0123456789ABCDEF").find(c);
    util::assert_true(value != std::string_view::npos, "upper-case hexadecimal digit");
    return value;
  };
  KLVKey key;
  util::assert_true(size == 3 * key.bytes.size() - 1, "sixteen bytes");
  for (std::size_t i = 0; i < key.bytes.size(); ++i) {
    key[i] = static_cast<std::uint8_t>(digit(text[3 * i]) << 4 | digit(text[3 * i + 1]));
  }
  return key;
}

}  // namespace literals

/// The form of the `_ul` literal, which every message uses.
QORM_EXPORT std::string toString(const KLVKey& key);
QORM_EXPORT std::ostream& operator<<(std::ostream& out, const KLVKey& key);

template <>
struct util::ValueCoder<KLVKey> {
  static constexpr std::size_t size = 16;
  static KLVKey read(ByteReader& in) { return {in.read<KLVKey::Array>()}; }
  static void write(Bytes& out, const KLVKey& key) { append(out, key.bytes); }
};

}  // namespace qorm
