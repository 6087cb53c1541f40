/*
 * Each function checks its arguments, turns the untyped `play` pointer into its context and hands
 * the work on. The two "moov" functions first need the cache of a track in use, while the fragment
 * walk takes the whole context and serves several tracks at once.
 */
#include "mp4/box/api/sample_stretches.hpp"

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/play/fragment_walk.hpp"

namespace qorm::zr7 {

zr7_retcode visitMovieStretches(void* play, std::uint32_t track, SampleStretchVisitor& visitor) {
  if (!given(play, track)) return ZR7_ERR_ARGUMENT;
  PlayContext& context = contextOf(play);
  zr7_track_cache& cache = *ZR7_TRY(context.inUse(track));
  return zr7_l_play_frgmnt_change_moov(context, cache).visitDurations(visitor);
}

zr7_retcode sumSampleSizes(void* play, std::uint32_t track, std::uint32_t first, std::uint64_t* sum) {
  if (!given(play, track) || first == 0 || !sum) return ZR7_ERR_ARGUMENT;
  PlayContext& context = contextOf(play);
  zr7_track_cache& cache = *ZR7_TRY(context.inUse(track));
  *sum = ZR7_TRY(zr7_l_play_frgmnt_change_moov(context, cache).sizesFrom(first));
  return ZR7_OK;
}

zr7_retcode visitFragmentStretches(void* play, std::span<SampleStretchVisitor* const> visitors,
                                   StrayTrackFragments& strays) {
  if (!play) return ZR7_ERR_ARGUMENT;
  PlayContext& context = contextOf(play);
  // A movie without fragments is a success: no visitor is called and `strays` stays as the caller
  // left it.
  if (!context.fragments) return ZR7_OK;
  return zr7_l_play_frgmnt_visit_every_track(context, visitors, strays);
}

}  // namespace qorm::zr7
