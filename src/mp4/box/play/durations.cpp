#include "mp4/box/play/durations.hpp"

#include <algorithm>

#include "mp4/box/handles/data_units.hpp"
#include "mp4/box/handles/references.hpp"
#include "mp4/box/play/fragment_walk.hpp"

namespace qorm::zr7 {
namespace {

/// Keeps a track in use for the length of a scope, and leaves it as it was found.
class ScopedUse {
 public:
  ScopedUse(PlayContext& play, std::uint32_t track)
      : play_(play), track_(track), wasInUse_(play.inUse(track).code() == ZR7_OK) {}
  ScopedUse(const ScopedUse&) = delete;
  ScopedUse& operator=(const ScopedUse&) = delete;

  ~ScopedUse() {
    auto track = play_.inUse(track_);
    if (!wasInUse_ && track.code() == ZR7_OK) zr7_l_play_cache_unuse_track(play_, *track.take());
  }

  Result<zr7_track_cache*> use() const { return zr7_l_play_cache_use_track(play_, track_); }

 private:
  PlayContext& play_;
  std::uint32_t track_;
  bool wasInUse_;
};

/// Whether a track counts for the durations of the movie.
Result<bool> zr7_l_play_check_get_duration_trak(const Source& file, const zr7_trak_hdgrp& track) {
  constexpr std::uint32_t presentedTrack = 1;
  if (track.handler() != "vide"_cc) return track.handler() != "odsm"_cc;
  auto mtdt = track.usmt.find("MTDT"_cc);
  if (mtdt.code() != ZR7_OK) return true;
  zr7_play_track_property_info info{};
  const Status status = zr7_l_play_psr_track_property_info(file, *mtdt.take(), info);
  if (status == ZR7_ERR_NOT_FOUND) return true;
  ZR7_TRY(status);
  return info.property == presentedTrack;
}

Result<std::uint64_t> toMovieTime(const PlayContext& play, const zr7_trak_hdgrp& track, std::uint64_t mediaTime) {
  return rescale(mediaTime, ZR7_TRY(track.mediaTimescale()), ZR7_TRY(play.top.movie.movieTimescale()));
}

/// The "mdhd" duration of a track in use, or where that is unknown, the sum of its "moov" samples.
Result<std::uint64_t> moovMediaDuration(PlayContext& play, zr7_track_cache& track) {
  if (track.header.duration) return *track.header.duration;
  return moovSamplesDuration(play, track);
}

/// Where a track's edits end in movie time, given where its media end. A last edit that lasts to the end of the media
/// ends with them. Media that fragments add past what the edits show follow the last edit, as if it went on.
Result<std::uint64_t> zr7_l_play_cache_get_track_duration(PlayContext& play, zr7_track_cache& track,
                                                          std::uint64_t mediaEnd, bool withFragments) {
  const Edits edits = ZR7_TRY(zr7_l_play_hndl_set_elst(play.file, *track.boxes->elst));
  std::uint64_t total = 0;
  const zr7_play_elst_entry_info* lastOfMedia = nullptr;
  for (const zr7_play_elst_entry_info& edit : edits) {
    total = ZR7_TRY(zr7_l_calc_offset(total, edit.segment_duration));
    if (edit.media_time != emptyEdit) lastOfMedia = &edit;
  }
  std::uint64_t shownUpTo = 0;
  if (lastOfMedia && lastsToTheEnd(edits, *lastOfMedia)) {
    shownUpTo = static_cast<std::uint64_t>(lastOfMedia->media_time);
  } else {
    if (!withFragments) return total;
    const std::uint64_t moov = ZR7_TRY(moovMediaDuration(play, track));
    if (mediaEnd < moov) return ZR7_ERR_FORMAT;
    shownUpTo = moov;
    if (lastOfMedia) {
      const std::uint32_t movieScale = ZR7_TRY(play.top.movie.movieTimescale());
      const std::uint32_t mediaScale = ZR7_TRY(track.header.mediaTimescale());
      const std::uint64_t length = ZR7_TRY(rescale(lastOfMedia->segment_duration, movieScale, mediaScale));
      const auto start = static_cast<std::uint64_t>(lastOfMedia->media_time);
      shownUpTo = std::max(shownUpTo, ZR7_TRY(zr7_l_calc_offset(start, length)));
    }
  }
  const std::uint64_t unshown = ZR7_TRY(toMovieTime(play, track.header, mediaEnd - std::min(mediaEnd, shownUpTo)));
  return zr7_l_calc_offset(total, unshown);
}

/// Where a track's media end: where the durations of its samples end, those of fragments included or not. Without
/// fragments the "mdhd" duration stands where it is later, as for a track that lists no samples.
Result<std::uint64_t> mediaEnd(PlayContext& play, std::uint32_t index, const zr7_trak_hdgrp& header,
                               bool withFragments) {
  const std::uint64_t samples = ZR7_TRY(trackMediaDuration(play, index, withFragments));
  return withFragments ? samples : std::max(samples, header.duration.value_or(0));
}

Result<std::uint64_t> mediaLength(PlayContext& play, std::uint32_t index, const zr7_trak_hdgrp& header,
                                  bool withFragments) {
  if (!header.mdhd) return ZR7_ERR_FORMAT;
  const ScopedUse scope(play, index);
  const zr7_duration_memo& memo = header.summedDuration;
  if ((withFragments ? memo.withFragments : memo.moov) == 0) ZR7_TRY(scope.use());
  // Converted once, so that the "moov" samples and the fragments do not each lose a fraction.
  return toMovieTime(play, header, ZR7_TRY(mediaEnd(play, index, header, withFragments)));
}

Result<std::uint64_t> editedLength(PlayContext& play, std::uint32_t index, const zr7_trak_hdgrp& header,
                                   bool withFragments) {
  if (withFragments && !header.mdhd) return ZR7_ERR_FORMAT;
  const ScopedUse scope(play, index);
  zr7_track_cache& track = *ZR7_TRY(scope.use());
  const std::uint64_t moov = ZR7_TRY(moovMediaDuration(play, track));
  const std::uint64_t media = ZR7_TRY(mediaEnd(play, index, header, withFragments));
  if (track.boxes->elst) {
    // Edits show media in composition time, which a reordering delay moves past the last sample's decode time.
    const std::uint64_t presented =
        withFragments ? std::max(media, header.summedDuration.presentedWithFragments) : media;
    return zr7_l_play_cache_get_track_duration(play, track, presented, withFragments);
  }
  if (media < moov) return ZR7_ERR_FORMAT;
  return toMovieTime(play, header, media);
}

/// The greatest `lengthOf` the tracks that count, unless it is remembered.
Result<std::uint64_t> longestTrack(PlayContext& play, zr7_duration_memo& memo, bool withFragments,
                                   decltype(mediaLength) lengthOf) {
  std::uint64_t& remembered = withFragments ? memo.withFragments : memo.moov;
  if (remembered != 0) return remembered;
  std::uint64_t longest = 0;
  std::uint32_t index = 0;
  for (const zr7_trak_hdgrp& header : play.top.movie.tracks) {
    ++index;
    if (!ZR7_TRY(zr7_l_play_check_get_duration_trak(play.file, header))) continue;
    longest = std::max(longest, ZR7_TRY(lengthOf(play, index, header, withFragments)));
  }
  return remembered = longest;
}

}  // namespace

Result<std::uint64_t> calcTrackMediaDuration(PlayContext& play, std::uint32_t index, bool withFragments) {
  zr7_track_cache& track = *ZR7_TRY(play.inUse(index));
  zr7_duration_memo& memo = ZR7_TRY(play.header(index))->summedDuration;
  const auto moovDuration = [&]() -> Status { return moovSamplesDuration(play, track).code(); };
  if (!withFragments || !play.fragments) {
    ZR7_TRY(moovDuration());
    return memo.moov;
  }

  // The fragments may start anywhere after the "moov" samples, and an entry's time may be the presentation time of its
  // sample, which can lie past the end of its fragment.
  const std::optional<FragmentSamples> walked = ZR7_TRY(zr7_l_play_frgmnt_calc_track_media_duration(play, track));
  if (!walked || !walked->fromEntry) ZR7_TRY(moovDuration());
  if (walked && walked->end != walked->start) {
    memo.presentedWithFragments = walked->presentedEnd;
    return memo.withFragments = walked->end;
  }
  if (walked && walked->fromEntry) return ZR7_ERR_FORMAT;
  return memo.withFragments = memo.moov;
}

Result<std::uint64_t> trackMediaDuration(PlayContext& play, std::uint32_t track, bool withFragments) {
  if (auto header = play.header(track); header.code() == ZR7_OK) {
    const zr7_duration_memo& memo = header.take()->summedDuration;
    const std::uint64_t remembered = withFragments && play.fragments ? memo.withFragments : memo.moov;
    if (remembered != 0) return remembered;
  }
  return calcTrackMediaDuration(play, track, withFragments);
}

Result<std::uint64_t> movieMediaDuration(PlayContext& play, bool withFragments) {
  return longestTrack(play, play.movieMediaDuration, withFragments && play.fragments, mediaLength);
}

Result<std::uint64_t> movieDuration(PlayContext& play, bool withFragments) {
  withFragments = withFragments && play.fragments;
  if (withFragments && play.top.movie.fragmentDuration) return *play.top.movie.fragmentDuration;
  return longestTrack(play, play.movieDuration, withFragments, editedLength);
}

}  // namespace qorm::zr7
