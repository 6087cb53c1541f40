#include <qorm/util/version.hpp>

namespace qorm {

MXFProductVersion getQormToolkitVersion() { return {.major = 4, .minor = 27, .patch = 0, .build = 182, .release = 5}; }

// The text goes into files, where other programs look for it: it is the same on every system.
std::wstring getQormPlatform() { return L"Qorm (MacOS X)"; }

MXFProductVersion util::ValueCoder<MXFProductVersion>::read(ByteReader& in) {
  const auto number = [&] { return in.read<std::uint16_t>(); };
  return {number(), number(), number(), number(), number()};
}

void util::ValueCoder<MXFProductVersion>::write(Bytes& out, const MXFProductVersion& version) {
  externalize_all(out, version.major, version.minor, version.patch, version.build, version.release);
}

}  // namespace qorm
