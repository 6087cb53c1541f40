#pragma once

#include <cstdint>
#include <span>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// Where lookups by time pass from the "moov" samples of a track to its fragments: where the durations of the "moov"
/// samples end, whatever the "mdhd" says, or the end that the client has set. Fragments that start earlier are not
/// looked up before it.
Result<std::uint64_t> moovLookupEnd(const PlayContext& play, zr7_track_cache& track);

/// Whether a decode time belongs to the fragments of a track rather than to its "moov" samples.
inline Result<bool> zr7_l_play_frgmnt_is_beyond_moov_mediatime(const PlayContext& play, zr7_track_cache& track,
                                                               std::uint64_t time) {
  if (!play.fragments || !play.top.firstMoof) return false;
  return time >= ZR7_TRY(moovLookupEnd(play, track));
}

/// The random-access entries of a track of a fragmented file. They are loaded once.
Result<RandomAccessIndex*> randomAccessIndexOf(const PlayContext& play, zr7_track_cache& track);

/// Switches a track of a fragmented file to the track fragment whose runs hold `time`. The walk starts from the
/// nearest random-access entry, goes on from the current track fragment, or starts at the first "moof".
Result<zr7_traf_cache*> zr7_l_play_frgmnt_update_cache_dece(const PlayContext& play, zr7_track_cache& track,
                                                            std::uint64_t time);

/// A lookup of a time in a gap between fragments of a track leaves the track on the fragment after the gap. This is its
/// start.
inline std::optional<std::uint64_t> startAfterGap(zr7_track_cache& track, std::uint64_t time) {
  const zr7_traf_cache* const traf = track.traf();
  if (!traf || traf->startTime() <= time) return std::nullopt;
  return traf->startTime();
}

struct FragmentSamples {
  std::uint64_t start;         ///< Of the track fragment that the walk started from.
  std::uint64_t end;           ///< Of the last sample; the start if there is none.
  std::uint64_t presentedEnd;  ///< The latest end of the samples read, moved by their composition offsets.
  bool fromEntry;              ///< The walk started at the last random-access entry.
};

/// Walks the fragments of a track, in the file's order, to the end of its last sample: from the track fragment to which
/// the last random-access entry leads, if its start is known, or else from the track's first. None if the track has no
/// fragments.
Result<std::optional<FragmentSamples>> zr7_l_play_frgmnt_calc_track_media_duration(const PlayContext& play,
                                                                                   zr7_track_cache& track);

/// Gives each track in use whose visitor is set, `visitors[i]` that of track i + 1, every sample of its fragments, in
/// one walk through them in the file's order, and remembers its media duration with fragments, as
/// calcTrackMediaDuration would find it from the first fragment. Each track is left on no track fragment. A track
/// fragment of a track that the movie lacks is passed over and counted in `strays`.
Status zr7_l_play_frgmnt_visit_every_track(const PlayContext& play, std::span<SampleStretchVisitor* const> visitors,
                                           StrayTrackFragments& strays);

}  // namespace qorm::zr7
