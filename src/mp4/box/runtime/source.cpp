/*
 * Reads ranges of a file, either through the client's callbacks or from a block copied into
 * memory. A copy is filled with one read into a pool block; later reads are checked against the
 * range it covers and need no callback. Offsets stay those of the file in both cases, so callers
 * need not know which kind of source they use.
 */
#include "mp4/box/runtime/source.hpp"

#include <algorithm>
#include <utility>

namespace qorm::zr7 {

Result<Bytes> zr7_l_play_get_body(const Source& source, zr7_location range, Pool pool) {
  Bytes body = ZR7_TRY(Bytes::zeroFilled(source.com(), range.size, pool));
  ZR7_TRY(source.read(range.offset, body.view()));
  return body;
}

Status FileSource::read(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  constexpr std::uint32_t fromStart = 0;
  if (buffer.empty()) return ZR7_OK;
  const zr7_init& callbacks = com().callbacks;
  // The seek callback takes a signed offset, so a larger one is refused here instead of turning
  // negative.
  if (!std::in_range<std::int64_t>(offset)) return ZR7_ERR_IO;
  if (callbacks.fseek(file_, static_cast<std::int64_t>(offset), fromStart) != 0) return ZR7_ERR_IO;
  std::uint64_t count = 0;
  if (callbacks.fread(file_, buffer.data(), buffer.size(), &count) != 0 || count != buffer.size()) return ZR7_ERR_IO;
  return ZR7_OK;
}

Result<std::uint64_t> FileSource::size() const {
  std::uint64_t size = 0;
  if (com().callbacks.fsize(file_, &size) != 0) return ZR7_ERR_IO;
  return size;
}

Result<MemorySource> MemorySource::load(const Source& source, zr7_location range, Pool pool) {
  Bytes bytes = ZR7_TRY(zr7_l_play_get_body(source, range, pool));
  return MemorySource(source.com(), range.offset, std::move(bytes));
}

Status MemorySource::reload(const Source& source, zr7_location range, Pool pool) {
  offset_ = range.offset;
  Status filled = bytes_.resizeForOverwrite(com(), range.size, pool);
  if (filled == ZR7_OK) filled = source.read(range.offset, bytes_.view());
  if (filled != ZR7_OK) bytes_ = Bytes();
  // Needed on failure too: the block may have moved or been given up, and the base class still
  // points to the old bytes.
  hold(offset_, bytes_.view());
  return filled;
}

Status MemorySource::read(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
  const auto bytes = ZR7_TRY(view({offset, buffer.size()}));
  if (!bytes.empty()) zr7_l_memcpy(com(), buffer.data(), buffer.size(), bytes.data(), bytes.size());
  return ZR7_OK;
}

Result<Bytes> MemorySource::takeString(zr7_location& range) const {
  if (range.size == 0) return Bytes();
  const auto bytes = ZR7_TRY(view(range));
  const auto length = static_cast<std::size_t>(std::find(bytes.begin(), bytes.end(), 0) - bytes.begin());
  Bytes text = ZR7_TRY(Bytes::zeroFilled(com(), length + 1));
  ZR7_TRY(read(range.offset, text.view().first(length)));
  // Four bytes without a terminator give a length of 4 and a copy of 5, but the range advances by
  // 4, its whole size.
  range = range.after(std::min<std::uint64_t>(length + 1, range.size));
  return text;
}

Result<std::span<const std::uint8_t>> MemorySource::view(zr7_location range) const {
  // An offset before the block wraps to a huge start and fails the first test. With 20 bytes held
  // from 100, {110, 10} passes and {110, 11} does not.
  const std::uint64_t start = range.offset - offset_;
  if (start > bytes_.size() || range.size > bytes_.size() - start) return ZR7_ERR_INTERNAL;
  return std::span<const std::uint8_t>(bytes_.view().subspan(start, range.size));
}

}  // namespace qorm::zr7
