/*
 * Writes numbers and bytes as hexadecimal text, with `to_hex` as the base of the other two.
 */
#include "util/hex.hpp"

namespace qorm::util {

std::string to_hex(std::uint64_t value, std::size_t digits, LetterCase letters) {
  const char* alphabet = letters == LetterCase::upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // Puts the lowest digit in first and the higher ones before it: 0xA becomes "A", then "0A". Zero
  // still gives a digit if `digits` is 0.
  do {
    text.insert(text.begin(), alphabet[value & 0xF]);
    value >>= 4;
  } while (value != 0 || text.size() < digits);
  return text;
}

std::string to_dotted_hex(ByteSpan bytes) {
  std::string text;
  for (const auto byte : bytes) {
    if (!text.empty()) text += '.';
    text += to_hex(byte);
  }
  return text;
}

std::string tag_text(std::uint16_t tag) { return to_dotted_hex(encode(tag)); }

}  // namespace qorm::util
