#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/fragments/dece_boxes.hpp"
#include "mp4/box/fragments/random_access.hpp"

namespace qorm::zr7 {

/// How far the samples before a track fragment have come.
struct Timeline {
  std::uint64_t end;

  /// No sync sample lies between this and `end`: it is the end of the last one, or the start of a stretch without gaps.
  std::uint64_t syncEnd;

  static Timeline startingAt(std::uint64_t time) { return {time, time}; }
};

/// A track fragment found in the file, before it is opened.
struct LocatedTrackFragment {
  zr7_box_record moof;
  FragmentHeader header;
  std::optional<std::uint64_t> decodeTime;  ///< Of its "tfdt", where it has been looked for.
};

/// The track fragment that a track is positioned on. Its runs are read as far as lookups need them, and the earliest
/// are dropped to stay within the budget. If reading fails it must be released.
class zr7_traf_cache {
 public:
  zr7_traf_cache(const Source& file, const zr7_box_record& moof, const FragmentHeader& header, zr7_dece_traf boxes,
                 Timeline before, std::uint64_t budget);

  const zr7_box_record& moof() const { return moof_; }
  zr7_dece_traf& boxes() { return boxes_; }
  bool hasDecodeTime() const { return boxes_.decodeTime.has_value(); }

  /// Of the samples before it.
  const Timeline& before() const { return before_; }
  std::uint64_t startTime() const { return before_.end; }

  /// Of the furthest sample ever read.
  std::uint64_t endTime() const { return endTime_; }

  /// Up to the sample read last.
  const Timeline& timeline() const { return timeline_; }

  /// Whether the runs hold `time`, before the next fragment of the track in the file takes over, if that is known.
  bool holds(std::uint64_t time) const;

  /// Takes the next fragment of the track in the file, none at the end of the file, with its "tfdt" if it has one:
  /// where that lies before the end of this one, its samples from there on are not found by time, as if the next one
  /// cut them short. It is unknown until the next fragment has been looked at.
  void setNext(const std::optional<LocatedTrackFragment>& next) {
    next_ = next;
    nextKnown_ = true;
  }
  bool nextKnown() const { return nextKnown_; }
  /// Once known; none at the end of the file.
  const std::optional<LocatedTrackFragment>& next() const { return next_; }

  /// There must be a run.
  std::uint64_t heldEnd() const { return runs_.back().end().time; }

  /// The latest end of a held sample once composition offsets have moved it, and no earlier than endTime().
  std::uint64_t presentedEnd() const;

  /// Reads until the runs hold `time`, which is not before the start. False if the track fragment ends first.
  Result<bool> readUntil(std::uint64_t time);

  /// Reads to the end a track fragment of which nothing has been read, and gives `visitor` its samples as they come,
  /// in the stretches of zr7_trun_cache::visitStretches. A run whose data would start past `fileSize` or outside the
  /// 64-bit range has no place in the file, nor has one that goes on from it: it is read as lost.
  Status readAll(std::uint64_t fileSize, SampleStretchVisitor& visitor);

  /// Reads up to the sample that `entry` names, which must be one of this track fragment's. Its time is not taken: only
  /// the samples before a track fragment, or its own decode time, time it.
  Status reachSample(const zr7_tfra_entry& entry);

  /// Makes the sample at `time`, which the runs hold, the current one, sets the fields of a zero-filled record for it
  /// and gives its decode time.
  Result<std::uint64_t> describe(std::uint64_t time, bool withChunk, zr7_play_sample_info& info);

  /// The number of the current sample within the track fragment. There is none once more has been read.
  std::optional<std::uint32_t> currentSample() const;

  /// No sync sample lies between the current one and these two times.
  std::uint64_t nextSyncCandidate() const;
  std::uint64_t previousSyncCandidateEnd() const;

 private:
  using Runs = PoolList<zr7_trun_cache>;

  struct Position {
    Runs::Iterator run;
    RunPoint sample;
  };

  /// Where the next fragment takes over, if it starts by its "tfdt" before this one ends.
  std::uint64_t handOver() const;
  Result<bool> readMore();
  Status addRun(zr7_location payload);
  Result<Bytes> makeRoom(const TrunHeader& header);
  void dropFirstRun();
  void moveTo(std::uint64_t time);
  Result<RunPoint> endOf(const zr7_trun_cache& run);

  const Source* file_;
  zr7_box_record moof_;
  FragmentHeader header_;
  zr7_dece_traf boxes_;
  Timeline before_;
  Timeline beforeLastBlock_;
  Timeline timeline_;
  std::uint64_t endTime_;
  std::uint64_t budgetLeft_;
  Children unread_;
  Runs runs_;
  std::optional<Position> position_;
  std::optional<LocatedTrackFragment> next_;
  bool nextKnown_ = false;

  /// Where readAll reads, the size of the file; runs that lie outside it are then lost rather than refused.
  std::optional<std::uint64_t> fileSize_;
  bool lastRunLost_ = false;

  /// The end of a run that is not read whole, once it has been asked for.
  std::uint32_t summedRun_ = 0;
  RunPoint summedRunEnd_;
};

/// A composition offset as a term of wrapping 64-bit sums.
inline std::uint64_t widenCompositionOffset(std::uint32_t offset, bool isSigned) {
  return isSigned ? static_cast<std::uint64_t>(static_cast<std::int32_t>(offset)) : offset;
}

}  // namespace qorm::zr7
