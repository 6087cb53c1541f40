#pragma once

#include <cstdint>
#include <string>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// The version of a program, as an Identification set gives it (SMPTE ST 377-1).
struct MXFProductVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t patch = 0;
  std::uint16_t build = 0;
  std::uint16_t release = 0;  ///< 0 unknown, 1 released, 2 development, 3 patched, 4 beta, 5 private build.

  bool operator==(const MXFProductVersion&) const = default;
};

/// The toolkit version in the Identification set of every model that the library builds.
QORM_EXPORT MXFProductVersion getQormToolkitVersion();

/// The platform text in the Identification set of every model that the library builds: the product name and the
/// system that the library was built for, "Qorm (Linux)" or "Qorm (MacOS X)".
QORM_EXPORT std::wstring getQormPlatform();

template <>
struct QORM_EXPORT util::ValueCoder<MXFProductVersion> {
  static constexpr std::size_t size = 10;
  static MXFProductVersion read(ByteReader& in);
  static void write(Bytes& out, const MXFProductVersion& version);
};

}  // namespace qorm
