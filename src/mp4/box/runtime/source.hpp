#pragma once

#include <cstdint>
#include <span>

#include "mp4/box/runtime/pool.hpp"

namespace qorm::zr7 {

/// A range of the file. No payload starts at offset 0, which therefore means "not recorded".
struct zr7_location {
  std::uint64_t offset = 0;
  std::uint64_t size = 0;

  explicit operator bool() const { return offset != 0; }
  std::uint64_t end() const { return offset + size; }

  /// The range without its first `count` bytes, which it must hold.
  zr7_location after(std::uint64_t count) const { return {offset + count, size - count}; }
};

/// Bytes addressed by their offset in the file, so that one reader serves a box wherever it lies.
class Source {
 public:
  CommonContext& com() const { return *com_; }

  /// Fills `buffer` whole, or fails.
  virtual Status read(std::uint64_t offset, std::span<std::uint8_t> buffer) const = 0;

  /// The bytes that read would put in `buffer`, where the source holds them, and otherwise `buffer` so filled. They are
  /// valid while both are and the buffer is not written.
  Result<std::span<const std::uint8_t>> bytesAt(std::uint64_t offset, std::span<std::uint8_t> buffer) const {
    // Without a call where the source holds them: every header of every box of a fragment comes this way.
    if (const std::uint8_t* const bytes = held(offset, buffer.size())) return std::span(bytes, buffer.size());
    ZR7_TRY(read(offset, buffer));
    return std::span<const std::uint8_t>(buffer);
  }

  /// The `count` bytes from `offset` on where the source holds them in memory, else null.
  const std::uint8_t* held(std::uint64_t offset, std::uint64_t count) const {
    const std::uint64_t start = offset - heldOffset_;
    return start < held_.size() && count <= held_.size() - start ? held_.data() + start : nullptr;
  }

 protected:
  explicit Source(CommonContext& com) : com_(&com) {}
  Source(const Source&) = default;
  Source& operator=(const Source&) = default;
  ~Source() = default;

  /// The bytes of the file from `offset` on that the source holds in memory, which bytesAt then gives as they lie.
  void hold(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    heldOffset_ = offset;
    held_ = bytes;
  }

 private:
  CommonContext* com_;
  std::uint64_t heldOffset_ = 0;
  std::span<const std::uint8_t> held_;
};

/// A copy of `range`.
Result<Bytes> zr7_l_play_get_body(const Source& source, zr7_location range, Pool pool = Pool::structures);

/// The client's file. Its callbacks may throw.
class FileSource final : public Source {
 public:
  FileSource(CommonContext& com, void* file) : Source(com), file_(file) {}

  Status read(std::uint64_t offset, std::span<std::uint8_t> buffer) const override;
  Result<std::uint64_t> size() const;

 private:
  void* file_;
};

/// A range of the file, fetched with one read.
class MemorySource final : public Source {
 public:
  static Result<MemorySource> load(const Source& source, zr7_location range, Pool pool = Pool::structures);

  /// Holds `range` of `source` in place of what it held, in the same block where it is large enough: a walk that copies
  /// box after box allocates for the largest alone. On failure it holds nothing.
  Status reload(const Source& source, zr7_location range, Pool pool = Pool::structures);

  MemorySource(MemorySource&& other) noexcept : Source(other), offset_(other.offset_), bytes_(std::move(other.bytes_)) {
    other.hold(0, {});
  }
  MemorySource& operator=(MemorySource&& other) noexcept {
    if (&other == this) return *this;
    Source::operator=(other);
    offset_ = other.offset_;
    bytes_ = std::move(other.bytes_);
    other.hold(0, {});
    return *this;
  }
  ~MemorySource() = default;

  Status read(std::uint64_t offset, std::span<std::uint8_t> buffer) const override;

  const Bytes& bytes() const { return bytes_; }

  /// Takes the string at the start of `range`, which runs to the end of it if it has no terminator. The copy is always
  /// terminated, unless the range is empty.
  Result<Bytes> takeString(zr7_location& range) const;

 private:
  MemorySource(CommonContext& com, std::uint64_t offset, Bytes bytes)
      : Source(com), offset_(offset), bytes_(std::move(bytes)) {
    hold(offset_, bytes_.view());
  }

  Result<std::span<const std::uint8_t>> view(zr7_location range) const;

  std::uint64_t offset_;
  Bytes bytes_;
};

}  // namespace qorm::zr7
