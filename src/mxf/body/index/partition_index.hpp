#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <qorm/mxf/structure/partition_pack.hpp>

#include "mxf/body/index/search.hpp"
#include "util/arithmetic.hpp"

namespace qorm {

/// One partition of a file.
struct MXFPartitionRecord {
  KLVKey key;
  std::uint64_t thisPartition = 0;  ///< Where the pack lies, whatever it says itself. The run-in is left out.
  MXFPartitionPack pack;
  std::uint64_t packByteCount = 0;  ///< The pack from its key on, and the fill item that follows it.

  MXFRandomIndexEntry entry() const { return {pack.bodySID, thisPartition}; }
};

/// The partitions of a file, normally in file order.
struct MXFPartitionIndex {
  static constexpr std::int64_t unknownRunIn = -1;

  bool isKnown() const { return runIn != unknownRunIn && !partitions.empty(); }

  // File offsets. One that a hostile pack puts beyond every stream is the largest offset.
  std::int64_t fileOffset(std::uint64_t partitionOffset) const { return util::saturating_add(runIn, partitionOffset); }
  std::int64_t packStart(const MXFPartitionRecord& record) const { return fileOffset(record.thisPartition); }
  std::int64_t metadataStart(const MXFPartitionRecord& record) const {
    return util::saturating_add(packStart(record), record.packByteCount);
  }
  std::int64_t indexStart(const MXFPartitionRecord& record) const {
    return util::saturating_add(metadataStart(record), record.pack.headerByteCount);
  }
  std::int64_t bodyStart(const MXFPartitionRecord& record) const {
    return util::saturating_add(indexStart(record), record.pack.indexByteCount);
  }

  /// The number of the record at `thisPartition`, sought among the first `count`, which must be in file order.
  std::optional<std::size_t> find(std::uint64_t thisPartition, std::size_t count) const {
    const auto* record = lastNotAfter(std::span(partitions).first(count),
                                      [&](const MXFPartitionRecord& r) { return thisPartition < r.thisPartition; });
    if (!record || record->thisPartition != thisPartition) return std::nullopt;
    return static_cast<std::size_t>(record - partitions.data());
  }

  std::int64_t runIn = unknownRunIn;
  std::vector<MXFPartitionRecord> partitions;
};

}  // namespace qorm
