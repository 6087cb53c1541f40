#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "mp4/box/tables/table_cache.hpp"

namespace qorm::zr7 {

/// A place in a track, or the distance between two.
struct RunSums {
  std::uint64_t sample;
  std::uint64_t time;
};

/// A table whose entries are runs of samples. The start of a run is the sum of all runs before it, always as counted
/// from the first, so no answer depends on the order of lookups.
///
/// A cursor steps from the run last found, which makes sequential access cheap. As it first passes through the table
/// it leaves evenly spaced marks of the sums, from which far lookups start.
///
/// `Format` decodes an entry with `Result<Run> read(zr7_table_cache&, std::uint32_t index) const`, and a `Run` tells
/// its `length()`.
template <class Format>
class RunTable {
 public:
  using Run = typename Format::Run;

  struct Found {
    RunSums start;  ///< Samples count from 1.
    Run run;
  };

  /// The marks get what the window leaves of `budget`, in bytes. Only the window's block header comes on top.
  RunTable(const Source& file, const TableLayout& layout, std::uint64_t capacity, std::uint64_t budget,
           Format format = {})
      : window_(file, layout, capacity), format_(format) {
    constexpr std::uint64_t leastStride = 8;
    const std::uint64_t taken = window_.bufferSize() + blockHeaderSize;
    const std::uint64_t marks = budget > taken ? (budget - taken) / sizeof(RunSums) : 0;
    stride_ = std::max(leastStride, layout.count / (marks + 1) + 1);
  }

  zr7_table_cache& window() { return window_; }

  Result<Found> findSample(std::uint32_t sample) { return find(&RunSums::sample, sample); }
  Result<Found> findTime(std::uint64_t time) { return find(&RunSums::time, time); }

  /// Gives `visit(start, run)` the runs in order from the first, as far as it answers true, leaving the cursor and
  /// the marks as lookups of each in turn would. A pass costs a step a run, with no search.
  template <class Visit>
  Status visitRuns(Visit visit) {
    if (index_ != 0) {
      index_ = 0;
      start_ = tableStart;
      run_.reset();
    }
    for (; index_ != window_.count(); ZR7_TRY(stepForward())) {
      if (!run_) run_ = ZR7_TRY(format_.read(window_, index_));
      if (!visit(start_, *run_)) return ZR7_OK;
    }
    return ZR7_OK;
  }

 private:
  using Key = std::uint64_t RunSums::*;
  static constexpr RunSums tableStart{.sample = 1, .time = 0};

  // Neither sum can wrap: the cursor passes only runs that end at or before a 32-bit sample number or a 64-bit time.
  Result<Found> find(Key key, std::uint64_t wanted) {
    jumpToMark(key, wanted);
    while (wanted < start_.*key) ZR7_TRY(stepBack());
    for (;;) {
      if (index_ == window_.count()) return ZR7_ERR_NOT_FOUND;
      if (!run_) run_ = ZR7_TRY(format_.read(window_, index_));
      if (wanted - start_.*key < run_->length().*key) return Found{start_, *run_};
      ZR7_TRY(stepForward());
    }
  }

  /// Moves the cursor to the last mark at or before `wanted`, if that is nearer.
  void jumpToMark(Key key, std::uint64_t wanted) {
    const bool ahead = wanted >= start_.*key;
    const std::uint64_t nextMark = index_ / stride_;
    if (ahead && (nextMark >= marks_.size() || wanted < marks_.data()[nextMark].*key)) return;

    const RunSums* const after =
        std::partition_point(marks_.begin(), marks_.end(), [&](const RunSums& mark) { return mark.*key <= wanted; });
    const RunSums mark = after == marks_.begin() ? tableStart : after[-1];
    const std::uint64_t markIndex = static_cast<std::uint64_t>(after - marks_.begin()) * stride_;
    if (!ahead && index_ - markIndex <= stride_ && start_.*key - wanted < wanted - mark.*key) return;
    index_ = static_cast<std::uint32_t>(markIndex);
    start_ = mark;
    run_.reset();
  }

  Status stepBack() {
    run_ = ZR7_TRY(format_.read(window_, index_ - 1));
    --index_;
    start_ = {start_.sample - run_->length().sample, start_.time - run_->length().time};
    return ZR7_OK;
  }

  Status stepForward() {
    const RunSums next{start_.sample + run_->length().sample, start_.time + run_->length().time};
    if (index_ + 1 == (marks_.size() + 1) * stride_) {
      ZR7_TRY(marks_.reserve(window_.com(), window_.count() / stride_, Pool::caches));
      ZR7_TRY(marks_.append(window_.com(), next, Pool::caches));
    }
    ++index_;
    start_ = next;
    run_.reset();
    return ZR7_OK;
  }

  zr7_table_cache window_;
  PoolArray<RunSums> marks_;  ///< The starts of the runs stride_, 2 * stride_ and so on.
  std::uint64_t stride_;
  RunSums start_ = tableStart;  ///< Of the run at index_.
  std::uint32_t index_ = 0;
  std::optional<Run> run_;
  [[no_unique_address]] Format format_;
};

/// Entries of a sample count and a value that those samples share: "stts", "ctts" and "sbgp".
template <bool valueIsDuration>
struct CountedRuns {
  struct Run {
    std::uint32_t count;
    std::uint32_t value;

    RunSums length() const { return {count, valueIsDuration ? std::uint64_t{count} * value : 0}; }
  };

  Result<Run> read(zr7_table_cache& table, std::uint32_t index) const {
    const std::uint8_t* const entry = ZR7_TRY(table.entry(index));
    return Run{loadWord(entry), loadWord(entry + 4)};
  }
};

using DurationRuns = CountedRuns<true>;
using ValueRuns = CountedRuns<false>;

/// The entries of "stsc". A run ends where the next one starts, the last one after the last chunk. Chunks count from
/// 1, and each holds a sample: a run that breaks either rule would shift every sample after it to another chunk.
struct ChunkRuns {
  struct Run {
    std::uint32_t firstChunk;
    std::uint32_t samplesPerChunk;
    std::uint32_t descriptionIndex;
    std::uint64_t chunks;

    RunSums length() const { return {chunks * samplesPerChunk, 0}; }
  };

  Result<Run> read(zr7_table_cache& table, std::uint32_t index) const {
    const std::uint8_t* const entry = ZR7_TRY(table.entry(index));
    Run run{loadWord(entry), loadWord(entry + 4), loadWord(entry + 8), 0};
    const bool last = index + 1 == table.count();
    const std::uint64_t end = last ? std::uint64_t{chunkCount} + 1 : loadWord(ZR7_TRY(table.entry(index + 1)));
    if (run.firstChunk == 0 || run.samplesPerChunk == 0) return ZR7_ERR_FORMAT;
    if (run.firstChunk > end || (last && run.firstChunk == end)) return ZR7_ERR_FORMAT;
    run.chunks = end - run.firstChunk;
    return run;
  }

  std::uint32_t chunkCount;
};

}  // namespace qorm::zr7
