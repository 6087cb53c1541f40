#include <array>

#include "mp4/box/api/entry_getters.hpp"

using namespace qorm::zr7;

namespace {

using zr7_stsd_handle = TrackHandle<SampleEntries>;

Result<const zr7_stsd_entry*> entryOf(void* stsd, std::uint32_t entry, EntryKinds kinds,
                                      zr7_code otherKind = ZR7_ERR_STATE) {
  return entryOfKind(contentsOf<zr7_stsd_handle>(stsd).entries, entry, kinds, otherKind);
}

Status checkHandler(void* play, void* stsd, std::uint32_t handler) {
  auto header = contextOf(play).header(contentsOf<zr7_stsd_handle>(stsd).track);
  if (header.code() != ZR7_OK) return ZR7_ERR_INTERNAL;
  return header.take()->handler() == handler ? ZR7_OK : ZR7_ERR_STATE;
}

template <class Record>
zr7_retcode getEntryInfo(void* play, void* stsd, std::uint32_t entry, std::uint32_t handler, EntryKinds kinds,
                         Record* info, zr7_code otherKind = ZR7_ERR_INTERNAL) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  ZR7_TRY(checkHandler(play, stsd, handler));
  return writeEntryInfo(play, *ZR7_TRY(entryOf(stsd, entry, kinds, otherKind)), info);
}

template <class Record>
zr7_retcode getCodecBox(void* play, void* stsd, std::uint32_t entry, std::uint32_t kind,
                        PoolPtr<Record> zr7_stsd_entry::*box, Record* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(entryOf(stsd, entry, {kind}))->*box, info);
}

/// Of an entry of pictures, whatever their codec.
template <class Record>
zr7_retcode getPictureBox(void* play, void* stsd, std::uint32_t entry, PoolPtr<Record> zr7_stsd_entry::*box,
                          Record* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_VISUAL, ZR7_ENTRY_AVC, ZR7_ENTRY_HEVC}))->*box,
                        info);
}

Result<ElementaryStream*> streamOf(void* stsd, std::uint32_t entry) {
  return require(ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_VISUAL, ZR7_ENTRY_AUDIO, ZR7_ENTRY_MPEG}))->esds);
}

Result<const Bytes*> avcSetOf(void* stsd, std::uint32_t entry, ParameterSets sets, std::uint32_t set) {
  return parameterSetOf(*ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_AVC}))->avcc, sets, set);
}

Result<const Bytes*> uuid3ddsOf(void* stsd, std::uint32_t entry) {
  return require(ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_AVC}))->uuid3dds);
}

Result<zr7_l_hvcc_array*> hevcArrayOf(void* stsd, std::uint32_t entry, std::uint32_t array) {
  return ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_HEVC}))->hvcc->arrays.nth(array);
}

Result<Bytes*> hevcUnitOf(void* stsd, std::uint32_t entry, std::uint32_t array, std::uint32_t unit) {
  return ZR7_TRY(hevcArrayOf(stsd, entry, array))->units.nth(unit);
}

Result<const zr7_stsd_entry*> protectableEntryOf(void* stsd, std::uint32_t entry) {
  return entryOf(stsd, entry, {ZR7_ENTRY_VISUAL, ZR7_ENTRY_AVC, ZR7_ENTRY_HEVC, ZR7_ENTRY_AUDIO, ZR7_ENTRY_SUBTITLE});
}

Result<zr7_sinf_record*> protectionOf(void* stsd, std::uint32_t entry, std::uint32_t sinf) {
  return ZR7_TRY(protectableEntryOf(stsd, entry))->sinf.nth(sinf);
}

Result<zr7_l_schm_info*> schemeOf(void* stsd, std::uint32_t entry, std::uint32_t sinf) {
  return require(ZR7_TRY(protectionOf(stsd, entry, sinf))->schm);
}

}  // namespace

zr7_retcode zr7_play_init_stsd(void* play, uint32_t track, void** stsd) {
  if (!given(play, track, stsd)) return ZR7_ERR_ARGUMENT;
  const zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  const zr7_l_table_info& box = *ZR7_TRY(require(cache.boxes->stsd));
  SampleEntries entries = ZR7_TRY(zr7_l_play_hndl_set_stsd(fileOf(play), box, cache.header.handler()));
  return openHandle(play, zr7_stsd_handle{track, std::move(entries)}, stsd);
}

zr7_retcode zr7_play_fin_stsd(void* play, void* stsd) { return closeHandle<zr7_stsd_handle>(play, stsd); }

zr7_retcode zr7_play_get_stsd_entry_num(void* play, void* stsd, uint32_t* count) {
  return countEntries<zr7_stsd_handle>(play, stsd, count);
}

zr7_retcode zr7_play_get_stsd_visual_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                       zr7_play_visual_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "vide"_cc, {ZR7_ENTRY_VISUAL, ZR7_ENTRY_AVC, ZR7_ENTRY_HEVC}, info);
}

zr7_retcode zr7_play_get_stsd_audio_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                      zr7_play_audio_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "soun"_cc, {ZR7_ENTRY_AUDIO}, info, ZR7_ERR_STATE);
}

zr7_retcode zr7_play_get_stsd_graphics_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_graphics_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "GRAP"_cc, {ZR7_ENTRY_GRAPHICS, ZR7_ENTRY_GRAPHICS_3STP}, info);
}

zr7_retcode zr7_play_get_stsd_mpeg_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                     zr7_play_simple_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "odsm"_cc, {ZR7_ENTRY_MPEG}, info);
}

zr7_retcode zr7_play_get_stsd_book_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                     zr7_play_simple_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "BKDT"_cc, {ZR7_ENTRY_BOOK}, info);
}

zr7_retcode zr7_play_get_stsd_packed_data_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                            zr7_play_simple_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "PKDT"_cc, {ZR7_ENTRY_PACKED_DATA}, info);
}

zr7_retcode zr7_play_get_stsd_metadata_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_simple_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "meta"_cc, {ZR7_ENTRY_METADATA}, info);
}

zr7_retcode zr7_play_get_stsd_timecode_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_timecode_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "tmcd"_cc, {ZR7_ENTRY_TIMECODE}, info);
}

zr7_retcode zr7_play_get_stsd_cff_subtitle_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                             zr7_play_subtitle_entry_info* info) {
  return getEntryInfo(play, stsd, entry, "subt"_cc, {ZR7_ENTRY_SUBTITLE}, info);
}

zr7_retcode zr7_play_get_stsd_cff_subtitle_sample_entry_body_info(void* play, void* stsd, uint32_t entry,
                                                                  const zr7_play_subtitle_body_info* buffers) {
  if (!given(play, stsd, entry, buffers)) return ZR7_ERR_ARGUMENT;
  ZR7_TRY(checkHandler(play, stsd, "subt"_cc));
  const auto& strings = ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_SUBTITLE}, ZR7_ERR_INTERNAL))->subtitleStrings;
  const std::array requests = {buffers->name_space, buffers->schema_location, buffers->auxiliary_mime_types};
  for (const auto& [size, buffer] : requests) {
    if (size != 0 && !buffer) return ZR7_ERR_ARGUMENT;
  }
  for (std::size_t i = 0; i < requests.size(); ++i) {
    const auto& [size, buffer] = requests[i];
    if (size == 0) continue;
    if (const zr7_retcode code = writeBody(play, strings[i], size, buffer); code != ZR7_OK) return code;
  }
  return ZR7_OK;
}

zr7_retcode zr7_play_get_stsd_mpeg4_esd_size(void* play, void* stsd, uint32_t entry, uint32_t* size) {
  if (!given(play, stsd, entry, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(streamOf(stsd, entry))->descriptors.size());
}

zr7_retcode zr7_play_get_stsd_mpeg4_esd_body(void* play, void* stsd, uint32_t entry, uint32_t buffer_size,
                                             void* buffer) {
  if (!given(play, stsd, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(streamOf(stsd, entry))->descriptors, buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_mpeg4_esds_info(void* play, void* stsd, uint32_t entry, zr7_play_esds_info* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(streamOf(stsd, entry))->decoderConfig, info);
}

zr7_retcode zr7_play_get_stsd_mpeg4_esds_dsi_body(void* play, void* stsd, uint32_t entry, uint32_t buffer_size,
                                                  void* buffer) {
  if (!given(play, stsd, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(streamOf(stsd, entry))->decoderSpecificInfo, buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_avc1_avcc_info(void* play, void* stsd, uint32_t entry, zr7_play_avcc_info* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeStored(comOf(play), info, ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_AVC}))->avcc->info);
}

zr7_retcode zr7_play_get_stsd_avc1_sps_size(void* play, void* stsd, uint32_t entry, uint32_t set, uint32_t* size) {
  if (!given(play, stsd, entry, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::sps, set))->size());
}

zr7_retcode zr7_play_get_stsd_avc1_sps_body(void* play, void* stsd, uint32_t entry, uint32_t set, uint32_t buffer_size,
                                            void* buffer) {
  if (!given(play, stsd, entry, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::sps, set)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_avc1_pps_size(void* play, void* stsd, uint32_t entry, uint32_t set, uint32_t* size) {
  if (!given(play, stsd, entry, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::pps, set))->size());
}

zr7_retcode zr7_play_get_stsd_avc1_pps_body(void* play, void* stsd, uint32_t entry, uint32_t set, uint32_t buffer_size,
                                            void* buffer) {
  if (!given(play, stsd, entry, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::pps, set)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_avc1_sps_ext_size(void* play, void* stsd, uint32_t entry, uint32_t set, uint32_t* size) {
  if (!given(play, stsd, entry, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::spsExtensions, set))->size());
}

zr7_retcode zr7_play_get_stsd_avc1_sps_ext_body(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                uint32_t buffer_size, void* buffer) {
  if (!given(play, stsd, entry, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcSetOf(stsd, entry, &zr7_l_avcc_info::spsExtensions, set)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_avc1_3dds_size(void* play, void* stsd, uint32_t entry, uint32_t* size) {
  if (!given(play, stsd, entry, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(uuid3ddsOf(stsd, entry))->size());
}

zr7_retcode zr7_play_get_stsd_avc1_3dds_body(void* play, void* stsd, uint32_t entry, uint32_t buffer_size,
                                             void* buffer) {
  if (!given(play, stsd, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(uuid3ddsOf(stsd, entry)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_hvc1_hvcc_info(void* play, void* stsd, uint32_t entry, zr7_play_hvcc_info* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeStored(comOf(play), info, ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_HEVC}))->hvcc->info);
}

zr7_retcode zr7_play_get_stsd_hvc1_array_info(void* play, void* stsd, uint32_t entry, uint32_t array,
                                              zr7_play_hvcc_array_info* info) {
  if (!given(play, stsd, entry, array, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_hvcc_array& found = *ZR7_TRY(hevcArrayOf(stsd, entry, array));
  Output out(play, info);
  out->array_completeness = found.completeness;
  out->nal_unit_type = found.nalUnitType;
  out->nal_unit_count = found.units.size();
  return out.commit();
}

zr7_retcode zr7_play_get_stsd_hvc1_nal_unit_size(void* play, void* stsd, uint32_t entry, uint32_t array, uint32_t unit,
                                                 uint32_t* size) {
  if (!given(play, stsd, entry, array, unit, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(hevcUnitOf(stsd, entry, array, unit))->size());
}

zr7_retcode zr7_play_get_stsd_hvc1_nal_unit_body(void* play, void* stsd, uint32_t entry, uint32_t array, uint32_t unit,
                                                 uint32_t buffer_size, void* buffer) {
  if (!given(play, stsd, entry, array, unit, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(hevcUnitOf(stsd, entry, array, unit)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_dts_ddts_info(void* play, void* stsd, uint32_t entry, zr7_play_ddts_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_AUDIO, &zr7_stsd_entry::ddts, info);
}

zr7_retcode zr7_play_get_stsd_ac3_dac3_info(void* play, void* stsd, uint32_t entry, zr7_play_dac3_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_AUDIO, &zr7_stsd_entry::dac3, info);
}

zr7_retcode zr7_play_get_stsd_ec3_dec3_info(void* play, void* stsd, uint32_t entry, zr7_play_dec3_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_AUDIO, &zr7_stsd_entry::dec3, info);
}

zr7_retcode zr7_play_get_stsd_fpcm_fcfg_info(void* play, void* stsd, uint32_t entry, zr7_play_fcfg_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_AUDIO, &zr7_stsd_entry::fcfg, info);
}

zr7_retcode zr7_play_get_stsd_audio_srat_info(void* play, void* stsd, uint32_t entry, zr7_play_srat_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_AUDIO, &zr7_stsd_entry::srat, info);
}

zr7_retcode zr7_play_get_stsd_graphics_3stp_info(void* play, void* stsd, uint32_t entry, zr7_play_3stp_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_GRAPHICS_3STP, &zr7_stsd_entry::stereoPair, info);
}

zr7_retcode zr7_play_get_stsd_visual_pasp_info(void* play, void* stsd, uint32_t entry, zr7_play_pasp_info* info) {
  return getPictureBox(play, stsd, entry, &zr7_stsd_entry::pasp, info);
}

zr7_retcode zr7_play_get_stsd_visual_fiel_info(void* play, void* stsd, uint32_t entry, zr7_play_fiel_info* info) {
  return getPictureBox(play, stsd, entry, &zr7_stsd_entry::fiel, info);
}

zr7_retcode zr7_play_get_stsd_entry_btrt_info(void* play, void* stsd, uint32_t entry, zr7_play_btrt_info* info) {
  return getCodecBox(play, stsd, entry, ZR7_ENTRY_SUBTITLE, &zr7_stsd_entry::btrt, info);
}

zr7_retcode zr7_play_get_stsd_entry_extend_info(void* play, void* stsd, uint32_t entry, zr7_play_extend_info* info) {
  if (!given(play, stsd, entry, info)) return ZR7_ERR_ARGUMENT;
  const zr7_location children =
      ZR7_TRY(entryOf(stsd, entry, {ZR7_ENTRY_AUDIO, ZR7_ENTRY_METADATA, ZR7_ENTRY_TIMECODE}))->children;
  return writeOutput(play, info, {children.offset, children.size});
}

zr7_retcode zr7_play_get_stsd_sinf_num(void* play, void* stsd, uint32_t entry, uint32_t* count) {
  if (!given(play, stsd, entry, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(protectableEntryOf(stsd, entry))->sinf.size());
}

zr7_retcode zr7_play_get_stsd_sinf_size(void* play, void* stsd, uint32_t entry, uint32_t sinf, uint32_t* size) {
  if (!given(play, stsd, entry, sinf, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(protectionOf(stsd, entry, sinf))->payload.size());
}

zr7_retcode zr7_play_get_stsd_sinf_body(void* play, void* stsd, uint32_t entry, uint32_t sinf, uint32_t buffer_size,
                                        void* buffer) {
  if (!given(play, stsd, entry, sinf, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(protectionOf(stsd, entry, sinf))->payload, buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_sinf_frma_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                             uint32_t* data_format) {
  if (!given(play, stsd, entry, sinf, data_format)) return ZR7_ERR_ARGUMENT;
  return writeOriginalFormat(play, *ZR7_TRY(protectionOf(stsd, entry, sinf)), data_format);
}

zr7_retcode zr7_play_get_stsd_sinf_schm_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                             zr7_play_schm_info* info) {
  if (!given(play, stsd, entry, sinf, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_schm_info& schm = *ZR7_TRY(schemeOf(stsd, entry, sinf));
  return writeOutput(play, info, {schm.type, schm.version, schm.uri.size()});
}

zr7_retcode zr7_play_get_stsd_sinf_schm_scheme_uri_body(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                        uint32_t buffer_size, void* buffer) {
  if (!given(play, stsd, entry, sinf, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(schemeOf(stsd, entry, sinf))->uri, buffer_size, buffer);
}

zr7_retcode zr7_play_get_stsd_sinf_tenc_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                             zr7_play_tenc_info* info) {
  if (!given(play, stsd, entry, sinf, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(protectionOf(stsd, entry, sinf))->tenc, info);
}

zr7_retcode zr7_play_get_stsd_sinf_location(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                            zr7_play_box_location* location) {
  if (!given(play, stsd, entry, sinf, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, ZR7_TRY(protectionOf(stsd, entry, sinf))->box, location);
}
