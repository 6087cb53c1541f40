/*
 * Converts colour correction values between half-precision numbers and decimal text. Both
 * directions do their rounding in whole numbers, through divideToNearestEven, so ties go to the
 * even neighbour. Reading goes from text to single precision and from there to Binary16; writing
 * scales the number to an integer and places the decimal point by hand, so no locale takes part.
 */
#include "nrt/values/colour_correction.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "nrt/values/classic_stream.hpp"
#include "nrt/values/numbers.hpp"

namespace qorm::nrt {
namespace {

/// Five digits tell all half-precision numbers apart.
constexpr std::size_t cdlPrecision = 5;
constexpr std::uint8_t notFinite = 31;
// Exponent 30 with a full mantissa, which is 65504.
constexpr std::uint64_t largestFiniteBits = 0x7BFF;

// Halves go to the even quotient: 5/2 gives 2 and 7/2 gives 4.
std::uint64_t divideToNearestEven(std::uint64_t value, std::uint64_t divisor) {
  const auto quotient = value / divisor;
  const auto twiceRest = 2 * (value % divisor);
  return quotient + (twiceRest > divisor || (twiceRest == divisor && quotient % 2 == 1) ? 1 : 0);
}

double magnitude(const Binary16& value) {
  // An exponent of 0 marks a subnormal number, which lacks the implied 1024. For 1.0 the exponent
  // is 15 and the mantissa 0: 1024 x 2^-10.
  return value.exponent == 0 ? std::ldexp(value.mantissa, -24) : std::ldexp(1024 + value.mantissa, value.exponent - 25);
}

/// The number d.ddd x 10^exponent.
std::string placePoint(std::string digits, int exponent) {
  // With digits "12345", exponent -5 gives "1.2345e-5", -2 gives "0.012345" and 1 gives "12.345".
  if (exponent < -3) return digits.insert(1, 1, '.') + 'e' + std::to_string(exponent);
  if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
  if (wholeDigits < digits.size()) return digits.insert(wholeDigits, 1, '.');
  digits.resize(wholeDigits, '0');
  return digits;
}

/// The exponent and mantissa bits for those of a single-precision number.
std::uint64_t toHalfMagnitude(std::uint32_t exponent, std::uint32_t mantissa) {
  constexpr std::uint32_t droppedBits = 13, smallestNormal = 113, smallestSubnormal = 103;
  if (exponent < smallestSubnormal) return 0;
  if (exponent == 255) {
    // A NaN whose upper mantissa bits are all zero keeps a 1 at the bottom; with an empty mantissa
    // it would become an infinity.
    return std::uint32_t{notFinite} << 10 | std::max(mantissa >> droppedBits, std::min(mantissa, 1U));
  }
  if (exponent < smallestNormal) {
    // The implied leading 1 is written out, and each step below exponent 113 drops one more bit.
    return divideToNearestEven(1U << 23 | mantissa, 1U << (droppedBits + smallestNormal - exponent));
  }
  // A mantissa that rounds up past its field carries into the exponent.
  const auto rebiased = (exponent - smallestNormal + 1) << 23 | mantissa;
  // From 65520 on, rounding would reach the bits of infinity, so the result is held at 65504.
  return std::min(divideToNearestEven(rebiased, 1U << droppedBits), largestFiniteBits);
}

}  // namespace

std::string formatCDL(const CDLField& field, const std::vector<Binary16>& values) {
  std::string text;
  for (auto i = field.first; i < field.first + field.count; ++i) {
    if (i != field.first) text += ' ';
    // Values missing from the end of the list are written as neutral ones.
    text += writeBinary16Decimal(i < values.size() ? values[i] : neutralCDL[i], cdlPrecision);
  }
  return text;
}

void readCDL(const CDLField& field, std::string_view text, CDLValues& values) {
  meridcore::istringstream_classic in(text);
  // Where no number is found, `value` stays 0 and the stream stays failed, so the one check after
  // the loop covers all fields, as well as any text left over.
  for (auto i = field.first; i < field.first + field.count; ++i) {
    float value = 0;
    in >> value;
    values[i] = toBinary16(value);
  }
  util::assert_true(in.usedUp(), field.condition);
}

std::string writeBinary16Decimal(const Binary16& value, std::size_t precision) {
  const auto coded = Binary16::fromBits(value.toBits());
  util::assert_true(precision >= 1 && precision <= 6, "valid Binary16 precision");
  util::assert_true(coded.exponent != notFinite, "Binary16 is finite");
  const std::string sign = coded.sign ? "-" : "";

  // Scaled so, even the smallest number has seven digits, and the product is exact in double precision.
  constexpr int scaleDigits = 14;
  const auto scaled = static_cast<std::uint64_t>(magnitude(coded) * static_cast<double>(powerOf10(scaleDigits)));
  // Zero has a single digit, so the subtraction below would wrap.
  if (scaled == 0) return sign + placePoint(std::string(precision, '0'), 0);
  // At least 1, since `scaled` has seven digits or more and `precision` is at most 6.
  const auto droppedDigits = std::to_string(scaled).size() - precision;
  const auto digits = std::to_string(divideToNearestEven(scaled, powerOf10(droppedDigits)));
  // Rounding may add a digit, which is counted here and then cut off: at precision 2, 0.99951
  // rounds to "100", which gives exponent 0 and "1.0".
  const auto exponent = static_cast<int>(digits.size() + droppedDigits) - 1 - scaleDigits;
  return sign + placePoint(digits.substr(0, precision), exponent);
}

Binary16 toBinary16(float value) {
  // Infinities and NaNs may pass; toHalfMagnitude has a case for them.
  util::assert_true(!std::isfinite(value) || std::abs(value) < 65536, "valid Binary16 value");
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const auto sign = bits >> 31 << 15;
  return Binary16::fromBits(static_cast<std::uint16_t>(sign | toHalfMagnitude(bits >> 23 & 0xFF, bits & 0x7FFFFF)));
}

}  // namespace qorm::nrt
