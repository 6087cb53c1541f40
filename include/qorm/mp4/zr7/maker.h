/// The maker's private boxes: the profile box "PROF", and the metadata in the "USMT" box of the movie or a track.
/// Words whose meaning the library does not know are named for their position.
#pragma once

#include <qorm/mp4/zr7/common.h>
#include <qorm/mp4/zr7/descriptions.h>
#include <qorm/mp4/zr7/references.h>

/// The number of profile entries of each type.
typedef struct zr7_play_prof_entry_num {
  uint32_t fprf;
  uint32_t vprf;
  uint32_t aprf;
  uint32_t bprf;
  uint32_t pprf;
  uint32_t prex;
} zr7_play_prof_entry_num;

typedef struct zr7_play_fprf_info {
  uint32_t word1;
} zr7_play_fprf_info;

typedef struct zr7_play_vprf_info {
  uint32_t word1;
  uint32_t word2;
  uint32_t word3;
  uint32_t word4;
  uint32_t word5;
  uint32_t word6;  ///< The bit rate, in units of 1000 bit/s.
  zr7_word_pair pair7;
  zr7_word_pair pair8;
  zr7_word_pair pair9;
  zr7_word_pair pair10;  ///< The horizontal and vertical aspect-ratio factors.
} zr7_play_vprf_info;

typedef struct zr7_play_aprf_info {
  uint32_t word1;
  uint32_t word2;
  uint32_t word3;
  uint32_t word4;
  uint32_t word5;
  uint32_t word6;
  uint32_t word7;
  uint32_t word8;
} zr7_play_aprf_info;

typedef struct zr7_play_bprf_info {
  uint32_t word1;
  uint32_t word2;
  uint32_t word3;
} zr7_play_bprf_info;

typedef struct zr7_play_prex_info {
  uint32_t profile_type;
  uint32_t word2;  ///< 0, as is `word3`, unless the type is "VPRF" or "APRF".
  uint32_t word3;
  uint32_t extension_size;
} zr7_play_prex_info;

typedef struct zr7_play_mtdt_unit_info {
  uint32_t type;
  uint8_t flag;
  uint16_t language;  ///< Three letters of 5 bits.
  uint16_t word2;
  uint32_t data_size;
} zr7_play_mtdt_unit_info;

typedef struct zr7_play_track_property_info {
  uint32_t property;  ///< A video track counts for the movie's duration only if this is 1.
  uint8_t property_byte;
  uint16_t property_word;
} zr7_play_track_property_info;

typedef struct zr7_play_artwork_info {
  uint32_t artwork_word;
  uint32_t entry_count;
} zr7_play_artwork_info;

/// Names an "MTSM" box by its `mthd_id`, and an entry of its "MDST" table.
typedef struct zr7_play_artwork_entry {
  uint32_t mtsm_id;
  uint32_t mdst_index;
} zr7_play_artwork_entry;

typedef struct zr7_play_mtdf_def_info {
  uint32_t type;
  uint16_t language;
  uint16_t word2;
  uint32_t data_size;
} zr7_play_mtdf_def_info;

typedef struct zr7_play_mthd_info {
  uint64_t mthd_value_1;
  uint64_t mthd_value_2;
  uint32_t mthd_id;
} zr7_play_mthd_info;

typedef struct zr7_play_mdst_entry_info {
  uint32_t mdst_word1;
  uint32_t mdst_word2;
  uint32_t mdst_word3;
} zr7_play_mdst_entry_info;

/// An `index` counts the profile entries of one type.
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_entry_num(void* play, zr7_play_prof_entry_num* counts);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_fprf_info(void* play, uint32_t index, zr7_play_fprf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_vprf_info(void* play, uint32_t index, zr7_play_vprf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_aprf_info(void* play, uint32_t index, zr7_play_aprf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_bprf_info(void* play, uint32_t index, zr7_play_bprf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_pprf_info(void* play, uint32_t index, zr7_play_bprf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_prex_info(void* play, uint32_t index, zr7_play_prex_info* info);
/// Reads straight into the buffer, without zero-filling it. A buffer that is too small is ZR7_ERR_MEMORY.
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_prof_prex_profile_extension_data_body(void* play, uint32_t index,
                                                                               uint32_t buffer_size, void* buffer);

/// Track 0 is the movie. Data of up to `size_threshold` bytes is read at once, larger data when it is asked for.
ZR7_EXPORT zr7_retcode zr7_play_init_mtdt(void* play, uint32_t track, uint32_t size_threshold, void** mtdt);
ZR7_EXPORT zr7_retcode zr7_play_fin_mtdt(void* play, void* mtdt);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_unit_num(void* play, void* mtdt, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_unit_info(void* play, void* mtdt, uint32_t index,
                                                   zr7_play_mtdt_unit_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_unit_body(void* play, void* mtdt, uint32_t index, uint32_t buffer_size,
                                                   void* buffer);
/// The first match at or after `start`. UINT32_MAX matches any `language` or `word2`.
ZR7_EXPORT zr7_retcode zr7_play_search_mtdt_unit_info(void* play, void* mtdt, uint32_t start, uint32_t type,
                                                      uint32_t language, uint32_t word2, uint32_t* index,
                                                      zr7_play_mtdt_unit_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_track_property_info(void* play, void* mtdt, uint32_t* index,
                                                             zr7_play_mtdt_unit_info* unit,
                                                             zr7_play_track_property_info* property);
/// ZR7_ERR_ARGUMENT unless the unit's `word2` is 0x0101.
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_artwork_info(void* play, void* mtdt, uint32_t unit,
                                                      zr7_play_artwork_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdt_artwork_manager_info(void* play, void* mtdt, uint32_t unit, uint32_t entry,
                                                              zr7_play_artwork_entry* info);

/// Track 0 is the movie.
ZR7_EXPORT zr7_retcode zr7_play_init_mtdf(void* play, uint32_t track, void** mtdf);
ZR7_EXPORT zr7_retcode zr7_play_fin_mtdf(void* play, void* mtdf);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdf_def_num(void* play, void* mtdf, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdf_def_info(void* play, void* mtdf, uint32_t index, zr7_play_mtdf_def_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtdf_def_body(void* play, void* mtdf, uint32_t index, uint32_t buffer_size,
                                                  void* buffer);
/// The first match at or after `start`. UINT32_MAX matches any `language` or `word2`.
ZR7_EXPORT zr7_retcode zr7_play_search_mtdf_def_info(void* play, void* mtdf, uint32_t start, uint32_t type,
                                                     uint32_t language, uint32_t word2, uint32_t* index,
                                                     zr7_play_mtdf_def_info* info);

/// The handle holds every "MTSM" box of the movie; `index` names one of them.
ZR7_EXPORT zr7_retcode zr7_play_init_mtsm(void* play, void** mtsm);
ZR7_EXPORT zr7_retcode zr7_play_fin_mtsm(void* play, void* mtsm);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_num(void* play, void* mtsm, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mthd_info(void* play, void* mtsm, uint32_t index, zr7_play_mthd_info* info);

ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_dref_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_dref_entry_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                         zr7_play_dref_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_dref_name_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                        uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_dref_location_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                            uint32_t buffer_size, void* buffer);

ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count);
/// 1 for a visual entry, 5 for a metadata entry, else 0.
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_entry_type(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                         uint32_t* type);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_visual_sample_entry_info(void* play, void* mtsm, uint32_t index,
                                                                       uint32_t entry,
                                                                       zr7_play_visual_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_metadata_sample_entry_info(void* play, void* mtsm, uint32_t index,
                                                                         uint32_t entry,
                                                                         zr7_play_simple_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mpeg4_esd_size(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                        uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mpeg4_esd_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                        uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mpeg4_esds_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                         zr7_play_esds_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mpeg4_esds_dsi_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                             uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_sinf_num(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                       uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_sinf_size(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                        uint32_t sinf, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_sinf_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                        uint32_t sinf, uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_stsd_sinf_frma_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                             uint32_t sinf, uint32_t* data_format);

ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mdst_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mdst_entry_info_by_index(void* play, void* mtsm, uint32_t index,
                                                                  uint32_t entry, zr7_play_mdst_entry_info* info);
/// The "MDST" entry that an artwork entry names, and the index of its "MTSM" box.
ZR7_EXPORT zr7_retcode zr7_play_get_mtsm_mdst_entry_info_by_mtdt(void* play, void* mtdt, uint32_t unit, uint32_t entry,
                                                                 void* mtsm, uint32_t* index,
                                                                 zr7_play_mdst_entry_info* info);
