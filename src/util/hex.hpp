#pragma once

#include <cstdint>
#include <string>

#include <qorm/util/value_coding.hpp>

namespace qorm::util {

enum class LetterCase { upper, lower };

/// `value` in hexadecimal, filled with zeros to at least `digits` digits, without a prefix.
std::string to_hex(std::uint64_t value, std::size_t digits = 2, LetterCase letters = LetterCase::upper);

/// Upper-case pairs of digits joined by points: "06.0E.2B".
std::string to_dotted_hex(ByteSpan bytes);

/// A two-byte local tag as messages show it: "3F.10".
std::string tag_text(std::uint16_t tag);

}  // namespace qorm::util
