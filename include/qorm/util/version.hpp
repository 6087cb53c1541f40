#pragma once

#include <cstdint>
#include <string>

#include <qorm/util/value_coding.hpp>

namespace qorm {

struct MXFProductVersion {
  std::uint16_t major = 0;
  std::uint16_t minor = 0;
  std::uint16_t patch = 0;
  std::uint16_t build = 0;
  std::uint16_t release = 0;

  bool operator==(const MXFProductVersion&) const = default;
};

/// The toolkit version in the Identification set of every model that the library builds.
QORM_EXPORT MXFProductVersion getQormToolkitVersion();

/// The platform text in the Identification set of every model that the library builds.
QORM_EXPORT std::wstring getQormPlatform();

template <>
struct QORM_EXPORT util::ValueCoder<MXFProductVersion> {
  static constexpr std::size_t size = 10;
  static MXFProductVersion read(ByteReader& in);
  static void write(Bytes& out, const MXFProductVersion& version);
};

}  // namespace qorm
