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

/// Gives the first sample and its number to `visit`, which answers how many samples to go on by, and so on to the end.
/// Gives the number of the first sample that was not found.
template <class Visitor>
std::uint64_t visitSamples(const MP4Track& track, Visitor visit) {
  if (track.mediaDuration == 0) return 1;
  zr7_play_sample_info sample{};
  std::uint64_t number = 1;
  for (; std::in_range<std::uint32_t>(number); number += visit(number, sample)) {
    const auto code = zr7_play_get_sample_info_by_sampleno(track.play.get(), track.index,
                                                           static_cast<std::uint32_t>(number), withChunkInfo, &sample);
    if (!zrwrap::found(code, sampleLookUp)) break;
  }
  return number;
}

/// How many of the `size` bytes at `offset` lie at or past `end`.
std::uint64_t bytesPast(std::uint64_t end, std::uint64_t offset, std::uint64_t size) {
  return size - std::min(size, end - std::min(offset, end));
}

/// Whether the `size` bytes at `offset` end past `end`. A sample that does is gone, in part or whole.
bool endsPast(std::uint64_t end, std::uint64_t offset, std::uint64_t size) {
  return offset > end || size > end - offset;
}

/// The first sample that ends past `fileSize` of the chunk that starts with sample `first`, whose last sample does.
/// Within a chunk the samples follow one another, so those after it end past it too.
std::uint64_t firstGoneSample(const MP4Track& track, std::uint64_t fileSize, std::uint64_t first,
                              const zr7_play_sample_info& sample) {
  if (endsPast(fileSize, sample.offset, sample.size)) return first;
  std::uint64_t whole = first, gone = first + std::max(sample.chunk_rest_count, 1U) - 1;
  while (gone - whole > 1) {
    const std::uint64_t middle = whole + (gone - whole) / 2;
    zr7_play_sample_info found{};
    const auto code = zr7_play_get_sample_info_by_sampleno(track.play.get(), track.index,
                                                           static_cast<std::uint32_t>(middle), 0, &found);
    // A sample whose offset leaves the 64-bit range lies past any file.
    if (code != ZR7_ERR_OVERFLOW) check(code, sampleLookUp);
    (code == ZR7_ERR_OVERFLOW || endsPast(fileSize, found.offset, found.size) ? gone : whole) = middle;
  }
  return gone;
}

/// The samples of a track that end past the end of the file, and how many of their bytes lie at or past it.
struct GoneSamples {
  std::uint64_t count = 0;
  std::uint64_t bytes = 0;
};

/// Finds the samples of "moov" that end past `fileSize`, or that no chunk places. A table that serves the first and the
/// last sample of a chunk serves those between them, so only a chunk that ends past it is searched, and the last
/// sample of such a chunk, whose offset may leave the 64-bit range, is not looked up.
GoneSamples checkChunks(const MP4Track& track, std::uint64_t fileSize) {
  GoneSamples gone;
  bool chunkStarts = true;
  const std::uint64_t unplaced = visitSamples(track, [&](std::uint64_t number, const zr7_play_sample_info& sample) {
    if (chunkStarts && endsPast(fileSize, sample.offset, sample.chunk_rest_size)) {
      const std::uint64_t end = number + std::max(sample.chunk_rest_count, 1U);
      gone.count += end - firstGoneSample(track, fileSize, number, sample);
      gone.bytes = util::saturating_sum(gone.bytes, bytesPast(fileSize, sample.offset, sample.chunk_rest_size));
      return std::max(sample.chunk_rest_count, 1U);
    }
    chunkStarts = sample.chunk_rest_count < 2;
    return std::max(sample.chunk_rest_count, 2U) - 1;
  });
  // The samples after those that the chunks place have no place in the file: none of their bytes is in it.
  std::uint32_t count = 0;
  if (track.mediaDuration != 0)
    check(zr7_play_get_sample_num(track.play.get(), track.index, &count), "zr7_play_get_sample_num");
  if (unplaced <= count) {
    std::uint64_t bytes = 0;
    check(zr7::sumSampleSizes(track.play.get(), track.index, static_cast<std::uint32_t>(unplaced), &bytes),
          "zr7_play_get_sample_info_by_sampleno");
    gone.count = util::saturating_sum(gone.count, count - unplaced + 1);
    gone.bytes = util::saturating_sum(gone.bytes, bytes);
  }
  return gone;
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

/// Gives the stretches of the library's walk to `take`. The walk must not be left by an exception: the first one waits
/// for rethrow, and the stretches after it are passed over.
template <class Take>
class GuardedVisitor final : public zr7::SampleStretchVisitor {
 public:
  GuardedVisitor(Take take, bool wantsDurations) : take_(std::move(take)), wantsDurations_(wantsDurations) {}

  void visit(const zr7::SampleStretch& stretch) override {
    if (failure_) return;
    try {
      take_(stretch);
    } catch (...) {
      failure_ = std::current_exception();
    }
  }

  bool wantsDurations() const override { return wantsDurations_; }
  void ended(std::uint64_t mediaDuration) override { mediaDuration_ = mediaDuration; }
  /// Where the walk of the fragments found that the track's media end; none before, or without fragments.
  std::optional<std::uint64_t> mediaDuration() const { return mediaDuration_; }

  void rethrow() const {
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  Take take_;
  bool wantsDurations_;
  std::exception_ptr failure_;
  std::optional<std::uint64_t> mediaDuration_;
};

}  // namespace

MP4Track::MP4Track(zrwrap::Handle_zr7_play_t context, std::uint32_t trackIndex)
    : play(std::move(context)), index(trackIndex) {
  check(zr7_play_get_tkhd_info(play.get(), index, &tkhd), "zr7_play_get_tkhd_info");
  check(zr7_play_get_mdhd_info(play.get(), index, &mdhd), "zr7_play_get_mdhd_info");
  check(zr7_play_get_hdlr_info(play.get(), index, &hdlr), "zr7_play_get_hdlr_info");
  check(zr7_play_use_track(play.get(), index), "zr7_play_use_track");
  // Until checkTrackFragments has walked the fragments, that of "moov" alone. Where its tables cannot be summed, the
  // fragments may tell it from the last random-access entry, as they do for a track of its own.
  auto code = zr7_play_calc_track_media_duration(play.get(), index, ZR7_DURATION_MOOV, &mediaDuration);
  if (code != ZR7_OK)
    code = zr7_play_calc_track_media_duration(play.get(), index, ZR7_DURATION_WITH_FRAGMENTS, &mediaDuration);
  check(code, "zr7_play_calc_track_media_duration");
  findFirstSampleDelta();
}

void MP4Track::findFirstSampleDelta() {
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

void MP4Track::checkMovieSamples(std::uint64_t fileSize, bool keepDurations) {
  durations_ = {};
  keepDurations_ = keepDurations;
  // The durations come first, so that the search of the chunks below starts from the marks that this pass leaves in
  // the time-to-sample table, and does not walk it again. Where both fail, the chunks' failure is the one told, as it
  // was when they came first.
  std::exception_ptr failure;
  if (mediaDuration != 0 && keepDurations) {
    GuardedVisitor visitor(
        [this](const zr7::SampleStretch& stretch) { durations_.add(stretch.time, stretch.count, stretch.duration); },
        true);
    try {
      check(zr7::visitMovieStretches(play.get(), index, visitor), "visitSampleStretches");
      visitor.rethrow();
    } catch (...) {
      failure = std::current_exception();
    }
  }
  // "moov" gives its stretches without their data, which its chunks tell.
  const GoneSamples gone = checkChunks(*this, fileSize);
  if (failure) std::rethrow_exception(failure);
  goneSamples_ = gone.count;
  missingBytes_ = gone.bytes;
}

void MP4Track::takeFragmentStretch(const zr7::SampleStretch& stretch, std::uint64_t fileSize) {
  if (keepDurations_) durations_.add(stretch.time, stretch.count, stretch.duration);
  // The samples of a stretch of a track run all end within the file, or all past it.
  if (!endsPast(fileSize, stretch.offset, stretch.size)) return;
  goneSamples_ = util::saturating_sum(goneSamples_, stretch.count);
  missingBytes_ = util::saturating_sum(missingBytes_, bytesPast(fileSize, stretch.offset, stretch.size));
}

namespace {

/// One walk through the fragments for `tracks`, in the order of their indexes. Gives those whose "moov" samples last no
/// time, but whose fragments give them a duration: their samples of "moov" are walked only then, and must come first.
std::vector<MP4Track*> walkFragments(const std::vector<MP4Track*>& tracks, std::uint64_t fileSize,
                                     zr7::StrayTrackFragments& strays) {
  const auto takerFor = [fileSize](MP4Track& track) {
    return [&track, fileSize](const zr7::SampleStretch& stretch) { track.takeFragmentStretch(stretch, fileSize); };
  };
  std::vector<GuardedVisitor<decltype(takerFor(*tracks.front()))>> visitors;
  visitors.reserve(tracks.size());
  std::vector<zr7::SampleStretchVisitor*> byIndex(tracks.back()->index, nullptr);
  for (MP4Track* track : tracks) {
    byIndex.at(track->index - 1) = &visitors.emplace_back(takerFor(*track), track->keepsDurations());
  }
  check(zr7::visitFragmentStretches(tracks.front()->play.get(), byIndex, strays), "visitSampleStretches");
  std::vector<MP4Track*> lasting;
  for (std::size_t i = 0; i < tracks.size(); ++i) {
    visitors[i].rethrow();
    const auto end = visitors[i].mediaDuration();
    if (end && tracks[i]->takeMediaDuration(*end)) lasting.push_back(tracks[i]);
  }
  return lasting;
}

}  // namespace

zr7::StrayTrackFragments checkTrackFragments(std::vector<MP4Track>& tracks, std::uint64_t fileSize) {
  zr7::StrayTrackFragments strays;
  if (tracks.empty()) return strays;
  // Every track: where its media end is found in the same walk.
  std::vector<MP4Track*> every;
  every.reserve(tracks.size());
  for (MP4Track& track : tracks) every.push_back(&track);
  const std::vector<MP4Track*> lasting = walkFragments(every, fileSize, strays);
  if (lasting.empty()) return strays;
  for (MP4Track* track : lasting) track->checkMovieSamples(fileSize, track->keepsDurations());
  zr7::StrayTrackFragments again;
  walkFragments(lasting, fileSize, again);
  return strays;
}

bool MP4Track::takeMediaDuration(std::uint64_t withFragments) {
  const std::uint64_t moov = std::exchange(mediaDuration, withFragments);
  if (withFragments == 0) {
    // A track without a duration has no samples to walk.
    durations_ = {};
    goneSamples_ = 0;
    missingBytes_ = 0;
    return false;
  }
  if (moov != 0) return false;
  findFirstSampleDelta();
  return true;
}

std::uint64_t MP4Track::countWholeSamples() const {
  return durations_.samples() - std::min(goneSamples_, durations_.samples());
}

const MP4SampleDurations& MP4Track::listDurations() const { return durations_; }

void MP4Track::checkSampleCount(std::uint64_t limit) const {
  if (mediaDuration == 0) return;
  std::uint32_t count = 0;
  check(zr7_play_get_sample_num(play.get(), index, &count), "zr7_play_get_sample_num");
  if (count > limit) check(ZR7_ERR_FORMAT, sampleLookUp);
}

std::vector<MP4EditUnitEntry> MP4Track::listSamples() const {
  std::vector<MP4EditUnitEntry> entries;
  visitSamples(*this, [&](std::uint64_t, const zr7_play_sample_info& sample) {
    entries.push_back({sample.offset, sample.size, sample.duration,
                       firstSampleDelta == 0 ? 0 : sample.composition_offset / firstSampleDelta});
    return 1U;
  });
  return entries;
}

}  // namespace qorm
