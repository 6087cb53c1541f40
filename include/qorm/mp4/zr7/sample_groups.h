/// The sample groups of a track in use, and the boxes of its current track fragment.
///
/// The `moof` functions answer for the fragment of the sample last looked up by media time, and are ZR7_ERR_STATE
/// without one. Asking for an "sbgp" or "sgpd" box where there is none at all is ZR7_ERR_ARGUMENT.
#pragma once

#include <qorm/mp4/zr7/common.h>
#include <qorm/mp4/zr7/descriptions.h>

typedef struct zr7_play_sbgp_info {
  uint32_t version;
  uint32_t grouping_type;
  uint32_t grouping_type_parameter;
  uint32_t group_description_index;  ///< Of the current sample, or 0 while there is none.
} zr7_play_sbgp_info;

typedef struct zr7_play_sgpd_info {
  uint8_t version;
  uint32_t grouping_type;
  uint32_t default_length;
  uint32_t entry_count;
  uint64_t body_offset;
  uint64_t body_size;
} zr7_play_sgpd_info;

/// The last field is that of a "tele" group; the three before it are those of a "seig" group.
typedef struct zr7_play_sample_group_entry_info {
  uint32_t grouping_type;
  uint32_t is_encrypted;
  uint8_t iv_size;
  uint8_t kid[16];
  uint8_t level_independently_decodable;
} zr7_play_sample_group_entry_info;

typedef struct zr7_play_subs_entry_info {
  uint32_t sample_delta;
  uint32_t subsample_count;
} zr7_play_subs_entry_info;

typedef struct zr7_play_subsample_info {
  uint32_t subsample_size;
  uint8_t subsample_priority;
  uint8_t discardable;
} zr7_play_subsample_info;

ZR7_EXPORT zr7_retcode zr7_play_get_sbgp_num(void* play, uint32_t track, uint32_t* count);
/// ZR7_ERR_NOT_FOUND if no run of the box covers the current sample.
ZR7_EXPORT zr7_retcode zr7_play_get_sbgp_info(void* play, uint32_t track, uint32_t index, zr7_play_sbgp_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_sgpd_num(void* play, uint32_t track, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_sgpd_info(void* play, uint32_t track, uint32_t index, zr7_play_sgpd_info* info);

/// ZR7_ERR_STATE for a track of another handler, or a grouping type other than "seig" and "tele".
ZR7_EXPORT zr7_retcode zr7_play_get_visual_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                   uint32_t entry,
                                                                   zr7_play_sample_group_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_audio_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                  uint32_t entry,
                                                                  zr7_play_sample_group_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_cff_subtitle_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                         uint32_t entry,
                                                                         zr7_play_sample_group_entry_info* info);

ZR7_EXPORT zr7_retcode zr7_play_get_moof_sbgp_num(void* play, uint32_t track, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_sbgp_info(void* play, uint32_t track, uint32_t index,
                                                   zr7_play_sbgp_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_sgpd_num(void* play, uint32_t track, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_sgpd_info(void* play, uint32_t track, uint32_t index,
                                                   zr7_play_sgpd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_visual_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                        uint32_t entry,
                                                                        zr7_play_sample_group_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_audio_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                       uint32_t entry,
                                                                       zr7_play_sample_group_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_cff_subtitle_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                              uint32_t entry,
                                                                              zr7_play_sample_group_entry_info* info);

/// Without a "subs" box the first is ZR7_ERR_NOT_FOUND, and the other two are ZR7_ERR_ARGUMENT.
ZR7_EXPORT zr7_retcode zr7_play_get_moof_subs_info(void* play, uint32_t track, uint32_t* entry_count);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_subs_entry_info(void* play, uint32_t track, uint32_t entry,
                                                         zr7_play_subs_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_subs_subsample_info(void* play, uint32_t track, uint32_t entry,
                                                             uint32_t subsample, zr7_play_subsample_info* info);

/// The AVC configuration that a fragment of a video track carries in its "avcn" box.
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_info(void* play, uint32_t track, zr7_play_avcc_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_sps_size(void* play, uint32_t track, uint32_t set, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_sps_body(void* play, uint32_t track, uint32_t set, uint32_t buffer_size,
                                                       void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_pps_size(void* play, uint32_t track, uint32_t set, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_pps_body(void* play, uint32_t track, uint32_t set, uint32_t buffer_size,
                                                       void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_sps_ext_size(void* play, uint32_t track, uint32_t set, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_moof_avcn_sps_ext_body(void* play, uint32_t track, uint32_t set,
                                                           uint32_t buffer_size, void* buffer);
