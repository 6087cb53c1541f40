#include "mp4/reader/stream_callbacks.hpp"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <istream>

#include <boost/numeric/conversion/cast.hpp>

namespace qorm::zrwrap {
namespace {

using Size = std::uint64_t;

std::istream& clearedStream(void* file) {
  auto& stream = *static_cast<std::istream*>(file);
  stream.clear();
  return stream;
}

Size positionOf(std::istream& stream) { return static_cast<Size>(std::streamoff(stream.tellg())); }

int readStream(void* file, void* buffer, Size count, Size* countRead) {
  if (!file || !buffer || !countRead) return ZR7_ERR_ARGUMENT;
  auto& stream = clearedStream(file);
  stream.read(static_cast<char*>(buffer), boost::numeric_cast<std::streamsize>(count));
  *countRead = static_cast<Size>(stream.gcount());
  return !stream.fail() || stream.eof() ? ZR7_OK : ZR7_ERR_IO;
}

int seekStream(void* file, std::int64_t offset, std::uint32_t origin) {
  constexpr std::array directions{std::ios::beg, std::ios::cur, std::ios::end};
  if (!file) return ZR7_ERR_ARGUMENT;
  auto& stream = clearedStream(file);
  if (origin < directions.size()) stream.seekg(offset, directions[origin]);
  return stream.good() ? ZR7_OK : ZR7_ERR_IO;
}

int tellStream(void* file, Size* position) {
  if (!file || !position) return ZR7_ERR_ARGUMENT;
  *position = positionOf(clearedStream(file));
  return ZR7_OK;
}

int measureStream(void* file, Size* size) {
  if (!file || !size) return ZR7_ERR_ARGUMENT;
  auto& stream = clearedStream(file);
  const auto position = stream.tellg();
  *size = positionOf(stream.seekg(0, std::ios::end));
  return stream.seekg(position).good() ? ZR7_OK : ZR7_ERR_IO;
}

char* copyString(void*, char* destination, Size capacity, const char* source, Size count) {
  return count > capacity ? nullptr : std::strncpy(destination, source, count);
}

void* copyBytes(void*, void* destination, Size capacity, const void* source, Size count) {
  return count > capacity ? nullptr : std::memmove(destination, source, count);
}

}  // namespace

constexpr zr7_init streamCallbacks{
    .user = nullptr,
    .fread = readStream,
    .fwrite = nullptr,
    .fseek = seekStream,
    .ftell = tellStream,
    .fsize = measureStream,
    .malloc = [](void*, Size size) { return std::malloc(size); },
    .free = [](void*, void* block) { std::free(block); },
    .strncmp = [](void*, const char* a, const char* b, Size count) { return std::strncmp(a, b, count); },
    .strncpy = copyString,
    .memcmp = [](void*, const void* a, const void* b, Size count) { return std::memcmp(a, b, count); },
    .memcpy = copyBytes,
    .memmove = copyBytes,
    .memset = [](void*, void* block, int value, Size count) { return std::memset(block, value, count); },
};

}  // namespace qorm::zrwrap
