#include "mp4/box/api/sample_stretches.hpp"

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/play/fragment_walk.hpp"

namespace qorm::zr7 {

zr7_retcode visitSampleStretches(void* play, std::uint32_t track, bool fragmentsOnly, SampleStretchVisitor& visitor) {
  if (!given(play, track)) return ZR7_ERR_ARGUMENT;
  PlayContext& context = contextOf(play);
  zr7_track_cache& cache = *ZR7_TRY(context.inUse(track));
  if (!fragmentsOnly) ZR7_TRY(zr7_l_play_frgmnt_change_moov(context, cache).visitDurations(visitor));
  if (!context.fragments) return ZR7_OK;
  return zr7_l_play_frgmnt_visit_samples(context, cache, visitor);
}

}  // namespace qorm::zr7
