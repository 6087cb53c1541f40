#include <algorithm>
#include <array>

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/handles/object_descriptors.hpp"

using namespace qorm::zr7;

namespace {

constexpr std::uint32_t ftypHeaderSize = 8;
constexpr std::size_t brandSize = 4;

Result<TableLayout> compatibleBrandsOf(void* play) {
  const zr7_location ftyp = topOf(play).ftyp;
  if (!ftyp) return ZR7_ERR_NOT_FOUND;
  if (ftyp.size < ftypHeaderSize) return ZR7_ERR_FORMAT;
  return tableIn(ftyp.after(ftypHeaderSize), brandSize);
}

/// Reads a block at a time: a damaged size stretches the list to the end of the file.
Result<bool> zr7_l_play_is_ftyp_brand(const Source& file, const TableLayout& brands, std::uint32_t brand) {
  if (brands.count == 0) return ZR7_ERR_NOT_FOUND;
  std::array<std::uint8_t, maxEntriesPerRead * brandSize> block;
  for (std::uint32_t done = 0; done < brands.count;) {
    const std::uint32_t count = std::min(brands.count - done, maxEntriesPerRead);
    ZR7_TRY(file.read(brands.entry(done).offset, std::span(block).first(count * brandSize)));
    for (std::uint32_t i = 0; i < count; ++i) {
      if (loadWord(&block[i * brandSize]) == brand) return true;
    }
    done += count;
  }
  return false;
}

Result<TableLayout> downloadRatesOf(void* play) {
  if (!topOf(play).pdin) return ZR7_ERR_NOT_FOUND;
  return tableIn(topOf(play).pdin, 8);
}

Result<Fields> readNth(void* play, const TableLayout& table, std::uint32_t number) {
  if (number > table.count) return ZR7_ERR_NOT_FOUND;
  return table.read(fileOf(play), number - 1);
}

/// The fields of the media header of a track in use, if that is of `type`.
Result<Fields> readMediaHeader(void* play, std::uint32_t track, std::uint32_t type, std::uint32_t size) {
  const zr7_box_record& header = ZR7_TRY(boxesOf(play, track))->mediaHeader;
  if (header.type != type) return ZR7_ERR_NOT_FOUND;
  return Fields::readFullBox(fileOf(play), header.payload, size);
}

}  // namespace

zr7_retcode zr7_play_get_ftyp_info(void* play, zr7_play_ftyp_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  if (!topOf(play).ftyp) return ZR7_ERR_NOT_FOUND;
  Fields in = ZR7_TRY(Fields::read(fileOf(play), topOf(play).ftyp, ftypHeaderSize));
  return writeOutput(play, info, {in.u32(), in.u32()});
}

zr7_retcode zr7_play_is_compatible_brand(void* play, uint32_t brand, uint32_t* found) {
  if (!given(play, found)) return ZR7_ERR_ARGUMENT;
  const TableLayout brands = ZR7_TRY(compatibleBrandsOf(play));
  return writeOutput(play, found, ZR7_TRY(zr7_l_play_is_ftyp_brand(fileOf(play), brands, brand)));
}

zr7_retcode zr7_play_get_compatible_brand_num(void* play, uint32_t* count) {
  if (!given(play, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(compatibleBrandsOf(play)).count);
}

zr7_retcode zr7_play_get_compatible_brand(void* play, uint32_t index, uint32_t* brand) {
  if (!given(play, index, brand)) return ZR7_ERR_ARGUMENT;
  const TableLayout brands = ZR7_TRY(compatibleBrandsOf(play));
  return writeOutput(play, brand, ZR7_TRY(readNth(play, brands, index)).u32());
}

zr7_retcode zr7_play_get_pdin_entry_num(void* play, uint32_t* count) {
  if (!given(play, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(downloadRatesOf(play)).count);
}

zr7_retcode zr7_play_get_pdin_entry_info(void* play, uint32_t index, zr7_play_pdin_entry_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  const TableLayout rates = ZR7_TRY(downloadRatesOf(play));
  Fields in = ZR7_TRY(readNth(play, rates, index));
  return writeOutput(play, info, {in.u32(), in.u32()});
}

zr7_retcode zr7_play_get_bloc_info(void* play, zr7_play_bloc_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  return readBox(play, topOf(play).bloc, zr7_l_play_get_bloc_info, info);
}

zr7_retcode zr7_play_get_mvhd_info(void* play, zr7_play_mvhd_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  return readBox(play, movieOf(play).mvhd, zr7_l_play_get_mvhd_info, info);
}

zr7_retcode zr7_play_get_ainf_info(void* play, zr7_play_ainf_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_ainf_info& ainf = *ZR7_TRY(require(movieOf(play).ainf));
  return writeOutput(play, info, {ainf.flags, ainf.profileVersion, ainf.body.offset, ainf.body.size});
}

zr7_retcode zr7_play_get_mehd_info(void* play, zr7_play_mehd_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  const std::uint64_t duration = *ZR7_TRY(require(movieOf(play).fragmentDuration));
  return writeOutput(play, info, {duration});
}

zr7_retcode zr7_play_get_trex_info(void* play, uint32_t track, zr7_play_trex_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  const std::uint32_t trackId = ZR7_TRY(contextOf(play).header(track))->trackId;
  const zr7_play_trex_info* const trex = zr7_l_play_search_trex(movieOf(play), trackId);
  return writeOutput(play, info, *ZR7_TRY(require(trex)));
}

zr7_retcode zr7_play_get_iods_info(void* play, zr7_play_iods_info* info) {
  if (!given(play, info)) return ZR7_ERR_ARGUMENT;
  return readBox(play, movieOf(play).iods, zr7_l_play_hndl_set_iods, info);
}

zr7_retcode zr7_play_get_pssh_num(void* play, uint32_t* count) {
  if (!given(play, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, movieOf(play).pssh.size());
}

zr7_retcode zr7_play_get_pssh_info(void* play, uint32_t index, zr7_play_pssh_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_pssh_info& pssh = *ZR7_TRY(movieOf(play).pssh.nth(index));
  Output out(play, info);
  out->version = pssh.version;
  zr7_l_memcpy(comOf(play), out->system_id, sizeof out->system_id, pssh.systemId, sizeof pssh.systemId);
  out->kid_count = pssh.keyIds.size();
  out->data_offset = pssh.data.offset;
  out->data_size = pssh.data.size;
  out->box_offset = pssh.box.offset;
  out->box_size = pssh.box.size;
  return out.commit();
}

zr7_retcode zr7_play_get_pssh_kid_info(void* play, uint32_t index, uint32_t key_index, uint8_t kid[16]) {
  if (!given(play, index, key_index, kid)) return ZR7_ERR_ARGUMENT;
  const zr7_l_pssh_info& pssh = *ZR7_TRY(movieOf(play).pssh.nth(index));
  const Uuid& keyId = *ZR7_TRY(pssh.keyIds.nth(key_index));
  zr7_l_memcpy(comOf(play), kid, keyId.size(), keyId.data(), keyId.size());
  return ZR7_OK;
}

zr7_retcode zr7_play_get_track_num(void* play, uint32_t* count) {
  if (!given(play, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, movieOf(play).tracks.size());
}

zr7_retcode zr7_play_get_track_index_by_track_id(void* play, uint32_t track_id, uint32_t* track) {
  if (!given(play, track)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, track, ZR7_TRY(zr7_l_play_search_trak_hdgrp_index_by_id(movieOf(play), track_id)));
}

zr7_retcode zr7_play_get_tkhd_info(void* play, uint32_t track, zr7_play_tkhd_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  return readBox(play, ZR7_TRY(contextOf(play).header(track))->tkhd, zr7_l_play_get_tkhd_info, info);
}

zr7_retcode zr7_play_get_mdhd_info(void* play, uint32_t track, zr7_play_mdhd_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  return readBox(play, ZR7_TRY(contextOf(play).header(track))->mdhd, zr7_l_play_get_mdhd_info, info);
}

zr7_retcode zr7_play_get_hdlr_info(void* play, uint32_t track, zr7_play_hdlr_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  return writeHandler(play, ZR7_TRY(contextOf(play).header(track))->hdlr, info);
}

zr7_retcode zr7_play_get_media_header_type(void* play, uint32_t track, uint32_t* type) {
  if (!given(play, track, type)) return ZR7_ERR_ARGUMENT;
  const zr7_box_record& header = ZR7_TRY(boxesOf(play, track))->mediaHeader;
  if (!header) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, type, header.type);
}

zr7_retcode zr7_play_get_vmhd_info(void* play, uint32_t track, zr7_play_vmhd_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readMediaHeader(play, track, "vmhd"_cc, 12));
  return writeOutput(play, info, {in.u16(), {in.u16(), in.u16(), in.u16()}});
}

zr7_retcode zr7_play_get_smhd_info(void* play, uint32_t track, zr7_play_smhd_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readMediaHeader(play, track, "smhd"_cc, 8));
  return writeOutput(play, info, {{static_cast<std::int8_t>(in.u8()), in.u8()}});
}

zr7_retcode zr7_play_get_moov_location(void* play, zr7_play_box_location* location) {
  if (!given(play, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, movieOf(play).moov, location);
}

zr7_retcode zr7_play_get_trak_location(void* play, uint32_t track, zr7_play_box_location* location) {
  if (!given(play, track, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, ZR7_TRY(contextOf(play).header(track))->trak, location);
}

zr7_retcode zr7_play_get_mdri_location(void* play, zr7_play_box_location* location) {
  if (!given(play, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, topOf(play).mdri, location);
}

zr7_retcode zr7_play_get_uuid_mtsd_location(void* play, zr7_play_box_location* location) {
  if (!given(play, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, topOf(play).mtsd, location);
}

zr7_retcode zr7_play_get_uuid_book_location(void* play, zr7_play_box_location* location) {
  if (!given(play, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, topOf(play).book, location);
}

zr7_retcode zr7_play_get_drm_free_location(void* play, zr7_play_box_location* location) {
  if (!given(play, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, movieOf(play).trailingFree, location);
}
