#include "survey.hpp"

#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

constexpr std::uint32_t bufferSize = 128;

/// Calls each of `functions` with the same inputs.
template <typename... Inputs>
void callAll(Client& file, const std::tuple<Inputs...>& inputs, auto... functions) {
  std::apply([&](auto... values) { (file.call(functions, values...), ...); }, inputs);
}

template <typename... Inputs>
void copyAll(Client& file, const std::tuple<Inputs...>& inputs, auto... functions) {
  std::apply([&](auto... values) { (file.body(bufferSize, functions, values...), ...); }, inputs);
}

void surveyFile(Client& file) {
  callAll(file, std::tuple(), zr7_play_get_ftyp_info, zr7_play_get_compatible_brand_num, zr7_play_get_pdin_entry_num,
          zr7_play_get_bloc_info, zr7_play_get_mvhd_info, zr7_play_get_ainf_info, zr7_play_get_mehd_info,
          zr7_play_get_iods_info, zr7_play_get_pssh_num, zr7_play_get_track_num, zr7_play_get_moov_location,
          zr7_play_get_mdri_location, zr7_play_get_uuid_mtsd_location, zr7_play_get_uuid_book_location,
          zr7_play_get_drm_free_location, zr7_play_get_uuid_lici_entry_num, zr7_play_get_uuid_prof_entry_num,
          zr7_play_get_clamped_box);
  callAll(file, std::tuple(1), zr7_play_is_compatible_brand, zr7_play_get_compatible_brand,
          zr7_play_get_pdin_entry_info, zr7_play_get_pssh_info, zr7_play_get_track_index_by_track_id,
          zr7_play_get_uuid_lici_entry_info, zr7_play_get_uuid_prof_fprf_info, zr7_play_get_uuid_prof_vprf_info,
          zr7_play_get_uuid_prof_aprf_info, zr7_play_get_uuid_prof_bprf_info, zr7_play_get_uuid_prof_pprf_info,
          zr7_play_get_uuid_prof_prex_info, zr7_play_get_movie_media_duration, zr7_play_get_movie_duration);
  file.call(zr7_play_get_movie_duration, 0);
  std::uint8_t bytes[16] = {};
  file.call(zr7_play_get_pssh_kid_info, 2, 1, bytes);
  file.call(zr7_play_get_uuid_prof_prex_profile_extension_data_body, 1, sizeof bytes, bytes);

  void* const meta = file.open(zr7_play_init_meta, zr7_play_fin_meta, ZR7_CONTAINER_FILE);
  callAll(file, std::tuple(meta), zr7_play_get_meta_hdlr_info, zr7_play_get_meta_xml_info, zr7_play_get_meta_iloc_info,
          zr7_play_get_meta_idat_info);
  file.call(zr7_play_get_meta_iloc_item_info, meta, 1);
  file.call(zr7_play_get_meta_iloc_extent_info, meta, 1, 1);

  const std::size_t size = file.host.file.size();
  void* const boxes = file.open(zr7_play_init_box_search, zr7_play_fin_box_search, 0, size);
  file.call(zr7_play_get_box_search_num, boxes);
  file.call(zr7_play_get_box_search_info, boxes, 2);
  void* const makers = file.open(zr7_play_init_uuid, zr7_play_fin_uuid, 0, size, UINT64_MAX);
  file.call(zr7_play_get_uuid_num, makers);
  file.call(zr7_play_get_uuid_info, makers, 1);
  file.call(zr7_play_search_uuid_info, makers, 1, fourcc("LICI"));
  void* const others = file.open(zr7_play_init_uuid_priv, zr7_play_fin_uuid_priv, 0, size);
  file.call(zr7_play_get_uuid_priv_num, others);
  file.call(zr7_play_get_uuid_priv_info, others, 1);
  file.call(zr7_play_search_uuid_priv_info, others, 1, bytes);
}

void surveyMetadata(Client& file) {
  void* const mtdt = file.open(zr7_play_init_mtdt, zr7_play_fin_mtdt, 0, 8);
  callAll(file, std::tuple(mtdt), zr7_play_get_mtdt_unit_num, zr7_play_get_mtdt_track_property_info);
  callAll(file, std::tuple(mtdt, 3), zr7_play_get_mtdt_unit_info, zr7_play_get_mtdt_artwork_info);
  file.body(bufferSize, zr7_play_get_mtdt_unit_body, mtdt, 1);
  file.call(zr7_play_search_mtdt_unit_info, mtdt, 1, 10, UINT32_MAX, 0);
  file.call(zr7_play_get_mtdt_artwork_manager_info, mtdt, 3, 1);
  void* const mtdf = file.open(zr7_play_init_mtdf, zr7_play_fin_mtdf, 0);
  file.call(zr7_play_get_mtdf_def_num, mtdf);
  file.call(zr7_play_get_mtdf_def_info, mtdf, 1);
  file.body(bufferSize, zr7_play_get_mtdf_def_body, mtdf, 1);
  file.call(zr7_play_search_mtdf_def_info, mtdf, 1, 3, 1, 5);

  void* const mtsm = file.open(zr7_play_init_mtsm, zr7_play_fin_mtsm);
  file.call(zr7_play_get_mtsm_num, mtsm);
  file.call(zr7_play_get_mtsm_mdst_entry_info_by_mtdt, mtdt, 3, 1, mtsm);
  callAll(file, std::tuple(mtsm, 2), zr7_play_get_mtsm_mthd_info, zr7_play_get_mtsm_dref_entry_num,
          zr7_play_get_mtsm_stsd_entry_num, zr7_play_get_mtsm_mdst_entry_num);
  for (int entry = 1; entry <= 3; ++entry) {
    callAll(file, std::tuple(mtsm, 2, entry), zr7_play_get_mtsm_dref_entry_info, zr7_play_get_mtsm_stsd_entry_type,
            zr7_play_get_mtsm_stsd_visual_sample_entry_info, zr7_play_get_mtsm_stsd_metadata_sample_entry_info,
            zr7_play_get_mtsm_mpeg4_esd_size, zr7_play_get_mtsm_mpeg4_esds_info, zr7_play_get_mtsm_stsd_sinf_num,
            zr7_play_get_mtsm_mdst_entry_info_by_index);
    copyAll(file, std::tuple(mtsm, 2, entry), zr7_play_get_mtsm_dref_name_body, zr7_play_get_mtsm_dref_location_body,
            zr7_play_get_mtsm_mpeg4_esd_body, zr7_play_get_mtsm_mpeg4_esds_dsi_body);
    callAll(file, std::tuple(mtsm, 2, entry, 1), zr7_play_get_mtsm_stsd_sinf_size,
            zr7_play_get_mtsm_stsd_sinf_frma_info);
    file.body(bufferSize, zr7_play_get_mtsm_stsd_sinf_body, mtsm, 2, entry, 1);
  }
}

void surveyEntry(Client& file, void* stsd, std::uint32_t entry) {
  callAll(file, std::tuple(stsd, entry), zr7_play_get_stsd_visual_sample_entry_info,
          zr7_play_get_stsd_audio_sample_entry_info, zr7_play_get_stsd_graphics_sample_entry_info,
          zr7_play_get_stsd_mpeg_sample_entry_info, zr7_play_get_stsd_book_sample_entry_info,
          zr7_play_get_stsd_packed_data_sample_entry_info, zr7_play_get_stsd_metadata_sample_entry_info,
          zr7_play_get_stsd_timecode_sample_entry_info, zr7_play_get_stsd_cff_subtitle_sample_entry_info,
          zr7_play_get_stsd_mpeg4_esd_size, zr7_play_get_stsd_mpeg4_esds_info, zr7_play_get_stsd_avc1_avcc_info,
          zr7_play_get_stsd_avc1_3dds_size, zr7_play_get_stsd_hvc1_hvcc_info, zr7_play_get_stsd_dts_ddts_info,
          zr7_play_get_stsd_ac3_dac3_info, zr7_play_get_stsd_ec3_dec3_info, zr7_play_get_stsd_fpcm_fcfg_info,
          zr7_play_get_stsd_audio_srat_info, zr7_play_get_stsd_graphics_3stp_info, zr7_play_get_stsd_entry_btrt_info,
          zr7_play_get_stsd_visual_pasp_info, zr7_play_get_stsd_visual_fiel_info, zr7_play_get_stsd_entry_extend_info,
          zr7_play_get_stsd_sinf_num);
  copyAll(file, std::tuple(stsd, entry), zr7_play_get_stsd_mpeg4_esd_body, zr7_play_get_stsd_mpeg4_esds_dsi_body,
          zr7_play_get_stsd_avc1_3dds_body);
  callAll(file, std::tuple(stsd, entry, 1), zr7_play_get_stsd_avc1_sps_size, zr7_play_get_stsd_avc1_pps_size,
          zr7_play_get_stsd_avc1_sps_ext_size, zr7_play_get_stsd_hvc1_array_info, zr7_play_get_stsd_sinf_size,
          zr7_play_get_stsd_sinf_frma_info, zr7_play_get_stsd_sinf_schm_info, zr7_play_get_stsd_sinf_tenc_info,
          zr7_play_get_stsd_sinf_location);
  copyAll(file, std::tuple(stsd, entry, 1), zr7_play_get_stsd_avc1_sps_body, zr7_play_get_stsd_avc1_pps_body,
          zr7_play_get_stsd_avc1_sps_ext_body, zr7_play_get_stsd_sinf_body,
          zr7_play_get_stsd_sinf_schm_scheme_uri_body);
  file.call(zr7_play_get_stsd_hvc1_nal_unit_size, stsd, entry, 1, 1);
  file.body(bufferSize, zr7_play_get_stsd_hvc1_nal_unit_body, stsd, entry, 1, 1);
  const zr7_play_subtitle_body_info noBuffers{};
  file.call(zr7_play_get_stsd_cff_subtitle_sample_entry_body_info, stsd, entry, &noBuffers);
}

void surveyHandles(Client& file, std::uint32_t track) {
  void* const stsd = file.open(zr7_play_init_stsd, zr7_play_fin_stsd, track);
  const auto [code, entries] = file.call(zr7_play_get_stsd_entry_num, stsd);
  for (std::uint32_t entry = 1; code == ZR7_OK && entry <= std::get<0>(entries); ++entry) {
    surveyEntry(file, stsd, entry);
  }

  void* const elst = file.open(zr7_play_init_elst, zr7_play_fin_elst, track);
  file.call(zr7_play_get_elst_entry_num, elst);
  file.call(zr7_play_get_elst_entry_info, elst, 1);
  file.call(zr7_play_get_mediatime_by_movietime, track, file.tryingNulls ? nullptr : elst, 1, 60);
  void* const tref = file.open(zr7_play_init_tref, zr7_play_fin_tref, track, fourcc("cdsc"));
  file.call(zr7_play_get_tref_entry_num, tref);
  file.call(zr7_play_get_tref_entry_info, tref, 1);
  void* const dref = file.open(zr7_play_init_dref, zr7_play_fin_dref, track);
  file.call(zr7_play_get_dref_entry_num, dref);
  file.call(zr7_play_get_dref_entry_info, dref, 1);
  copyAll(file, std::tuple(dref, 3), zr7_play_get_dref_name_body, zr7_play_get_dref_location_body);

  if (track != odTrack) return;
  void* const sample = file.open(zr7_play_init_od_sample, zr7_play_fin_od_sample, track, 1);
  callAll(file, std::tuple(sample), zr7_play_get_od_sample_mp4_od_num, zr7_play_get_od_sample_ipmp_descr_num);
  callAll(file, std::tuple(sample, 1), zr7_play_get_od_sample_mp4_od_info, zr7_play_get_od_sample_ipmp_descr_info);
  callAll(file, std::tuple(sample, 1, 1), zr7_play_get_od_sample_ipmp_descr_ptr_info, zr7_play_get_od_sample_od_info);
  file.body(bufferSize, zr7_play_get_od_sample_ipmp_descr_data_body, sample, 2);
}

void surveySamples(Client& file, std::uint32_t track) {
  callAll(file, std::tuple(track), zr7_play_get_sample_num, zr7_play_get_sbgp_num, zr7_play_get_sgpd_num);
  for (const int sample : {90, 1, 2}) {
    file.call(zr7_play_get_mediatime_by_sampleno, track, sample);
    callAll(file, std::tuple(track, sample, 1), zr7_play_get_sampleno_by_mediatime,
            zr7_play_search_sync_sample_by_sampleno, zr7_play_get_sample_info_by_sampleno);
  }
  callAll(file, std::tuple(track, 1), zr7_play_get_sbgp_info, zr7_play_get_sgpd_info,
          zr7_play_calc_track_media_duration, zr7_play_get_track_media_duration);
  callAll(file, std::tuple(track, 1, 1), zr7_play_get_visual_sample_group_entry_info,
          zr7_play_get_audio_sample_group_entry_info, zr7_play_get_cff_subtitle_sample_group_entry_info);

  for (const int forward : {0, 1}) {
    file.call(zr7_play_search_sync_sample_by_mediatime, track, forward ? 250 : 450, 1, forward);
  }
  file.call(zr7_play_get_sample_info_by_mediatime, track, track == videoTrack ? 500 : 0, 1, 1);
  callAll(file, std::tuple(track), zr7_play_get_moof_sbgp_num, zr7_play_get_moof_sgpd_num, zr7_play_get_moof_subs_info,
          zr7_play_get_moof_avcn_info);
  callAll(file, std::tuple(track, 1), zr7_play_get_moof_sbgp_info, zr7_play_get_moof_sgpd_info,
          zr7_play_get_moof_subs_entry_info, zr7_play_get_moof_avcn_sps_size, zr7_play_get_moof_avcn_pps_size,
          zr7_play_get_moof_avcn_sps_ext_size);
  copyAll(file, std::tuple(track, 1), zr7_play_get_moof_avcn_sps_body, zr7_play_get_moof_avcn_pps_body,
          zr7_play_get_moof_avcn_sps_ext_body);
  callAll(file, std::tuple(track, 1, 1), zr7_play_get_moof_visual_sample_group_entry_info,
          zr7_play_get_moof_audio_sample_group_entry_info, zr7_play_get_moof_cff_subtitle_sample_group_entry_info,
          zr7_play_get_moof_subs_subsample_info);
}

}  // namespace

std::string survey(Client& file) {
  if (file.opened != ZR7_OK) return {};
  file.recording = true;
  surveyFile(file);
  surveyMetadata(file);
  const std::uint32_t tracks = file.get(zr7_play_get_track_num);
  for (std::uint32_t track = 1; track <= tracks; ++track) {
    callAll(file, std::tuple(track), zr7_play_use_track, zr7_play_get_trex_info, zr7_play_get_tkhd_info,
            zr7_play_get_mdhd_info, zr7_play_get_hdlr_info, zr7_play_get_media_header_type, zr7_play_get_vmhd_info,
            zr7_play_get_smhd_info, zr7_play_get_trak_location);
    surveyHandles(file, track);
    surveySamples(file, track);
    file.call(zr7_play_unuse_track, track);
  }
  file.closeHandles();
  return file.transcript;
}

}  // namespace qorm::test::mp4
