#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "mp4/box/tables/aux_info_cache.hpp"
#include "mp4/box/tables/sample_stretch.hpp"

namespace qorm::zr7 {

/// What a track run tells of one sample. A track fragment's defaults have the same form.
struct SampleEntry {
  std::uint32_t duration = 0;
  std::uint32_t size = 0;
  std::uint32_t flags = 0;
  std::uint32_t compositionOffset = 0;

  bool isSync() const { return !bitField<bool>(flags, 16, 1); }
  std::uint8_t dependency() const { return bitField(flags, 20, 8); }
};

/// Where a sample of a run starts, or where the run ends.
struct RunPoint {
  std::uint32_t index = 0;  ///< From 0.
  std::uint64_t time = 0;
  std::uint64_t position = 0;
};

/// When a run's samples end, and when they end as presented.
struct RunTimes {
  std::uint64_t end = 0;
  std::uint64_t presentedEnd = 0;  ///< No earlier than `end`.
};

/// The header of a "trun" box.
class TrunHeader {
 public:
  enum Flag : std::uint16_t {
    dataOffsetPresent = 0x001,
    firstSampleFlagsPresent = 0x004,
    durationPresent = 0x100,
    sizePresent = 0x200,
    flagsPresent = 0x400,
    compositionOffsetPresent = 0x800,
  };
  static constexpr std::uint32_t fieldSize = 4;

  static Result<TrunHeader> read(const Source& file, zr7_location payload, const SampleEntry& defaults);

  /// No more than the box has records for.
  std::uint32_t sampleCount() const { return records_.count; }

  /// 0 if every sample takes the defaults. Nothing then steps through the samples, of which there may be billions.
  std::uint32_t recordSize() const { return records_.entrySize; }
  std::uint64_t sizeOfRecords(std::uint32_t count) const { return records_.sizeOf(count); }

  bool hasSignedCompositionOffsets() const { return version_ == 1; }
  bool hasCompositionOffsets() const;
  bool hasDataOffset() const { return flags_ & dataOffsetPresent; }

  /// Where the run's data starts: by its offset from `base`, or else at `previousEnd`.
  Result<std::uint64_t> dataPosition(std::uint64_t base, std::uint64_t previousEnd) const;

  /// The same for a run read to the end of a file of `fileSize` bytes, where `previousEnd` is none if the run before
  /// has no place in it. None where this one has none: its offset leads outside the file or the 64-bit range, or it has
  /// none and goes on from a run without a place.
  /// Inline, as every run of every sound track comes this way.
  std::optional<std::uint64_t> placeIn(std::uint64_t fileSize, std::uint64_t base,
                                       std::optional<std::uint64_t> previousEnd) const {
    std::optional<std::uint64_t> start = previousEnd;
    if (hasDataOffset()) {
      auto placed = zr7_l_calc_offset(base, dataOffset_);
      start = placed.code() == ZR7_OK ? std::optional(placed.take()) : std::nullopt;
    }
    if (start && *start > fileSize) return std::nullopt;
    return start;
  }

  /// Inline, as it runs several times for every sample of a picture track.
  SampleEntry decode(std::uint32_t index, const std::uint8_t* record) const {
    const auto take = [&](Flag field, std::uint32_t fallback) {
      return flags_ & field ? loadWord(std::exchange(record, record + fieldSize)) : fallback;
    };
    SampleEntry sample{take(durationPresent, defaultDuration_), take(sizePresent, defaultSize_),
                       take(flagsPresent, defaultFlags_), take(compositionOffsetPresent, 0)};
    if (index == 0 && (flags_ & firstSampleFlagsPresent)) sample.flags = firstSampleFlags_;
    return sample;
  }

  /// Reads the records of the next `count` samples, and gives the point after them.
  Result<RunPoint> readRecords(const Source& file, RunPoint from, std::uint32_t count, std::uint8_t* records) const;

  /// The end of the run, found without keeping any record.
  Result<RunPoint> readToEnd(const Source& file, RunPoint from) const;

  /// The sum of the sizes of the run's samples, which no run can make leave the 64-bit range.
  Result<std::uint64_t> readDataSize(const Source& file) const;
  /// When the run ends, from `start`, and the latest end of a sample once composition offsets have moved it, found
  /// without keeping any record. Where every sample lasts the default, no record is read.
  Result<RunTimes> readTimes(const Source& file, std::uint64_t start) const;

 private:
  TableLayout records_;
  std::uint32_t defaultDuration_ = 0;
  std::uint32_t defaultSize_ = 0;
  std::uint32_t defaultFlags_ = 0;
  std::uint32_t firstSampleFlags_ = 0;
  std::int32_t dataOffset_ = 0;
  std::uint16_t flags_ = 0;
  std::uint8_t version_ = 0;
};

/// A track run, with the records of the samples from first() up to end().
class zr7_trun_cache {
 public:
  /// `records` is room for at least one record, unless the run has none.
  zr7_trun_cache(const TrunHeader& header, std::uint32_t number, std::uint32_t firstSample, RunPoint start,
                 Bytes records);

  const TrunHeader& header() const { return header_; }

  /// Its number and those of its samples within the track fragment.
  SampleSpan samples() const { return {number_, firstSample_, header_.sampleCount()}; }

  const RunPoint& first() const { return first_; }
  const RunPoint& end() const { return end_; }
  bool complete() const { return end_.index == header_.sampleCount(); }
  bool holds(std::uint64_t time) const { return first_.time <= time && time < end_.time; }
  std::uint64_t cost() const;

  /// Reads more records, dropping the oldest to make room. After a failure the run must be released.
  Status readBlock(const Source& file);

  /// These take held samples only.
  SampleEntry entry(std::uint32_t index) const { return header_.decode(index, recordOf(index)); }
  RunPoint pointOf(std::uint32_t index) const;

  /// The sample that holds `time`, searched for from `near`.
  RunPoint find(std::uint64_t time, RunPoint near) const;

  /// The start of the first held sync sample after `sample`, or else the end of what is held.
  std::uint64_t nextSyncTime(RunPoint sample) const;

  /// The end time of the last sync sample between two held points.
  std::optional<std::uint64_t> lastSyncEnd(RunPoint from, RunPoint point) const;

  /// The latest end of a held sample once composition offsets have moved it, and no earlier than end().
  std::uint64_t presentedEnd() const;

  /// Gives `visitor` the held samples from `from` on, in stretches of equal durations whose samples all end within the
  /// first `fileSize` bytes of the file, or all end past them.
  void visitStretches(RunPoint from, std::uint64_t fileSize, SampleStretchVisitor& visitor) const;

  /// A run whose data have no place in the file, as where its offset leads outside it, counts its positions from 0,
  /// and gives its stretches at the offset maxUInt64.
  void markLost() { lost_ = true; }
  bool lost() const { return lost_; }

 private:
  std::uint8_t* recordOf(std::uint32_t index) const {
    return records_.data() + header_.sizeOfRecords(index - first_.index);
  }
  RunPoint next(RunPoint point) const;
  RunPoint previous(RunPoint point) const;

  TrunHeader header_;
  std::uint32_t number_;
  std::uint32_t firstSample_;
  RunPoint first_;
  RunPoint end_;
  Bytes records_;
  bool lost_ = false;
};

}  // namespace qorm::zr7
