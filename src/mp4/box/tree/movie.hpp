// What opening a file records of its "moov" box.
#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/framing/user_type.hpp"
#include "mp4/box/tree/header_boxes.hpp"
#include "mp4/box/tree/uuid_group.hpp"

namespace qorm::zr7 {

/// A duration in both its modes, each 0 until it is computed. Neither is ever invalidated.
struct zr7_duration_memo {
  std::uint64_t moov = 0;
  std::uint64_t withFragments = 0;
  std::uint64_t presentedWithFragments = 0;  ///< Where composition offsets move the end of `withFragments`, if later.
};

/// What identifies and describes a track, in use or not.
struct zr7_trak_hdgrp {
  zr7_box_record trak;
  zr7_location tkhd;
  zr7_location mdhd;
  std::uint32_t trackId = 0;
  std::uint32_t timescale = 0;
  std::optional<std::uint64_t> duration = 0;  ///< Of "mdhd"; none where it is unknown.
  std::optional<zr7_l_hdlr_info> hdlr;
  zr7_uuid_group usmt;
  zr7_duration_memo summedDuration;  ///< Left to the duration functions.

  std::uint32_t handler() const { return hdlr ? hdlr->type : 0; }

  /// A track without a media header, or with a time scale of 0, has no media time to convert.
  Result<std::uint32_t> mediaTimescale() const {
    if (!mdhd || timescale == 0) return ZR7_ERR_FORMAT;
    return timescale;
  }
};

struct zr7_l_ainf_info {
  std::uint32_t flags;
  std::uint32_t profileVersion;
  zr7_location body;
};

struct zr7_l_pssh_info {
  zr7_location box;
  std::uint8_t version = 0;
  std::uint8_t systemId[16] = {};
  PoolArray<Uuid> keyIds;
  zr7_location data;
};

struct zr7_moov_hdgrp {
  zr7_box_record moov;
  zr7_location mvhd;
  std::uint32_t timescale = 0;
  std::optional<zr7_l_ainf_info> ainf;
  zr7_location iods;  ///< Its descriptors.
  zr7_location meta;  ///< Its children.
  PoolArray<zr7_trak_hdgrp> tracks;
  zr7_uuid_group usmt;
  std::optional<std::uint64_t> fragmentDuration;
  PoolArray<zr7_play_trex_info> trex;
  /// Whether the tracks, and the entries of "trex", have the IDs 1, 2, 3... in order, as in most files: a lookup by ID,
  /// which every track fragment needs, is then no search.
  bool tracksNumberedInOrder = false;
  bool trexNumberedInOrder = false;
  PoolArray<zr7_l_pssh_info> pssh;
  zr7_box_record trailingFree;
  ClampWatch clamped;  ///< Of "moov" and the boxes in it, as they are walked, also when tracks are put in use.

  /// Without a movie header, or with a time scale of 0, the movie has no time to convert.
  Result<std::uint32_t> movieTimescale() const {
    if (!mvhd || timescale == 0) return ZR7_ERR_FORMAT;
    return timescale;
  }
};

Result<zr7_moov_hdgrp> zr7_l_play_psr_moov(const Source& file, const zr7_box_record& moov);

Result<std::uint32_t> zr7_l_play_search_trak_hdgrp_index_by_id(const zr7_moov_hdgrp& movie, std::uint32_t trackId);

/// Null if the track has no defaults for its fragments.
const zr7_play_trex_info* zr7_l_play_search_trex(const zr7_moov_hdgrp& movie, std::uint32_t trackId);

/// The first entry of `type` in the "USMT" box of a track, or of the movie for track 0.
Result<const zr7_uuid_entry*> zr7_l_play_search_uuid_usmt(const zr7_moov_hdgrp& movie, std::uint32_t track,
                                                          std::uint32_t type);

}  // namespace qorm::zr7
