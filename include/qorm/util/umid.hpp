#pragma once

#include <cstdint>
#include <utility>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// A SMPTE ST 330 unique material identifier.
struct QORM_EXPORT UMID {
  static constexpr std::size_t basicSize = 32;
  static constexpr std::size_t extendedSize = 64;

  /// A new basic UMID. It costs a system call: start from `zero()` where the value is about to be replaced.
  UMID();
  /// @throws util::assertion_failure unless `value` has one of the two sizes.
  explicit UMID(util::ByteSpan value);
  /// The basic UMID whose bytes are all zero.
  static UMID zero();

  bool operator==(const UMID&) const = default;

  std::uint32_t extended = 0;  ///< 1 for an extended UMID; any other value is basic.
  util::Bytes bytes;
};

/// @throws util::assertion_failure unless `size` is that of a basic or an extended UMID.
QORM_EXPORT bool isExtendedUMIDSize(std::uint64_t size);

template <>
struct QORM_EXPORT util::ValueCoder<UMID> {
  static UMID read(ByteReader& in);
  static void write(Bytes& out, const UMID& umid);
};

}  // namespace qorm
