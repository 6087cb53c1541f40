/*
 * Reads a sequence parameter set field by field in bitstream order, with a helper for each group
 * of fields. Later groups depend on earlier ones: the picture order count width sizes the
 * long-term entries, the number of short-term sets tells the set parser which index belongs to a
 * slice, and the chroma format and bit depths shape the palette. Moving a call therefore breaks
 * both the bit position and these values. Slice header parsing later reads the result and also
 * writes to its list of short-term sets.
 */
#include "product/driver/bitstream/hevc/sequence_parameters.hpp"

#include "product/driver/bitstream/common_syntax.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using SPS = HEVCParser::SequenceParameters;

// H.265 7.4.3.2.1. An empty set takes three bits to code and far more to keep, so the data's size is no bound.
constexpr std::uint64_t maxShortTermSets = 64;

void parsePictureFormat(SPS& sps, Reader& in) {
  in.ue(sps.chroma_format_idc);
  // The flag is coded for 4:4:4 alone; for other formats it stays false without a bit being read.
  if (sps.chroma_format_idc == chroma444) in.flag(sps.separate_colour_plane_flag);
  in.ue(sps.pic_width_in_luma_samples, sps.pic_height_in_luma_samples);
  if (in.flag(sps.conformance_window_flag)) {
    in.ue(sps.conf_win_left_offset, sps.conf_win_right_offset, sps.conf_win_top_offset, sps.conf_win_bottom_offset);
  }
  in.ue(sps.bit_depth_luma_minus8, sps.bit_depth_chroma_minus8);
}

void parsePictureOrdering(SPS& sps, Reader& in) {
  in.ue(sps.log2_max_pic_order_cnt_lsb_minus4);
  // Keeps the shift below defined for a 32-bit value. A coded 4 gives a width of 8 and a
  // `MaxPicOrderCntLsb` of 256.
  in.require(sps.picOrderCntLsbWidth() < 32);
  sps.MaxPicOrderCntLsb = std::uint32_t{1} << sps.picOrderCntLsbWidth();

  // A three-bit field, so at most 7, and the lists have at most 8 entries.
  const std::size_t highest = sps.sps_max_sub_layers_minus1;
  sps.sps_max_dec_pic_buffering_minus1.resize(highest + 1);
  sps.sps_max_num_reorder_pics.resize(highest + 1);
  sps.sps_max_latency_increase_plus1.resize(highest + 1);
  // With the flag clear, one triple is coded and goes to the highest sub-layer. For `highest` 2
  // that is entry 2, and entries 0 and 1 keep the zeros from `resize`.
  for (auto i = in.flag(sps.sps_sub_layer_ordering_info_present_flag) ? 0 : highest; i <= highest; ++i) {
    in.ue(sps.sps_max_dec_pic_buffering_minus1[i], sps.sps_max_num_reorder_pics[i],
          sps.sps_max_latency_increase_plus1[i]);
  }
}

void parseCodingTools(SPS& sps, Reader& in) {
  in.ue(sps.log2_min_luma_coding_block_size_minus3, sps.log2_diff_max_min_luma_coding_block_size,
        sps.log2_min_luma_transform_block_size_minus2, sps.log2_diff_max_min_luma_transform_block_size,
        sps.max_transform_hierarchy_depth_inter, sps.max_transform_hierarchy_depth_intra);
  // The second flag is coded only if the first is set, which the short circuit observes. Scaling
  // enabled without list data leaves `scaling_list_data` at its defaults.
  if (in.flag(sps.scaling_list_enabled_flag) && in.flag(sps.sps_scaling_list_data_present_flag)) {
    HEVCParser::parseScalingListData(sps.scaling_list_data, in);
  }
  in.flags(sps.amp_enabled_flag, sps.sample_adaptive_offset_enabled_flag);
  if (in.flag(sps.pcm_enabled_flag)) {
    in.u(4, sps.pcm_sample_bit_depth_luma_minus1, sps.pcm_sample_bit_depth_chroma_minus1);
    in.ue(sps.log2_min_pcm_luma_coding_block_size_minus3, sps.log2_diff_max_min_pcm_luma_coding_block_size);
    in.flag(sps.pcm_loop_filter_disabled_flag);
  }
}

void parseReferencePictures(SPS& sps, Reader& in) {
  in.count(sps.num_short_term_ref_pic_sets);
  in.require(sps.num_short_term_ref_pic_sets <= maxShortTermSets);
  // Ascending order matters, since a set may be predicted from one with a lower index. The count
  // must already be stored: the set parser compares the index with it, and an index equal to it
  // means a set coded in a slice.
  for (std::uint32_t i = 0; i < sps.num_short_term_ref_pic_sets; ++i) HEVCParser::parseShortTermRefPicSet(sps, in, i);

  if (!in.flag(sps.long_term_ref_pics_present_flag)) return;
  for (auto left = in.count(sps.num_long_term_ref_pics_sps); left > 0; --left) {
    // The width comes from parsePictureOrdering(), which must have run. Both lists grow together,
    // so one index serves for the two.
    in.u(sps.picOrderCntLsbWidth(), sps.lt_ref_pic_poc_lsb_sps.emplace_back());
    sps.used_by_curr_pic_lt_sps_flag.push_back(in.read_flag());
  }
}

void parseExtensions(SPS& sps, Reader& in) {
  in.flags(sps.sps_range_extension_flag, sps.sps_multilayer_extension_flag, sps.sps_3d_extension_flag,
           sps.sps_scc_extension_flag);
  in.u(4, sps.sps_extension_4bits);
  if (sps.sps_range_extension_flag) HEVCParser::parseSPSRangeExtension(sps.range_extension, in);
  // The data of these two extensions would come before the SCC extension, so with either flag set
  // the reader would not be at the SCC fields.
  util::assert_true(!sps.sps_multilayer_extension_flag, "sps_multilayer_extension_flag not implemented");
  util::assert_true(!sps.sps_3d_extension_flag, "sps_3d_extension_flag not implemented");
  if (sps.sps_scc_extension_flag) HEVCParser::parseSPSSCCExtension(sps.scc_extension, in, sps);
  // Data announced by these bits would follow the SCC extension and stand where the trailing bits
  // are expected.
  util::assert_true(sps.sps_extension_4bits == 0, "sps_extension_4bits not implemented");
}

}  // namespace

// `sps` should be freshly constructed: several lists are appended to, and fields that are not
// coded keep whatever they held.
void HEVCParser::parseSequenceParameterSet(SequenceParameters& sps, Reader& in) {
  in.u(4, sps.sps_video_parameter_set_id);
  in.u(3, sps.sps_max_sub_layers_minus1);
  in.flag(sps.sps_temporal_id_nesting_flag);
  parseProfileTierLevel(sps.profile_tier_level, in, true, sps.sps_max_sub_layers_minus1);
  in.ue(sps.sps_seq_parameter_set_id);
  parsePictureFormat(sps, in);
  parsePictureOrdering(sps, in);
  parseCodingTools(sps, in);
  parseReferencePictures(sps, in);
  in.flags(sps.sps_temporal_mvp_enabled_flag, sps.strong_intra_smoothing_enabled_flag);
  if (in.flag(sps.vui_parameters_present_flag)) parseVUIParameters(sps.vui, in, sps.sps_max_sub_layers_minus1);
  if (in.flag(sps.sps_extension_present_flag)) parseExtensions(sps, in);
  in.parseRBSPTrailingBits();
}

void HEVCParser::parseSPSRangeExtension(SPSRangeExtension& range, Reader& in) {
  in.flags(range.transform_skip_rotation_enabled_flag, range.transform_skip_context_enabled_flag,
           range.implicit_rdpcm_enabled_flag, range.explicit_rdpcm_enabled_flag,
           range.extended_precision_processing_flag, range.intra_smoothing_disabled_flag,
           range.high_precision_offsets_enabled_flag, range.persistent_rice_adaptation_enabled_flag,
           range.cabac_bypass_alignment_enabled_flag);
}

// Needs the chroma format and bit depths in `sps`, so parsePictureFormat() must have filled them.
void HEVCParser::parseSPSSCCExtension(SPSSCCExtension& scc, Reader& in, const SequenceParameters& sps) {
  in.flag(scc.sps_curr_pic_ref_enabled_flag);
  if (in.flag(scc.palette_mode_enabled_flag)) {
    in.ue(scc.palette_max_size, scc.delta_palette_max_predictor_size);
    if (in.flag(scc.sps_palette_predictor_initializers_present_flag)) {
      in.ue(scc.sps_num_palette_predictor_initializers_minus1);
      // `1U` makes the sum unsigned, so a stored 65535 gives 65536 entries and does not wrap to 0.
      scc.sps_palette_predictor_initializer = parsePalettePredictor(
          in, scc.sps_num_palette_predictor_initializers_minus1 + 1U, sps.chroma_format_idc == monochrome,
          sps.bit_depth_luma_minus8, sps.bit_depth_chroma_minus8);
    }
  }
  in.u(2, scc.motion_vector_resolution_control_idc);
  in.flag(scc.intra_boundary_filtering_disabled_flag);
}

}  // namespace qorm
