/*
 * Holds one parsed slice segment header as plain data, with no parsing or checks of its own.
 * Values stay in coded form, so a reader of the `_minus1`, `_div2` and `delta_` fields has to do
 * the arithmetic itself. What is coded per reference list sits in `l0` and `l1`, each with its own
 * modification entries and weights. A default value cannot be told from a coded value that equals
 * it, so the flags have to be consulted first.
 */
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// slice_segment_header() (H.265 7.3.6.1).
struct HEVCParser::SliceSegmentHeader {
  /// The values of slice_type.
  static constexpr std::uint64_t B = 0, P = 1, I = 2;

  // In the syntax, the first num_long_term_sps entries pick a picture from the SPS by lt_idx_sps,
  // and the rest carry poc_lsb_lt and used_by_curr_pic_lt_flag themselves. With counts of 1 and 2,
  // entry 0 is of the first kind, and 1 and 2 of the second.
  struct LongTermPicture {
    std::uint32_t lt_idx_sps = 0;
    std::uint32_t poc_lsb_lt = 0;
    bool used_by_curr_pic_lt_flag = false;
    bool delta_poc_msb_present_flag = false;
    std::uint64_t delta_poc_msb_cycle_lt = 0;
  };

  /// What pred_weight_table() says of one reference picture.
  struct Weights {
    bool luma_weight_flag = false;
    bool chroma_weight_flag = false;
    // Relative to a weight of one: with luma_log2_weight_denom 6, a delta of -4 means 64 - 4 = 60.
    std::int64_t delta_luma_weight = 0;
    std::int64_t luma_offset = 0;
    std::array<std::int64_t, 2> delta_chroma_weight{};  ///< Cb, then Cr.
    std::array<std::int64_t, 2> delta_chroma_offset{};
  };

  /// The elements that come once for list 0 and once for list 1, named without their _l0 and _l1.
  struct ReferenceList {
    // The default of 0 already stands for one active picture.
    std::uint32_t num_ref_idx_active_minus1 = 0;
    bool ref_pic_list_modification_flag = false;
    std::vector<std::uint32_t> list_entry;
    std::vector<Weights> weights;
  };

  bool first_slice_segment_in_pic_flag = false;
  bool no_output_of_prior_pics_flag = false;
  std::uint64_t slice_pic_parameter_set_id = 0;
  bool dependent_slice_segment_flag = false;
  std::uint32_t slice_segment_address = 0;
  std::vector<bool> slice_reserved_flag;
  std::uint64_t slice_type = 0;
  bool pic_output_flag = false;
  std::uint8_t colour_plane_id = 0;
  std::uint32_t slice_pic_order_cnt_lsb = 0;
  bool short_term_ref_pic_set_sps_flag = false;
  std::uint32_t short_term_ref_pic_set_idx = 0;
  std::uint32_t num_long_term_sps = 0;
  std::uint32_t num_long_term_pics = 0;
  std::vector<LongTermPicture> long_term_pictures;
  bool slice_temporal_mvp_enabled_flag = false;
  bool slice_sao_luma_flag = false;
  bool slice_sao_chroma_flag = false;
  bool num_ref_idx_active_override_flag = false;
  ReferenceList l0;
  ReferenceList l1;
  bool mvd_l1_zero_flag = false;
  bool cabac_init_flag = false;
  // True by default, as H.265 infers it where the flag is not coded.
  bool collocated_from_l0_flag = true;
  std::uint64_t collocated_ref_idx = 0;
  std::uint64_t luma_log2_weight_denom = 0;
  std::int64_t delta_chroma_log2_weight_denom = 0;
  // A value of 2 leaves 5 - 2 = 3 merge candidates.
  std::uint64_t five_minus_max_num_merge_cand = 0;
  bool use_integer_mv_flag = false;
  std::int64_t slice_qp_delta = 0;
  std::int64_t slice_cb_qp_offset = 0;
  std::int64_t slice_cr_qp_offset = 0;
  std::int64_t slice_act_y_qp_offset = 0;
  std::int64_t slice_act_cb_qp_offset = 0;
  std::int64_t slice_act_cr_qp_offset = 0;
  bool cu_chroma_qp_offset_enabled_flag = false;
  bool deblocking_filter_override_flag = false;
  bool slice_deblocking_filter_disabled_flag = false;
  std::int64_t slice_beta_offset_div2 = 0;
  std::int64_t slice_tc_offset_div2 = 0;
  bool slice_loop_filter_across_slices_enabled_flag = false;
  std::uint32_t num_entry_point_offsets = 0;
  std::uint32_t offset_len_minus1 = 0;
  // Each offset takes offset_len_minus1 + 1 bits, and a stored 99 means 100 bytes.
  std::vector<std::uint32_t> entry_point_offset_minus1;
  std::uint32_t slice_segment_header_extension_length = 0;
  std::vector<std::uint8_t> slice_segment_header_extension_data_byte;
  // Shared ownership keeps both parameter sets alive as long as this header. The SPS is not const
  // here, so a change made through this pointer shows to its other holders.
  std::shared_ptr<SequenceParameters> sps;
  std::shared_ptr<const PictureParameters> pps;
};

}  // namespace qorm
