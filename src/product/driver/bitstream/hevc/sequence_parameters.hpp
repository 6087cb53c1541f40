/*
 * Holds one sequence parameter set and its extensions: the picture format, block sizes, coding
 * tools and reference picture candidates shared by the pictures that use it. Most members mirror
 * coded fields and keep their coded bias, such as a `minus1` or `minus8`, so users add it back.
 * Slice header parsing takes field widths, index ranges and presence conditions from here. It is
 * not read-only after parsing, because slices store their own short-term set in `st_ref_pic_set`.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/palette.hpp"
#include "product/driver/bitstream/hevc/profile_tier_level.hpp"
#include "product/driver/bitstream/hevc/scaling_list_data.hpp"
#include "product/driver/bitstream/hevc/short_term_ref_pic_set.hpp"
#include "product/driver/bitstream/hevc/vui_parameters.hpp"

namespace qorm {

/// sps_range_extension() (H.265 7.3.2.2.2).
struct HEVCParser::SPSRangeExtension {
  bool transform_skip_rotation_enabled_flag = false;
  bool transform_skip_context_enabled_flag = false;
  bool implicit_rdpcm_enabled_flag = false;
  bool explicit_rdpcm_enabled_flag = false;
  bool extended_precision_processing_flag = false;
  bool intra_smoothing_disabled_flag = false;
  bool high_precision_offsets_enabled_flag = false;
  bool persistent_rice_adaptation_enabled_flag = false;
  bool cabac_bypass_alignment_enabled_flag = false;
};

/// sps_scc_extension() (H.265 7.3.2.2.3).
struct HEVCParser::SPSSCCExtension {
  bool sps_curr_pic_ref_enabled_flag = false;
  bool palette_mode_enabled_flag = false;
  std::uint16_t palette_max_size = 0;
  std::uint16_t delta_palette_max_predictor_size = 0;
  bool sps_palette_predictor_initializers_present_flag = false;
  // Unlike the count in the PPS, this is one less than the number of entries, so 0 means one
  // entry.
  std::uint16_t sps_num_palette_predictor_initializers_minus1 = 0;
  PalettePredictor sps_palette_predictor_initializer;
  // The value 2 makes each P or B slice code `use_integer_mv_flag`; the default 0 leaves that flag
  // out for streams without this extension.
  std::uint8_t motion_vector_resolution_control_idc = 0;
  bool intra_boundary_filtering_disabled_flag = false;
};

/// seq_parameter_set_rbsp() (H.265 7.3.2.2).
struct HEVCParser::SequenceParameters {
  // The width in bits of picture order count fields in this set and in slice headers. Parsing has
  // checked that it is below 32.
  unsigned picOrderCntLsbWidth() const { return log2_max_pic_order_cnt_lsb_minus4 + 4U; }

  std::uint8_t sps_video_parameter_set_id = 0;
  // Also the index of the highest sub-layer, and so one less than the length of the ordering lists
  // below.
  std::uint8_t sps_max_sub_layers_minus1 = 0;
  bool sps_temporal_id_nesting_flag = false;
  ProfileTierLevel profile_tier_level;
  std::uint64_t sps_seq_parameter_set_id = 0;
  std::uint8_t chroma_format_idc = 0;
  // When set, independent slice headers carry a two-bit `colour_plane_id`.
  bool separate_colour_plane_flag = false;
  // A value of 2 means 10-bit samples.
  std::uint8_t bit_depth_luma_minus8 = 0;
  std::uint8_t bit_depth_chroma_minus8 = 0;
  std::uint32_t pic_width_in_luma_samples = 0;
  std::uint32_t pic_height_in_luma_samples = 0;
  bool conformance_window_flag = false;
  // The four offsets count chroma units, not luma samples: in 4:2:0, a bottom offset of 4 crops 8
  // luma rows, taking 1088 to 1080.
  std::uint64_t conf_win_left_offset = 0;
  std::uint64_t conf_win_right_offset = 0;
  std::uint64_t conf_win_top_offset = 0;
  std::uint64_t conf_win_bottom_offset = 0;
  std::uint8_t log2_max_pic_order_cnt_lsb_minus4 = 0;
  bool sps_sub_layer_ordering_info_present_flag = false;
  std::vector<std::uint64_t> sps_max_dec_pic_buffering_minus1;  ///< Like the next two, by sub-layer.
  std::vector<std::uint64_t> sps_max_num_reorder_pics;
  std::vector<std::uint64_t> sps_max_latency_increase_plus1;
  // With the next field, gives the coding tree block size: 0 and 3 make a log2 size of 0 + 3 + 3 =
  // 6, or 64 samples. Slice addresses depend on it.
  std::uint32_t log2_min_luma_coding_block_size_minus3 = 0;
  std::uint32_t log2_diff_max_min_luma_coding_block_size = 0;
  std::uint64_t log2_min_luma_transform_block_size_minus2 = 0;
  std::uint64_t log2_diff_max_min_luma_transform_block_size = 0;
  std::uint64_t max_transform_hierarchy_depth_inter = 0;
  std::uint64_t max_transform_hierarchy_depth_intra = 0;
  bool scaling_list_enabled_flag = false;
  bool sps_scaling_list_data_present_flag = false;
  ScalingListData scaling_list_data;
  bool amp_enabled_flag = false;
  bool sample_adaptive_offset_enabled_flag = false;
  bool pcm_enabled_flag = false;
  std::uint8_t pcm_sample_bit_depth_luma_minus1 = 0;
  std::uint8_t pcm_sample_bit_depth_chroma_minus1 = 0;
  std::uint64_t log2_min_pcm_luma_coding_block_size_minus3 = 0;
  std::uint64_t log2_diff_max_min_pcm_luma_coding_block_size = 0;
  bool pcm_loop_filter_disabled_flag = false;
  // Doubles as the index of the slice-coded set, so it must not change once slices are being
  // parsed.
  std::uint32_t num_short_term_ref_pic_sets = 0;
  /// Entry `num_short_term_ref_pic_sets` is the latest set that a slice coded for itself.
  std::vector<ShortTermRefPicSet> st_ref_pic_set;
  bool long_term_ref_pics_present_flag = false;
  std::uint32_t num_long_term_ref_pics_sps = 0;
  // Slices pick from this list by index; the next list, of equal length, tells whether the current
  // picture uses the entry.
  std::vector<std::uint32_t> lt_ref_pic_poc_lsb_sps;
  std::vector<bool> used_by_curr_pic_lt_sps_flag;
  bool sps_temporal_mvp_enabled_flag = false;
  bool strong_intra_smoothing_enabled_flag = false;
  // Derived, not coded: 1 shifted left by picOrderCntLsbWidth().
  std::uint32_t MaxPicOrderCntLsb = 0;
  bool vui_parameters_present_flag = false;
  VUIParameters vui;
  bool sps_extension_present_flag = false;
  bool sps_range_extension_flag = false;
  bool sps_multilayer_extension_flag = false;
  bool sps_3d_extension_flag = false;
  bool sps_scc_extension_flag = false;
  std::uint8_t sps_extension_4bits = 0;
  SPSRangeExtension range_extension;
  SPSSCCExtension scc_extension;
};

}  // namespace qorm
