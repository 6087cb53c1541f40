#include "mp4/box/play/context.hpp"

#include <tuple>
#include <utility>

namespace qorm::zr7 {
namespace {

void emptyCaches(PlayContext& play) {
  for (zr7_track_cache& track : play.tracksInUse) {
    track.side.emplace<std::monostate>();
    track.currentSample = 0;
    if (track.tfra && track.tfra->entries.empty()) track.tfra.reset();  // Its next share may hold some.
  }
}

/// Gives every track an equal share of what is free in the cache pool. A fragmented file keeps one more share for
/// buffers that live only during a call. A track that cannot do with its share keeps its last budget.
Status dividePool(PlayContext& play) {
  std::uint64_t shares = play.fragments ? 1 : 0;
  for ([[maybe_unused]] const zr7_track_cache& track : play.tracksInUse) ++shares;
  const auto tfraRate = play.fragments ? std::optional(play.fragments->tfraRate) : std::nullopt;
  for (zr7_track_cache& track : play.tracksInUse) {
    track.budget = ZR7_TRY(divideShare(play.file.com().caches.free() / shares, tfraRate, *track.boxes));
  }
  return ZR7_OK;
}

/// Gives a track that has just been put in use its budget, and the end of its "moov" samples if the "mdhd" does not
/// tell it.
Status prepareTrack(PlayContext& play, zr7_track_cache& track) {
  ZR7_TRY(dividePool(play));
  if (track.header.duration || track.boxes->sampleCount() == 0) return ZR7_OK;
  track.untimedFragmentStart = ZR7_TRY(moovSamplesDuration(play, track));
  return ZR7_OK;
}

}  // namespace

Result<zr7_track_cache*> PlayContext::inUse(std::uint32_t track) const {
  for (zr7_track_cache& cache : tracksInUse) {
    if (cache.index == track) return &cache;
  }
  return ZR7_ERR_STATE;
}

Result<PoolPtr<PlayContext>> openFile(CommonContext& com, void* file, const zr7_play_init_opt& options) {
  constexpr std::uint64_t contextCost = sizeof(PlayContext) + blockHeaderSize;
  ZR7_TRY(zr7_l_com_init_mem_mgr(com, options.total_memory, options.cache_percent, contextCost));
  auto play = ZR7_TRY(makePooled<PlayContext>(com, com, file, options));
  const std::uint64_t fileSize = ZR7_TRY(play->file.size());
  play->top = ZR7_TRY(zr7_l_play_psr_top(play->file, fileSize, options.walk_all_fragments != 0));
  if (!play->top.movie.trex.empty()) {
    if (play->top.movie.tracks.empty()) return ZR7_ERR_FORMAT;
    play->fragments = ZR7_TRY(makePooled<zr7_frag_cache, Pool::caches>(com));
  }
  return play;
}

Result<zr7_track_cache*> zr7_l_play_cache_use_track(PlayContext& play, std::uint32_t track) {
  if (auto used = play.inUse(track); used.code() == ZR7_OK) return used;
  const zr7_trak_hdgrp& header = *ZR7_TRY(play.header(track));
  auto boxes = ZR7_TRY(zr7_l_play_psr_trak(play.file, header, play.top.movie.clamped));

  emptyCaches(play);
  zr7_track_cache* const cache = ZR7_TRY(play.tracksInUse.append(track, header, std::move(boxes)));
  if (const Status ready = prepareTrack(play, *cache); ready != ZR7_OK) {
    zr7_l_play_cache_unuse_track(play, *cache);
    return ready.code();
  }
  return cache;
}

void zr7_l_play_cache_unuse_track(PlayContext& play, const zr7_track_cache& track) {
  play.tracksInUse.remove(track);
  emptyCaches(play);
  std::ignore = dividePool(play);  // With one track fewer, the last budgets still fit.
}

Result<std::uint64_t> moovSamplesDuration(const PlayContext& play, zr7_track_cache& track) {
  std::uint64_t& remembered = ZR7_TRY(play.header(track.index))->summedDuration.moov;
  if (remembered == 0) remembered = ZR7_TRY(zr7_l_play_frgmnt_change_moov(play, track).mediaDuration());
  return remembered;
}

SampleTables& zr7_l_play_frgmnt_change_moov(const PlayContext& play, zr7_track_cache& track) {
  if (SampleTables* const tables = track.tables()) return *tables;
  return track.side.emplace<SampleTables>(play.file, *track.boxes, track.budget);
}

}  // namespace qorm::zr7
