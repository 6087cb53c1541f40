#include "mp4/box/api/boundary.hpp"

using namespace qorm::zr7;

namespace {

Status zr7_l_play_cache_set_track_duration(const zr7_play_track_duration_ctrl& control, PlayContext& play) {
  if (control.track == 0) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& track = *ZR7_TRY(play.inUse(control.track));
  track.untimedFragmentStart = control.media_duration;
  track.endSetByClient = true;
  // Fragments without their own decode times count from the end, and so do the durations worked out with them.
  if (track.traf()) track.side.emplace<std::monostate>();
  track.tfra.reset();
  zr7_duration_memo& durations = ZR7_TRY(play.header(control.track))->summedDuration;
  durations.withFragments = 0;
  durations.presentedWithFragments = 0;
  play.movieDuration.withFragments = 0;
  play.movieMediaDuration.withFragments = 0;
  return ZR7_OK;
}

Status zr7_l_play_frgmnt_set_tfra_cache_rate(const zr7_play_tfra_rate_ctrl& control, PlayContext& play) {
  if (control.rate > maxPercent) return ZR7_ERR_ARGUMENT;
  ZR7_TRY(require(play.fragments, ZR7_ERR_STATE))->tfraRate = control.rate;
  return ZR7_OK;
}

}  // namespace

zr7_retcode zr7_play_init(void* com, void* file, const zr7_play_init_opt* opt, void** play, uint32_t* box_status) {
  if (!given(com, file, opt, play, box_status)) return ZR7_ERR_ARGUMENT;
  *play = ZR7_TRY(openFile(*static_cast<CommonContext*>(com), file, *opt)).release();
  return writeOutput(*play, box_status, zr7_l_play_get_box_status(topOf(*play)));
}

zr7_retcode zr7_play_get_clamped_box(void* play, uint32_t* type, uint64_t* missing) {
  if (!given(play, type, missing)) return ZR7_ERR_ARGUMENT;
  const auto& fragments = contextOf(play).fragments;
  const auto& clamped = movieOf(play).clamped.first || !fragments ? movieOf(play).clamped : fragments->clamped;
  const ClampWatch::Box& first = *ZR7_TRY(require(clamped.first));
  writeOutput(play, type, first.type);
  return writeOutput(play, missing, first.missing);
}

zr7_retcode zr7_play_fin(void* play) { return closeHandle<PlayContext>(play, play); }

zr7_retcode zr7_play_use_track(void* play, uint32_t track) {
  if (!given(play, track)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_cache_use_track(contextOf(play), track).code();
}

zr7_retcode zr7_play_unuse_track(void* play, uint32_t track) {
  if (!given(play, track)) return ZR7_ERR_ARGUMENT;
  zr7_l_play_cache_unuse_track(contextOf(play), *ZR7_TRY(contextOf(play).inUse(track)));
  return ZR7_OK;
}

zr7_retcode zr7_play_cache_ctrl(void* play, uint32_t kind, const void* record) {
  if (!given(play, record)) return ZR7_ERR_ARGUMENT;
  switch (kind) {
    case ZR7_CACHE_CTRL_TRACK_DURATION:
      return zr7_l_play_cache_set_track_duration(*static_cast<const zr7_play_track_duration_ctrl*>(record),
                                                 contextOf(play));
    case ZR7_CACHE_CTRL_TFRA_RATE:
      return zr7_l_play_frgmnt_set_tfra_cache_rate(*static_cast<const zr7_play_tfra_rate_ctrl*>(record),
                                                   contextOf(play));
    default: return ZR7_ERR_ARGUMENT;
  }
}
