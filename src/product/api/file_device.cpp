/*
 * A byte device over a platform file, with its own idea of the position. Seeking only records
 * where the next transfer shall start; reads and writes then move the descriptor if it stands
 * elsewhere, and advance both positions together. Failures of the platform calls are thrown as
 * `std::ios_base::failure`. The state is created by `open` and dropped by `close`, and the
 * operations in between reach it through `opened()`, which throws if there is none.
 */
#include <algorithm>
#include <cerrno>
#include <utility>

#include <qorm/product/api/file_device.hpp>

#include "util/arithmetic.hpp"
#include "util/platform/file.hpp"
#include "util/utf8.hpp"

namespace qorm {
namespace {

using util::platform::File;

constexpr std::streamsize optimalBufferSize = 65536;
constexpr std::streamsize smallReadLimit = 512;
// 32 MiB; a longer request gets a short count, and the caller has to ask again for the rest.
constexpr std::streamsize readLimit = 0x200'0000;
// Bits 1 to 7 stay as they were given on opening; the others can be changed later.
constexpr int changeableHints = ~0xFE;

constexpr const char* badOpen = "bad open: ";
constexpr const char* badSeek = "bad seek: ";

[[noreturn]] void fail(const std::string& message) { throw std::ios_base::failure(message, std::io_errc::stream); }

// Has to follow the platform call directly, because it reports the last error, which another call
// might replace.
void checkCall(bool succeeded, const char* operation) {
  if (!succeeded) fail(operation + util::platform::lastErrorText());
}

// Looks at `in` and `out` alone; other mode flags have no effect here.
File::Access accessFor(std::ios_base::openmode mode) {
  const bool in = mode & std::ios_base::in;
  const bool out = mode & std::ios_base::out;
  if (!in && !out) fail("bad openmode");
  return !out ? File::Access::read : !in ? File::Access::write : File::Access::readWrite;
}

}  // namespace

struct file_device::impl {
  /// `truncate` holds only for a write-only file.
  impl(const std::string& path, std::ios_base::openmode mode, int openHints, bool truncate)
      : access(accessFor(mode)), hints(openHints) {
    checkCall(file.open(path, access, truncate && isWriteOnly()), badOpen);
    if (hints & no_caching) file.advise(File::Advice::noCaching);
    if (hints & no_read_ahead) file.advise(File::Advice::noReadAhead);
    if (hints & read_ahead) file.advise(File::Advice::readAhead);
    // Bytes read from a pipe are gone, so a reader must not take one for seekable. A writer may still ask how far it
    // has written.
    const auto canSeek = file.isSeekable();
    checkCall(canSeek.has_value(), badSeek);
    seekable = isWriteOnly() || *canSeek;
  }

  bool isWriteOnly() const { return access == File::Access::write; }

  /// Seeking costs nothing until a transfer needs the descriptor somewhere else. False where the position lies past
  /// the furthest that the file system lets a file reach, as a damaged offset may lead: nothing is there to read.
  bool moveToPosition() {
    if (osPosition == position) return true;
    if (!file.seekTo(position)) {
      if (file.isBeyondLimitAfterFailedSeek()) return false;
      fail(badSeek + util::platform::lastErrorText());
    }
    osPosition = position;
    return true;
  }

  std::int64_t end() const {
    // For a write-only file the end is the furthest position written through this device, so it is
    // also known for a pipe.
    const auto length = isWriteOnly() ? size : file.size();
    checkCall(length >= 0, badSeek);
    return length;
  }

  File::Access access;
  int hints;
  File file;
  std::int64_t position = 0;
  // Where the descriptor stands, while `position` is where the next transfer shall start.
  std::int64_t osPosition = 0;
  std::int64_t size = 0;  ///< The furthest that was written.
  bool seekable = true;
};

void file_device::open(const std::string& path, std::ios_base::openmode mode, int hints) {
  // The new state is complete before it replaces the old one, so a failed open leaves the previous
  // file in place.
  impl_ = std::make_shared<impl>(path, mode, hints, true);
}

void file_device::open(const std::wstring& path, std::ios_base::openmode mode, int hints) {
  open(util::to_utf8(path), mode, hints);
}

void file_device::open(std::uint64_t offset, std::uint64_t duration, const std::string& path,
                       std::ios_base::openmode mode, int hints) {
  // Opens without truncating, so that the contents survive if the partial request below is
  // refused. A write-only file is emptied after that, and the device takes over the new state
  // last.
  auto state = std::make_shared<impl>(path, mode, hints | partial, false);
  if (!util::platform::requestPartialAccess(path, offset, duration)) fail("bad partial offset/duration");
  if (state->isWriteOnly()) checkCall(state->file.truncate(0), badOpen);
  impl_ = std::move(state);
}

void file_device::open(std::uint64_t offset, std::uint64_t duration, const std::wstring& path,
                       std::ios_base::openmode mode, int hints) {
  open(offset, duration, util::to_utf8(path), mode, hints);
}

void file_device::close() {
  // The state is detached first, so the device counts as closed even if closing fails and throws.
  // Closing it again does nothing.
  if (const auto state = std::exchange(impl_, nullptr)) checkCall(state->file.close(), "bad close: ");
}

bool file_device::is_open() const { return impl_ && impl_->file.isOpen(); }

int file_device::hints() const { return opened().hints; }

int file_device::hints(int value) {
  const auto previous = hints();
  hints(value, changeableHints);
  return previous;
}

void file_device::hints(int value, int mask) {
  auto& bits = opened().hints;
  // Bits outside `mask`, and those fixed on opening, keep their value. With hints 0x03, value
  // 0x100 and mask 0x1FF, `changing` is 0x101 and the result 0x102: bit 1 is fixed and stays, bit
  // 0 is cleared.
  const auto changing = mask & changeableHints;
  bits = (bits & ~changing) | (value & changing);
}

std::streamsize file_device::read(char* buffer, std::streamsize n) {
  auto& state = opened();
  if (n <= 0) return 0;
  // -1 tells a Boost stream that the end is reached. A position that the file system cannot reach
  // counts as the end, just like a read that yields no bytes.
  if (!state.moveToPosition()) return -1;
  const auto count = state.file.read(buffer, std::min(n, state.hints & small_reads ? smallReadLimit : readLimit));
  checkCall(count >= 0, "bad read: ");
  if (count == 0) return -1;
  state.position = state.osPosition += count;
  return count;
}

// A Boost stream takes a short count for a good flush, and loses the rest.
std::streamsize file_device::write(const char* buffer, std::streamsize n) {
  auto& state = opened();
  checkCall(state.moveToPosition(), badSeek);
  std::streamsize done = 0;
  // Each round passes on what the last one left over. If a round fails, `position` still marks the
  // start of the whole call while `osPosition` has moved on, so the next transfer seeks back
  // first.
  while (done < n) {
    const auto count = state.file.write(buffer + done, n - done);
    checkCall(count >= 0, "bad write: ");
    done += count;
    state.osPosition += count;
  }
  state.position = state.osPosition;
  // Writing over earlier bytes must not pull the end back: after 100 bytes, a seek to 10 and 5
  // more bytes, the position is 15 but the size stays 100.
  state.size = std::max(state.size, state.position);
  return done;
}

std::streampos file_device::seek(std::streamoff offset, std::ios_base::seekdir way) {
  auto& state = opened();
  if (!state.seekable) fail(badSeek + util::platform::errorText(ESPIPE));
  if (way != std::ios_base::beg && way != std::ios_base::cur && way != std::ios_base::end) return state.position;
  const auto origin = way == std::ios_base::beg ? 0 : way == std::ios_base::cur ? state.position : state.end();
  // An overflowing sum becomes -1 and so fails like a negative target. A target past the end is
  // accepted.
  const auto target = util::checked_add(origin, offset).value_or(-1);
  if (target < 0) fail(badSeek + util::platform::errorText(EINVAL));
  return state.position = target;
}

void file_device::sync() { checkCall(opened().file.sync(), "bad sync: "); }

void file_device::truncate() {
  auto& state = opened();
  checkCall(state.file.truncate(state.position), "bad truncate: ");
  // Moves the end back as well, so that a write-only file seeks relative to its new length.
  state.size = state.position;
}

std::streamsize file_device::optimal_buffer_size() const {
  // Called for its check alone: a closed device throws.
  opened();
  return optimalBufferSize;
}

int file_device::alignment() const {
  opened();
  return 0;
}

file_device::impl& file_device::opened() const {
  if (!is_open()) fail("not open");
  return *impl_;
}

}  // namespace qorm
