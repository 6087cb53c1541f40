#include "mp4/box/play/samples.hpp"

#include "mp4/box/play/fragment_walk.hpp"

namespace qorm::zr7 {
namespace {

void rememberSyncOffset(const PlayContext& play, zr7_track_cache& track, const zr7_play_sample_info& info) {
  if (!play.compositionMode || !info.is_sync) return;
  track.syncCompositionOffset = widenCompositionOffset(info.composition_offset, info.composition_offset_signed);
}

struct VisitedSample {
  std::uint64_t time;
  bool isSync;
};

/// Makes the fragment sample at `time` the current one.
Result<VisitedSample> visitFragmentSample(const PlayContext& play, zr7_track_cache& track, std::uint64_t time) {
  if (!ZR7_TRY(zr7_l_play_frgmnt_is_beyond_moov_mediatime(play, track, time))) return ZR7_ERR_NOT_FOUND;
  zr7_play_sample_info info{};
  const std::uint64_t start = ZR7_TRY(describeSampleAt(play, track, time, false, info));
  return VisitedSample{start, info.is_sync != 0};
}

/// Where the fragment after the gap starts, if a visit of `time` failed because the time lies in a gap.
std::optional<std::uint64_t> inGap(const Result<VisitedSample>& visited, zr7_track_cache& track, std::uint64_t time) {
  if (visited.code() != ZR7_ERR_NOT_FOUND) return std::nullopt;
  return startAfterGap(track, time);
}

Result<std::uint64_t> searchMoovSyncTime(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample,
                                         bool forward) {
  if (!forward && sample == 1) return ZR7_ERR_NOT_FOUND;
  return ZR7_TRY(searchMoovSyncSample(play, track, sample, forward)).time;
}

Result<std::uint64_t> searchMoovSyncFrom(const PlayContext& play, zr7_track_cache& track, std::uint64_t time,
                                         bool forward) {
  return searchMoovSyncTime(play, track, ZR7_TRY(moovSampleAt(play, track, time)).number, forward);
}

Result<std::uint64_t> lastMoovSyncTime(const PlayContext& play, zr7_track_cache& track) {
  const std::uint32_t last = track.boxes->sampleCount();
  if (last == 0) return ZR7_ERR_NOT_FOUND;
  SampleTables& tables = zr7_l_play_frgmnt_change_moov(play, track);
  if (!ZR7_TRY(tables.isSync(last))) return searchMoovSyncTime(play, track, last, false);
  return ZR7_TRY(tables.timeOf(last)).time;
}

}  // namespace

Result<TimedSample> moovSampleAt(const PlayContext& play, zr7_track_cache& track, std::uint64_t time) {
  // The table's own end bounds them, unless the client has said where they end: an "mdhd" duration may end before the
  // last samples, which the edits still show, or after them, where the fragments take over.
  if (track.endSetByClient && time >= track.untimedFragmentStart) return ZR7_ERR_NOT_FOUND;
  if (ZR7_TRY(zr7_l_play_frgmnt_is_beyond_moov_mediatime(play, track, time))) return ZR7_ERR_NOT_FOUND;
  return zr7_l_play_frgmnt_change_moov(play, track).sampleAt(time);
}

Result<SampleTables*> tablesHolding(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample) {
  if (!track.boxes->stts) return ZR7_ERR_FORMAT;
  if (sample > track.boxes->sampleCount()) return ZR7_ERR_NOT_FOUND;
  return &zr7_l_play_frgmnt_change_moov(play, track);
}

Status describeMoovSample(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample, bool withChunk,
                          zr7_play_sample_info& info) {
  SampleTables& tables = *ZR7_TRY(tablesHolding(play, track, sample));
  const SampleSpan chunk = ZR7_TRY(tables.describe(sample, withChunk, info));
  track.currentSample = sample;
  ZR7_TRY(tables.describeAux(sample, chunk, withChunk, info.aux));
  rememberSyncOffset(play, track, info);
  return ZR7_OK;
}

Result<std::uint64_t> describeSampleAt(const PlayContext& play, zr7_track_cache& track, std::uint64_t time,
                                       bool withChunk, zr7_play_sample_info& info) {
  if (!ZR7_TRY(zr7_l_play_frgmnt_is_beyond_moov_mediatime(play, track, time))) {
    const TimedSample sample = ZR7_TRY(moovSampleAt(play, track, time));
    ZR7_TRY(describeMoovSample(play, track, sample.number, withChunk, info));
    return sample.time;
  }
  zr7_traf_cache& traf = *ZR7_TRY(zr7_l_play_frgmnt_update_cache_dece(play, track, time));
  const std::uint64_t start = ZR7_TRY(traf.describe(time, withChunk, info));
  rememberSyncOffset(play, track, info);
  return start;
}

Result<TimedSample> searchMoovSyncSample(const PlayContext& play, zr7_track_cache& track, std::uint32_t sample,
                                         bool forward) {
  if (track.boxes->stts && !forward && sample == 1) return ZR7_ERR_ARGUMENT;
  SampleTables& tables = *ZR7_TRY(tablesHolding(play, track, sample));
  return tables.timeOf(ZR7_TRY(tables.searchSync(sample, forward)));
}

/// From a time in a gap between fragments, the searches go on from the gap: the first sample after it may be the answer
/// forward, and the last sample before it backward.
Result<std::uint64_t> searchSyncAfter(const PlayContext& play, zr7_track_cache& track, std::uint64_t time) {
  std::uint64_t candidate = 0;
  if (!ZR7_TRY(zr7_l_play_frgmnt_is_beyond_moov_mediatime(play, track, time))) {
    auto found = searchMoovSyncFrom(play, track, time, true);
    if (found.code() != ZR7_ERR_NOT_FOUND || !play.fragments) return found;
    candidate = ZR7_TRY(moovLookupEnd(play, track));
  } else if (auto visited = visitFragmentSample(play, track, time); const auto after = inGap(visited, track, time)) {
    candidate = *after;
  } else {
    ZR7_TRY(visited);
    candidate = track.traf()->nextSyncCandidate();
  }
  for (;;) {
    auto visited = visitFragmentSample(play, track, candidate);
    // A gap holds no sync sample, and the fragment after it may.
    if (const auto after = inGap(visited, track, candidate)) {
      candidate = *after;
      continue;
    }
    const VisitedSample sample = ZR7_TRY(visited);
    if (sample.isSync) return sample.time;
    candidate = track.traf()->nextSyncCandidate();
  }
}

Result<std::uint64_t> searchSyncBefore(const PlayContext& play, zr7_track_cache& track, std::uint64_t time) {
  if (time == 0) return ZR7_ERR_ARGUMENT;
  if (!ZR7_TRY(zr7_l_play_frgmnt_is_beyond_moov_mediatime(play, track, time))) {
    return searchMoovSyncFrom(play, track, time, false);
  }
  const std::uint64_t fragmentsFrom = ZR7_TRY(moovLookupEnd(play, track));
  // No sync sample lies between `end` and the sample that the search has come to.
  std::uint64_t end = time;
  if (auto visited = visitFragmentSample(play, track, time); !inGap(visited, track, time)) {
    ZR7_TRY(visited);
    end = track.traf()->previousSyncCandidateEnd();
  }
  for (;;) {
    if (end <= fragmentsFrom) return lastMoovSyncTime(play, track);
    auto visited = visitFragmentSample(play, track, end - 1);
    // The fragment after a gap knows how far before the gap no sync sample lies, once a walk has come to it through
    // the fragments before it, as the lookup in the gap has.
    const zr7_traf_cache* const after = track.traf();
    if (inGap(visited, track, end - 1) && after->before().syncEnd < end) {
      end = after->before().syncEnd;
      continue;
    }
    const VisitedSample sample = ZR7_TRY(visited);
    if (sample.isSync) return sample.time;
    end = track.traf()->previousSyncCandidateEnd();
  }
}

}  // namespace qorm::zr7
