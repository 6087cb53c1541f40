#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include <qorm/util/assertion.hpp>

namespace qorm::util {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

/// The big-endian coding of a value type. A specialisation stands beside its type and gives
///
///     static constexpr std::size_t size;      // only if all values have one size; batches need it
///     static T read(ByteReader& in);          // a type without `size` takes all that remains
///     static void write(Bytes& out, const T& value);
template <class T>
struct ValueCoder;

/// A bounds-checked cursor over bytes that it does not own. Running out throws `assertion_failure`.
class ByteReader {
 public:
  constexpr explicit ByteReader(ByteSpan bytes) : rest_(bytes) {}

  constexpr std::size_t remaining() const { return rest_.size(); }

  /// The next `count` bytes; `condition` is what breaks if there are fewer.
  constexpr ByteSpan take(std::size_t count, const char* condition = "successful read()") {
    assert_true(count <= rest_.size(), condition);
    const auto taken = rest_.first(count);
    rest_ = rest_.subspan(count);
    return taken;
  }

  constexpr ByteSpan takeRest() { return take(remaining()); }
  constexpr void skip(std::size_t count) { take(count, "successful seekg()"); }

  template <class T>
  constexpr T read() {
    return ValueCoder<T>::read(*this);
  }

 private:
  ByteSpan rest_;
};

/// The unsigned number that up to eight bytes spell, most significant first.
constexpr std::uint64_t load_big_endian(ByteSpan bytes) {
  std::uint64_t value = 0;
  for (const auto byte : bytes) value = value << 8 | byte;
  return value;
}

/// Fills `bytes` with the low bytes of `value`, most significant first.
constexpr void store_big_endian(std::span<std::uint8_t> bytes, std::uint64_t value) {
  for (auto i = bytes.size(); i-- > 0; value >>= 8) bytes[i] = static_cast<std::uint8_t>(value);
}

/// Streams and KLV events carry `char`; everything else carries bytes.
inline ByteSpan as_bytes(const char* data, std::size_t size) {
  return {reinterpret_cast<const std::uint8_t*>(data), size};
}
inline const char* as_chars(const std::uint8_t* data) { return reinterpret_cast<const char*>(data); }
inline char* as_chars(std::uint8_t* data) { return reinterpret_cast<char*>(data); }

/// Appends `bytes` as they stand.
QORM_EXPORT void append(Bytes& out, ByteSpan bytes);

template <std::integral T>
struct ValueCoder<T> {
  static constexpr std::size_t size = sizeof(T);
  static constexpr T read(ByteReader& in) { return static_cast<T>(load_big_endian(in.take(size, "successful get()"))); }
  static void write(Bytes& out, T value) {
    std::array<std::uint8_t, size> bytes{};
    store_big_endian(bytes, static_cast<std::uint64_t>(value));
    append(out, bytes);
  }
};

/// Appends the coded form of `value` to `out`, after emptying `out` if `clear`.
template <class T>
void externalize(Bytes& out, const T& value, bool clear = false) {
  if (clear) out.clear();
  ValueCoder<T>::write(out, value);
}

/// Appends the coded forms of `values`, in order.
template <class... T>
void externalize_all(Bytes& out, const T&... values) {
  (externalize(out, values), ...);
}

template <class T>
Bytes encode(const T& value) {
  Bytes out;
  externalize(out, value);
  return out;
}

/// The one value that all of `bytes` code.
/// @throws assertion_failure if they are too few, too many or malformed.
template <class T>
T decode(ByteSpan bytes) {
  ByteReader in(bytes);
  auto value = in.read<T>();
  assert_true(in.remaining() == 0, "valid external length");
  return value;
}

/// As `decode`; a failure leaves `value` as it was.
template <class T>
void internalize(ByteSpan bytes, T& value) {
  value = decode<T>(bytes);
}

template <class T>
void read_big_endian(ByteReader& in, T& value) {
  value = in.read<T>();
}

/// Reads a batch: a count, an item length and the items. Bytes of an item beyond its value are ignored.
template <class T>
void read_batch(ByteReader& in, std::vector<T>& items) {
  constexpr auto itemSize = ValueCoder<T>::size;
  const auto count = in.read<std::uint32_t>();
  const auto itemLength = in.read<std::uint32_t>();
  items.clear();
  items.reserve(std::min<std::size_t>(count, in.remaining() / itemSize));  // never more than the bytes can hold
  for (std::uint32_t i = 0; i < count; ++i) {
    items.push_back(in.read<T>());
    assert_true(itemLength >= itemSize, "valid vector external length");
    in.skip(itemLength - itemSize);
  }
}

/// A block of bytes, as they stand.
template <std::size_t N>
struct ValueCoder<std::array<std::uint8_t, N>> {
  static constexpr std::size_t size = N;
  static constexpr std::array<std::uint8_t, N> read(ByteReader& in) {
    std::array<std::uint8_t, N> block{};
    std::copy_n(in.take(N).begin(), N, block.begin());
    return block;
  }
  static void write(Bytes& out, const std::array<std::uint8_t, N>& block) { append(out, block); }
};

/// 8-bit text, without a terminator.
template <>
struct QORM_EXPORT ValueCoder<std::string> {
  static std::string read(ByteReader& in);
  static void write(Bytes& out, const std::string& text);
};

/// UTF-16 text, without a byte-order mark or terminator. Nothing is stripped, and lone surrogates are written.
template <>
struct QORM_EXPORT ValueCoder<std::wstring> {
  static std::wstring read(ByteReader& in);
  static void write(Bytes& out, const std::wstring& text);
};

/// A batch. A vector of bytes is one too; `MXFDataStream` holds bare bytes.
template <class T>
struct ValueCoder<std::vector<T>> {
  static std::vector<T> read(ByteReader& in) {
    std::vector<T> items;
    read_batch(in, items);
    return items;
  }
  static void write(Bytes& out, const std::vector<T>& items) {
    constexpr auto itemSize = ValueCoder<T>::size;
    externalize_all(out, static_cast<std::uint32_t>(items.size()), static_cast<std::uint32_t>(itemSize));
    for (const auto& item : items) {
      const auto start = out.size();
      externalize<T>(out, item);
      assert_true(out.size() - start == itemSize, "valid vector element externalize()");
    }
  }
};

}  // namespace qorm::util
