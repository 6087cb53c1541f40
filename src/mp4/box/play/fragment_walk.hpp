#pragma once

#include <cstdint>

#include "mp4/box/play/context.hpp"

namespace qorm::zr7 {

/// Whether a decode time belongs to the fragments of a track rather than to its "moov" samples.
inline bool zr7_l_play_frgmnt_is_beyond_moov_mediatime(const PlayContext& play, const zr7_track_cache& track,
                                                       std::uint64_t time) {
  return play.fragments && play.top.firstMoof && time >= track.moovEnd;
}

/// The random-access entries that a track of a fragmented file holds. They are loaded once.
Result<const TfraEntries*> tfraEntriesOf(const PlayContext& play, zr7_track_cache& track);

/// Switches a track of a fragmented file to the track fragment whose runs hold `time`. The walk starts from the
/// nearest random-access entry, goes on from the current track fragment, or starts at the first "moof".
Result<zr7_traf_cache*> zr7_l_play_frgmnt_update_cache_dece(const PlayContext& play, zr7_track_cache& track,
                                                            std::uint64_t time);

/// Switches a track of a fragmented file to the track fragment that one of its random-access entries leads to, and
/// gives the decode time at which that fragment starts.
Result<std::uint64_t> openEntryFragment(const PlayContext& play, zr7_track_cache& track, const zr7_tfra_entry& entry);

}  // namespace qorm::zr7
