/*
 * Defines the records in which parameter sets wait for the slices that refer to them. Slice header
 * parsing takes field widths and presence flags from them, and picture order counting takes wrap
 * values and offsets. Names ending in minus1, minus4 and the like hold the coded number, so users
 * add the constant back.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/avc/parser.hpp"

namespace qorm {

/// seq_parameter_set_data() without its VUI (H.264 7.3.2.1.1).
struct AVCParser::SequenceParameters {
  /// The values of pic_order_cnt_type.
  static constexpr std::uint64_t orderFromLsb = 0, orderFromCycle = 1, orderFromFrameNum = 2;

  std::uint8_t profile_idc = 0;
  std::uint8_t constraint_flags = 0;  ///< constraint_set0_flag to reserved_zero_2bits.
  std::uint8_t level_idc = 0;
  std::uint64_t seq_parameter_set_id = 0;
  // The parser sets 4:2:0 before it reads the optional field, so the initial 0 does not stand for
  // an absent one.
  std::uint64_t chroma_format_idc = 0;
  // Read for 4:4:4 alone. If set, a slice header has two more bits before frame_num.
  bool separate_colour_plane_flag = false;
  std::uint64_t bit_depth_luma_minus8 = 0;
  std::uint64_t bit_depth_chroma_minus8 = 0;
  bool qpprime_y_zero_transform_bypass_flag = false;
  bool seq_scaling_matrix_present_flag = false;
  std::vector<bool> seq_scaling_list_present_flag;
  // An entry is empty if its flag is off, and may be shorter than 16 or 64 if the list ended
  // early.
  std::vector<std::vector<std::int64_t>> delta_scale;  ///< One list for each flag above.
  std::uint64_t log2_max_frame_num_minus4 = 0;
  // Derived, not coded: 16 shifted left by the field above, so 0 gives 16.
  std::uint64_t MaxFrameNum = 0;
  std::uint64_t pic_order_cnt_type = 0;
  std::uint64_t log2_max_pic_order_cnt_lsb_minus4 = 0;
  // Derived in the same way, but for orderFromLsb alone; otherwise it stays 0.
  std::uint64_t MaxPicOrderCntLsb = 0;
  // If set, slice headers carry no delta_pic_order_cnt and both deltas count as 0.
  bool delta_pic_order_always_zero_flag = false;
  std::int64_t offset_for_non_ref_pic = 0;
  std::int64_t offset_for_top_to_bottom_field = 0;
  // At most 255, and equal to the size of offset_for_ref_frame.
  std::uint64_t num_ref_frames_in_pic_order_cnt_cycle = 0;
  std::vector<std::int64_t> offset_for_ref_frame;
  std::uint64_t max_num_ref_frames = 0;
  bool gaps_in_frame_num_value_allowed_flag = false;
  std::uint64_t pic_width_in_mbs_minus1 = 0;
  // A map unit spans two macroblock rows if frame_mbs_only_flag is off.
  std::uint64_t pic_height_in_map_units_minus1 = 0;
  bool frame_mbs_only_flag = false;
  bool mb_adaptive_frame_field_flag = false;
  bool direct_8x8_inference_flag = false;
  bool frame_cropping_flag = false;
  // Crop offsets are in units that depend on the chroma format and frame_mbs_only_flag, not in
  // luma samples: for 4:2:0 with frames only, a bottom offset of 4 removes 8 lines.
  std::uint64_t frame_crop_left_offset = 0;
  std::uint64_t frame_crop_right_offset = 0;
  std::uint64_t frame_crop_top_offset = 0;
  std::uint64_t frame_crop_bottom_offset = 0;
  bool vui_parameters_present_flag = false;
};

/// pic_parameter_set_rbsp() up to redundant_pic_cnt_present_flag (H.264 7.3.2.2).
struct AVCParser::PictureParameters {
  /// The values of slice_group_map_type.
  enum MapType : std::uint64_t { interleaved, dispersed, foreground, boxOut, rasterScan, wipe, explicitMap };

  /// Whether the slice groups change from picture to picture.
  bool hasEvolvingSliceGroups() const { return slice_group_map_type >= boxOut && slice_group_map_type <= wipe; }

  std::uint64_t pic_parameter_set_id = 0;
  std::uint64_t seq_parameter_set_id = 0;
  bool entropy_coding_mode_flag = false;
  bool bottom_field_pic_order_in_frame_present_flag = false;
  // At 0 no map type is read, so slice_group_map_type stays 0 and hasEvolvingSliceGroups() is
  // false.
  std::uint64_t num_slice_groups_minus1 = 0;
  std::uint64_t slice_group_map_type = 0;
  std::uint64_t slice_group_change_rate_minus1 = 0;
  std::uint64_t pic_size_in_map_units_minus1 = 0;
  // The two defaults hold unless a slice overrides them for itself.
  std::uint64_t num_ref_idx_l0_default_active_minus1 = 0;
  std::uint64_t num_ref_idx_l1_default_active_minus1 = 0;
  bool weighted_pred_flag = false;
  // 1 means that B slices carry explicit weights.
  std::uint8_t weighted_bipred_idc = 0;
  std::int64_t pic_init_qp_minus26 = 0;
  std::int64_t pic_init_qs_minus26 = 0;
  std::int64_t chroma_qp_index_offset = 0;
  bool deblocking_filter_control_present_flag = false;
  bool constrained_intra_pred_flag = false;
  bool redundant_pic_cnt_present_flag = false;
};

}  // namespace qorm
