#include <qorm/util/version.hpp>

namespace qorm {

MXFProductVersion getQormToolkitVersion() { return {.major = 4, .minor = 27, .patch = 0, .build = 182, .release = 5}; }

// Files name the system that wrote them, as other programs show it beside the product name.
#if defined(__APPLE__)
std::wstring getQormPlatform() { return L"Qorm (MacOS X)"; }
#elif defined(__linux__)
std::wstring getQormPlatform() { return L"Qorm (Linux)"; }
#else
#error "name this system in getQormPlatform"
#endif

MXFProductVersion util::ValueCoder<MXFProductVersion>::read(ByteReader& in) {
  const auto number = [&] { return in.read<std::uint16_t>(); };
  return {number(), number(), number(), number(), number()};
}

void util::ValueCoder<MXFProductVersion>::write(Bytes& out, const MXFProductVersion& version) {
  externalize_all(out, version.major, version.minor, version.patch, version.build, version.release);
}

}  // namespace qorm
