/*
 * Reads a picture parameter set in bit stream order, where flags already read decide which fields
 * follow; a skipped field keeps its initial value. Tiles and extensions have their own helpers,
 * and the range and screen-content extensions fill nested records. No sequence parameter set is
 * consulted, so a picture parameter set can be parsed before the one it names.
 */
#include "product/driver/bitstream/hevc/picture_parameters.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using PPS = HEVCParser::PictureParameters;

void parseTileSizes(std::vector<std::uint64_t>& sizes, Reader& in, std::uint32_t count) {
  // The callers pass the number of tiles minus 1, as the last size is not coded: three columns, a
  // num_tile_columns_minus1 of 2, have two coded widths.
  for (auto left = in.checkedCount(count); left > 0; --left) sizes.push_back(in.ue());
}

void parseTiles(PPS& pps, Reader& in) {
  in.ue(pps.num_tile_columns_minus1, pps.num_tile_rows_minus1);
  if (!in.flag(pps.uniform_spacing_flag)) {
    parseTileSizes(pps.column_width_minus1, in, pps.num_tile_columns_minus1);
    parseTileSizes(pps.row_height_minus1, in, pps.num_tile_rows_minus1);
  }
  in.flag(pps.loop_filter_across_tiles_enabled_flag);
}

void parseExtensions(PPS& pps, Reader& in) {
  in.flags(pps.pps_range_extension_flag, pps.pps_multilayer_extension_flag, pps.pps_3d_extension_flag,
           pps.pps_scc_extension_flag);
  in.u(4, pps.pps_extension_4bits);
  if (pps.pps_range_extension_flag) HEVCParser::parsePPSRangeExtension(pps.range_extension, in, pps);
  // Extension bodies follow in the order of their flags. An unsupported one has to stop the parse
  // here, since the screen-content fields would otherwise be read from its bits.
  util::assert_true(!pps.pps_multilayer_extension_flag, "pps_multilayer_extension_flag not implemented");
  util::assert_true(!pps.pps_3d_extension_flag, "pps_3d_extension_flag not implemented");
  if (pps.pps_scc_extension_flag) HEVCParser::parsePPSSCCExtension(pps.scc_extension, in);
  // Data for these bits would come last, after the extensions handled above.
  util::assert_true(pps.pps_extension_4bits == 0, "pps_extension_4bits not implemented");
}

}  // namespace

void HEVCParser::parsePictureParameterSet(PictureParameters& pps, Reader& in) {
  in.ue(pps.pps_pic_parameter_set_id, pps.pps_seq_parameter_set_id);
  in.flags(pps.dependent_slice_segments_enabled_flag, pps.output_flag_present_flag);
  in.u(3, pps.num_extra_slice_header_bits);
  in.flags(pps.sign_data_hiding_enabled_flag, pps.cabac_init_present_flag);
  in.ue(pps.num_ref_idx_l0_default_active_minus1, pps.num_ref_idx_l1_default_active_minus1);
  in.se(pps.init_qp_minus26);
  in.flags(pps.constrained_intra_pred_flag, pps.transform_skip_enabled_flag);
  if (in.flag(pps.cu_qp_delta_enabled_flag)) in.ue(pps.diff_cu_qp_delta_depth);
  in.se(pps.pps_cb_qp_offset, pps.pps_cr_qp_offset);
  in.flags(pps.pps_slice_chroma_qp_offsets_present_flag, pps.weighted_pred_flag, pps.weighted_bipred_flag,
           pps.transquant_bypass_enabled_flag, pps.tiles_enabled_flag, pps.entropy_coding_sync_enabled_flag);
  if (pps.tiles_enabled_flag) parseTiles(pps, in);

  in.flag(pps.pps_loop_filter_across_slices_enabled_flag);
  if (in.flag(pps.deblocking_filter_control_present_flag)) {
    in.flag(pps.deblocking_filter_override_enabled_flag);
    if (!in.flag(pps.pps_deblocking_filter_disabled_flag)) in.se(pps.pps_beta_offset_div2, pps.pps_tc_offset_div2);
  }
  if (in.flag(pps.pps_scaling_list_data_present_flag)) parseScalingListData(pps.scaling_list_data, in);
  in.flag(pps.lists_modification_present_flag);
  in.ue(pps.log2_parallel_merge_level_minus2);
  in.flag(pps.slice_segment_header_extension_present_flag);
  if (in.flag(pps.pps_extension_present_flag)) parseExtensions(pps, in);
  in.parseRBSPTrailingBits();
}

void HEVCParser::parsePPSRangeExtension(PPSRangeExtension& range, Reader& in, const PictureParameters& pps) {
  // Depends on a flag from the main part of the set, so that part must be parsed first.
  if (pps.transform_skip_enabled_flag) in.ue(range.log2_max_transform_skip_block_size_minus2);
  in.flag(range.cross_component_prediction_enabled_flag);
  if (in.flag(range.chroma_qp_offset_list_enabled_flag)) {
    in.ue(range.diff_cu_chroma_qp_offset_depth, range.chroma_qp_offset_list_len_minus1);
    // The bound is inclusive: a chroma_qp_offset_list_len_minus1 of 5 gives six pairs.
    for (unsigned i = 0; i <= range.chroma_qp_offset_list_len_minus1; ++i) {
      // The two calls grow different lists, so neither can move the entry that the other returned.
      in.se(range.cb_qp_offset_list.emplace_back(), range.cr_qp_offset_list.emplace_back());
    }
  }
  in.ue(range.log2_sao_offset_scale_luma, range.log2_sao_offset_scale_chroma);
}

void HEVCParser::parsePPSSCCExtension(PPSSCCExtension& scc, Reader& in) {
  in.flag(scc.pps_curr_pic_ref_enabled_flag);
  if (in.flag(scc.residual_adaptive_colour_transform_enabled_flag)) {
    in.flag(scc.pps_slice_act_qp_offsets_present_flag);
    // Kept as coded, with the offsets still in: a 0 means -5 for Y and Cb, and -3 for Cr.
    in.se(scc.pps_act_y_qp_offset_plus5, scc.pps_act_cb_qp_offset_plus5, scc.pps_act_cr_qp_offset_plus3);
  }
  if (!in.flag(scc.pps_palette_predictor_initializers_present_flag)) return;
  // The initializers can be present and yet number 0; then neither the monochrome flag nor the
  // depths are coded.
  if (in.count(scc.pps_num_palette_predictor_initializers) == 0) return;
  in.flag(scc.monochrome_palette_flag);
  in.ue(scc.luma_bit_depth_entry_minus8);
  // Not coded for monochrome, where the predictor has just the luma component and the chroma depth
  // goes unused.
  if (!scc.monochrome_palette_flag) in.ue(scc.chroma_bit_depth_entry_minus8);
  scc.pps_palette_predictor_initializer =
      parsePalettePredictor(in, scc.pps_num_palette_predictor_initializers, scc.monochrome_palette_flag,
                            scc.luma_bit_depth_entry_minus8, scc.chroma_bit_depth_entry_minus8);
}

}  // namespace qorm
