#pragma once

#include <cstdint>
#include <vector>

#include <qorm/util/rational.hpp>

#include "mp4/box/tables/sample_stretch.hpp"
#include "mp4/reader/edit_unit.hpp"
#include "mp4/reader/handles.hpp"
#include "mp4/reader/picture_rate.hpp"

namespace qorm {

/// A track that has been put in use, with what its headers say.
struct MP4Track {
  /// `trackIndex` counts from 1.
  MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex);

  /// @throws util::assertion_failure if it is 0.
  std::uint32_t timeScale() const;
  /// The time scale over `delta`, unreduced where both fit 31 bits.
  /// @throws util::assertion_failure if the time scale is 0, or naming `what` if no rate of 31-bit terms holds it.
  MXFRational rateFor(std::uint32_t delta, const char* what) const;

  /// Walks the samples of "moov", and finds how many of their bytes lie at or past `fileSize`. A sample that ends past
  /// it, wherever it lies, is gone in part or whole. With `keepDurations` it keeps their durations too, and those of
  /// the fragments that checkTrackFragments gives it; without, it passes over the time-to-sample runs of "moov", which
  /// tell nothing of where the samples lie. The cost follows the chunks, the time-to-sample runs and the track runs,
  /// not the samples.
  /// @throws util::assertion_failure if the sample tables are damaged.
  void checkMovieSamples(std::uint64_t fileSize, bool keepDurations);
  /// Takes where the walk of the fragments found that its media end. A track that has no duration then has no samples.
  /// True where the samples of "moov" last no time and so were not walked, but those of the fragments do: its samples
  /// must be walked again, from those of "moov".
  bool takeMediaDuration(std::uint64_t withFragments);
  /// Takes samples of a fragment of the track, after those of "moov" and of the fragments before it.
  void takeFragmentStretch(const zr7::SampleStretch& stretch, std::uint64_t fileSize);
  bool keepsDurations() const { return keepDurations_; }
  /// How many bytes of the samples walked lie at or past the end of the file.
  std::uint64_t missingBytes() const { return missingBytes_; }
  /// @throws util::assertion_failure if the track has a duration and declares more samples than `limit`.
  void checkSampleCount(std::uint64_t limit) const;
  /// How many of the samples that checkMovieSamples and checkTrackFragments walked and kept the durations of are not
  /// gone; none before.
  std::uint64_t countWholeSamples() const;
  /// The durations of the samples that were walked and kept, those of "moov" and then those of the movie
  /// fragments in the file's order; none before. Those gone last as long as the tables say.
  const MP4SampleDurations& listDurations() const;
  /// The samples of "moov"; none if the track has no duration.
  std::vector<MP4EditUnitEntry> listSamples() const;

  zrwrap::Handle_zr7_play_t play;
  std::uint32_t index;
  zr7_play_tkhd_info tkhd{};
  zr7_play_mdhd_info mdhd{};
  zr7_play_hdlr_info hdlr{};
  std::uint64_t mediaDuration = 0;  ///< Movie fragments included, once checkTrackFragments has walked them.
  /// The duration of the first sample that lasts, in which the rate of sound and composition offsets are counted; 0 if
  /// none does.
  std::uint32_t firstSampleDelta = 0;

 private:
  void findFirstSampleDelta();

  MP4SampleDurations durations_;
  bool keepDurations_ = false;
  std::uint64_t goneSamples_ = 0;
  std::uint64_t missingBytes_ = 0;
};

/// Walks the fragments once for all `tracks`, which are in use in one play context in the order of their indexes, and
/// gives each the samples of its fragments, after checkMovieSamples, and its media duration with them. Gives the track
/// fragments of tracks that the movie lacks, which are passed over.
/// @throws util::assertion_failure if the fragments are damaged.
zr7::StrayTrackFragments checkTrackFragments(std::vector<MP4Track>& tracks, std::uint64_t fileSize);

}  // namespace qorm
