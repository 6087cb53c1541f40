#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/structure/handler.hpp>

#include "mxf/body/index/partition_index.hpp"

namespace qorm {

using MXFIndexTableSegments = std::vector<MXFIndexTableSegment>;

/// Turns edit units into offsets in their essence container, and those into offsets in the file. With `useOrdering`, a
/// lookup of a segment takes logarithmic time, and where segments overlap, time for each of variable size that covers
/// the edit unit and each distinct one of constant size as well; one of a partition takes logarithmic time if the
/// partitions are in order. Lookups throw `util::assertion_failure` if they find nothing.
///
/// The lists are the owner's, who must call `update`, `setPartitions` or `setSegments` after changing them.
class MXFIndexCalculator {
 public:
  class InitializingStructureHandler;
  class InitializingIndexHandler;

  /// Either list may be null. Without `useOrdering` every search is linear.
  MXFIndexCalculator(const MXFPartitionIndex* partitions, const MXFIndexTableSegments* segments, bool useOrdering);

  void update(bool useOrdering);
  void setPartitions(const MXFPartitionIndex* partitions);
  void setSegments(const MXFIndexTableSegments* segments);

  /// The last partition of `bodySID` that begins at or before `streamOffset`.
  const MXFPartitionRecord& findPartition(std::uint32_t bodySID, std::uint64_t streamOffset) const;
  /// The last partition whose pack begins before `fileOffset`. The partitions must be in file order.
  const MXFPartitionRecord& findPartitionAt(std::uint64_t fileOffset) const;
  /// A segment of constant-size edit units is open-ended, unless it is that of edit unit 0 alone. Where segments
  /// overlap, all that cover the edit unit must give it one place, or none is found.
  const MXFIndexTableSegment& findSegment(std::uint32_t bodySID, std::int64_t editUnit) const;

  std::uint64_t getStreamOffset(std::uint32_t bodySID, std::int64_t editUnit) const;
  /// The result always fits a stream offset.
  std::uint64_t getFileOffset(std::uint32_t bodySID, std::uint64_t streamOffset) const;
  /// At the key of a partition pack, this is the offset at which the container of the partition before goes on.
  std::uint64_t getStreamOffsetAt(std::uint64_t fileOffset) const;
  /// Where `editUnit` begins in the file.
  std::int64_t getEditUnitPosition(std::uint32_t bodySID, std::int64_t editUnit) const;

  /// How many segments, or runs of them, the lookups have looked at so far: the measure of what they cost.
  std::uint64_t getSegmentVisits() const { return visits_; }

 private:
  /// Edit units that the same segments of variable-size edit units cover, and those segments in list order.
  struct CoveredRun {
    std::uint32_t bodySID;
    std::int64_t first;
    std::int64_t end;
    std::vector<const MXFIndexTableSegment*> segments;
  };

  const std::vector<MXFPartitionRecord>& records() const;
  const MXFIndexTableSegment* coveringSegment(std::uint32_t bodySID, std::int64_t editUnit) const;
  void indexOverlaps();
  /// The segments of variable-size edit units that cover `editUnit`, in list order.
  std::span<const MXFIndexTableSegment* const> coveringRun(std::uint32_t bodySID, std::int64_t editUnit) const;
  /// Counts as a visit.
  bool isCovering(const MXFIndexTableSegment& segment, std::uint32_t bodySID, std::int64_t editUnit) const;
  /// Calls `visit` with each segment that covers `editUnit`.
  void forEachCovering(std::uint32_t bodySID, std::int64_t editUnit, auto visit) const;
  /// The stream offset that `segment`, which covers `editUnit`, gives it.
  std::uint64_t placeBy(const MXFIndexTableSegment& segment, std::int64_t editUnit) const;

  bool useOrdering_ = false;
  const MXFPartitionIndex* partitions_;
  bool partitionsOrdered_ = false;
  const MXFIndexTableSegments* segments_;
  bool segmentsOrdered_ = false;
  bool segmentsOverlap_ = false;  ///< Some edit unit is covered by two segments.
  /// Where the segments are out of order but apart, as where a footer repeats them: by bodySID and first edit unit.
  std::vector<const MXFIndexTableSegment*> sortedSegments_;
  /// Where they overlap, so that a lookup looks only at those that cover its edit unit: the runs of those of
  /// variable-size edit units, by bodySID and first edit unit; and those of constant-size ones, less their repeats.
  std::vector<CoveredRun> coveredRuns_;
  std::vector<const MXFIndexTableSegment*> constantSegments_;
  mutable std::uint64_t visits_ = 0;
};

/// Refills a calculator's partitions from the events of a structure that is already known. Nothing is checked.
class MXFIndexCalculator::InitializingStructureHandler : public DullMXFStructureHandler {
 public:
  InitializingStructureHandler(MXFPartitionIndex& index, MXFIndexCalculator& calculator)
      : index_(index), calculator_(calculator) {}

  void runIn(std::uint64_t length) override;
  void startStructure() override;
  void endStructure(bool) override { calculator_.setPartitions(&index_); }
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;

 private:
  MXFPartitionIndex& index_;
  MXFIndexCalculator& calculator_;
  bool runInGiven_ = false;
};

/// Refills a calculator's segments from the events of an index that is already known. Nothing is checked.
class MXFIndexCalculator::InitializingIndexHandler final : public MXFIndexHandler {
 public:
  InitializingIndexHandler(MXFIndexTableSegments& segments, MXFIndexCalculator& calculator)
      : segments_(segments), calculator_(calculator) {}

  void start() override { segments_.clear(); }
  void end() override { calculator_.setSegments(&segments_); }
  void indexTableSegment(const MXFIndexTableSegment& segment) override { segments_.push_back(segment); }

 private:
  MXFIndexTableSegments& segments_;
  MXFIndexCalculator& calculator_;
};

/// Edit units from `first` to before `end`.
struct MXFEditUnitSpan {
  bool empty() const { return end <= first; }

  std::int64_t first = 0;
  std::int64_t end = 0;
};

/// The edit units that the calculator finds `segment` for: one of constant-size edit units is open-ended.
MXFEditUnitSpan getCoveredEditUnits(const MXFIndexTableSegment& segment);

/// @throws util::assertion_failure if the segment's fields contradict its entries or its kind.
void validateSegment(const MXFIndexTableSegment& segment);

/// @throws util::assertion_failure if no partition has essence.
std::uint32_t getFirstEssenceBodySID(const MXFPartitionIndex& index);

/// @throws util::assertion_failure if no segment indexes `bodySID`.
std::uint32_t getIndexSID(const MXFIndexTableSegments& segments, std::uint32_t bodySID);

}  // namespace qorm
