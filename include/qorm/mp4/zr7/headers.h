/// The header boxes of the file, the movie and its tracks. Times are seconds since 1904. A duration is as stored: all
/// ones in the width of the box's version (0xFFFFFFFF in version 0) says that it is unknown.
#pragma once

#include <qorm/mp4/zr7/common.h>

typedef struct zr7_play_ftyp_info {
  uint32_t major_brand;
  uint32_t minor_version;
} zr7_play_ftyp_info;

typedef struct zr7_play_pdin_entry_info {
  uint32_t rate;
  uint32_t initial_delay;
} zr7_play_pdin_entry_info;

/// Both fields are as stored: a location that fills its field has no terminator.
typedef struct zr7_play_bloc_info {
  uint8_t base_location[256];
  uint8_t purchase_location[256];
} zr7_play_bloc_info;

typedef struct zr7_play_mvhd_info {
  uint64_t creation_time;
  uint64_t modification_time;
  uint32_t timescale;
  uint64_t duration;
  zr7_fixed_16_16 rate;
  zr7_fixed_8_8 volume;
  uint32_t matrix[9];
  uint32_t next_track_ID;
} zr7_play_mvhd_info;

typedef struct zr7_play_ainf_info {
  uint32_t flags;
  uint32_t profile_version;
  uint64_t body_offset;  ///< Of the APID string and what follows it.
  uint64_t body_size;
} zr7_play_ainf_info;

typedef struct zr7_play_mehd_info {
  uint64_t fragment_duration;
} zr7_play_mehd_info;

typedef struct zr7_play_trex_info {
  uint32_t track_ID;
  uint32_t default_sample_description_index;
  uint32_t default_sample_duration;
  uint32_t default_sample_size;
  uint32_t default_sample_flags;
} zr7_play_trex_info;

typedef struct zr7_play_iods_info {
  uint16_t object_descriptor_id;
  uint8_t include_inline_profile_level_flag;
  uint8_t od_profile_level;
  uint8_t scene_profile_level;
  uint8_t audio_profile_level;
  uint8_t visual_profile_level;
  uint8_t graphics_profile_level;
  uint32_t track_ID;  ///< Of the first ES_ID_Inc descriptor.
} zr7_play_iods_info;

typedef struct zr7_play_pssh_info {
  uint8_t version;
  uint8_t system_id[16];
  uint32_t kid_count;
  uint64_t data_offset;
  uint64_t data_size;
  uint64_t box_offset;
  uint64_t box_size;
} zr7_play_pssh_info;

typedef struct zr7_play_tkhd_info {
  uint32_t flags;
  uint64_t creation_time;
  uint64_t modification_time;
  uint32_t track_ID;
  uint64_t duration;
  uint16_t layer;
  uint16_t alternate_group;
  zr7_fixed_8_8 volume;
  uint32_t matrix[9];
  zr7_fixed_16_16 width;
  zr7_fixed_16_16 height;
} zr7_play_tkhd_info;

typedef struct zr7_play_mdhd_info {
  uint64_t creation_time;
  uint64_t modification_time;
  uint32_t timescale;
  uint64_t duration;
  uint16_t language;  ///< Three letters of 5 bits.
} zr7_play_mdhd_info;

typedef struct zr7_play_hdlr_info {
  uint32_t handler_type;
  uint64_t name_offset;
  uint64_t name_size;  ///< To the end of the box, whatever the length of the string.
} zr7_play_hdlr_info;

typedef struct zr7_play_vmhd_info {
  uint16_t graphicsmode;
  uint16_t opcolor[3];
} zr7_play_vmhd_info;

typedef struct zr7_play_smhd_info {
  struct {
    int8_t integer;
    uint8_t fraction;
  } balance;
} zr7_play_smhd_info;

ZR7_EXPORT zr7_retcode zr7_play_get_ftyp_info(void* play, zr7_play_ftyp_info* info);
/// ZR7_ERR_NOT_FOUND if there are no compatible brands at all.
ZR7_EXPORT zr7_retcode zr7_play_is_compatible_brand(void* play, uint32_t brand, uint32_t* found);
ZR7_EXPORT zr7_retcode zr7_play_get_compatible_brand_num(void* play, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_compatible_brand(void* play, uint32_t index, uint32_t* brand);
ZR7_EXPORT zr7_retcode zr7_play_get_pdin_entry_num(void* play, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_pdin_entry_info(void* play, uint32_t index, zr7_play_pdin_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_bloc_info(void* play, zr7_play_bloc_info* info);

ZR7_EXPORT zr7_retcode zr7_play_get_mvhd_info(void* play, zr7_play_mvhd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_ainf_info(void* play, zr7_play_ainf_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mehd_info(void* play, zr7_play_mehd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_trex_info(void* play, uint32_t track, zr7_play_trex_info* info);
/// ZR7_ERR_FORMAT if the descriptor is absent, is given by URL or holds no ES_ID_Inc.
ZR7_EXPORT zr7_retcode zr7_play_get_iods_info(void* play, zr7_play_iods_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_pssh_num(void* play, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_pssh_info(void* play, uint32_t index, zr7_play_pssh_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_pssh_kid_info(void* play, uint32_t index, uint32_t key_index, uint8_t kid[16]);

ZR7_EXPORT zr7_retcode zr7_play_get_track_num(void* play, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_track_index_by_track_id(void* play, uint32_t track_id, uint32_t* track);
ZR7_EXPORT zr7_retcode zr7_play_get_tkhd_info(void* play, uint32_t track, zr7_play_tkhd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_mdhd_info(void* play, uint32_t track, zr7_play_mdhd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_hdlr_info(void* play, uint32_t track, zr7_play_hdlr_info* info);

/// These three need the track in use. `type` is "vmhd", "smhd", "hmhd", "nmhd" or "sthd".
ZR7_EXPORT zr7_retcode zr7_play_get_media_header_type(void* play, uint32_t track, uint32_t* type);
ZR7_EXPORT zr7_retcode zr7_play_get_vmhd_info(void* play, uint32_t track, zr7_play_vmhd_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_smhd_info(void* play, uint32_t track, zr7_play_smhd_info* info);

ZR7_EXPORT zr7_retcode zr7_play_get_moov_location(void* play, zr7_play_box_location* location);
ZR7_EXPORT zr7_retcode zr7_play_get_trak_location(void* play, uint32_t track, zr7_play_box_location* location);
ZR7_EXPORT zr7_retcode zr7_play_get_mdri_location(void* play, zr7_play_box_location* location);
/// The payload of these two begins after the user type.
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_mtsd_location(void* play, zr7_play_box_location* location);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_book_location(void* play, zr7_play_box_location* location);
/// The "free" box that ends "moov".
ZR7_EXPORT zr7_retcode zr7_play_get_drm_free_location(void* play, zr7_play_box_location* location);
