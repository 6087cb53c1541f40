/*
 * Answers where an edit unit of a container lies in a file. An index segment turns the edit unit
 * into an offset in the essence stream, and a partition record turns that offset into a place in
 * the file; getEditUnitPosition chains the two. setPartitions and setSegments check beforehand
 * whether their lists are in order, and the latter also looks for overlaps and builds search
 * tables of pointers into the segment list. The lists are borrowed, and after a change to one its
 * setter or update has to run again.
 */
#include "mxf/body/index/calculator.hpp"

#include <algorithm>
#include <functional>
#include <limits>
#include <set>
#include <tuple>
#include <utility>

#include <qorm/mxf/structure/keys.hpp>

#include "mxf/body/index/search.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

constexpr const char* foundEditUnit = "found edit unit in index";
constexpr const char* foundStreamOffset = "found partition for streamOffset";
constexpr const char* validStart = "valid index start position";

/// A record that an initializing handler took may have any key.
bool isFooter(const MXFPartitionRecord& record) {
  return isPartitionPackKey(record.key) && isFooterPartitionKey(record.key);
}

std::pair<std::uint32_t, std::uint64_t> bodyPosition(const MXFPartitionRecord& record) {
  return {record.pack.bodySID, record.pack.bodyOffset};
}

// Footers belong at the end, and the rest must not go back in bodySID or, within one, in
// bodyOffset. The positions (1, 0), (1, 500), (2, 0) and then a footer are in order; equal
// neighbours are too. findPartition searches by the same order.
bool breaksPartitionOrder(const MXFPartitionRecord& before, const MXFPartitionRecord& record) {
  return !isFooter(record) && (isFooter(before) || bodyPosition(record) < bodyPosition(before));
}

bool breaksSegmentOrder(const MXFIndexTableSegment& before, const MXFIndexTableSegment& segment) {
  if (segment.bodySID != before.bodySID) return segment.bodySID < before.bodySID;
  const auto end = [](const auto& s) { return util::wrapping_add(s.indexStartPosition, s.indexDuration); };
  // Going back in the start alone is allowed if the end does not go back too: 10 to 20 followed by
  // 5 to 30 passes, followed by 0 to 5 it does not. A search by start may thus miss, which
  // coveringSegment makes up for by checking what it found.
  return segment.indexStartPosition < before.indexStartPosition && end(segment) < end(before);
}

bool hasConstantSize(const MXFIndexTableSegment& segment) { return segment.editUnitByteCount != 0; }

bool isFirstEditUnitAlone(const MXFIndexTableSegment& segment) {
  return segment.indexStartPosition == 0 && segment.indexDuration == 1;
}

/// Whether a segment gives the same edit units the same places as another.
bool repeats(const MXFIndexTableSegment& segment, const MXFIndexTableSegment& other) {
  // Compares stream offsets only, as placeBy uses no other field of an entry. The caller has to
  // compare the edit units covered.
  return segment.editUnitByteCount == other.editUnitByteCount &&
         std::ranges::equal(segment.indexEntryArray, other.indexEntryArray, {}, &MXFIndexEntry::streamOffset,
                            &MXFIndexEntry::streamOffset);
}

/// Whether two segments of one container might place a common edit unit differently: a repeat of a segment cannot.
bool haveOverlap(const MXFIndexTableSegments& segments) {
  struct Span {
    auto operator<=>(const Span& other) const {
      // The byte count comes last so that constant-size segments with the same span and size end
      // up side by side, where adjacent_find can see them as repeats.
      return std::tuple(bodySID, first, end, segment->editUnitByteCount) <=>
             std::tuple(other.bodySID, other.first, other.end, other.segment->editUnitByteCount);
    }
    bool operator==(const Span& other) const { return (*this <=> other) == 0; }

    std::uint32_t bodySID;
    std::int64_t first;
    std::int64_t end;
    const MXFIndexTableSegment* segment;
  };
  std::vector<Span> spans;
  spans.reserve(segments.size());
  for (const auto& segment : segments) {
    const auto covered = getCoveredEditUnits(segment);
    if (!covered.empty()) spans.push_back({segment.bodySID, covered.first, covered.end, &segment});
  }
  // Sorted spans that do not overlap so far end before the next one begins.
  std::ranges::sort(spans);
  return std::ranges::adjacent_find(spans, [](const Span& before, const Span& span) {
           const bool repeat = span == before && repeats(*span.segment, *before.segment);
           return !repeat && span.bodySID == before.bodySID && span.first < before.end;
         }) != spans.end();
}

/// The bodySID of a segment and the first edit unit that it covers.
std::pair<std::uint32_t, std::int64_t> firstCovered(const MXFIndexTableSegment* segment) {
  return {segment->bodySID, getCoveredEditUnits(*segment).first};
}

bool covers(const MXFIndexTableSegment& segment, std::int64_t editUnit) {
  const auto covered = getCoveredEditUnits(segment);
  return covered.first <= editUnit && editUnit < covered.end;
}

const MXFPartitionRecord* findLast(const std::vector<MXFPartitionRecord>& records, auto test) {
  const auto found = std::find_if(records.rbegin(), records.rend(), test);
  return found == records.rend() ? nullptr : &*found;
}

}  // namespace

MXFIndexCalculator::MXFIndexCalculator(const MXFPartitionIndex* partitions, const MXFIndexTableSegments* segments,
                                       bool useOrdering)
    : partitions_(partitions), segments_(segments) {
  update(useOrdering);
}

void MXFIndexCalculator::update(bool useOrdering) {
  useOrdering_ = useOrdering;
  setPartitions(partitions_);
  setSegments(segments_);
}

void MXFIndexCalculator::setPartitions(const MXFPartitionIndex* partitions) {
  partitions_ = partitions;
  // records() asserts on a null index, so the pointer is tested before the call, and partitions_
  // must be assigned by then.
  partitionsOrdered_ =
      useOrdering_ && partitions && std::ranges::adjacent_find(records(), breaksPartitionOrder) == records().end();
}

void MXFIndexCalculator::setSegments(const MXFIndexTableSegments* segments) {
  segments_ = segments;
  segmentsOrdered_ =
      useOrdering_ && segments && std::ranges::adjacent_find(*segments, breaksSegmentOrder) == segments->end();
  // Worked out even without ordering, because findSegment then still has to compare overlapping
  // segments.
  segmentsOverlap_ = segments && haveOverlap(*segments);
  sortedSegments_.clear();
  coveredRuns_.clear();
  constantSegments_.clear();
  if (!useOrdering_ || !segments) return;
  // Leaves sortedSegments_ empty, as a search there presumes that segments lie apart.
  if (segmentsOverlap_) return indexOverlaps();
  // Also where they are in order, for the edit units that an empty segment hides from the binary search.
  for (const auto& segment : *segments) {
    if (!getCoveredEditUnits(segment).empty()) sortedSegments_.push_back(&segment);
  }
  // Stable, so that the first of the repeats of a segment comes first, as in the list.
  std::ranges::stable_sort(sortedSegments_, {}, firstCovered);
}

// Each segment joins the runs within what it covers, which are an edit unit long at least: so there are no more
// places in the runs than there are entries in the segments.
void MXFIndexCalculator::indexOverlaps() {
  std::vector<std::pair<std::uint32_t, std::int64_t>> bounds;
  std::set<std::tuple<std::uint32_t, std::int64_t, std::int64_t, std::int64_t, std::uint32_t>> constantKinds;
  for (const auto& segment : *segments_) {
    const auto covered = getCoveredEditUnits(segment);
    if (covered.empty()) continue;
    // Kept out of the runs: a constant-size segment usually has no upper end, so it would join
    // every run after its start.
    if (hasConstantSize(segment)) {
      // A repeat places each edit unit as the first does.
      const auto kind = std::tuple(segment.bodySID, segment.indexStartPosition, covered.first, covered.end,
                                   segment.editUnitByteCount);
      if (constantKinds.insert(kind).second) constantSegments_.push_back(&segment);
      continue;
    }
    bounds.emplace_back(segment.bodySID, covered.first);
    bounds.emplace_back(segment.bodySID, covered.end);
  }
  std::ranges::sort(bounds);
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  // Cuts the covered range at every bound: segments 0 to 10 and 5 to 15 give the runs 0 to 5, 5 to
  // 10 and 10 to 15. Neighbours with different bodySIDs form no run.
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    if (bounds[i].first == bounds[i + 1].first) {
      coveredRuns_.push_back({bounds[i].first, bounds[i].second, bounds[i + 1].second, {}});
    }
  }
  // A second pass in list order keeps the segments of each run in that order, which
  // coveringSegment and forEachCovering count on.
  for (const auto& segment : *segments_) {
    const auto covered = getCoveredEditUnits(segment);
    if (covered.empty() || hasConstantSize(segment)) continue;
    auto run = std::ranges::lower_bound(coveredRuns_, std::pair(segment.bodySID, covered.first), {},
                                        [](const CoveredRun& r) { return std::pair(r.bodySID, r.first); });
    for (; run != coveredRuns_.end() && run->bodySID == segment.bodySID && run->first < covered.end; ++run) {
      run->segments.push_back(&segment);
    }
  }
  // Gaps between segments are runs without a segment, such as 10 to 20 between 0 to 10 and 20 to
  // 30.
  std::erase_if(coveredRuns_, [](const CoveredRun& run) { return run.segments.empty(); });
}

const MXFPartitionRecord& MXFIndexCalculator::findPartition(std::uint32_t bodySID, std::uint64_t streamOffset) const {
  const auto holds = [&](const MXFPartitionRecord& record) {
    // There is no upper limit here: with body offsets 0, 500 and 900 in one container, stream
    // offset 600 falls to the second record and every offset from 900 on to the third.
    return record.pack.bodySID == bodySID && record.pack.bodyOffset <= streamOffset;
  };
  const auto comesAfter = [&](const MXFPartitionRecord& record) {
    return isFooter(record) || std::pair(bodySID, streamOffset) < bodyPosition(record);
  };
  const auto* candidate =
      partitionsOrdered_ ? lastNotAfter<MXFPartitionRecord>(records(), comesAfter) : findLast(records(), holds);
  util::assert_true(candidate && holds(*candidate), foundStreamOffset);
  return *candidate;
}

const MXFPartitionRecord& MXFIndexCalculator::findPartitionAt(std::uint64_t fileOffset) const {
  const auto* found = lastNotAfter<MXFPartitionRecord>(records(), [&](const MXFPartitionRecord& record) {
    // Needs the records in file order. A pack that starts exactly at the offset counts as later:
    // with packs at 0 and 1000, offset 1000 belongs to the first partition and 1001 to the second,
    // while 0 finds none.
    return std::cmp_greater_equal(partitions_->packStart(record), fileOffset);
  });
  util::assert_true(found, "found partition for fileOffset");
  return *found;
}

const MXFIndexTableSegment& MXFIndexCalculator::findSegment(std::uint32_t bodySID, std::int64_t editUnit) const {
  const auto* segment = coveringSegment(bodySID, editUnit);
  util::assert_true(segment, foundEditUnit);
  if (segmentsOverlap_) {
    // A writer that starts every segment at edit unit 0 gives several places for one edit unit; none can be trusted.
    const auto offset = placeBy(*segment, editUnit);
    forEachCovering(bodySID, editUnit, [&](const MXFIndexTableSegment& other) {
      util::assert_true(&other == segment || placeBy(other, editUnit) == offset, "consistent index segments");
    });
  }
  return *segment;
}

std::uint64_t MXFIndexCalculator::getStreamOffset(std::uint32_t bodySID, std::int64_t editUnit) const {
  return placeBy(findSegment(bodySID, editUnit), editUnit);
}

std::uint64_t MXFIndexCalculator::placeBy(const MXFIndexTableSegment& segment, std::int64_t editUnit) const {
  const auto bodySID = segment.bodySID;
  const auto start = segment.indexStartPosition;
  if (!hasConstantSize(segment)) {
    // Segments given by a client are not validated: one that starts before the essence would place edit units where
    // later ones lie.
    util::assert_true(start >= 0, validStart);
    return segment.indexEntryArray[static_cast<std::size_t>(editUnit - start)].streamOffset;
  }

  util::assert_true(start == 0 || start == 1, "valid CBE index start position");
  std::uint32_t firstByteCount = 0;
  if (start == 1) {  // the first edit unit has a size, and a segment, of its own
    // The size of edit unit 0 comes from a segment that covers it alone; without one, no later
    // position can be worked out.
    const auto* first = coveringSegment(bodySID, 0);
    util::assert_true(first && hasConstantSize(*first) && isFirstEditUnitAlone(*first), "valid CBE index segment");
    firstByteCount = first->editUnitByteCount;
  }
  // A first edit unit of 500 bytes and 100 for each later one place edit unit 3 at (3 - 1) * 100 +
  // 500 = 700. A product or sum that overflows fails the assertion below.
  auto offset = util::checked_multiply(editUnit - start, segment.editUnitByteCount);
  if (offset) offset = util::checked_add(*offset, firstByteCount);
  util::assert_true(offset, foundEditUnit);
  return static_cast<std::uint64_t>(*offset);
}

std::uint64_t MXFIndexCalculator::getFileOffset(std::uint32_t bodySID, std::uint64_t streamOffset) const {
  const auto& record = findPartition(bodySID, streamOffset);
  // findPartition ensures that bodyOffset is not above streamOffset, so the subtraction cannot
  // wrap. A body that starts at 2000 with body offset 500 puts stream offset 600 at 2100.
  const auto offset = util::checked_add(partitions_->bodyStart(record), streamOffset - record.pack.bodyOffset);
  util::assert_true(offset, foundStreamOffset);
  return static_cast<std::uint64_t>(*offset);
}

std::uint64_t MXFIndexCalculator::getStreamOffsetAt(std::uint64_t fileOffset) const {
  const auto& record = findPartitionAt(fileOffset);
  // Reverses getFileOffset: for a body at 2000 with body offset 500, file offset 2100 gives 2100 +
  // 500 - 2000 = 600.
  return fileOffset + record.pack.bodyOffset - static_cast<std::uint64_t>(partitions_->bodyStart(record));
}

std::int64_t MXFIndexCalculator::getEditUnitPosition(std::uint32_t bodySID, std::int64_t editUnit) const {
  return static_cast<std::int64_t>(getFileOffset(bodySID, getStreamOffset(bodySID, editUnit)));
}

const std::vector<MXFPartitionRecord>& MXFIndexCalculator::records() const {
  util::assert_true(partitions_, "partitions set");
  return partitions_->partitions;
}

const MXFIndexTableSegment* MXFIndexCalculator::coveringSegment(std::uint32_t bodySID, std::int64_t editUnit) const {
  util::assert_true(segments_, "index segments set");
  const auto indexes = [&](const MXFIndexTableSegment& segment) { return isCovering(segment, bodySID, editUnit); };
  if (segmentsOrdered_) {
    const auto* candidate = lastNotAfter<MXFIndexTableSegment>(*segments_, [&](const MXFIndexTableSegment& segment) {
      ++visits_;
      return std::pair(bodySID, editUnit) < std::pair(segment.bodySID, segment.indexStartPosition);
    });
    // An empty segment can be the last to start: with 0 to 10 and an empty one at 5, edit unit 7
    // lands on the empty one, and the search goes on in the tables below.
    if (candidate && indexes(*candidate)) return candidate;
  }
  if (useOrdering_ && segmentsOverlap_) {
    // The first in list order: both lists are in that order.
    const auto run = coveringRun(bodySID, editUnit);
    const auto* first = run.empty() ? nullptr : run.front();
    const auto constant =
        std::ranges::find_if(constantSegments_, [&](const auto* segment) { return indexes(*segment); });
    // Both pointers lead into the same list, so the lower address is the earlier segment.
    if (constant != constantSegments_.end() && (!first || *constant < first)) first = *constant;
    return first;
  }
  if (!sortedSegments_.empty()) {
    // Apart, so only the last that begins at or before the edit unit may cover it, and its repeats.
    const auto after = std::ranges::upper_bound(sortedSegments_, std::pair(bodySID, editUnit), {},
                                                [&](const MXFIndexTableSegment* segment) {
                                                  ++visits_;
                                                  return firstCovered(segment);
                                                });
    if (after == sortedSegments_.begin()) return nullptr;
    auto found = std::prev(after);
    while (found != sortedSegments_.begin() && firstCovered(*std::prev(found)) == firstCovered(*found)) --found;
    return indexes(**found) ? *found : nullptr;
  }
  // Without ordering every search is linear.
  return util::find_row(*segments_, indexes);
}

bool MXFIndexCalculator::isCovering(const MXFIndexTableSegment& segment, std::uint32_t bodySID,
                                    std::int64_t editUnit) const {
  ++visits_;
  return segment.bodySID == bodySID && covers(segment, editUnit);
}

std::span<const MXFIndexTableSegment* const> MXFIndexCalculator::coveringRun(std::uint32_t bodySID,
                                                                             std::int64_t editUnit) const {
  const auto* run = lastNotAfter<CoveredRun>(coveredRuns_, [&](const CoveredRun& candidate) {
    ++visits_;
    return std::pair(bodySID, editUnit) < std::pair(candidate.bodySID, candidate.first);
  });
  // The run before a gap, or one of another bodySID, can turn up here, and both mean that no run
  // covers the edit unit.
  if (!run || run->bodySID != bodySID || editUnit >= run->end) return {};
  visits_ += run->segments.size();
  return run->segments;
}

void MXFIndexCalculator::forEachCovering(std::uint32_t bodySID, std::int64_t editUnit, auto visit) const {
  const auto visitCovering = [&](const MXFIndexTableSegment& segment) {
    if (isCovering(segment, bodySID, editUnit)) visit(segment);
  };
  // With ordering on, the tables used below are filled only for overlapping segments, and
  // findSegment calls this just in that case.
  if (!useOrdering_) {
    std::ranges::for_each(*segments_, visitCovering);
    return;
  }
  // In list order, which both lists keep, so that the first to fail is the same as in a scan.
  const auto run = coveringRun(bodySID, editUnit);
  auto variable = run.begin();
  for (const auto* constant : constantSegments_) {
    if (!isCovering(*constant, bodySID, editUnit)) continue;
    // Merges the two lists by address: for a variable-size A, a constant-size B and a
    // variable-size C in list order, the visits go A, B, C. std::less gives pointers a total
    // order.
    for (; variable != run.end() && std::less()(*variable, constant); ++variable) visit(**variable);
    visit(*constant);
  }
  for (; variable != run.end(); ++variable) visit(**variable);
}

void MXFIndexCalculator::InitializingStructureHandler::runIn(std::uint64_t length) {
  index_.runIn = util::saturating_add(0, length);
  runInGiven_ = true;
}

void MXFIndexCalculator::InitializingStructureHandler::startStructure() {
  // A run-in is announced before the structure starts, and the flag carries it over this call.
  // Clearing the flag makes a later structure without a run-in start from 0.
  if (!std::exchange(runInGiven_, false)) index_.runIn = 0;
  index_.partitions.clear();
}

void MXFIndexCalculator::InitializingStructureHandler::partition(const KLVKey& key, const MXFPartitionPack& pack,
                                                                 std::uint64_t packByteCount) {
  index_.partitions.push_back({key, pack.thisPartition, pack, packByteCount});
}

// Throws at the first rule that a segment breaks. With neither a constant size nor entries, a
// segment passes whatever its duration says, as getCoveredEditUnits takes it to cover nothing.
void validateSegment(const MXFIndexTableSegment& segment) {
  const auto& entries = segment.indexEntryArray;
  if (hasConstantSize(segment)) {
    util::assert_true(segment.indexStartPosition == 0 || segment.indexStartPosition == 1, validStart);
    util::assert_true(entries.empty(), "valid index entry array");
    return;
  }
  // Else the entries would be taken for those of edit units that come later.
  util::assert_true(segment.indexStartPosition >= 0, validStart);
  if (!entries.empty()) {
    util::assert_true(std::cmp_equal(entries.size(), segment.indexDuration), "correct index duration");
    for (const auto& entry : entries) {
      util::assert_true(entry.sliceOffsets.size() == segment.sliceCount, "valid index entry array slice offsets");
    }
  }
}

MXFEditUnitSpan getCoveredEditUnits(const MXFIndexTableSegment& segment) {
  constexpr auto unbounded = std::numeric_limits<std::int64_t>::max();
  if (hasConstantSize(segment)) {
    if (isFirstEditUnitAlone(segment)) return {0, 1};
    // The duration plays no part here: a constant size places any later edit unit too, so a
    // segment with start 0 and duration 100 also covers edit unit 5000. Only start 0 with duration
    // 1 is limited.
    return {segment.indexStartPosition == 1 ? 1 : 0, unbounded};
  }
  // The smaller of the two rules: start 20, duration 10 and 8 entries cover 20 to 28, with 28
  // excluded. A zero or negative duration covers nothing.
  const auto count = std::min<std::int64_t>(segment.indexDuration, std::ssize(segment.indexEntryArray));
  if (count <= 0) return {};
  const auto start = segment.indexStartPosition;
  // Stops at the largest value, so that a start near it cannot give an end below the start.
  return {start, util::saturating_add(start, static_cast<std::uint64_t>(count))};
}

std::uint32_t getFirstEssenceBodySID(const MXFPartitionIndex& index) {
  const auto hasEssence = [](const MXFPartitionRecord& record) { return record.pack.bodySID != 0; };
  return util::require_row(index.partitions, hasEssence, "found partition with essence (non-zero bodySID)")
      .pack.bodySID;
}

std::uint32_t getIndexSID(const MXFIndexTableSegments& segments, std::uint32_t bodySID) {
  // The first segment of the container decides if several name different index SIDs; a bodySID
  // without a segment fails.
  return util::require_row(segments, &MXFIndexTableSegment::bodySID, bodySID, "found bodySID in index").indexSID;
}

}  // namespace qorm
