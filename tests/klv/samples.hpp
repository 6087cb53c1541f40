#pragma once

// Keys of every kind, and elements spelt out by hand.

#include <string>
#include <string_view>

#include <qorm/klv/key.hpp>

#include "support/expect.hpp"

namespace qorm::test {

inline constexpr KLVKey itemKey = "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00"_ul;
inline constexpr KLVKey universalSetKey = itemKey.with(4, 2).with(5, 0x01);
inline constexpr KLVKey localSetKey = universalSetKey.with(5, 0x53);
inline constexpr KLVKey variablePackKey = universalSetKey.with(5, 0x04);
inline constexpr KLVKey fixedPackKey = universalSetKey.with(5, 0x05);
inline constexpr KLVKey wrapperKey = itemKey.with(4, 3);
inline constexpr KLVKey labelKey = itemKey.with(4, 4);

inline std::string bytesOf(std::string_view hex) { return textOf(fromHex(hex)); }

/// `key`, followed by the bytes that `hex` spells.
inline std::string keyed(const KLVKey& key, std::string_view hex = "") { return bytesOf(toString(key)) + bytesOf(hex); }

/// An element with a four-byte length.
inline std::string element(const KLVKey& key, const std::string& value) {
  const auto size = value.size();
  return keyed(key, "83") + static_cast<char>(size >> 16) + static_cast<char>(size >> 8) + static_cast<char>(size) +
         value;
}

/// An element whose value is `size` zeros.
inline std::string element(const KLVKey& key, std::size_t size) { return element(key, std::string(size, '\0')); }

/// Elements of every kind, with changing forms of length.
inline std::string everyKind() {
  return keyed(itemKey, "02 6162") + keyed(universalSetKey, "10") + keyed(labelKey) +
         keyed(localSetKey, "81 05 3C0A 0001 63") + keyed(variablePackKey, "81 06 01 64 820001 65") +
         keyed(fixedPackKey, "820000") + keyed(wrapperKey, "820001 66");
}

}  // namespace qorm::test
