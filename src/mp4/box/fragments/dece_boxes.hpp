#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/descriptions/video_configurations.hpp"
#include "mp4/box/fragments/fragment_header.hpp"
#include "mp4/box/fragments/sub_samples.hpp"
#include "mp4/box/tables/sbgp_cache.hpp"

namespace qorm::zr7 {

/// The boxes of a track fragment other than its header and runs: those of the DECE common file format, of common
/// encryption and of sample groups.
struct zr7_dece_traf {
  std::optional<std::uint64_t> decodeTime;
  std::optional<zr7_table_cache> trik;
  PoolPtr<zr7_l_avcc_info> avcn;
  std::optional<std::uint32_t> sencFlags;
  std::optional<AuxInfoCache> aux;
  SbgpCaches sbgp;
  PoolArray<zr7_sgpd_record> sgpd;
  PoolPtr<SubSampleCache> subs;
  std::uint64_t cost = 0;  ///< What they take from the budget of the track fragment.

  /// Sets the fields of a zero-filled record, but for the "moof" offset. `sample` counts within the track fragment.
  Status describe(std::uint32_t sample, const SampleSpan& run, bool withChunk, zr7_aux_sample_info& info);
};

/// The decode time of the track fragment's "tfdt", if it has one.
Result<std::optional<std::uint64_t>> zr7_l_play_frgmnt_get_tfdt(const Source& file, const FragmentHeader& header);

Result<zr7_dece_traf> zr7_l_play_frgmnt_get_dece_traf_info(const Source& file, const FragmentHeader& header,
                                                           std::span<const std::uint32_t> auxInfoTypes,
                                                           std::uint64_t budget);

}  // namespace qorm::zr7
