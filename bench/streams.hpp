/*
 * Opens a file either as a standard stream or as a Boost stream over the library's file device, so
 * that the same benchmark can run on both.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <string_view>

#include <qorm/product/api/file_device.hpp>
#include <qorm/util/assertion.hpp>

namespace qorm::bench {

/// The two ways in which a client hands over a file.
enum class Stream { fstream, device };

inline const char* nameOf(Stream stream) { return stream == Stream::fstream ? "fstream" : "device"; }
inline Stream streamNamed(std::string_view name) {
  // Any name other than "device" gives fstream, a misspelt one too.
  return name == nameOf(Stream::device) ? Stream::device : Stream::fstream;
}

template <class Base, class Standard, class Device>
std::shared_ptr<Base> openStream(const std::filesystem::path& path, Stream stream, std::ios::openmode mode) {
  // A standard stream that cannot open the file does not throw here: it comes back with its
  // failbit set.
  if (stream == Stream::fstream) return std::make_shared<Standard>(path, mode | std::ios::binary);
  Device device;
  device.open(path.string(), mode);
  return std::make_shared<boost::iostreams::stream<Device>>(device);
}

inline auto openToRead(const std::filesystem::path& path, Stream stream) {
  return openStream<std::istream, std::ifstream, file_source>(path, stream, std::ios::in);
}

inline auto openToWrite(const std::filesystem::path& path, Stream stream) {
  return openStream<std::ostream, std::ofstream, file_sink>(path, stream, std::ios::out);
}

inline auto openToRewrite(const std::filesystem::path& path, Stream stream) {
  // For std::fstream, in with out needs an existing file and keeps its contents, where out alone
  // makes std::ofstream empty it.
  return openStream<std::iostream, std::fstream, file_device>(path, stream, std::ios::in | std::ios::out);
}

}  // namespace qorm::bench
