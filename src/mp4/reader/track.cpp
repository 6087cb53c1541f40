#include "mp4/reader/track.hpp"

#include <algorithm>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include "mp4/box/api/sample_stretches.hpp"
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

/// The media duration of the samples of "moov", from which the fragments go on.
std::uint64_t moovDuration(const MP4Track& track) {
  std::uint64_t time = 0;
  check(zr7_play_get_track_media_duration(track.play.get(), track.index, ZR7_DURATION_MOOV, &time),
        "zr7_play_get_track_media_duration");
  return time;
}

/// Gives `visit` every sample of the track, stretch by stretch, as the library walks them: those of "moov", then
/// those of the movie fragments in the file's order.
template <class Visit>
void visitStretches(const MP4Track& track, Visit visit) {
  class Visitor final : public zr7::SampleStretchVisitor {
   public:
    explicit Visitor(Visit& visit) : visit_(visit) {}
    void visit(const zr7::SampleStretch& stretch) override { visit_(stretch); }

   private:
    Visit& visit_;
  } visitor(visit);
  check(zr7::visitSampleStretches(track.play.get(), track.index, visitor), "visitSampleStretches");
}

/// How many bytes of the samples of the movie fragments lie at or past `fileSize`, if the last sample does.
/// Fragments follow one another through the file, so a cut that reaches them takes the last sample with it, and a
/// whole file costs a single look-up.
std::uint64_t bytesOfCutFragments(const MP4Track& track, std::uint64_t fileSize) {
  if (moovDuration(track) >= track.mediaDuration) return 0;
  zr7_play_sample_info last{};
  const auto lastStart = findSampleAt(track, track.mediaDuration - 1, last);
  if (!lastStart || bytesPast(fileSize, last.offset, last.size) == 0) return 0;
  std::uint64_t missing = 0;  // "moov" gives its samples without their data, which the chunks have counted.
  visitStretches(track, [&](const zr7::SampleStretch& stretch) {
    missing = util::saturating_sum(missing, bytesPast(fileSize, stretch.offset, stretch.size));
  });
  return missing;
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
  // A track that has a duration has a sample that lasts, and the first of them holds its first instant.
  zr7_play_sample_info sample{};
  if (firstSampleDelta == 0 && findSampleAt(*this, 0, sample)) firstSampleDelta = sample.duration;
}

std::uint32_t MP4Track::timeScale() const {
  // The library refuses a time scale of 0 wherever it needs one, as it refuses a missing media header.
  if (mdhd.timescale == 0) check(ZR7_ERR_FORMAT, "zr7_play_get_mdhd_info");
  return mdhd.timescale;
}

MXFRational MP4Track::rateFor(std::uint32_t delta, const char* what) const {
  return rateOfTimeScale(timeScale(), delta, what);
}

MP4SampleDurations MP4Track::listDurations() const {
  MP4SampleDurations durations;
  if (mediaDuration == 0) return durations;
  std::exception_ptr failure;  // The library's walk must not be left by an exception.
  visitStretches(*this, [&](const zr7::SampleStretch& stretch) {
    if (failure) return;
    try {
      durations.add(stretch.time, stretch.count, stretch.duration);
    } catch (...) {
      failure = std::current_exception();
    }
  });
  if (failure) std::rethrow_exception(failure);
  return durations;
}

std::uint64_t MP4Track::checkSampleTables(std::uint64_t fileSize) const {
  std::uint64_t missing = 0;
  // A table that serves the first and the last sample of a chunk serves those between them.
  bool chunkStarts = true;
  visitSamples(*this, [&](const zr7_play_sample_info& sample) {
    if (chunkStarts)
      missing = util::saturating_sum(missing, bytesPast(fileSize, sample.offset, sample.chunk_rest_size));
    chunkStarts = sample.chunk_rest_count < 2;
    return std::max(sample.chunk_rest_count, 2U) - 1;
  });
  return util::saturating_sum(missing, bytesOfCutFragments(*this, fileSize));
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
