/*
 * Answers the C interface's questions about a track's samples, sync samples, edits and durations.
 * Each entry point refuses missing arguments first, then reaches the track's cache or a helper
 * through the context, and ZR7_TRY returns the code of a step that fails. A time that comes with
 * an `inclusive` flag passes through instantOf before it is searched for, so the searches
 * themselves deal with plain instants.
 */
#include "mp4/box/play/samples.hpp"

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/handles/references.hpp"
#include "mp4/box/play/durations.hpp"

using namespace qorm::zr7;

namespace {

/// The instant that a time names: itself, or the last one of the interval that it ends.
Result<std::uint64_t> instantOf(std::uint64_t time, std::uint32_t inclusive, zr7_code beforeStart = ZR7_ERR_ARGUMENT) {
  if (inclusive) return time;
  // Times are whole numbers, so an exclusive 1000 names 999. No instant comes before 0, and
  // subtracting there would wrap round to the largest 64-bit value.
  if (time == 0) return beforeStart;
  return time - 1;
}

}  // namespace

zr7_retcode zr7_play_get_mediatime_by_movietime(void* play, uint32_t track, void* elst, uint32_t inclusive,
                                                uint64_t movie_time, uint32_t* is_empty_edit, uint64_t* media_time) {
  if (!given(play, track, is_empty_edit, media_time)) return ZR7_ERR_ARGUMENT;
  const zr7_trak_hdgrp& header = ZR7_TRY(contextOf(play).inUse(track))->header;
  // Stands in when no edit list is given and when no edit is found for the instant.
  PlacedEdit edit{};
  if (elst) {
    const auto& edits = contentsOf<TrackHandle<Edits>>(elst);
    // The media time below is worked out with this track's timescale, so the edits of another
    // track must not be used.
    if (edits.track != track) return ZR7_ERR_ARGUMENT;
    // An exclusive time of 0 counts as a search that finds nothing, not as a bad argument as in
    // the lookups by media time.
    const std::uint64_t instant = ZR7_TRY(instantOf(movie_time, inclusive, ZR7_ERR_NOT_FOUND));
    edit = zr7_l_play_search_elst_entry_by_time(edits.entries, instant).value_or(edit);
  }

  // Stays 0 for an empty edit, which has no media time. Both outputs are written only after the
  // last step that can fail.
  std::uint64_t time = 0;
  if (edit.mediaTime != emptyEdit) {
    const std::uint32_t movieScale = ZR7_TRY(movieOf(play).movieTimescale());
    const std::uint32_t mediaScale = ZR7_TRY(header.mediaTimescale());
    // The distance is measured from `movie_time`, not from the instant. For an edit from 100 to
    // 150, an exclusive 150 finds the edit by instant 149 but lies 50 into it, which gives 4000
    // media units when the timescales are 600 and 48000.
    const std::uint64_t intoEdit = ZR7_TRY(rescale(movie_time - edit.start, movieScale, mediaScale));
    time = ZR7_TRY(zr7_l_calc_offset(intoEdit, edit.mediaTime));
  }
  *is_empty_edit = edit.mediaTime == emptyEdit;
  *media_time = time;
  return ZR7_OK;
}

zr7_retcode zr7_play_get_sample_num(void* play, uint32_t track, uint32_t* count) {
  if (!given(play, track, count)) return ZR7_ERR_ARGUMENT;
  const zr7_trak_smplgrp& boxes = *ZR7_TRY(boxesOf(play, track));
  // A track without "stts" is reported as malformed, not as one with no samples.
  if (!boxes.stts) return ZR7_ERR_FORMAT;
  return writeOutput(play, count, boxes.sampleCount());
}

zr7_retcode zr7_play_get_mediatime_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                               uint64_t* sample_time, uint32_t* duration) {
  if (!given(play, track, sample_number, sample_time, duration)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  // The sample number picks the tables and is then passed to them unchanged; it is not counted
  // anew from their first sample.
  SampleTables& tables = *ZR7_TRY(tablesHolding(contextOf(play), cache, sample_number));
  const TimedSample sample = ZR7_TRY(tables.timeOf(sample_number));
  *sample_time = sample.time;
  *duration = sample.duration;
  return ZR7_OK;
}

zr7_retcode zr7_play_get_sampleno_by_mediatime(void* play, uint32_t track, uint64_t media_time, uint32_t inclusive,
                                               uint32_t* is_sync, uint32_t* sample_number, uint64_t* sample_time) {
  if (!given(play, track, is_sync, sample_number, sample_time)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  const std::uint64_t instant = ZR7_TRY(instantOf(media_time, inclusive));
  // An error here or in isSync returns before the first output is assigned, so the three are
  // written together or not at all.
  const TimedSample sample = ZR7_TRY(moovSampleAt(contextOf(play), cache, instant));
  *is_sync = ZR7_TRY(cache.tables()->isSync(sample.number));
  *sample_number = sample.number;
  *sample_time = sample.time;
  return ZR7_OK;
}

zr7_retcode zr7_play_get_sample_info_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                                 uint32_t with_chunk_info, zr7_play_sample_info* info) {
  if (!given(play, track, sample_number, info)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  Output out(play, info);
  // The record is filled through `out` and handed over by commit(); an error returns before that
  // call.
  ZR7_TRY(describeMoovSample(contextOf(play), cache, sample_number, with_chunk_info, *out));
  return out.commit();
}

zr7_retcode zr7_play_get_sample_info_by_mediatime(void* play, uint32_t track, uint64_t media_time, uint32_t inclusive,
                                                  uint32_t with_chunk_info, uint64_t* sample_time,
                                                  zr7_play_sample_info* info) {
  if (!given(play, track, sample_time, info)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  // With samples of 1000 units from time 0, an exclusive 3000 becomes 2999 and finds the third
  // sample, while an inclusive 3000 finds the fourth.
  const std::uint64_t instant = ZR7_TRY(instantOf(media_time, inclusive));
  Output out(play, info);
  *sample_time = ZR7_TRY(describeSampleAt(contextOf(play), cache, instant, with_chunk_info, *out));
  return out.commit();
}

zr7_retcode zr7_play_search_sync_sample_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                                    uint32_t forward, uint32_t* sync_number, uint64_t* sync_time) {
  if (!given(play, track, sample_number, sync_number, sync_time)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  const TimedSample sync = ZR7_TRY(searchMoovSyncSample(contextOf(play), cache, sample_number, forward));
  *sync_number = sync.number;
  *sync_time = sync.time;
  return ZR7_OK;
}

zr7_retcode zr7_play_search_sync_sample_by_mediatime(void* play, uint32_t track, uint64_t media_time,
                                                     uint32_t inclusive, uint32_t forward, uint64_t* sync_time) {
  if (!given(play, track, sync_time)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  const std::uint64_t instant = ZR7_TRY(instantOf(media_time, inclusive));
  // Any value of `forward` but 0 searches after the instant. Both functions must keep the same
  // signature, because one pointer stands for either.
  const auto search = forward ? searchSyncAfter : searchSyncBefore;
  return writeOutput(play, sync_time, ZR7_TRY(search(contextOf(play), cache, instant)));
}

// Only ZR7_DURATION_WITH_FRAGMENTS counts the fragments. Any other `mode` is accepted and gives
// the duration without them, here and in the three functions below.
zr7_retcode zr7_play_calc_track_media_duration(void* play, uint32_t track, uint32_t mode, uint64_t* duration) {
  if (!given(play, track, duration)) return ZR7_ERR_ARGUMENT;
  *duration = ZR7_TRY(calcTrackMediaDuration(contextOf(play), track, mode == ZR7_DURATION_WITH_FRAGMENTS));
  return ZR7_OK;
}

// Asks trackMediaDuration, not calcTrackMediaDuration, so that a duration remembered by
// visitFragmentStretches can be used without another walk.
zr7_retcode zr7_play_get_track_media_duration(void* play, uint32_t track, uint32_t mode, uint64_t* duration) {
  if (!given(play, track, duration)) return ZR7_ERR_ARGUMENT;
  *duration = ZR7_TRY(trackMediaDuration(contextOf(play), track, mode == ZR7_DURATION_WITH_FRAGMENTS));
  return ZR7_OK;
}

zr7_retcode zr7_play_get_movie_media_duration(void* play, uint32_t mode, uint64_t* duration) {
  if (!given(play, duration)) return ZR7_ERR_ARGUMENT;
  *duration = ZR7_TRY(movieMediaDuration(contextOf(play), mode == ZR7_DURATION_WITH_FRAGMENTS));
  return ZR7_OK;
}

zr7_retcode zr7_play_get_movie_duration(void* play, uint32_t mode, uint64_t* duration) {
  if (!given(play, duration)) return ZR7_ERR_ARGUMENT;
  *duration = ZR7_TRY(movieDuration(contextOf(play), mode == ZR7_DURATION_WITH_FRAGMENTS));
  return ZR7_OK;
}
