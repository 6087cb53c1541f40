#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qorm::util::platform {

/// An open file, closed with this object. An operation that fails returns false or -1, and `lastErrorText` says why.
class File {
 public:
  enum class Access { read, write, readWrite };
  enum class Advice { noCaching, readAhead, noReadAhead };

  File() = default;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { close(); }

  /// Only `Access::write` creates a missing file. A directory is refused in every access.
  bool open(const std::string& path, Access access, bool truncate);
  /// The descriptor is gone even after a failure: its number may already be another file's.
  bool close();
  bool isOpen() const { return descriptor_ != -1; }

  /// The system is free to ignore it.
  void advise(Advice advice);

  // These two may transfer fewer than `size` bytes. A signal does not make them fail.
  std::int64_t read(char* buffer, std::int64_t size);
  std::int64_t write(const char* buffer, std::int64_t size);

  bool seekTo(std::int64_t offset);
  /// After `seekTo` failed: whether that was for an offset past the furthest that the file system lets a file reach.
  bool isBeyondLimitAfterFailedSeek() const;
  /// False for a pipe, a FIFO, a socket or a terminal; nothing where the system fails to tell.
  std::optional<bool> isSeekable() const;
  std::int64_t size() const;
  bool truncate(std::int64_t size);
  /// Has the system put every byte written to the file on its storage device.
  bool sync();

 private:
  int descriptor_ = -1;
};

/// Asks the file system to offer only a range of the clip at `path`.
bool requestPartialAccess(const std::string& path, std::uint64_t offset, std::uint64_t duration);

/// The system's text for an `errno` value.
std::string errorText(int number);
std::string lastErrorText();

/// Forgets the last error, for `errorSinceCleared`.
void clearLastError();
/// The system's text for the last error since `clearLastError`, if there was one. A stream that failed keeps no reason
/// of its own, so this tells why, if the failure was the system's.
std::optional<std::string> errorSinceCleared();

}  // namespace qorm::util::platform
