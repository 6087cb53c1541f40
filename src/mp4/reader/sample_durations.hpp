#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <vector>

namespace qorm {

/// A duration lies near a frame where it is off it by no more than an eighth of it: so far a clock's rounding, or a
/// writer's jitter or catching up, moves a picture that lasts one frame.
inline constexpr std::uint32_t nearFrameParts = 8;

/// Whether a duration `off` ticks from `frame` lies near it.
constexpr bool liesNearFrame(std::uint64_t off, std::uint64_t frame) { return nearFrameParts * off <= frame; }

/// How long the samples of a track last, kept in the order of their times. Its size follows the runs of equal
/// durations, not the samples.
class MP4SampleDurations {
 public:
  /// `count` samples that last `duration` each, in the track's time scale, the first of them at `time`.
  struct Run {
    std::uint64_t time;
    std::uint32_t count;
    std::uint32_t duration;
  };

  /// Adds `count` samples that last `duration` each, the first of them at `time`, after those added before. A track
  /// run or a time-to-sample entry counts fewer than 2^32.
  void add(std::uint64_t time, std::uint64_t count, std::uint32_t duration);

  std::uint64_t samples() const { return samples_; }
  /// The samples that last, in runs, in the order in which they were added; neighbours that follow on with the same
  /// duration are one run. They are not moved as they grow. Where steps() holds, this may be empty: visitSteppedRuns
  /// gives them then.
  const std::deque<Run>& runs() const { return runs_; }

  /// Where steps() holds, gives `visit` each run in order, of which the first starts at `steppedStart()`.
  template <class Visit>
  void visitSteppedRuns(Visit visit) const;
  std::uint64_t steppedStart() const { return packing_ ? packedStart_ : runs_.front().time; }
  /// That of every sample but the last, where the first lasts, all but the last last as long, and each starts where
  /// the one before it ends.
  std::optional<std::uint32_t> evenDuration() const;

  /// How many samples last `duration`.
  struct Lasting {
    std::uint32_t duration;
    std::uint64_t count;
  };
  /// The durations of the samples that last and how many last each, the shortest first, while every sample starts
  /// where the one before it ends and the durations are few and lie near the shortest: then each steps one frame on
  /// from the one before it, and the fit of their starts is that of one stretch.
  struct Steps {
    std::array<Lasting, 4> durations{};
    std::size_t kinds = 0;
    bool holds = true;

    std::span<const Lasting> known() const { return std::span(durations).first(kinds); }
  };
  /// None where it does not hold.
  const Steps* steps() const { return steps_.holds && steps_.kinds != 0 ? &steps_ : nullptr; }

 private:
  void step(std::uint32_t duration, std::uint64_t count);
  void append(std::uint64_t time, std::uint64_t count, std::uint32_t duration);
  void unpack();

  std::deque<Run> runs_;
  std::uint64_t samples_ = 0;
  std::uint64_t end_ = 0;  ///< Where the last samples added end.
  std::uint32_t first_ = 0;
  std::uint32_t lastDuration_ = 0;
  bool continuous_ = true;
  bool unlike_ = false;  ///< Some sample but the last lasts otherwise than the first.
  Steps steps_;

  // While every sample steps one frame on from the one before it, the runs are held as their counts and the places of
  // their durations in packedDurations_, two bytes a run, in blocks of 64 KiB, so that few are moved as they grow:
  // their times follow from the first's. A run of 2^14 samples or more, or the end of the steps, moves them to runs_:
  // runs that long are few.
  using PackedWord = std::uint16_t;
  static constexpr std::uint32_t packedShift = 2;
  static constexpr std::uint32_t kindMask = (1U << packedShift) - 1;
  static constexpr std::uint32_t packedBits = 16;
  static constexpr std::size_t packedBlock = std::size_t{32} * 1024;  // runs
  PackedWord& packedAt(std::size_t index) { return packedBlocks_[index / packedBlock][index % packedBlock]; }
  void pushPacked(PackedWord word) {
    if (packedRuns_ == packedRoom_) growPacked();
    packedAt(packedRuns_++) = word;
  }
  void growPacked();
  template <class Visit>
  void visitPacked(Visit visit) const;
  std::vector<std::vector<PackedWord>> packedBlocks_;  ///< Each but the first made whole when it is begun.
  std::size_t packedRuns_ = 0;
  std::size_t packedRoom_ = 0;  ///< The runs that the blocks hold.
  std::array<std::uint32_t, 4> packedDurations_{};
  std::size_t packedKinds_ = 0;
  std::uint64_t packedStart_ = 0;
  bool packing_ = true;
};

template <class Visit>
void MP4SampleDurations::visitSteppedRuns(Visit visit) const {
  if (!packing_) {
    for (const Run& run : runs_) visit(run);
    return;
  }
  std::uint64_t time = packedStart_;
  visitPacked([&](std::uint32_t word) {
    const Run run{time, word >> packedShift, packedDurations_[word & kindMask]};
    visit(run);
    time += std::uint64_t{run.count} * run.duration;
  });
}

template <class Visit>
void MP4SampleDurations::visitPacked(Visit visit) const {
  for (std::size_t first = 0; first < packedRuns_; first += packedBlock) {
    const PackedWord* const block = packedBlocks_[first / packedBlock].data();
    const std::size_t count = std::min(packedBlock, packedRuns_ - first);
    for (std::size_t i = 0; i < count; ++i) visit(block[i]);
  }
}

}  // namespace qorm
