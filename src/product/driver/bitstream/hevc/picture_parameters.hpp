/*
 * Holds one picture parameter set, with its range and screen content extensions, as plain values
 * whose scalars start at zero or false, so a field that is not coded reads as that default. Slice
 * header parsing reaches it through `slice.pps`: its flags decide which slice fields are present,
 * and a few of its values become the slice's starting values. `pps_seq_parameter_set_id` leads on
 * to the sequence set that slice parsing needs as well.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/palette.hpp"
#include "product/driver/bitstream/hevc/scaling_list_data.hpp"

namespace qorm {

/// pps_range_extension() (H.265 7.3.2.3.2).
struct HEVCParser::PPSRangeExtension {
  std::uint8_t log2_max_transform_skip_block_size_minus2 = 0;
  bool cross_component_prediction_enabled_flag = false;
  bool chroma_qp_offset_list_enabled_flag = false;
  std::uint8_t diff_cu_chroma_qp_offset_depth = 0;
  // Coded less one, so 0 stands for one entry in each of the two lists below.
  std::uint8_t chroma_qp_offset_list_len_minus1 = 0;
  std::vector<std::int8_t> cb_qp_offset_list;
  std::vector<std::int8_t> cr_qp_offset_list;
  std::uint8_t log2_sao_offset_scale_luma = 0;
  std::uint8_t log2_sao_offset_scale_chroma = 0;
};

/// pps_scc_extension() (H.265 7.3.2.3.3).
struct HEVCParser::PPSSCCExtension {
  bool pps_curr_pic_ref_enabled_flag = false;
  bool residual_adaptive_colour_transform_enabled_flag = false;
  bool pps_slice_act_qp_offsets_present_flag = false;
  // These three keep the coded bias: 5 means an offset of 0 for the first two, while the third is
  // biased by 3.
  std::int8_t pps_act_y_qp_offset_plus5 = 0;
  std::int8_t pps_act_cb_qp_offset_plus5 = 0;
  std::int8_t pps_act_cr_qp_offset_plus3 = 0;
  bool pps_palette_predictor_initializers_present_flag = false;
  // The count itself, unlike the SPS field, which is coded less one; 0 is therefore expressible
  // here.
  std::uint8_t pps_num_palette_predictor_initializers = 0;
  bool monochrome_palette_flag = false;
  // The set carries its own bit depths, so its palette entries can be sized without looking up the
  // SPS.
  std::uint8_t luma_bit_depth_entry_minus8 = 0;
  std::uint8_t chroma_bit_depth_entry_minus8 = 0;
  PalettePredictor pps_palette_predictor_initializer;
};

/// pic_parameter_set_rbsp() (H.265 7.3.2.3).
struct HEVCParser::PictureParameters {
  std::uint64_t pps_pic_parameter_set_id = 0;
  std::uint64_t pps_seq_parameter_set_id = 0;
  bool dependent_slice_segments_enabled_flag = false;
  bool output_flag_present_flag = false;
  // The number of reserved flags that an independent slice header holds before `slice_type`; a
  // wrong value shifts all the fields after them.
  std::uint8_t num_extra_slice_header_bits = 0;
  bool sign_data_hiding_enabled_flag = false;
  bool cabac_init_present_flag = false;
  // This and the next are copied into a slice's two lists before the slice may override them.
  std::uint32_t num_ref_idx_l0_default_active_minus1 = 0;
  std::uint32_t num_ref_idx_l1_default_active_minus1 = 0;
  // A slice's QP is 26 plus this plus `slice_qp_delta`: -6 here and 4 there give 24.
  std::int64_t init_qp_minus26 = 0;
  bool constrained_intra_pred_flag = false;
  bool transform_skip_enabled_flag = false;
  bool cu_qp_delta_enabled_flag = false;
  std::uint64_t diff_cu_qp_delta_depth = 0;
  std::int64_t pps_cb_qp_offset = 0;
  std::int64_t pps_cr_qp_offset = 0;
  bool pps_slice_chroma_qp_offsets_present_flag = false;
  bool weighted_pred_flag = false;
  bool weighted_bipred_flag = false;
  bool transquant_bypass_enabled_flag = false;
  bool tiles_enabled_flag = false;
  bool entropy_coding_sync_enabled_flag = false;
  std::uint32_t num_tile_columns_minus1 = 0;
  std::uint32_t num_tile_rows_minus1 = 0;
  bool uniform_spacing_flag = false;
  // The syntax codes sizes only when spacing is not uniform, and omits the last column and row,
  // which take what remains.
  std::vector<std::uint64_t> column_width_minus1;
  std::vector<std::uint64_t> row_height_minus1;
  bool loop_filter_across_tiles_enabled_flag = false;
  bool pps_loop_filter_across_slices_enabled_flag = false;
  bool deblocking_filter_control_present_flag = false;
  bool deblocking_filter_override_enabled_flag = false;
  // Seeds the slice's own flag, which stands unless the slice overrides it.
  bool pps_deblocking_filter_disabled_flag = false;
  std::int64_t pps_beta_offset_div2 = 0;
  std::int64_t pps_tc_offset_div2 = 0;
  bool pps_scaling_list_data_present_flag = false;
  ScalingListData scaling_list_data;
  bool lists_modification_present_flag = false;
  std::uint64_t log2_parallel_merge_level_minus2 = 0;
  bool slice_segment_header_extension_present_flag = false;
  bool pps_extension_present_flag = false;
  bool pps_range_extension_flag = false;
  bool pps_multilayer_extension_flag = false;
  bool pps_3d_extension_flag = false;
  bool pps_scc_extension_flag = false;
  std::uint8_t pps_extension_4bits = 0;
  PPSRangeExtension range_extension;
  PPSSCCExtension scc_extension;
};

}  // namespace qorm
