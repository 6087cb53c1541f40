// A track's entries of the movie fragment random access box.
#pragma once

#include <cstdint>

#include "mp4/box/tables/budget.hpp"
#include "mp4/box/tree/top_level.hpp"

namespace qorm::zr7 {

/// Names a sample by its "moof", its run and its place in that run, and gives its time.
struct zr7_tfra_entry {
  std::uint64_t time;
  std::uint64_t moofOffset;
  std::uint32_t trunNumber;
  std::uint32_t sampleNumber;
};

using TfraEntries = PoolArray<zr7_tfra_entry>;

/// As many entries of a track as its share holds, evenly spread and in file order; none if it has no "tfra".
Result<TfraEntries> zr7_l_play_frgmnt_get_tfra(const Source& file, const PoolArray<zr7_l_tfra_info>& mfra,
                                               std::uint32_t trackId, const TrackBudget& budget);

/// The bytes of the track's share for random-access entries that `entries` leave.
std::uint64_t shareLeftBy(const TfraEntries& entries, const TrackBudget& budget);

void zr7_l_play_frgmnt_sort_tfra(TfraEntries& entries);

/// The last entry whose time less `adjustment` is not after `time`, or null. The subtraction may wrap.
const zr7_tfra_entry* zr7_l_play_frgmnt_search_tfra(const TfraEntries& entries, std::uint64_t time,
                                                    std::uint64_t adjustment);

/// The last entry of an earlier time, or null.
const zr7_tfra_entry* zr7_l_play_frgmnt_get_prev_tfra(const TfraEntries& entries, const zr7_tfra_entry& entry);

}  // namespace qorm::zr7
