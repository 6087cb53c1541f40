#pragma once

#include <cstdint>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// Whether a decode time belongs to the fragments of a track rather than to its "moov" samples.
inline bool zr7_l_play_frgmnt_is_beyond_moov_mediatime(const PlayContext& play, const zr7_track_cache& track,
                                                       std::uint64_t time) {
  return play.fragments && play.top.firstMoof && time >= track.moovEnd;
}

/// The random-access entries of a track of a fragmented file. They are loaded once.
Result<RandomAccessIndex*> randomAccessIndexOf(const PlayContext& play, zr7_track_cache& track);

/// Switches a track of a fragmented file to the track fragment whose runs hold `time`. The walk starts from the
/// nearest random-access entry, goes on from the current track fragment, or starts at the first "moof".
Result<zr7_traf_cache*> zr7_l_play_frgmnt_update_cache_dece(const PlayContext& play, zr7_track_cache& track,
                                                            std::uint64_t time);

struct FragmentStart {
  std::uint64_t time;
  bool fromEntry;
};

/// Switches a track of a fragmented file to the track fragment from which a walk may go on to the end of its last
/// sample, and gives its start: that of the fragment to which the last random-access entry leads, if its time is
/// known, or else the track's first. None if the track has no fragments.
Result<std::optional<FragmentStart>> lastFragmentStart(const PlayContext& play, zr7_track_cache& track);

}  // namespace qorm::zr7
