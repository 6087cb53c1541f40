#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include <qorm/util/rational.hpp>

namespace qorm {

/// How long the samples of a track last, gathered in the order of their times. Its size follows the durations that
/// differ, not the samples.
class MP4SampleDurations {
 public:
  /// How many samples last each duration but 0, in the track's time scale.
  using Counts = std::map<std::uint32_t, std::uint64_t>;

  /// Adds `count` samples that last `duration` each, the first of them at `time`, after those added before.
  void add(std::uint64_t time, std::uint64_t count, std::uint32_t duration);

  std::uint64_t samples() const { return samples_; }
  const Counts& counts() const { return counts_; }
  /// That of every sample but the last, where the first lasts, all but the last last as long, and each starts where
  /// the one before it ends.
  std::optional<std::uint32_t> evenDuration() const;

 private:
  Counts counts_;
  std::uint64_t samples_ = 0;
  std::uint64_t end_ = 0;  ///< Where the last samples added end.
  std::uint32_t first_ = 0;
  std::uint32_t lastDuration_ = 0;
  bool continuous_ = true;
  bool unlike_ = false;  ///< Some sample but the last lasts otherwise than the first.
};

/// The rate at which the pictures of a track were made, by the rule of docs/mp4.md: where every sample but the last
/// lasts as long as the first, the time scale over that duration, unreduced; else the usual rate nearest to that of the
/// steady samples, within its precision; else the simplest fraction within 100 ppm of the mean rate of those that last.
/// @throws util::assertion_failure if no sample lasts.
/// @throws boost::numeric::positive_overflow if that rate's terms need more than 31 bits.
MXFRational estimatePictureRate(std::uint32_t timeScale, const MP4SampleDurations& durations);

}  // namespace qorm
