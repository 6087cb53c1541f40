// Beside the C interface, for the MP4 reader alone: its model counts every sample of a track, which lookups one at a
// time would find slowly, and could step over where fragments leave gaps between them.
#pragma once

#include <cstdint>
#include <span>

#include <qorm/mp4/zr7/common.h>

#include "mp4/box/tables/sample_stretch.hpp"

namespace qorm::zr7 {

/// Gives `visitor` the samples of "moov" of a track in use, in the order of their numbers. The codes are those of the C
/// interface's lookups.
zr7_retcode visitMovieStretches(void* play, std::uint32_t track, SampleStretchVisitor& visitor);

/// The sum of the sizes of the "moov" samples of a track in use from `first`, which counts from 1, to the last.
zr7_retcode sumSampleSizes(void* play, std::uint32_t track, std::uint32_t first, std::uint64_t* sum);

/// Gives each track whose visitor is set, `visitors[i]` that of track i + 1, the samples of its fragments, in one walk
/// through them from the first in the file's order. Those tracks must be in use. Their media durations with fragments
/// are then remembered, and zr7_play_get_track_media_duration and zr7_play_get_movie_duration take them without a walk
/// of their own. A track fragment of a track that the movie lacks is passed over and counted in `strays`. The codes are
/// those of the C interface's lookups.
zr7_retcode visitFragmentStretches(void* play, std::span<SampleStretchVisitor* const> visitors,
                                   StrayTrackFragments& strays);

}  // namespace qorm::zr7
