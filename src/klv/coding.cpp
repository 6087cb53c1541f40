/*
 * Works out from the bytes of a SMPTE key what kind of KLV item it introduces and how its tags and
 * lengths are coded. `getKind` classifies a key by its category byte and, for groups, the low bits
 * of its coding byte. The other getters expect a key of their own kind and check the rest of the
 * coding byte. A key of the wrong category breaks an assertion there, while a bad coding is
 * reported as a KLV error.
 */
#include "klv/coding.hpp"

#include <algorithm>

#include "klv/report.hpp"

namespace qorm {
namespace {

using MXFDiagnosticIds::klvInvalidCoding;

enum Category : std::uint8_t { itemCategory = 1, groupCategory, wrapperCategory, labelCategory };

// The coding byte of a group: bits 0 to 2 give its kind, 3 and 4 its tags, 5 and 6 its item lengths; bit 7 is clear.
enum GroupCoding : std::uint8_t {
  universalSetCoding = 1,
  localSetCoding = 3,
  variableLengthPackCoding,
  fixedLengthPackCoding,
};
// The values are the two-bit codes themselves, so the order matters.
enum TagCoding : std::uint8_t { oneByteTags, objectIdentifierTags, twoByteTags, fourByteTags };

// For example, 0x53 is binary 0101 0011: kind 3, a local set; tag code 2, two-byte tags; length
// code 2; bit 7 clear.
constexpr int groupBits(std::uint8_t coding) { return coding & 0x07; }
constexpr int tagBits(std::uint8_t coding) { return coding >> 3 & 0x03; }
// The cast relies on `KLVLengthType` having the two-bit codes as its values.
constexpr KLVLengthType lengthBits(std::uint8_t coding) { return static_cast<KLVLengthType>(coding >> 5 & 0x03); }
constexpr bool hasReservedBit(std::uint8_t coding) { return (coding & 0x80) != 0; }

enum WrapperCoding : std::uint8_t { simpleWrapper = 1, complexWrapper };

bool isSMPTEKey(const KLVKey& key) {
  return std::equal(smpteKeyPrefix.begin(), smpteKeyPrefix.end(), key.bytes.begin());
}

std::uint8_t codingByte(const KLVKey& key, Category category, const char* condition) {
  util::assert_true(isSMPTEKey(key) && key[keyCategoryByte] == category, condition);
  return key[keyCodingByte];
}

// Looks at the kind bits alone. A coding of 0xD3 passes as a local set here, and `getLocalSetType`
// then refuses it for bit 7.
KLVKind getGroupKind(const KLVKey& key) {
  switch (groupBits(key[keyCodingByte])) {
    case universalSetCoding: return KLVKind::universalSet;
    case localSetCoding: return KLVKind::localSet;
    case variableLengthPackCoding: return KLVKind::variableLengthPack;
    case fixedLengthPackCoding: return KLVKind::fixedLengthPack;
    default: failUnimplementedCoding(key);
  }
}

}  // namespace

const char* getKindName(KLVKind kind) {
  // Indexed by the value of the kind, so the names must keep the order of `KLVKind`.
  constexpr std::array names{"individual item",      "label",  "universal set", "local set", "fixed length pack",
                             "variable length pack", "wrapper"};
  return names[static_cast<std::size_t>(kind)];
}

KLVKind getKind(const KLVKey& key) {
  // Checked first, because the category byte has a meaning only under the SMPTE prefix.
  if (!isSMPTEKey(key)) klvutil::fail_parse(klvInvalidCoding, "invalid SMPTE key - " + toString(key));
  switch (key[keyCategoryByte]) {
    case itemCategory: return KLVKind::individualItem;
    case groupCategory: return getGroupKind(key);
    case wrapperCategory: return KLVKind::wrapper;
    case labelCategory: return KLVKind::label;
    default: failUnimplementedCoding(key);
  }
}

void failUnimplementedCoding(const KLVKey& key) {
  klvutil::fail_parse(klvInvalidCoding, "unimplemented SMPTE KLV coding - " + toString(key));
}

KLVLocalSetType getLocalSetType(const KLVKey& key) {
  const auto coding = codingByte(key, groupCategory, "valid local set key");
  const auto tags = tagBits(coding);
  const bool valid = groupBits(coding) == localSetCoding && tags != objectIdentifierTags && !hasReservedBit(coding);
  klvutil::report_fatal_hex(valid, klvInvalidCoding, "invalid local set type", coding);
  // Object identifier tags were refused above, which leaves four-byte tags for the last branch.
  const auto tagType = tags == oneByteTags   ? KLVTagType::oneByte
                       : tags == twoByteTags ? KLVTagType::twoBytes
                                             : KLVTagType::fourBytes;
  return {lengthBits(coding), tagType};
}

KLVLengthType getVariableLengthPackType(const KLVKey& key) {
  const auto coding = codingByte(key, groupCategory, "valid variable length pack key");
  // The items of a pack have no tags, so the tag bits must be 0: 0x44 is valid, 0x4C is not.
  const bool valid = groupBits(coding) == variableLengthPackCoding && tagBits(coding) == 0 && !hasReservedBit(coding);
  klvutil::report_fatal_hex(valid, klvInvalidCoding, "invalid variable length pack type", coding);
  return lengthBits(coding);
}

// True for a simple wrapper, false for a complex one. The whole byte is compared, so a stray bit
// makes it invalid.
bool getWrapperType(const KLVKey& key) {
  const auto coding = codingByte(key, wrapperCategory, "valid wrapper key");
  const bool valid = coding == simpleWrapper || coding == complexWrapper;
  klvutil::report_fatal_hex(valid, klvInvalidCoding, "invalid wrapper type", coding);
  return coding == simpleWrapper;
}

}  // namespace qorm
