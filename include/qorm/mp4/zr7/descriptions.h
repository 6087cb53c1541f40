/// The sample entries of a track, with their codec configurations and protection schemes.
#pragma once

#include <qorm/mp4/zr7/common.h>

/// The `kind` of a sample entry follows from the track's handler; it is 0 for a handler not named here.
enum zr7_entry_kind {
  ZR7_ENTRY_VISUAL = 1,         ///< "vide", without "avcC" or "hvcC".
  ZR7_ENTRY_AVC = 2,            ///< "vide", with "avcC".
  ZR7_ENTRY_AUDIO = 3,          ///< "soun".
  ZR7_ENTRY_MPEG = 4,           ///< "odsm".
  ZR7_ENTRY_BOOK = 5,           ///< "BKDT".
  ZR7_ENTRY_METADATA = 6,       ///< "meta".
  ZR7_ENTRY_PACKED_DATA = 7,    ///< "PKDT".
  ZR7_ENTRY_GRAPHICS = 8,       ///< "GRAP", without "3STP".
  ZR7_ENTRY_GRAPHICS_3STP = 9,  ///< "GRAP", with "3STP".
  ZR7_ENTRY_SUBTITLE = 10,      ///< "subt".
  ZR7_ENTRY_HEVC = 11,          ///< "vide", with "hvcC".
  ZR7_ENTRY_TIMECODE = 12       ///< "tmcd".
};

typedef struct zr7_play_visual_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
  uint16_t width;
  uint16_t height;
  zr7_fixed_16_16 horizresolution;
  zr7_fixed_16_16 vertresolution;
  uint16_t frame_count;
  uint8_t compressorname[32];  ///< Its length comes first.
  uint16_t depth;
} zr7_play_visual_entry_info;

typedef struct zr7_play_audio_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
  uint16_t entry_version;
  uint16_t channelcount;
  uint16_t samplesize;
  zr7_fixed_16_16 samplerate;
  uint32_t has_srat;
} zr7_play_audio_entry_info;

/// The values are named for their byte offsets in the entry's payload.
typedef struct zr7_play_graphics_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
  uint16_t value_at_8;
  uint16_t value_at_12;
  uint16_t value_at_14;
  zr7_word_pair value_at_16;
  zr7_word_pair value_at_20;
  uint16_t value_at_24;
  uint16_t value_at_26;
  uint8_t value_at_28;
} zr7_play_graphics_entry_info;

typedef struct zr7_play_simple_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
} zr7_play_simple_entry_info;

/// The sizes include the terminator.
typedef struct zr7_play_subtitle_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
  uint32_t namespace_size;
  uint32_t schema_location_size;
  uint32_t auxiliary_mime_types_size;
  uint32_t has_btrt;
} zr7_play_subtitle_entry_info;

typedef struct zr7_play_string_buffer {
  uint32_t buffer_size;  ///< 0 skips the string.
  void* buffer;
} zr7_play_string_buffer;

/// The caller's buffers for the strings of a subtitle entry.
typedef struct zr7_play_subtitle_body_info {
  zr7_play_string_buffer name_space;
  zr7_play_string_buffer schema_location;
  zr7_play_string_buffer auxiliary_mime_types;
} zr7_play_subtitle_body_info;

typedef struct zr7_play_timecode_entry_info {
  uint32_t kind;
  uint32_t format;
  uint32_t data_reference_index;
  uint32_t tc_flags;
  uint32_t timescale;
  uint32_t frame_duration;
  uint8_t number_of_frames;
} zr7_play_timecode_entry_info;

typedef struct zr7_play_esds_info {
  uint8_t object_type_indication;
  uint8_t stream_type;
  uint8_t up_stream;
  uint32_t buffer_size_db;
  uint32_t max_bitrate;
  uint32_t avg_bitrate;
  uint32_t dsi_size;  ///< Of the decoder-specific information.
} zr7_play_esds_info;

/// A `_byte` is as stored, reserved bits included. The counts are of the sets present, not those declared.
typedef struct zr7_play_avcc_info {
  uint8_t configuration_version;
  uint8_t avc_profile_indication;
  uint8_t profile_compatibility;
  uint8_t avc_level_indication;
  uint8_t length_size_byte;
  uint32_t sps_count;
  uint32_t pps_count;
  uint32_t ext_present;  ///< Only ever 1 for the profiles 100, 110, 122 and 144.
  uint8_t chroma_format_byte;
  uint8_t bit_depth_luma_byte;
  uint8_t bit_depth_chroma_byte;
  uint32_t sps_ext_count;
} zr7_play_avcc_info;

/// Bytes and words are as stored, reserved bits included.
typedef struct zr7_play_hvcc_info {
  uint8_t configuration_version;
  uint8_t profile_byte;
  uint32_t general_profile_compatibility_flags;
  uint64_t general_constraint_indicator_flags;
  uint8_t general_level_idc;
  uint16_t min_spatial_segmentation_word;
  uint8_t format_bytes[4];  ///< Parallelism type, chroma format, luma and chroma bit depths.
  uint16_t avg_frame_rate;
  uint8_t frame_rate_byte;
  uint8_t num_of_arrays;  ///< As declared.
  uint32_t array_count;   ///< As present.
} zr7_play_hvcc_info;

typedef struct zr7_play_hvcc_array_info {
  uint8_t array_completeness;
  uint8_t nal_unit_type;
  uint32_t nal_unit_count;
} zr7_play_hvcc_array_info;

typedef struct zr7_play_ddts_info {
  uint32_t dts_sampling_frequency;
  uint32_t max_bitrate;
  uint32_t avg_bitrate;
  uint8_t pcm_sample_depth;
  uint8_t frame_duration_code;
  uint8_t stream_construction;
  uint8_t core_lfe_present;
  uint8_t core_layout;
  uint16_t core_size;
  uint8_t stereo_downmix;
  uint8_t representation_type;
  uint16_t channel_layout;
} zr7_play_ddts_info;

typedef struct zr7_play_dac3_info {
  uint8_t fscod;
  uint8_t bsid;
  uint8_t bsmod;
  uint8_t acmod;
  uint8_t lfeon;
  uint8_t bit_rate_code;
} zr7_play_dac3_info;

/// Describes the first independent substream only.
typedef struct zr7_play_dec3_info {
  uint16_t data_rate;
  uint8_t num_ind_sub;
  uint8_t fscod;
  uint8_t bsid;
  uint8_t asvc_bsmod;  ///< The five bits after bsid.
  uint8_t acmod;
  uint8_t lfeon;
  uint8_t num_dep_sub;
  uint16_t chan_loc;
} zr7_play_dec3_info;

typedef struct zr7_play_fcfg_info {
  uint32_t fcfg_word;
  uint8_t byte4_high;
  uint8_t byte4_low;
  uint8_t byte5_top;  ///< Two bits.
} zr7_play_fcfg_info;

typedef struct zr7_play_srat_info {
  uint32_t sampling_rate;
} zr7_play_srat_info;

typedef struct zr7_play_3stp_info {
  uint8_t stp_type;
  uint8_t stp_sub_type;
  uint16_t stp_parameters[3];  ///< 0 unless the type is 1 or 2.
} zr7_play_3stp_info;

typedef struct zr7_play_btrt_info {
  uint32_t buffer_size_db;
  uint32_t max_bitrate;
  uint32_t avg_bitrate;
} zr7_play_btrt_info;

/// The shape of a pixel ("pasp", ISO/IEC 14496-12): its width over its height is `h_spacing` over `v_spacing`.
typedef struct zr7_play_pasp_info {
  uint32_t h_spacing;
  uint32_t v_spacing;
} zr7_play_pasp_info;

/// How the fields of a picture lie ("fiel", QuickTime file format): `fields` is 1 for progressive pictures and 2 for
/// interlaced ones, and `detail` tells their order: 1 and 6 for fields stored one after the other, the top or the
/// bottom one first; 9 and 14 for fields woven into a frame, the top or the bottom one first in time.
typedef struct zr7_play_fiel_info {
  uint8_t fields;
  uint8_t detail;
} zr7_play_fiel_info;

typedef struct zr7_play_schm_info {
  uint32_t scheme_type;
  uint32_t scheme_version;
  uint32_t scheme_uri_size;  ///< With the terminator, or 0 without a URI.
} zr7_play_schm_info;

typedef struct zr7_play_tenc_info {
  uint32_t default_is_encrypted;
  uint8_t default_iv_size;
  uint8_t default_kid[16];
} zr7_play_tenc_info;

/// Where in the file an entry's child boxes lie.
typedef struct zr7_play_extend_info {
  uint64_t offset;
  uint64_t size;
} zr7_play_extend_info;

/// Reads the sample entries of a track in use. Of the small boxes of fixed fields in an entry ("pasp", "fiel", "btrt",
/// "ddts", "dac3", "dec3", "fcfg", "srat", "3STP", and "frma", "schm" and "tenc" in its "sinf"), one whose size does
/// not say where it ends is passed over, as if it were not there: a size of 0, or a 64-bit size that claims more than
/// the entry holds, would take the boxes after it for its fields. One in the 64-bit form whose size is true is read.
/// Among the boxes of an entry, and of its "sinf" and the "schi" in that, a size too small for the box's own header,
/// in either form, is read as 0: the box runs to the end of the box that holds it, and those after it are not there
/// either. Elsewhere in the file such a size is ZR7_ERR_FORMAT.
ZR7_EXPORT zr7_retcode zr7_play_init_stsd(void* play, uint32_t track, void** stsd);
ZR7_EXPORT zr7_retcode zr7_play_fin_stsd(void* play, void* stsd);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_entry_num(void* play, void* stsd, uint32_t* count);

/// Each of these is ZR7_ERR_STATE for a track of another handler.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_visual_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                  zr7_play_visual_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_audio_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                 zr7_play_audio_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_graphics_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                    zr7_play_graphics_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_mpeg_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                zr7_play_simple_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_book_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                zr7_play_simple_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_packed_data_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                       zr7_play_simple_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_metadata_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                    zr7_play_simple_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_timecode_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                    zr7_play_timecode_entry_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_cff_subtitle_sample_entry_info(void* play, void* stsd, uint32_t entry,
                                                                        zr7_play_subtitle_entry_info* info);
/// Copies the strings in order; a failure leaves the earlier ones written.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_cff_subtitle_sample_entry_body_info(
    void* play, void* stsd, uint32_t entry, const zr7_play_subtitle_body_info* buffers);

// The functions below are ZR7_ERR_STATE for an entry of a kind other than those named.

/// Visual, audio and MPEG entries.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_mpeg4_esd_size(void* play, void* stsd, uint32_t entry, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_mpeg4_esd_body(void* play, void* stsd, uint32_t entry, uint32_t buffer_size,
                                                        void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_mpeg4_esds_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_esds_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_mpeg4_esds_dsi_body(void* play, void* stsd, uint32_t entry,
                                                             uint32_t buffer_size, void* buffer);

/// AVC entries. Parameter sets come without a length prefix; `sps_ext` is ZR7_ERR_STATE unless `ext_present`.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_avcc_info(void* play, void* stsd, uint32_t entry,
                                                        zr7_play_avcc_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_sps_size(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                       uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_sps_body(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                       uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_pps_size(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                       uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_pps_body(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                       uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_sps_ext_size(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                           uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_sps_ext_body(void* play, void* stsd, uint32_t entry, uint32_t set,
                                                           uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_3dds_size(void* play, void* stsd, uint32_t entry, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_avc1_3dds_body(void* play, void* stsd, uint32_t entry, uint32_t buffer_size,
                                                        void* buffer);

/// HEVC entries.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_hvc1_hvcc_info(void* play, void* stsd, uint32_t entry,
                                                        zr7_play_hvcc_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_hvc1_array_info(void* play, void* stsd, uint32_t entry, uint32_t array,
                                                         zr7_play_hvcc_array_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_hvc1_nal_unit_size(void* play, void* stsd, uint32_t entry, uint32_t array,
                                                            uint32_t unit, uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_hvc1_nal_unit_body(void* play, void* stsd, uint32_t entry, uint32_t array,
                                                            uint32_t unit, uint32_t buffer_size, void* buffer);

/// Audio entries.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_dts_ddts_info(void* play, void* stsd, uint32_t entry,
                                                       zr7_play_ddts_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_ac3_dac3_info(void* play, void* stsd, uint32_t entry,
                                                       zr7_play_dac3_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_ec3_dec3_info(void* play, void* stsd, uint32_t entry,
                                                       zr7_play_dec3_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_fpcm_fcfg_info(void* play, void* stsd, uint32_t entry,
                                                        zr7_play_fcfg_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_audio_srat_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_srat_info* info);

/// Graphics entries with "3STP".
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_graphics_3stp_info(void* play, void* stsd, uint32_t entry,
                                                            zr7_play_3stp_info* info);

/// Visual, AVC and HEVC entries. A "pasp" box of fewer than 8 bytes is passed over.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_visual_pasp_info(void* play, void* stsd, uint32_t entry,
                                                          zr7_play_pasp_info* info);
/// Visual, AVC and HEVC entries, in MP4 as in MOV.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_visual_fiel_info(void* play, void* stsd, uint32_t entry,
                                                          zr7_play_fiel_info* info);

/// Subtitle entries.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_entry_btrt_info(void* play, void* stsd, uint32_t entry,
                                                         zr7_play_btrt_info* info);

/// Audio, metadata and timecode entries.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_entry_extend_info(void* play, void* stsd, uint32_t entry,
                                                           zr7_play_extend_info* info);

/// Visual, AVC, HEVC, audio and subtitle entries. Size and body are those of the payload of the "sinf" box.
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_num(void* play, void* stsd, uint32_t entry, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_size(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                   uint32_t* size);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_body(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                   uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_frma_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                        uint32_t* data_format);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_schm_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                        zr7_play_schm_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_schm_scheme_uri_body(void* play, void* stsd, uint32_t entry,
                                                                   uint32_t sinf, uint32_t buffer_size, void* buffer);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_tenc_info(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                        zr7_play_tenc_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_stsd_sinf_location(void* play, void* stsd, uint32_t entry, uint32_t sinf,
                                                       zr7_play_box_location* location);
