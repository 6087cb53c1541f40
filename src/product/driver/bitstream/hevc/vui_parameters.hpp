/*
 * Holds the fields of one VUI structure as they were coded. Exp-Golomb values are kept in 64 bits,
 * the width that the reader returns, and fixed-width ones in a type just large enough. The
 * presence flags tell whether the group after them was read or still has its defaults.
 */
#pragma once

#include <cstdint>

#include "product/driver/bitstream/hevc/hrd_parameters.hpp"

namespace qorm {

/// vui_parameters() (H.265 E.2.1).
struct HEVCParser::VUIParameters {
  bool aspect_ratio_info_present_flag = false;
  // sar_width and sar_height are read only when this is 255, and otherwise stay 0.
  std::uint8_t aspect_ratio_idc = 0;
  std::uint16_t sar_width = 0;
  std::uint16_t sar_height = 0;
  bool overscan_info_present_flag = false;
  bool overscan_appropriate_flag = false;
  bool video_signal_type_present_flag = false;
  std::uint8_t video_format = 0;
  bool video_full_range_flag = false;
  bool colour_description_present_flag = false;
  std::uint8_t colour_primaries = 0;
  std::uint8_t transfer_characteristics = 0;
  std::uint8_t matrix_coeffs = 0;
  bool chroma_loc_info_present_flag = false;
  std::uint64_t chroma_sample_loc_type_top_field = 0;
  std::uint64_t chroma_sample_loc_type_bottom_field = 0;
  bool neutral_chroma_indication_flag = false;
  bool field_seq_flag = false;
  bool frame_field_info_present_flag = false;
  bool default_display_window_flag = false;
  // The four offsets count chroma sample units: in 4:2:0 video, a left offset of 4 stands for 8
  // luma samples.
  std::uint64_t def_disp_win_left_offset = 0;
  std::uint64_t def_disp_win_right_offset = 0;
  std::uint64_t def_disp_win_top_offset = 0;
  std::uint64_t def_disp_win_bottom_offset = 0;
  bool vui_timing_info_present_flag = false;
  std::uint32_t vui_num_units_in_tick = 0;
  std::uint32_t vui_time_scale = 0;
  bool vui_poc_proportional_to_timing_flag = false;
  // The default of 0 stands for one tick.
  std::uint64_t vui_num_ticks_poc_diff_one_minus1 = 0;
  bool vui_hrd_parameters_present_flag = false;
  HRDParameters hrd_parameters;
  bool bitstream_restriction_flag = false;
  bool tiles_fixed_structure_flag = false;
  bool motion_vectors_over_pic_boundaries_flag = false;
  bool restricted_ref_pic_lists_flag = false;
  std::uint64_t min_spatial_segmentation_idc = 0;
  std::uint64_t max_bytes_per_pic_denom = 0;
  std::uint64_t max_bits_per_min_cu_denom = 0;
  std::uint64_t log2_max_mv_length_horizontal = 0;
  std::uint64_t log2_max_mv_length_vertical = 0;
};

}  // namespace qorm
