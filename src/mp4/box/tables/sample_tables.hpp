#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/samples.h>

#include "mp4/box/tables/aux_info_cache.hpp"
#include "mp4/box/tables/budget.hpp"
#include "mp4/box/tables/run_table.hpp"
#include "mp4/box/tables/sample_stretch.hpp"
#include "mp4/box/tables/sbgp_cache.hpp"
#include "mp4/box/tables/sync_table.hpp"

namespace qorm::zr7 {

struct TimedSample {
  std::uint32_t number;
  std::uint64_t time;
  std::uint32_t duration;
};

/// The lookups in the sample tables of one track's "moov" samples. A sample number counts from 1, and must not be 0.
/// Whatever fails, the next lookup is right.
class SampleTables {
 public:
  SampleTables(const Source& file, const zr7_trak_smplgrp& boxes, const TrackBudget& budget);

  Result<TimedSample> timeOf(std::uint32_t sample);
  Result<TimedSample> sampleAt(std::uint64_t time);

  /// The sum of the "stts" runs that the samples reach into.
  Result<std::uint64_t> mediaDuration();

  /// Gives `visitor` the samples in the order of their numbers, a "stts" run at a time.
  Status visitDurations(SampleStretchVisitor& visitor);

  /// Without an "stss" box every sample is a sync sample.
  Result<bool> isSync(std::uint32_t sample);

  /// The nearest sync sample strictly after or before one of the track's samples.
  Result<std::uint32_t> searchSync(std::uint32_t sample, bool forward);

  /// Sets the fields of a zero-filled record, all but `aux`, for one of the track's samples, and tells its chunk.
  Result<SampleSpan> describe(std::uint32_t sample, bool withChunk, zr7_play_sample_info& info);
  Status describeAux(std::uint32_t sample, const SampleSpan& chunk, bool withChunk, zr7_aux_sample_info& aux);

  Result<SbgpCaches*> sampleGroups();

  /// The sum of the sizes of the samples from `first` to the last.
  Result<std::uint64_t> sizesFrom(std::uint32_t first);

 private:
  Status checkTimeTable() const;
  Result<std::uint64_t> sizeAt(std::uint32_t index);
  Result<std::uint64_t> sizeOf(std::uint32_t skipped, std::uint64_t last, SlidingSum& sum);
  Result<std::uint8_t> dependencyOf(std::uint32_t sample);
  Result<SampleSpan> chunkOf(std::uint32_t sample, std::uint32_t& descriptionIndex);
  Status describeRestOfChunk(const TimedSample& sample, const SampleSpan& chunk, zr7_play_sample_info& info);

  const Source& file_;
  const zr7_trak_smplgrp& boxes_;
  RunTable<DurationRuns> stts_;
  RunTable<ValueRuns> ctts_;
  RunTable<ChunkRuns> stsc_;
  zr7_table_cache sizes_;
  zr7_table_cache chunkOffsets_;
  SyncTable stss_;
  zr7_table_cache sdtp_;
  std::optional<AuxInfoCache> aux_;
  SbgpCaches sbgp_;

  SlidingSum upToSample_;
  SlidingSum afterSample_;
  TimedSample lastOfChunk_{};
  std::uint32_t uncheckedChunkRuns_;
};

}  // namespace qorm::zr7
