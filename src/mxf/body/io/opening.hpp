#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <vector>

#include "mxf/body/index/calculator.hpp"
#include "mxf/body/io/structure_replay.hpp"

namespace qorm {

/// One opening of a file by the random reader: finds its partitions, and reads the packs and index table segments of
/// those that an earlier opening has not. A file that ends inside a pack or an index opens without that partition.
class Opening {
 public:
  /// `index` has the run-in, and the partitions of earlier openings.
  Opening(std::istream& stream, MXFPartitionIndex& index, StructureReplay& replay)
      : stream_(stream), index_(index), records_(index.partitions), replay_(replay), known_(records_.size()) {}

  /// Adds what it finds to the index and to `segments`, or throws and leaves both as they were.
  void run(bool searchLastPartition, MXFIndexTableSegments& segments);

 private:
  enum class Extent {
    link,  ///< The pack, whatever follows it.
    pack,
    packAndIndex,
  };

  struct Partition {
    MXFPartitionRecord record;
    MXFIndexTableSegments segments;
  };

  void listPartitions(bool searchLastPartition);
  void walkPartitions(std::uint64_t offset);
  void listKnownChain(std::size_t last);
  void walkFromLastPartition();
  void readPartitionAfterHeader();

  void readPartitions();
  std::optional<Partition> readFooterPartition(std::optional<std::size_t> walked);
  const MXFPartitionRecord* readListedPartition(std::size_t entry);
  const MXFPartitionRecord& keep(Partition partition, std::optional<std::size_t> place);
  std::optional<std::size_t> recordOf(std::size_t entry) const;
  bool needsReading(std::size_t record) const;

  std::optional<Partition> read(std::uint64_t offset, Extent extent);
  void mergeInto(MXFIndexTableSegments& segments);

  std::istream& stream_;
  MXFPartitionIndex& index_;
  std::vector<MXFPartitionRecord>& records_;
  StructureReplay& replay_;

  std::size_t known_;  ///< How many leading records have had their index read.
  std::vector<MXFRandomIndexEntry> entries_;
  std::uint32_t skippedIndexSID_ = 0;  ///< That of an index which the footer holds complete.
  MXFIndexTableSegments completeIndex_;
  MXFIndexTableSegments newSegments_;
};

}  // namespace qorm
