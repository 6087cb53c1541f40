#include "util/platform/file.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace qorm::util::platform {
namespace {

std::int64_t retryInterrupted(auto call) {
  while (true) {
    const auto result = call();
    if (result != -1 || errno != EINTR) return result;
  }
}

// `strerror_r` has two forms: GNU's returns the text, and POSIX's puts it into the buffer and returns 0.
[[maybe_unused]] const char* textFrom(const char* result, const char*) { return result; }
[[maybe_unused]] const char* textFrom(int result, const char* buffer) { return result == 0 ? buffer : nullptr; }

}  // namespace

bool File::open(const std::string& path, Access access, bool truncate) {
  constexpr mode_t permissions = 0666;
  const int flags = access == Access::read ? O_RDONLY : access == Access::write ? O_WRONLY | O_CREAT : O_RDWR;
  close();
  descriptor_ = ::open(path.c_str(), flags | (truncate ? O_TRUNC : 0), permissions);
  // The system refuses a directory only for writing; read, it would fail at the first byte instead.
  struct stat status {};
  if (isOpen() && ::fstat(descriptor_, &status) == 0 && S_ISDIR(status.st_mode)) {
    close();
    errno = EISDIR;
  }
  return isOpen();
}

bool File::close() { return !isOpen() || ::close(std::exchange(descriptor_, -1)) == 0; }

void File::advise(Advice advice) {
  const int pattern = advice == Advice::noCaching   ? POSIX_FADV_NOREUSE
                      : advice == Advice::readAhead ? POSIX_FADV_SEQUENTIAL
                                                    : POSIX_FADV_RANDOM;
  ::posix_fadvise(descriptor_, 0, 0, pattern);
}

std::int64_t File::read(char* buffer, std::int64_t size) {
  return retryInterrupted([&] { return ::read(descriptor_, buffer, static_cast<std::size_t>(size)); });
}

std::int64_t File::write(const char* buffer, std::int64_t size) {
  const auto count = retryInterrupted([&] { return ::write(descriptor_, buffer, static_cast<std::size_t>(size)); });
  if (count != 0 || size == 0) return count;
  errno = ENOSPC;  // A caller that waited for progress would never end.
  return -1;
}

bool File::seekTo(std::int64_t offset) { return ::lseek(descriptor_, offset, SEEK_SET) == offset; }

bool File::isBeyondLimitAfterFailedSeek() const { return errno == EINVAL; }

std::optional<bool> File::isSeekable() const {
  if (::lseek(descriptor_, 0, SEEK_CUR) != -1) return true;
  if (errno == ESPIPE) return false;
  return std::nullopt;
}

std::int64_t File::size() const {
  struct stat status {};
  return ::fstat(descriptor_, &status) == 0 ? status.st_size : -1;
}

bool File::truncate(std::int64_t size) { return ::ftruncate(descriptor_, size) == 0; }

bool File::sync() {
  return retryInterrupted([&] { return ::fsync(descriptor_); }) == 0;
}

// The request is `fsctl` 80107707h with the two numbers. Linux has neither the call nor the disc drives' file system.
bool requestPartialAccess(const std::string&, std::uint64_t, std::uint64_t) {
  errno = ENOTTY;
  return false;
}

std::string errorText(int number) {
  std::array<char, 1024> buffer{};
  const auto* text = textFrom(::strerror_r(number, buffer.data(), buffer.size()), buffer.data());
  return text ? text : "Unknown error (" + std::to_string(number) + ")";
}

std::string lastErrorText() { return errorText(errno); }

void clearLastError() { errno = 0; }

std::optional<std::string> errorSinceCleared() {
  if (errno == 0) return std::nullopt;
  return lastErrorText();
}

}  // namespace qorm::util::platform
