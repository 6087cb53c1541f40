#pragma once

#include <cstdint>
#include <vector>

#include <qorm/util/rational.hpp>

namespace qorm {

/// Consecutive samples of a track that last as long each.
struct MP4DurationRun {
  std::uint64_t count = 0;
  std::uint32_t duration = 0;  ///< In the track's time scale.
};

/// The samples of a track in the order of their times.
struct MP4SampleDurations {
  std::vector<MP4DurationRun> runs;  ///< No run is empty, and no two neighbours last as long.
  std::uint64_t samples = 0;
  bool continuous = true;  ///< Each sample starts where the one before it ends.
};

/// The rate at which the pictures of a track were made, by the rule of docs/mp4.md: where every sample but the last
/// lasts as long as the first, the time scale over that duration, unreduced; else the usual rate nearest to that of the
/// steady samples, within its precision; else the simplest fraction within 100 ppm of the mean rate of those that last.
/// @throws util::assertion_failure if no sample lasts.
/// @throws boost::numeric::positive_overflow if that rate's terms need more than 31 bits.
MXFRational estimatePictureRate(std::uint32_t timeScale, const MP4SampleDurations& durations);

}  // namespace qorm
