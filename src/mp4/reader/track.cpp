#include "mp4/reader/track.hpp"

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include <boost/numeric/conversion/cast.hpp>

#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using zrwrap::check;

constexpr auto sampleLookUp = "zr7_play_get_sample_info_by_sampleno";
constexpr std::uint32_t withChunkInfo = 1;

/// Gives the first sample to `visit`, which answers how many samples to go on by, and so on to the end.
template <class Visitor>
void visitSamples(const MP4Track& track, Visitor visit) {
  if (track.mediaDuration == 0) return;
  zr7_play_sample_info sample{};
  for (std::uint64_t number = 1; std::in_range<std::uint32_t>(number); number += visit(sample)) {
    const auto code = zr7_play_get_sample_info_by_sampleno(track.play.get(), track.index,
                                                           static_cast<std::uint32_t>(number), withChunkInfo, &sample);
    if (!zrwrap::found(code, sampleLookUp)) return;
  }
}

/// How many of the `size` bytes at `offset` lie at or past `end`.
std::uint64_t bytesPast(std::uint64_t end, std::uint64_t offset, std::uint64_t size) {
  return size - std::min(size, end - std::min(offset, end));
}

/// The sample that holds `time`, with the rest of its chunk or track run, and when it starts; none past the last.
std::optional<std::uint64_t> findSampleAt(const MP4Track& track, std::uint64_t time, zr7_play_sample_info& sample) {
  constexpr std::uint32_t inclusive = 1;
  std::uint64_t start = 0;
  const auto code = zr7_play_get_sample_info_by_mediatime(track.play.get(), track.index, time, inclusive, withChunkInfo,
                                                          &start, &sample);
  if (!zrwrap::found(code, "zr7_play_get_sample_info_by_mediatime")) return std::nullopt;
  return start;
}

/// The start of the first sample after `time`, which lies in a gap between fragments, if one starts before `end`. A
/// look-up finds no sample in a gap, so the search steps on until it finds one, and then halves the distance back.
/// Steps of the first sample's duration find a fragment of a single picture between two gaps; after some, the step
/// doubles, so that a gap of any length costs few look-ups. A fragment that lasts less than the step that passes it is
/// not found. Samples do not overlap, so one that holds a time past the gap starts past it.
std::optional<std::uint64_t> findEndOfGap(const MP4Track& track, std::uint64_t time, std::uint64_t end) {
  constexpr int evenSteps = 64;
  zr7_play_sample_info sample{};
  std::uint64_t inGap = time;
  std::uint64_t step = std::max(track.firstSampleDelta, 1U);
  std::optional<std::uint64_t> found;
  for (int steps = 0; !found; ++steps) {
    const auto probe = inGap + std::min(step, end - 1 - inGap);
    found = findSampleAt(track, probe, sample);
    if (!found && probe == end - 1) return std::nullopt;
    if (!found) inGap = probe;
    if (steps >= evenSteps) step = std::max(step, step * 2);  // doubles, and stops short of wrapping
  }
  while (*found > inGap + 1) {
    const auto probe = inGap + (*found - inGap) / 2;
    if (const auto start = findSampleAt(track, probe, sample)) {
      found = start;
    } else {
      inGap = probe;
    }
  }
  if (*found <= inGap) return std::nullopt;  // samples that overlap lead nowhere
  return found;
}

/// How a walk through the track runs of the movie fragments ended.
struct RunWalk {
  bool complete = false;  ///< The runs led to the end of the track's media.
  bool gap = false;       ///< Some time between them holds no sample.
};

/// Gives `visit` the first sample of each track run of the movie fragments from `time` on, with the rest of its run,
/// in the order of their times, stepping over the gaps between fragments.
template <class Visitor>
RunWalk visitFragmentRuns(const MP4Track& track, std::uint64_t time, Visitor visit) {
  RunWalk walk;
  zr7_play_sample_info run{};
  while (time < track.mediaDuration) {
    const auto start = findSampleAt(track, time, run);
    if (!start) {
      const auto next = findEndOfGap(track, time, track.mediaDuration);
      if (!next) return walk;
      walk.gap = true;
      time = *next;
      continue;
    }
    const auto end = util::checked_add<std::uint64_t>(*start, run.chunk_rest_duration);
    if (!end || *end <= time) return walk;  // a run that holds no time cannot lead on
    visit(run);
    time = *end;
  }
  walk.complete = true;
  return walk;
}

/// The media duration of the samples of "moov", from which the fragments go on.
std::uint64_t moovDuration(const MP4Track& track) {
  std::uint64_t time = 0;
  check(zr7_play_get_track_media_duration(track.play.get(), track.index, ZR7_DURATION_MOOV, &time),
        "zr7_play_get_track_media_duration");
  return time;
}

/// Gives `visit` the first sample of each track run of the movie fragments, if the last sample lies at or past
/// `fileSize`. Fragments follow one another through the file, so a cut that reaches them takes the last sample with
/// it, and a whole file costs a single look-up. Where the runs cannot be followed to the last sample, `visit` is given
/// those that were reached, and then the last sample alone.
template <class Visitor>
void visitRunsOfCutFragments(const MP4Track& track, std::uint64_t fileSize, Visitor visit) {
  const auto time = moovDuration(track);
  if (time >= track.mediaDuration) return;
  zr7_play_sample_info last{};
  const auto lastStart = findSampleAt(track, track.mediaDuration - 1, last);
  if (!lastStart || bytesPast(fileSize, last.offset, last.size) == 0) return;
  const auto walk = visitFragmentRuns(track, time, [&](const zr7_play_sample_info& run) {
    if (run.aux.moof_payload_offset != 0) visit(run);
  });
  if (!walk.complete) visit(last);
}

/// `numerator` / `denominator` reduced or, where its terms do not fit a rational, the last convergent of its continued
/// fraction whose terms do.
/// @throws boost::numeric::positive_overflow if not even the whole part fits, or the value lies so near 0 that no
/// convergent but 0 does.
MXFRational fitRational(unsigned __int128 numerator, unsigned __int128 denominator) {
  constexpr unsigned __int128 limit = std::numeric_limits<std::int32_t>::max();
  unsigned __int128 convergent[2] = {1, 0};  // numerator and denominator
  unsigned __int128 previous[2] = {0, 1};
  while (denominator != 0) {
    const auto whole = numerator / denominator;
    const unsigned __int128 next[2] = {whole * convergent[0] + previous[0], whole * convergent[1] + previous[1]};
    if (next[0] > limit || next[1] > limit) break;
    std::copy(std::begin(convergent), std::end(convergent), std::begin(previous));
    std::copy(std::begin(next), std::end(next), std::begin(convergent));
    numerator -= whole * denominator;
    std::swap(numerator, denominator);
  }
  if (convergent[0] == 0 || convergent[1] == 0) throw boost::numeric::positive_overflow();
  return {static_cast<std::int32_t>(convergent[0]), static_cast<std::int32_t>(convergent[1])};
}

}  // namespace

MP4Track::MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex)
    : play(std::move(context)), index(trackIndex) {
  check(zr7_play_get_tkhd_info(play.get(), index, &tkhd), "zr7_play_get_tkhd_info");
  check(zr7_play_get_mdhd_info(play.get(), index, &mdhd), "zr7_play_get_mdhd_info");
  check(zr7_play_get_hdlr_info(play.get(), index, &hdlr), "zr7_play_get_hdlr_info");
  check(zr7_play_use_track(play.get(), index), "zr7_play_use_track");
  check(zr7_play_calc_track_media_duration(play.get(), index, ZR7_DURATION_WITH_FRAGMENTS, &mediaDuration),
        "zr7_play_calc_track_media_duration");
  if (mediaDuration == 0) return;
  std::uint64_t time = 0;
  check(zr7_play_get_mediatime_by_sampleno(play.get(), index, 1, &time, &firstSampleDelta),
        "zr7_play_get_mediatime_by_sampleno");
}

std::uint32_t MP4Track::timeScale() const {
  // The library refuses a time scale of 0 wherever it needs one, as it refuses a missing media header.
  if (mdhd.timescale == 0) check(ZR7_ERR_FORMAT, "zr7_play_get_mdhd_info");
  return mdhd.timescale;
}

MXFRational MP4Track::rateFor(std::uint32_t delta) const {
  return {boost::numeric_cast<std::int32_t>(timeScale()), boost::numeric_cast<std::int32_t>(delta)};
}

MXFRational MP4Track::averageRate(const MP4SampleCount& count) const {
  return fitRational(static_cast<unsigned __int128>(timeScale()) * count.samples, count.time);
}

MP4SampleCount MP4Track::countSamples() const {
  if (mediaDuration == 0) return {};
  std::uint32_t moovSamples = 0;
  check(zr7_play_get_sample_num(play.get(), index, &moovSamples), "zr7_play_get_sample_num");
  MP4SampleCount count{.samples = moovSamples, .time = moovDuration(*this)};
  const auto walk = visitFragmentRuns(*this, count.time, [&](const zr7_play_sample_info& run) {
    count.samples += run.chunk_rest_count;
    count.time = util::checked_add<std::uint64_t>(count.time, run.chunk_rest_duration)
                     .value_or(std::numeric_limits<std::uint64_t>::max());
  });
  count.even = !walk.gap && util::checked_multiply<std::uint64_t>(count.samples - 1, firstSampleDelta) ==
                                startOfLast(count.samples > moovSamples, moovSamples);
  return count;
}

std::optional<std::uint64_t> MP4Track::startOfLast(bool inFragments, std::uint32_t moovSamples) const {
  zr7_play_sample_info last{};
  if (inFragments) return findSampleAt(*this, mediaDuration - 1, last);
  // A look-up by time may not reach it, as where the media header gives a shorter duration than the samples.
  std::uint64_t start = 0;
  std::uint32_t delta = 0;
  check(zr7_play_get_mediatime_by_sampleno(play.get(), index, moovSamples, &start, &delta),
        "zr7_play_get_mediatime_by_sampleno");
  return start;
}

std::uint64_t MP4Track::checkSampleTables(std::uint64_t fileSize) const {
  std::uint64_t missing = 0;
  const auto count = [&](const zr7_play_sample_info& first) {
    const auto sum =
        util::checked_add<std::uint64_t>(missing, bytesPast(fileSize, first.offset, first.chunk_rest_size));
    missing = sum.value_or(std::numeric_limits<std::uint64_t>::max());
  };
  // A table that serves the first and the last sample of a chunk serves those between them.
  bool chunkStarts = true;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    if (chunkStarts) count(sample);
    chunkStarts = sample.chunk_rest_count < 2;
    return std::max(sample.chunk_rest_count, 2U) - 1;
  });
  visitRunsOfCutFragments(*this, fileSize, count);
  return missing;
}

void MP4Track::checkSampleCount(std::uint64_t limit) const {
  if (mediaDuration == 0) return;
  std::uint32_t count = 0;
  check(zr7_play_get_sample_num(play.get(), index, &count), "zr7_play_get_sample_num");
  if (count > limit) check(ZR7_ERR_FORMAT, sampleLookUp);
}

std::vector<MP4EditUnitEntry> MP4Track::listSamples() const {
  std::vector<MP4EditUnitEntry> entries;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    entries.push_back({sample.offset, sample.size, sample.duration,
                       firstSampleDelta == 0 ? 0 : sample.composition_offset / firstSampleDelta});
    return 1U;
  });
  return entries;
}

}  // namespace qorm
