/*
 * Walks a "moov" box once and records what later lookups need: header fields, locations of boxes
 * to be read on demand, and arrays of the tracks, "trex" entries and "pssh" boxes in file order.
 * Each level has its own loop over the children, and all of them report to the one `ClampWatch` of
 * the movie. A failure at any level ends the whole walk. The search functions at the end work on
 * the finished record and do not touch the file.
 */
#include "mp4/box/tree/movie.hpp"

#include <algorithm>
#include <utility>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

// The first "mdhd" and the first "hdlr" count, and later ones are ignored. Without an "mdhd" the
// time scale stays 0, which `mediaTimescale` reports as a format error.
Status zr7_l_play_psr_mdia(const Source& file, zr7_location payload, zr7_trak_hdgrp& track, ClampWatch& watch) {
  Children children(file, payload);
  children.watchedBy(watch);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "mdhd"_cc && !track.mdhd) {
      const MediaHeaderTimes mdhd = ZR7_TRY(readMediaHeaderTimes(file, child->payload));
      // The location doubles as the mark that the box has been seen.
      track.mdhd = child->payload;
      track.timescale = mdhd.timescale;
      track.duration = mdhd.duration;
    } else if (child->type == "hdlr"_cc && !track.hdlr) {
      track.hdlr = ZR7_TRY(zr7_l_play_get_hdlr_info(file, child->payload));
    }
  }
  return ZR7_OK;
}

Result<zr7_trak_hdgrp> readTrackHeaders(const Source& file, const zr7_box_record& trak, ClampWatch& watch) {
  zr7_trak_hdgrp track;
  track.trak = trak;
  bool hasMedia = false;
  Children children(file, trak.payload);
  children.watchedBy(watch);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "tkhd"_cc && !track.tkhd) {
      zr7_play_tkhd_info tkhd{};
      ZR7_TRY(zr7_l_play_get_tkhd_info(file, child->payload, tkhd));
      track.tkhd = child->payload;
      track.trackId = tkhd.track_ID;
    } else if (child->type == "mdia"_cc && !std::exchange(hasMedia, true)) {
      ZR7_TRY(zr7_l_play_psr_mdia(file, child->payload, track, watch));
    } else if (child->type == "uuid"_cc) {
      ZR7_TRY(takeFirstUsmt(file, *child, track.usmt));
    }
  }
  return track;
}

Status zr7_l_play_psr_mvex(const Source& file, zr7_location payload, zr7_moov_hdgrp& movie) {
  Children children(file, payload);
  children.watchedBy(movie.clamped);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "trex"_cc) {
      Fields in = ZR7_TRY(Fields::readFullBox(file, child->payload, 24));
      // A braced list is evaluated from left to right, so the five reads follow the order of the
      // fields in the box.
      ZR7_TRY(movie.trex.append(file.com(), {in.u32(), in.u32(), in.u32(), in.u32(), in.u32()}));
    } else if (child->type == "mehd"_cc && !movie.fragmentDuration) {
      movie.fragmentDuration = ZR7_TRY(readTimeBox(file, child->payload));
    }
  }
  return ZR7_OK;
}

// The 24 bytes are the full box header, the system ID and one 32-bit word. That word is the data
// size in version 0, and otherwise the count of key IDs, which come before the data size.
Result<zr7_l_pssh_info> zr7_l_play_get_pssh_info(const Source& file, const zr7_box_record& box) {
  // All versions but 0 are read as version 1.
  Fields in = ZR7_TRY(Fields::readFullBox(file, box.payload, 24, Fields::anyVersion));
  zr7_l_pssh_info pssh;
  pssh.box = box.box;
  pssh.version = in.version();
  in.fill(pssh.systemId);
  if (pssh.version != 0) {
    const std::uint32_t count = in.u32();
    const TableLayout keyIds = tableIn(in.rest(), sizeof(Uuid), count);
    // `tableIn` cuts the count to what fits. A count of 3 with 40 bytes left gives 2 and is
    // refused here, before memory is allocated for a count that the box cannot hold.
    if (keyIds.count < count) return ZR7_ERR_FORMAT;
    pssh.keyIds = ZR7_TRY(PoolArray<Uuid>::zeroFilled(file.com(), count));
    for (std::uint32_t i = 0; i < count; ++i) ZR7_TRY(file.read(keyIds.entry(i).offset, pssh.keyIds[i]));
    in = ZR7_TRY(Fields::read(file, in.rest().after(count * sizeof(Uuid)), 4));
  }
  const std::uint64_t dataSize = in.u32();
  // A data size beyond the end of the box is cut, not refused: 100 with 60 bytes left gives 60.
  pssh.data = {in.rest().offset, std::min(dataSize, in.rest().size)};
  return pssh;
}

// True for the IDs 1, 2, 3 and for an empty array; false for 1, 3 or for a repeated ID.
template <class Item>
bool numberedInOrder(const PoolArray<Item>& items, std::uint32_t Item::*id) {
  std::uint32_t expected = 1;
  return std::all_of(items.begin(), items.end(), [&](const Item& item) { return item.*id == expected++; });
}

}  // namespace

Result<zr7_moov_hdgrp> zr7_l_play_psr_moov(const Source& file, const zr7_box_record& moov) {
  zr7_moov_hdgrp movie;
  movie.moov = moov;
  movie.clamped.look(moov);
  bool hasExtends = false;
  Children children(file, moov.payload);
  children.watchedBy(movie.clamped);
  while (const auto child = ZR7_TRY(children.next())) {
    const std::uint32_t type = child->type;
    // Each child overwrites this, so a "free" box survives only as the last child: "trak", "free"
    // keeps it, while "free", "trak" ends with an empty record.
    movie.trailingFree = type == "free"_cc ? *child : zr7_box_record();
    if (type == "mvhd"_cc && !movie.mvhd) {
      zr7_play_mvhd_info mvhd{};
      ZR7_TRY(zr7_l_play_get_mvhd_info(file, child->payload, mvhd));
      movie.mvhd = child->payload;
      movie.timescale = mvhd.timescale;
    } else if (type == "ainf"_cc && !movie.ainf) {
      Fields in = ZR7_TRY(Fields::readFullBox(file, child->payload, 8));
      // `rest()` has to come after `u32()`, so that the body starts behind the profile version.
      movie.ainf = {in.flags(), in.u32(), in.rest()};
    } else if (type == "iods"_cc && !movie.iods) {
      movie.iods = ZR7_TRY(readFullBoxBody(file, child->payload));
    } else if (type == "meta"_cc && !movie.meta) {
      movie.meta = ZR7_TRY(readFullBoxBody(file, child->payload));
    } else if (type == "mvex"_cc && !std::exchange(hasExtends, true)) {
      ZR7_TRY(zr7_l_play_psr_mvex(file, child->payload, movie));
    } else if (type == "pssh"_cc) {
      zr7_l_pssh_info pssh = ZR7_TRY(zr7_l_play_get_pssh_info(file, *child));
      ZR7_TRY(movie.pssh.append(file.com(), std::move(pssh)));
    } else if (type == "trak"_cc) {
      zr7_trak_hdgrp track = ZR7_TRY(readTrackHeaders(file, *child, movie.clamped));
      ZR7_TRY(movie.tracks.append(file.com(), std::move(track)));
    } else if (type == "uuid"_cc) {
      ZR7_TRY(takeFirstUsmt(file, *child, movie.usmt));
    }
  }
  // These hold for the arrays as they are now; a later change to the IDs or their order would make
  // the direct lookups wrong.
  movie.tracksNumberedInOrder = numberedInOrder(movie.tracks, &zr7_trak_hdgrp::trackId);
  movie.trexNumberedInOrder = numberedInOrder(movie.trex, &zr7_play_trex_info::track_ID);
  return movie;
}

Result<std::uint32_t> zr7_l_play_search_trak_hdgrp_index_by_id(const zr7_moov_hdgrp& movie, std::uint32_t trackId) {
  if (movie.tracksNumberedInOrder) {
    // The ID is itself the track's number, counting from 1, so only its range needs a check.
    if (trackId == 0 || trackId > movie.tracks.size()) return ZR7_ERR_NOT_FOUND;
    return trackId;
  }
  return movie.tracks.search([trackId](const zr7_trak_hdgrp& track) { return track.trackId == trackId; });
}

// The pointer leads into `movie.trex`, so it lasts no longer than that array's storage. Where IDs
// repeat, the first entry wins.
const zr7_play_trex_info* zr7_l_play_search_trex(const zr7_moov_hdgrp& movie, std::uint32_t trackId) {
  if (movie.trexNumberedInOrder) {
    return trackId == 0 || trackId > movie.trex.size() ? nullptr : &movie.trex[trackId - 1];
  }
  for (const zr7_play_trex_info& trex : movie.trex) {
    if (trex.track_ID == trackId) return &trex;
  }
  return nullptr;
}

Result<const zr7_uuid_entry*> zr7_l_play_search_uuid_usmt(const zr7_moov_hdgrp& movie, std::uint32_t track,
                                                          std::uint32_t type) {
  // `track` is a position among the tracks, not a track ID, which leaves 0 free to stand for the
  // movie.
  if (track == 0) return movie.usmt.find(type);
  return ZR7_TRY(movie.tracks.nth(track))->usmt.find(type);
}

}  // namespace qorm::zr7
