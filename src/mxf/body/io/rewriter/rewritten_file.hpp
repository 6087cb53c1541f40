#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>

#include "mxf/body/index/calculator.hpp"

namespace qorm {

/// The file that is being rewritten, and what the rewriter has learnt of it.
struct RewrittenFile {
  explicit RewrittenFile(std::iostream& file) : stream(file) {}
  RewrittenFile(const RewrittenFile&) = delete;
  RewrittenFile& operator=(const RewrittenFile&) = delete;

  /// Recovers the stream from an earlier failure, and leaves it after the key.
  /// @throws klvutil::parse_error if the file ends before that.
  KLVKey readKeyAt(std::int64_t position);

  /// Whether a partition pack of the same kind as `key` (header, body or footer) begins at `position`. Reads as
  /// `readKeyAt` does.
  bool hasPackAt(std::int64_t position, const KLVKey& key);

  /// The size of the pack of `record`, if it lies where the record places it; else nothing. A record holds the pack's
  /// own ThisPartition, which may name the place of another partition. Reads as `readKeyAt` does.
  std::optional<std::uint64_t> measurePackOf(const MXFPartitionRecord& record);

  /// Whether the `size` bytes from `start` on end within the file, and before the partition after `record`. The byte
  /// counts and lengths that give a region its size are the file's own, and may be wrong.
  bool endsWithin(const MXFPartitionRecord& record, std::int64_t start, std::uint64_t size);

  std::iostream& stream;
  MXFPartitionIndex index;
  MXFIndexTableSegments segments;
  MXFIndexCalculator calculator{&index, &segments, true};
};

}  // namespace qorm
