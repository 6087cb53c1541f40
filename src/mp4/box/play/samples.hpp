// Lookups of the samples of a track in use, on whichever side of "moov" they lie.
#pragma once

#include <cstdint>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// The "moov" sample that holds `time`.
Result<TimedSample> moovSampleAt(const PlayContext& play, zr7_track_cache& track, std::uint64_t time);

/// The sample tables, provided that `sample` is one of the "moov" samples.
Result<SampleTables*> tablesHolding(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample);

/// These set the fields of a zero-filled record, and make the sample the current one. The second gives its time.
Status describeMoovSample(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample, bool withChunk,
                          zr7_play_sample_info& info);
Result<std::uint64_t> describeSampleAt(const PlayContext& play, zr7_track_cache& track, std::uint64_t time,
                                       bool withChunk, zr7_play_sample_info& info);

/// The nearest sync sample of "moov" strictly after or before `sample`.
Result<TimedSample> searchMoovSyncSample(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample,
                                         bool forward);

/// The time of the nearest sync sample after or before the sample that holds `time`. From a time in a gap between
/// fragments: the first sync sample that starts after it, or the last that starts before it.
Result<std::uint64_t> searchSyncAfter(const PlayContext& play, zr7_track_cache& track, std::uint64_t time);
Result<std::uint64_t> searchSyncBefore(const PlayContext& play, zr7_track_cache& track, std::uint64_t time);

}  // namespace qorm::zr7
