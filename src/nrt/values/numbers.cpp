/*
 * Reads and writes the plain numbers and ratios of the document. The unsigned readers share one
 * stream-based extraction that must use up its text, while the signed ones cut a number off the
 * front and leave the rest to the caller.
 */
#include "nrt/values/numbers.hpp"

#include <array>
#include <charconv>
#include <utility>

#include "nrt/values/classic_stream.hpp"

namespace qorm::nrt {
namespace {

// Reads into the wider `Extracted` and then checks the range, because a stream would take a
// `std::uint8_t` for a character. "300" as a UInt8 is extracted as 300 and refused; "-1" as a
// UInt16 becomes 4294967295 and is refused as well.
template <class Result, class Extracted = std::uint32_t>
Result extract(std::string_view text, const char* condition, std::ios_base& (*base)(std::ios_base&) = std::dec) {
  meridcore::istringstream_classic in(text);
  Extracted value = 0;
  in >> base >> value;
  util::assert_true(in.usedUp() && std::in_range<Result>(value), condition);
  return static_cast<Result>(value);
}

}  // namespace

std::uint64_t readUInt64(std::string_view text) { return extract<std::uint64_t, std::uint64_t>(text, "valid UInt64"); }
std::uint32_t readUInt32(std::string_view text) { return extract<std::uint32_t>(text, "valid UInt32"); }
std::uint16_t readUInt16(std::string_view text) { return extract<std::uint16_t>(text, "valid UInt16"); }
std::uint8_t readUInt8(std::string_view text) { return extract<std::uint8_t>(text, "valid UInt8"); }

std::uint32_t readHexUInt32(std::string_view text, const char* condition) {
  return extract<std::uint32_t>(text, condition, std::hex);
}

std::optional<std::int32_t> cutInt32(std::string_view& text) {
  // `std::from_chars` accepts a minus but no plus, so a plus is skipped here. "+-5" keeps its plus
  // and fails, instead of being read as -5.
  const auto digits = text.starts_with('+') && !text.starts_with("+-") ? text.substr(1) : text;
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // A number too large for 32 bits ends here too, with `text` untouched.
  if (error != std::errc{}) return std::nullopt;
  text = digits.substr(static_cast<std::size_t>(end - digits.data()));
  return value;
}

std::int32_t takeInt32(std::string_view& text, const char* condition) {
  const auto value = cutInt32(text);
  util::assert_true(value.has_value(), condition);
  return *value;
}

std::string formatRatio(const MXFRational& ratio, char separator) {
  return std::to_string(ratio.numerator) + separator + std::to_string(ratio.denominator);
}

MXFRational readRatio(std::string_view text, char separator) {
  const auto position = text.find(separator);
  util::assert_true(position != text.npos, "valid ratio");
  // The detour through unsigned keeps negative parts: "-1" is read as 4294967295, and the cast
  // makes it -1 again.
  return {static_cast<std::int32_t>(readUInt32(text.substr(0, position))),
          static_cast<std::int32_t>(readUInt32(text.substr(position + 1)))};
}

std::string formatDecimal(double value, int significantDigits) {
  std::array<char, 32> text{};
  const auto result = std::to_chars(text.begin(), text.end(), value, std::chars_format::general, significantDigits);
  return {text.begin(), result.ptr};
}

std::uint64_t powerOf10(std::size_t n) {
  // 10^19 is the largest power of ten that 64 bits hold.
  util::assert_true(n < 20, "valid power of 10");
  std::uint64_t power = 1;
  while (n-- > 0) power *= 10;
  return power;
}

}  // namespace qorm::nrt
