#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "mxf/body/index/calculator.hpp"
#include "mxf/body/io/rewriter/rewrite_batch.hpp"

namespace qorm {

/// The file that is being rewritten, and what the rewriter has learnt of it.
struct RewrittenFile {
  explicit RewrittenFile(std::iostream& file) : stream(file), batch(file) {}
  RewrittenFile(const RewrittenFile&) = delete;
  RewrittenFile& operator=(const RewrittenFile&) = delete;

  /// Forgets where the packs of the last structure were found. Called when a new one starts.
  void forgetPlaces();
  /// Takes where each pack was found from the random index of the structure, which the random reader gives in the
  /// order of its partitions. A sequential reader passes on the file's own, which may lie: so the places serve only to
  /// refuse. One that lists another number of partitions says nothing of which is which.
  void learnPlaces(const std::vector<MXFRandomIndexEntry>& entries);

  /// The numbers of the records whose packs give `thisPartition` as their place.
  std::span<const std::size_t> claimantsOf(std::uint64_t thisPartition);

  /// Recovers the stream from an earlier failure, and leaves it after the key.
  /// @throws klvutil::parse_error if the file ends before that.
  KLVKey readKeyAt(std::int64_t position);

  /// Whether a partition pack of the same kind as `key` (header, body or footer) begins at `position`. Reads as
  /// `readKeyAt` does.
  bool hasPackAt(std::int64_t position, const KLVKey& key);

  /// The size of the pack of `record`, if it lies where the record places it; else nothing. A record holds the pack's
  /// own ThisPartition, which may name the place of another partition, and the pack there may even be a copy of its
  /// own. So the place must also be where the reader found the record's pack, if the structure told, and no other
  /// record may give that place with the same pack. Reads as `readKeyAt` does.
  std::optional<std::uint64_t> measurePackOf(const MXFPartitionRecord& record);

  /// Whether the `size` bytes from `start` on end within the file, and before the partition after `record`. The byte
  /// counts and lengths that give a region its size are the file's own, and may be wrong.
  bool endsWithin(const MXFPartitionRecord& record, std::int64_t start, std::uint64_t size);

  /// "the footer partition at byte 331289", for messages.
  std::string nameOf(const MXFPartitionRecord& record) const;

  std::iostream& stream;
  RewriteBatch batch;  ///< Every region that is not written directly goes through this.
  MXFPartitionIndex index;
  MXFIndexTableSegments segments;
  MXFIndexCalculator calculator{&index, &segments, true};

 private:
  std::size_t numberOf(const MXFPartitionRecord& record) const;
  /// Where the pack of `record` was found, or else where it says it lies.
  std::uint64_t placeOf(const MXFPartitionRecord& record) const;
  bool hasTwin(const MXFPartitionRecord& record);

  std::vector<std::uint64_t> foundPlaces_;  ///< Partition offsets, one for each record, if the structure gave them.
  std::vector<std::size_t> claims_;         ///< The records by the place they claim; made when first needed.
};

}  // namespace qorm
