/*
 * Reads the video usability information into its record, in coded order. parseVUIParameters() lets
 * parseSignalDescription() take the first part, then goes on with the same reader through the
 * display window, timing and restriction groups. A group behind a presence flag is read only when
 * that flag is set; otherwise its fields keep what the record held before.
 */
#include "product/driver/bitstream/hevc/vui_parameters.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using VUI = HEVCParser::VUIParameters;

constexpr std::uint8_t extendedSAR = 255;

void parseSignalDescription(VUI& vui, Reader& in) {
  if (in.flag(vui.aspect_ratio_info_present_flag)) {
    in.u(8, vui.aspect_ratio_idc);
    // Only this code is followed by an explicit ratio of two 16-bit numbers. Reading them for
    // another code would shift all later fields.
    if (vui.aspect_ratio_idc == extendedSAR) in.u(16, vui.sar_width, vui.sar_height);
  }
  if (in.flag(vui.overscan_info_present_flag)) in.flag(vui.overscan_appropriate_flag);
  if (in.flag(vui.video_signal_type_present_flag)) {
    in.u(3, vui.video_format);
    in.flag(vui.video_full_range_flag);
    if (in.flag(vui.colour_description_present_flag)) {
      in.u(8, vui.colour_primaries, vui.transfer_characteristics, vui.matrix_coeffs);
    }
  }
  if (in.flag(vui.chroma_loc_info_present_flag)) {
    in.ue(vui.chroma_sample_loc_type_top_field, vui.chroma_sample_loc_type_bottom_field);
  }
  // These three flags are coded unconditionally, so they stand outside the presence tests.
  in.flags(vui.neutral_chroma_indication_flag, vui.field_seq_flag, vui.frame_field_info_present_flag);
}

}  // namespace

void HEVCParser::parseVUIParameters(VUIParameters& vui, Reader& in, std::uint8_t sps_max_sub_layers_minus1) {
  parseSignalDescription(vui, in);
  if (in.flag(vui.default_display_window_flag)) {
    in.ue(vui.def_disp_win_left_offset, vui.def_disp_win_right_offset, vui.def_disp_win_top_offset,
          vui.def_disp_win_bottom_offset);
  }
  if (in.flag(vui.vui_timing_info_present_flag)) {
    in.u(32, vui.vui_num_units_in_tick, vui.vui_time_scale);
    if (in.flag(vui.vui_poc_proportional_to_timing_flag)) in.ue(vui.vui_num_ticks_poc_diff_one_minus1);
    // This flag belongs to the timing group: a stream without timing information codes neither it
    // nor HRD parameters.
    if (in.flag(vui.vui_hrd_parameters_present_flag)) {
      // A VPS passes its cprms_present_flag as the third argument; the VUI codes no such flag and
      // passes true.
      parseHRDParameters(vui.hrd_parameters, in, true, sps_max_sub_layers_minus1);
    }
  }
  if (in.flag(vui.bitstream_restriction_flag)) {
    in.flags(vui.tiles_fixed_structure_flag, vui.motion_vectors_over_pic_boundaries_flag,
             vui.restricted_ref_pic_lists_flag);
    in.ue(vui.min_spatial_segmentation_idc, vui.max_bytes_per_pic_denom, vui.max_bits_per_min_cu_denom,
          vui.log2_max_mv_length_horizontal, vui.log2_max_mv_length_vertical);
  }
}

}  // namespace qorm
