#include "mxf/body/io/random_reader.hpp"

#include <optional>
#include <utility>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/fill.hpp"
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

/// Stops a read at the first element of the edit unit after the last one wanted. An edit unit begins wherever the
/// first key of the read occurs.
class GCEditUnitCounter final : public KLVElementFunnel<DullKLVFilter> {
 public:
  GCEditUnitCounter(KLVHandler* next, std::int64_t limit, bool& stop)
      : KLVElementFunnel(next), limit_(limit), stop_(stop) {}

  bool hasReachedLimit() const { return begun_ >= limit_; }

 private:
  static bool isContainerElement(const KLVElementStart& element) {
    return element.kind != KLVKind::label && element.kind != KLVKind::universalSet &&
           element.kind != KLVKind::wrapper && element.key != KLVFillItemKey;
  }

  bool startElement(const KLVElementStart& element) override {
    if (isContainerElement(element) && (begun_ == 0 || element.key == firstKey_)) {
      firstKey_ = element.key;
      if (++begun_ > limit_) stop_ = true;
    }
    return !stop_ && element.sendTo(*getHandler());
  }
  void endElement(const KLVElementEnd& element) override { element.sendTo(*getHandler()); }

  std::int64_t limit_;
  bool& stop_;
  KLVKey firstKey_;
  std::int64_t begun_ = 0;
};

/// Where the index says that a run of edit units ends.
struct RangeEnd {
  std::int64_t limit = noPosition;
  std::int64_t lastStart = noPosition;  ///< Of its last edit unit; only where the one after that is not indexed.
};

RangeEnd findRangeEnd(const MXFIndexCalculator& calculator, std::uint32_t bodySID, std::int64_t start,
                      std::int64_t count) {
  const auto positionAfter = [&](std::int64_t editUnits) {
    const auto editUnit = util::checked_add(start, editUnits);
    try {
      return editUnit ? calculator.getEditUnitPosition(bodySID, *editUnit) : noPosition;
    } catch (const util::assertion_failure&) {
      return noPosition;
    }
  };
  const auto limit = positionAfter(count);
  return {limit, limit == noPosition ? positionAfter(count - 1) : noPosition};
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
  mxfutil::readKLV(*stream_, metadata, filter, stop, errorHandler_);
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
  auto position = calculator_.getEditUnitPosition(bodySID, startEditUnit);
  if (count == 0) return;

  const bool counting = count > 0 && countEditUnits;
  const auto end = count > 0 && !counting ? findRangeEnd(calculator_, bodySID, startEditUnit, count) : RangeEnd{};
  bool stop = false;
  GCEditUnitCounter counter(orDull(bodyHandler_), count, stop);
  MXFPartitionFilter filter(counting ? &counter : orDull(bodyHandler_), end.limit, &stop);
  while (true) {
    mxfutil::readKLV(*stream_, {position, end.limit}, filter, stop, errorHandler_);
    if (!filter.foundPartitionPack()) return;

    // The container goes on where its next byte lies, which may be several partitions further.
    const std::streamoff pack = filter.getPosition();
    const auto streamOffset = calculator_.getStreamOffsetAt(static_cast<std::uint64_t>(pack));
    position = static_cast<std::int64_t>(calculator_.getFileOffset(bodySID, streamOffset));
    if (position <= pack || (end.lastStart != noPosition && pack > end.lastStart)) return;
    if (counting && counter.hasReachedLimit()) return;
  }
}

void MXFRandomReader::checkKnown() const { util::assert_true(index_.isKnown(), isInitialized); }

void MXFRandomReader::checkOpened() const { util::assert_true(stream_ && index_.isKnown(), isInitialized); }

}  // namespace qorm
