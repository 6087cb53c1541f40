#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <qorm/util/rational.hpp>

// Here and in the other value headers, a text or value that does not fit throws `util::assertion_failure`.

namespace qorm::nrt {

// White space may lead but not trail, and a minus sign negates modulo 2^64 or 2^32: that is how a duration of -1 is
// read.
std::uint64_t readUInt64(std::string_view text);
std::uint32_t readUInt32(std::string_view text);
std::uint16_t readUInt16(std::string_view text);
std::uint8_t readUInt8(std::string_view text);
std::uint32_t readHexUInt32(std::string_view text, const char* condition = "valid UInt32 (hex)");

/// Cuts an optional sign and decimal digits off the front of `text`; nothing, and `text` as it was, if there are none.
std::optional<std::int32_t> cutInt32(std::string_view& text);

/// As `cutInt32`, refusing a text that does not start with a number.
std::int32_t takeInt32(std::string_view& text, const char* condition);

std::string formatRatio(const MXFRational& ratio, char separator);
MXFRational readRatio(std::string_view text, char separator);

/// As printf's `%g`.
std::string formatDecimal(double value, int significantDigits);

std::uint64_t powerOf10(std::size_t n);

}  // namespace qorm::nrt
