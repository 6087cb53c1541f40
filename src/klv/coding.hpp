#pragma once

// What a key says about the coding of its element, and the sizes of length fields (SMPTE ST 336).

#include <array>
#include <cstddef>
#include <cstdint>

#include <qorm/klv/handler.hpp>

namespace qorm {

inline constexpr std::uint64_t klvKeySize = 16;

/// The bytes that the key of every element begins with.
inline constexpr std::array<std::uint8_t, 4> smpteKeyPrefix{0x06, 0x0E, 0x2B, 0x34};
/// The key byte that tells items, groups, wrappers and labels apart.
inline constexpr std::size_t keyCategoryByte = 4;
/// The key byte that gives the coding of a group or wrapper.
inline constexpr std::size_t keyCodingByte = 5;

inline constexpr std::uint8_t shortBERForm = 0x01;
/// Stands for "no form seen yet". The long form with n bytes of length is this plus n.
inline constexpr std::uint8_t noBERForm = 0x80;
/// The form in which packs and sets are written: a length field of four bytes.
inline constexpr std::uint8_t fourByteBERForm = 0x83;
/// The form for values of 16 MiB and more.
inline constexpr std::uint8_t eightByteBERForm = 0x87;
/// The most bytes that may follow the first one of a BER length.
inline constexpr std::size_t maxBERLengthBytes = 8;

constexpr bool isBERLengthForm(std::uint8_t form) { return form == shortBERForm || form > noBERForm; }

/// The bytes of a length field in `form`, the first one included.
constexpr std::uint8_t getBERLengthSize(std::uint8_t form) {
  util::assert_true(isBERLengthForm(form), "valid BER length form");
  return form == shortBERForm ? 1 : static_cast<std::uint8_t>(1 + form - noBERForm);
}

/// The bytes of key, length field and value together.
constexpr std::uint64_t getElementSize(std::uint64_t length, std::uint8_t form) {
  return klvKeySize + getBERLengthSize(form) + length;
}

/// Whether `length` can be written in `form`.
constexpr bool fitsBERForm(std::uint64_t length, std::uint8_t form) {
  if (form == shortBERForm) return length < noBERForm;
  const std::size_t size = getBERLengthSize(form) - 1U;
  return size == maxBERLengthBytes || (size < maxBERLengthBytes && length >> (8 * size) == 0);
}

/// The bytes of an item's length field; `berForm` matters only to BER lengths.
constexpr std::uint8_t getLengthFieldSize(KLVLengthType type, std::uint8_t berForm) {
  switch (type) {
    case KLVLengthType::ber: return getBERLengthSize(berForm);
    case KLVLengthType::oneByte: return 1;
    case KLVLengthType::twoBytes: return 2;
    case KLVLengthType::fourBytes: return 4;
  }
  util::fail_assertion("valid length type");
}

constexpr std::uint8_t getTagSize(KLVTagType type) {
  switch (type) {
    case KLVTagType::oneByte: return 1;
    case KLVTagType::twoBytes: return 2;
    case KLVTagType::fourBytes: return 4;
  }
  util::fail_assertion("valid tag type");
}

/// The kinds of element that have a key.
enum class KLVKind { individualItem, label, universalSet, localSet, fixedLengthPack, variableLengthPack, wrapper };

/// The kind as messages name it: "fixed length pack".
const char* getKindName(KLVKind kind);

/// @throws klvutil::parse_error if `key` is no SMPTE key or its coding is not implemented.
KLVKind getKind(const KLVKey& key);

/// Refuses an element that is not implemented, as `getKind` does.
[[noreturn]] void failUnimplementedCoding(const KLVKey& key);

struct KLVLocalSetType {
  bool operator==(const KLVLocalSetType&) const = default;

  KLVLengthType lengthType;
  KLVTagType tagType;
};

/// @throws klvutil::parse_error if the coding byte is invalid or asks for object-identifier tags.
KLVLocalSetType getLocalSetType(const KLVKey& key);

/// @throws klvutil::parse_error if the coding byte is invalid.
KLVLengthType getVariableLengthPackType(const KLVKey& key);

/// Whether the wrapper is a simple one.
/// @throws klvutil::parse_error if the coding byte is invalid.
bool getWrapperType(const KLVKey& key);

}  // namespace qorm
