/*
 * Decodes H.264 sequence and picture parameter sets into records, in bitstream order. Flags,
 * counts and types read early decide which elements follow, so one read too many or too few shifts
 * the rest. The sequence set also yields the wrap values of the frame and picture order counters,
 * which later slices need. Helpers cover the parts that are present for certain profiles, order
 * count types or slice group maps.
 */
#include "product/driver/bitstream/avc/parameter_sets.hpp"

#include <array>

#include "product/driver/bitstream/common_syntax.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using Reader = AVCParser::Reader;
using SPS = AVCParser::SequenceParameters;
using PPS = AVCParser::PictureParameters;

// Sets of these profiles carry the fields of parseSampleFormat(). For another profile_idc the next
// element is already log2_max_frame_num_minus4.
constexpr std::array<std::uint8_t, 9> profilesWithChromaFormat = {44, 83, 86, 100, 110, 118, 122, 128, 244};

// The ranges of H.264 7.4.2.1.1.
constexpr std::uint64_t maxLog2Minus4 = 12;
// Checked before the resize in parsePicOrderCntCycle(), so the coded count cannot demand a huge
// allocation.
constexpr std::uint64_t maxFramesInCycle = 255;

/// scaling_list(). A scale of 0 ends the list early.
std::vector<std::int64_t> parseScalingList(Reader& in, std::size_t coefficients) {
  // Keeps the coded differences, not the scales. The mask wraps a scale into 0 to 255, also from
  // below: 8 with a difference of -9 gives 255. Differences 8 and -16 lead from 8 to 16 to 0, so
  // the list ends with two entries.
  std::vector<std::int64_t> deltas;
  for (std::int64_t scale = 8; scale != 0 && deltas.size() < coefficients;) {
    scale = (scale + deltas.emplace_back(in.se())) & 0xFF;
    in.requireData();
  }
  return deltas;
}

void parseSampleFormat(SPS& sps, Reader& in) {
  in.ue(sps.chroma_format_idc);
  if (sps.chroma_format_idc == chroma444) in.flag(sps.separate_colour_plane_flag);
  in.ue(sps.bit_depth_luma_minus8, sps.bit_depth_chroma_minus8);
  in.flag(sps.qpprime_y_zero_transform_bypass_flag);
  // Without a matrix both vectors stay empty.
  if (!in.flag(sps.seq_scaling_matrix_present_flag)) return;

  // Six lists are for 4x4 blocks and the rest for 8x8 blocks: 4:4:4 has six of the latter, other
  // formats two. A list whose flag is off stays empty but keeps its place, so indexes match the
  // flags.
  const std::size_t lists = sps.chroma_format_idc == chroma444 ? 12 : 8;
  sps.seq_scaling_list_present_flag.resize(lists);
  sps.delta_scale.resize(lists);
  for (std::size_t i = 0; i < lists; ++i) {
    if (in.flag(sps.seq_scaling_list_present_flag[i])) sps.delta_scale[i] = parseScalingList(in, i < 6 ? 16 : 64);
  }
}

/// Reads the width of a counter and returns the value at which the counter wraps.
std::uint64_t parseCounterWidth(std::uint64_t& log2Minus4, Reader& in) {
  in.ue(log2Minus4);
  // Must come before the shift. It also limits the field width that slice headers derive, this
  // value plus 4, to 16 bits. A coded 4 means 8 bits and a wrap at 256.
  in.require(log2Minus4 <= maxLog2Minus4);
  return std::uint64_t{16} << log2Minus4;
}

void parsePicOrderCntCycle(SPS& sps, Reader& in) {
  in.flag(sps.delta_pic_order_always_zero_flag);
  in.se(sps.offset_for_non_ref_pic, sps.offset_for_top_to_bottom_field);
  in.ue(sps.num_ref_frames_in_pic_order_cnt_cycle);
  in.require(sps.num_ref_frames_in_pic_order_cnt_cycle <= maxFramesInCycle);
  sps.offset_for_ref_frame.resize(sps.num_ref_frames_in_pic_order_cnt_cycle);
  for (auto& offset : sps.offset_for_ref_frame) in.se(offset);
}

// Called for two groups or more. What slice headers need later is stored, the rest is skipped.
void parseSliceGroups(PPS& pps, Reader& in) {
  in.ue(pps.slice_group_map_type);
  switch (pps.slice_group_map_type) {
    // One run length per group: num_slice_groups_minus1 of 2 skips 3 codes.
    case PPS::interleaved: return in.skipCodes(pps.num_slice_groups_minus1 + 1);  // run_length_minus1
    case PPS::dispersed: return;
    // The last group is the background and has no rectangle, so 3 groups skip 4 codes.
    case PPS::foreground: return in.skipCodes(2 * pps.num_slice_groups_minus1);  // top_left, bottom_right
    case PPS::boxOut:
    case PPS::rasterScan:
    case PPS::wipe:
      util::assert_true(pps.num_slice_groups_minus1 == 1, "valid num_slice_groups_minus1");
      in.skipBits(1);  // slice_group_change_direction_flag
      return in.ue(pps.slice_group_change_rate_minus1);
    case PPS::explicitMap:
      in.ue(pps.pic_size_in_map_units_minus1);
      // The number of passes comes from the data and may be huge, so the check in the loop stops
      // it once the data runs out. With 3 groups an id takes 2 bits.
      for (std::uint64_t i = 0; i <= pps.pic_size_in_map_units_minus1; ++i) {
        in.skipBits(ceilLog2(pps.num_slice_groups_minus1 + 1));  // slice_group_id
        in.requireData();
      }
      return;
    default: util::fail_assertion("supported slice_group_map_type");
  }
}

}  // namespace

void AVCParser::parseSequenceParameterSet(SequenceParameters& sps, Reader& in) {
  in.u(8, sps.profile_idc, sps.constraint_flags, sps.level_idc);
  in.ue(sps.seq_parameter_set_id);
  // Set before the optional fields, as a profile without them means 4:2:0, while the record's
  // initial 0 would mean monochrome.
  sps.chroma_format_idc = chroma420;
  if (util::contains(profilesWithChromaFormat, sps.profile_idc)) parseSampleFormat(sps, in);

  sps.MaxFrameNum = parseCounterWidth(sps.log2_max_frame_num_minus4, in);
  in.ue(sps.pic_order_cnt_type);
  // Type 2 has no fields of its own. Other values pass here too and are refused by picOrderCnt()
  // when a slice uses the set.
  if (sps.pic_order_cnt_type == SPS::orderFromLsb) {
    sps.MaxPicOrderCntLsb = parseCounterWidth(sps.log2_max_pic_order_cnt_lsb_minus4, in);
  } else if (sps.pic_order_cnt_type == SPS::orderFromCycle) {
    parsePicOrderCntCycle(sps, in);
  }

  in.ue(sps.max_num_ref_frames);
  in.flag(sps.gaps_in_frame_num_value_allowed_flag);
  in.ue(sps.pic_width_in_mbs_minus1, sps.pic_height_in_map_units_minus1);
  if (!in.flag(sps.frame_mbs_only_flag)) in.flag(sps.mb_adaptive_frame_field_flag);
  in.flag(sps.direct_8x8_inference_flag);
  if (in.flag(sps.frame_cropping_flag)) {
    in.ue(sps.frame_crop_left_offset, sps.frame_crop_right_offset, sps.frame_crop_top_offset,
          sps.frame_crop_bottom_offset);
  }
  in.flag(sps.vui_parameters_present_flag);
  in.requireData();
}

// Does not look up the sequence set it names, so the two may arrive in either order. The reference
// is resolved when a slice header is parsed.
void AVCParser::parsePictureParameterSet(PictureParameters& pps, Reader& in) {
  in.ue(pps.pic_parameter_set_id, pps.seq_parameter_set_id);
  in.flags(pps.entropy_coding_mode_flag, pps.bottom_field_pic_order_in_frame_present_flag);
  in.ue(pps.num_slice_groups_minus1);
  if (pps.num_slice_groups_minus1 > 0) parseSliceGroups(pps, in);
  in.ue(pps.num_ref_idx_l0_default_active_minus1, pps.num_ref_idx_l1_default_active_minus1);
  in.flag(pps.weighted_pred_flag);
  in.u(2, pps.weighted_bipred_idc);
  in.se(pps.pic_init_qp_minus26, pps.pic_init_qs_minus26, pps.chroma_qp_index_offset);
  in.flags(pps.deblocking_filter_control_present_flag, pps.constrained_intra_pred_flag,
           pps.redundant_pic_cnt_present_flag);
  in.requireData();
}

}  // namespace qorm
