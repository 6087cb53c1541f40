#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <qorm/util/binary16.hpp>

// The numbers of an ASC CDL colour correction, to text and back.

namespace qorm::nrt {

/// The values that one element holds.
struct CDLField {
  std::size_t first;
  std::size_t count;
  const char* condition;
};

inline constexpr CDLField cdlSlope{0, 3, "valid ASCCDLSlope"};
inline constexpr CDLField cdlOffset{3, 3, "valid ASCCDLOffset"};
inline constexpr CDLField cdlPower{6, 3, "valid ASCCDLPower"};
inline constexpr CDLField cdlSaturation{9, 1, "valid ASCCDLSaturation"};

using CDLValues = std::array<Binary16, 10>;

/// The correction that changes nothing.
inline constexpr CDLValues neutralCDL = [] {
  constexpr Binary16 zero, one{.sign = 0, .exponent = 15, .mantissa = 0};
  return CDLValues{one, one, one, zero, zero, zero, one, one, one, one};
}();

/// Values beyond the end of `values` are neutral.
std::string formatCDL(const CDLField& field, const std::vector<Binary16>& values);
void readCDL(const CDLField& field, std::string_view text, CDLValues& values);

/// A finite number with 1 to 6 significant digits; below 0.001 with an exponent.
std::string writeBinary16Decimal(const Binary16& value, std::size_t precision);

/// The nearest number, ties to even; from 65504 up to 65536 the largest finite one.
Binary16 toBinary16(float value);

}  // namespace qorm::nrt
