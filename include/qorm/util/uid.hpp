#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <string>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// A 16-byte identifier, ordered bytewise.
struct QORM_EXPORT MXFUID {
  using Array = std::array<std::uint8_t, 16>;

  /// A new UUID. It costs a system call: start from `zero()` where the value is about to be replaced.
  MXFUID();
  constexpr explicit MXFUID(const Array& value) : bytes(value) {}
  static constexpr MXFUID zero() { return MXFUID(Array{}); }

  constexpr auto operator<=>(const MXFUID&) const = default;

  Array bytes;
};

/// Lower-case hexadecimal digits in groups of 8-4-4-4-12.
QORM_EXPORT std::string toString(const MXFUID& uid);

/// The source of the identifiers in a model that the library builds.
class QORM_EXPORT MXFUIDGenerator {
 public:
  virtual ~MXFUIDGenerator();
  virtual MXFUID generate() = 0;
};

/// Generates UUIDs. Used wherever a client supplies no generator.
class QORM_EXPORT QormDefaultUIDGenerator : public MXFUIDGenerator {
 public:
  MXFUID generate() override;
};

namespace util {

/// A random (RFC 4122 version 4) UUID.
QORM_EXPORT MXFUID generate_uuid();

template <>
struct ValueCoder<MXFUID> {
  static constexpr std::size_t size = 16;
  static MXFUID read(ByteReader& in) { return MXFUID(in.read<MXFUID::Array>()); }
  static void write(Bytes& out, const MXFUID& uid) { append(out, uid.bytes); }
};

}  // namespace util
}  // namespace qorm
