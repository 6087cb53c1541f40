// `withFragments` is ignored for a file that is not fragmented.
#pragma once

#include <cstdint>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// Sums the durations of the samples of a track in use, and remembers the sum.
Result<std::uint64_t> calcTrackMediaDuration(PlayContext& play, std::uint32_t track, bool withFragments);

/// The remembered sum, if there is one.
Result<std::uint64_t> trackMediaDuration(PlayContext& play, std::uint32_t track, bool withFragments);

/// In the movie's time scale.
Result<std::uint64_t> movieMediaDuration(PlayContext& play, bool withFragments);
Result<std::uint64_t> movieDuration(PlayContext& play, bool withFragments);

}  // namespace qorm::zr7
