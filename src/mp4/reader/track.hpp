#pragma once

#include <cstdint>
#include <vector>

#include <qorm/util/rational.hpp>

#include "mp4/reader/edit_unit.hpp"
#include "mp4/reader/handles.hpp"

namespace qorm {

/// How many samples a track has, and how long they last together.
struct MP4SampleCount {
  std::uint64_t samples = 0;
  std::uint64_t time = 0;  ///< In the track's time scale; time in which the track has no samples does not count.
  /// Every sample but the last lasts `MP4Track::firstSampleDelta`, and none is missing.
  bool even = false;
  /// Those that last within a tick of the most common duration other than 0, and how long they last together. Where
  /// the samples last too many different durations to tell, or none other than 0, they are all.
  std::uint64_t usualSamples = 0;
  std::uint64_t usualTime = 0;
  /// The frame rates whose grid the samples' start times follow, bit i for `MXFSupportedEditRates::all[i]`.
  std::uint32_t gridRates = 0;
};

/// A track that has been put in use, with what its headers say.
struct MP4Track {
  /// `trackIndex` counts from 1.
  MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex);

  /// The time scale over `delta`, unreduced.
  /// @throws util::assertion_failure if the time scale is 0.
  /// @throws boost::numeric::positive_overflow if either needs more than 31 bits.
  MXFRational rateFor(std::uint32_t delta) const;
  /// The edit rate of a `count` that is not `even`, by the rule of docs/mp4.md.
  /// @throws util::assertion_failure if the time scale is 0.
  /// @throws boost::numeric::positive_overflow if the count has no time, or the whole part of the rate or of its
  /// inverse needs more than 31 bits.
  MXFRational averageRate(const MP4SampleCount& count) const;

  /// How many bytes of the track's samples, those of movie fragments included, lie at or past `fileSize`.
  /// The cost follows the chunks and track runs, not the samples.
  /// @throws util::assertion_failure if the sample tables are damaged.
  std::uint64_t checkSampleTables(std::uint64_t fileSize) const;
  /// @throws util::assertion_failure if the track has a duration and declares more samples than `limit`.
  void checkSampleCount(std::uint64_t limit) const;
  /// The samples of "moov" and of the movie fragments, which the library walks once in the file's order. The cost
  /// follows the time-to-sample runs and the track runs.
  /// @throws util::assertion_failure if the sample tables or the fragments are damaged.
  MP4SampleCount countSamples() const;
  /// The samples of "moov"; none if the track has no duration.
  std::vector<MP4EditUnitEntry> listSamples() const;

  zrwrap::Handle_zr7_play_t play;
  std::uint32_t index;
  zr7_play_tkhd_info tkhd{};
  zr7_play_mdhd_info mdhd{};
  zr7_play_hdlr_info hdlr{};
  std::uint64_t mediaDuration = 0;  ///< Movie fragments included.
  /// The duration of the first sample that lasts, in which rates and composition offsets are counted; 0 if none does.
  std::uint32_t firstSampleDelta = 0;

 private:
  /// @throws util::assertion_failure if it is 0.
  std::uint32_t timeScale() const;
};

}  // namespace qorm
