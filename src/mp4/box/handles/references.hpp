// The edit list, the track references and the data references of a track.
#pragma once

#include <cstdint>

#include <qorm/mp4/zr7/references.h>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

using Edits = PoolArray<zr7_play_elst_entry_info>;

/// The media time of an empty edit.
inline constexpr std::int64_t emptyEdit = -1;

Result<Edits> zr7_l_play_hndl_set_elst(const Source& file, const zr7_l_table_info& elst);

/// An edit, and the movie time at which it starts.
struct PlacedEdit {
  std::int64_t mediaTime;
  std::uint64_t start;
};

/// Whether an edit is the last of its list and lasts to the end of the media. Its duration is 0: a muxer that writes
/// "moov" before it knows how long the media is writes the last edit so.
bool lastsToTheEnd(const Edits& edits, const zr7_play_elst_entry_info& edit);

/// None for a time past the last edit.
std::optional<PlacedEdit> zr7_l_play_search_elst_entry_by_time(const Edits& edits, std::uint64_t movieTime);

using TrackIds = PoolArray<std::uint32_t>;

/// The track IDs of the first reference of `type`.
Result<TrackIds> zr7_l_play_hndl_set_tref(const Source& file, zr7_location payload, std::uint32_t type);

/// The strings are terminated, or empty if the entry lacks them.
struct zr7_dref_entry {
  std::uint32_t type = 0;
  Bytes name;
  Bytes location;
};

using DataReferences = PoolArray<zr7_dref_entry>;

Result<DataReferences> zr7_l_play_hndl_psr_dref(const MemorySource& source, const zr7_l_table_info& dref);

}  // namespace qorm::zr7
