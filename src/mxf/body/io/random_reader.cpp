#include "mxf/body/io/random_reader.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <qorm/mxf/body/diagnostics.hpp>
#include <qorm/mxf/structure/keys.hpp>

#include "klv/fill.hpp"
#include "klv/locating_filter.hpp"
#include "klv/report.hpp"
#include "mxf/body/io/dull_defaults.hpp"
#include "mxf/body/io/opening.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/structure/partition_filter.hpp"

namespace qorm {
namespace {

constexpr const char* isInitialized = "is initialized";
constexpr const char* foundPartition = "found partition";
constexpr std::int64_t noPosition = -1;

const MXFPartitionRecord& chooseMetadataPartition(const std::vector<MXFPartitionRecord>& records) {
  const auto& first = records.front();
  const auto& last = records.back();
  if (isClosedPartitionKey(first.key) && first.pack.headerByteCount != 0) return first;
  if (isFooterPartitionKey(last.key) && last.pack.headerByteCount != 0) return last;
  util::assert_true(first.pack.headerByteCount != 0, foundPartition);
  return first;
}

MXFIndexTableSegment withFileOffsets(MXFIndexTableSegment segment, const MXFIndexCalculator& calculator) {
  for (auto& entry : segment.indexEntryArray) {
    entry.streamOffset = calculator.getFileOffset(segment.bodySID, entry.streamOffset);
  }
  return segment;
}

/// Where the index places the start of `editUnit` in the file, or -1.
std::int64_t placeOf(const MXFIndexCalculator& calculator, std::uint32_t bodySID, std::int64_t editUnit) {
  try {
    return calculator.getEditUnitPosition(bodySID, editUnit);
  } catch (const util::assertion_failure&) {
    return noPosition;
  }
}

/// Stops a read at the first element of the edit unit after the last one wanted. An edit unit begins wherever the
/// first key of the read occurs; where the index places one at an element of another key, the read fails with a
/// `klvutil::parse_error`.
class GCEditUnitCounter final : public KLVLocatingFilter {
 public:
  struct Range {
    const MXFIndexCalculator& calculator;
    std::uint32_t bodySID;
    std::int64_t start;
    std::int64_t limit;  ///< The number of edit units wanted.
  };

  GCEditUnitCounter(KLVHandler* next, const Range& range, bool& stop)
      : KLVLocatingFilter(next), range_(range), stop_(stop) {}

  bool hasReachedLimit() const { return begun_ >= range_.limit; }
  std::int64_t begun() const { return begun_; }

 private:
  static bool isContainerElement(const KLVElementStart& element) {
    return element.kind != KLVKind::label && element.kind != KLVKind::universalSet &&
           element.kind != KLVKind::wrapper && element.key != KLVFillItemKey;
  }

  bool startElement(const KLVElementStart& element) override {
    if (!isContainerElement(element)) {
      // neither begins nor ends an edit unit
    } else if (begun_ == 0 || element.key == firstKey_) {
      firstKey_ = element.key;
      if (++begun_ > range_.limit) stop_ = true;
    } else {
      checkBeginsNoEditUnit(element);
    }
    return !stop_ && element.sendTo(*getHandler());
  }
  void endElement(const KLVElementEnd& element) override { element.sendTo(*getHandler()); }

  /// Else a damaged first key would turn the whole read into one edit unit.
  void checkBeginsNoEditUnit(const KLVElementStart& element) {
    const auto next = util::saturating_add(range_.start, static_cast<std::uint64_t>(begun_));
    if (placedFor_ != next) {
      placedFor_ = next;
      placed_ = placeOf(range_.calculator, range_.bodySID, next);
    }
    if (!hasLocator() || std::cmp_not_equal(startOf(element), placed_)) return;
    if (begun_ >= range_.limit) {  // the edit unit after the range, whose key the read did not know
      stop_ = true;
      return;
    }
    // The KLV reader reports it.
    klvutil::fail_parse(MXFDiagnosticIds::gcEditUnitStart,
                        "inconsistent index and edit units - edit unit " + std::to_string(next) + " begins with " +
                            toString(element.key) + ", edit unit " + std::to_string(range_.start) + " with " +
                            toString(firstKey_));
  }

  Range range_;
  bool& stop_;
  KLVKey firstKey_;
  std::int64_t begun_ = 0;
  std::int64_t placedFor_ = noPosition;  ///< The edit unit that `placed_` belongs to.
  std::int64_t placed_ = noPosition;
};

/// Where the index places `editUnit`. Its partition holds no edit unit at or after the pack of the partition that
/// follows it: the body of the last one ends with the stream, which may still grow.
std::int64_t heldPosition(const MXFPartitionIndex& index, const MXFIndexCalculator& calculator, std::uint32_t bodySID,
                          std::int64_t editUnit) {
  const auto streamOffset = calculator.getStreamOffset(bodySID, editUnit);
  const auto& record = calculator.findPartition(bodySID, streamOffset);
  const auto position = static_cast<std::int64_t>(calculator.getFileOffset(bodySID, streamOffset));
  const auto next = static_cast<std::size_t>(&record - index.partitions.data()) + 1;
  if (next < index.partitions.size()) {
    const auto end = index.packStart(index.partitions[next]);
    util::assert_true(end < index.bodyStart(record) || position < end, "found edit unit in index");
  }
  return position;
}

/// Where the index says that a run of edit units ends.
struct RangeEnd {
  std::int64_t limit = noPosition;
  std::int64_t lastStart = noPosition;  ///< Of its last edit unit; only where the one after that is not indexed.
};

RangeEnd findRangeEnd(const MXFIndexCalculator& calculator, std::uint32_t bodySID, std::int64_t start,
                      std::int64_t count) {
  const auto positionAfter = [&](std::int64_t editUnits) {
    const auto editUnit = util::checked_add(start, editUnits);
    return editUnit ? placeOf(calculator, bodySID, *editUnit) : noPosition;
  };
  const auto limit = positionAfter(count);
  return {limit, limit == noPosition ? positionAfter(count - 1) : noPosition};
}

/// The last edit unit that the index gives a place to, beyond which the container has no bound: an open-ended
/// segment of constant-size edit units sets none.
std::optional<std::int64_t> lastPlacedEditUnit(const MXFIndexTableSegments& segments, std::uint32_t bodySID) {
  std::optional<std::int64_t> last;
  for (const auto& segment : segments) {
    auto count = segment.indexDuration;
    if (segment.editUnitByteCount == 0) count = std::min<std::int64_t>(count, std::ssize(segment.indexEntryArray));
    const auto end = util::checked_add(segment.indexStartPosition, count);
    if (segment.bodySID != bodySID || count <= 0 || !end) continue;
    last = std::max(last.value_or(*end - 1), *end - 1);
  }
  return last;
}

/// How far into an edit unit the index places the start of its last element.
std::uint64_t lastElementOffset(const MXFIndexTableSegment& segment, std::int64_t editUnit) {
  const auto* entry = segment.editUnitByteCount != 0
                          ? nullptr
                          : &segment.indexEntryArray[static_cast<std::size_t>(editUnit - segment.indexStartPosition)];
  std::uint64_t last = 0;
  for (const auto& delta : segment.deltaEntryArray) {
    std::uint64_t sliceStart = 0;
    if (delta.slice != 0) {
      if (!entry || delta.slice > entry->sliceOffsets.size()) continue;
      sliceStart = entry->sliceOffsets[delta.slice - 1U];
    }
    last = std::max(last, sliceStart + delta.elementDelta);
  }
  return last;
}

/// Where a stream may end at the earliest, once a read from `start` has begun `begun` edit units of the `count` asked
/// for: at the end of the last of them, or of the last one asked for that the index gives a place to. Where the index
/// does not tell where that edit unit ends, its last element must begin before. -1 if the index does not place it.
std::int64_t leastStreamEnd(const MXFIndexCalculator& calculator, const MXFIndexTableSegments& segments,
                            std::uint32_t bodySID, std::int64_t start, std::int64_t count, std::int64_t begun) {
  constexpr auto unbounded = std::numeric_limits<std::int64_t>::max();
  const auto lastAsked = count > 0 ? util::saturating_add(start, static_cast<std::uint64_t>(count)) - 1 : unbounded;
  auto last = std::min(util::saturating_add(start, static_cast<std::uint64_t>(begun)) - 1, lastAsked);
  if (const auto placed = lastPlacedEditUnit(segments, bodySID)) last = std::max(last, std::min(*placed, lastAsked));
  if (last < start) return noPosition;
  const auto placeOf = [&](std::int64_t editUnit) -> std::optional<std::pair<const MXFPartitionRecord*, std::int64_t>> {
    try {
      const auto streamOffset = calculator.getStreamOffset(bodySID, editUnit);
      return std::pair(&calculator.findPartition(bodySID, streamOffset),
                       static_cast<std::int64_t>(calculator.getFileOffset(bodySID, streamOffset)));
    } catch (const util::assertion_failure&) {
      return std::nullopt;
    }
  };
  const auto place = placeOf(last);
  if (!place) return noPosition;
  // The next edit unit in another partition leaves the end of this one to the end of its partition.
  const auto next = last < unbounded ? placeOf(last + 1) : std::nullopt;
  if (next && next->first == place->first) return next->second;
  const auto offset = lastElementOffset(calculator.findSegment(bodySID, last), last);
  return util::saturating_add(util::saturating_add(place->second, offset), 1U);
}

}  // namespace

void MXFRandomReader::open(std::istream& stream) {
  setStream(stream);
  clearPartitions();
  try {
    initialize(false);
  } catch (...) {
    clearStream();
    clearPartitions();
    throw;
  }
}

void MXFRandomReader::initialize(bool searchLastPartition) {
  util::assert_true(stream_, "has stream");
  if (index_.runIn == MXFPartitionIndex::unknownRunIn) {
    mxfutil::seekTo(*stream_, 0);
    index_.runIn = mxfutil::skipRunIn(*stream_, errorHandler_);
  }
  StructureReplay replay(index_, structureHandler_, errorHandler_);
  Opening(*stream_, index_, replay).run(searchLastPartition, segments_);
  calculator_.update(true);
  util::assert_true(!index_.partitions.empty(), "found partitions");
  for (const auto& segment : segments_) validateSegment(segment);
}

void MXFRandomReader::clearPartitions() {
  index_ = {};
  segments_.clear();
}

void MXFRandomReader::readStructure() {
  checkKnown();
  std::vector<MXFRandomIndexEntry> entries;
  for (const auto& record : index_.partitions) entries.push_back(record.entry());
  StructureReplay replay(index_, structureHandler_, errorHandler_);
  replay.asOneStream([&] { replay.wholeStructure(entries); });
}

void MXFRandomReader::readMetadata(std::uint32_t partitionIndex) {
  checkOpened();
  const auto& records = index_.partitions;
  const bool automatic = partitionIndex == automaticPartition;
  util::assert_true(automatic || partitionIndex < records.size(), foundPartition);
  const auto& record = automatic ? chooseMetadataPartition(records) : records[partitionIndex];

  const mxfutil::Stretch metadata{index_.metadataStart(record), index_.indexStart(record)};
  bool stop = false;
  MXFPartitionFilter filter(orDull(metadataHandler_), metadata.end, &stop);
  mxfutil::readKLV(*stream_, metadata, filter, stop, errorHandler_,
                   [&](std::int64_t streamEnd) { return streamEnd >= metadata.end; });
}

void MXFRandomReader::readIndex(std::uint32_t indexSID, bool fileOffsets) {
  if (fileOffsets) checkKnown();
  auto& handler = *orDull(indexHandler_);
  bool started = false;
  for (const auto& segment : segments_) {
    if (indexSID != 0 && segment.indexSID != indexSID) continue;
    if (!std::exchange(started, true)) handler.start();
    if (fileOffsets) {
      handler.indexTableSegment(withFileOffsets(segment, calculator_));
    } else {
      handler.indexTableSegment(segment);
    }
  }
  if (started) handler.end();
}

void MXFRandomReader::readEditUnits(std::uint32_t bodySID, std::int64_t startEditUnit, std::int64_t count,
                                    bool countEditUnits) {
  checkOpened();
  if (bodySID == 0) bodySID = getFirstEssenceBodySID(index_);
  auto position = heldPosition(index_, calculator_, bodySID, startEditUnit);
  if (count == 0) return;
  // Past the last partition of the container, an index of constant-size edit units places more than there is.
  const bool openEnded = calculator_.findSegment(bodySID, startEditUnit).editUnitByteCount != 0;

  const bool counting = count > 0 && countEditUnits;
  const auto end = count > 0 && !counting ? findRangeEnd(calculator_, bodySID, startEditUnit, count) : RangeEnd{};
  bool stop = false;
  const auto limit = counting ? count : std::numeric_limits<std::int64_t>::max();
  GCEditUnitCounter counter(orDull(bodyHandler_), {calculator_, bodySID, startEditUnit, limit}, stop);
  MXFPartitionFilter filter(&counter, end.limit, &stop);
  // The end of the stream is that of the range only where the index places nothing of the range beyond it.
  const mxfutil::HoldsAll holdsRange = [&](std::int64_t streamEnd) {
    return (end.limit != noPosition && streamEnd >= end.limit) ||
           streamEnd >= leastStreamEnd(calculator_, segments_, bodySID, startEditUnit, count, counter.begun());
  };
  while (true) {
    mxfutil::readKLV(*stream_, {position, end.limit}, filter, stop, errorHandler_, holdsRange);
    if (!filter.foundPartitionPack()) return;

    // The container goes on where its next byte lies, which may be several partitions further.
    const std::streamoff pack = filter.getPosition();
    const auto streamOffset = calculator_.getStreamOffsetAt(static_cast<std::uint64_t>(pack));
    position = static_cast<std::int64_t>(calculator_.getFileOffset(bodySID, streamOffset));
    if (position <= pack && openEnded && count > 0 && counter.begun() < count) {
      mxfutil::failCutShort(errorHandler_, pack);
    }
    if (position <= pack || (end.lastStart != noPosition && pack > end.lastStart)) return;
    if (counting && counter.hasReachedLimit()) return;
  }
}

void MXFRandomReader::checkKnown() const { util::assert_true(index_.isKnown(), isInitialized); }

void MXFRandomReader::checkOpened() const { util::assert_true(stream_ && index_.isKnown(), isInitialized); }

}  // namespace qorm
