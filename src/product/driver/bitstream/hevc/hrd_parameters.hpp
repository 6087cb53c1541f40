/*
 * Holds the buffering values just as they are coded, before the standard's offsets and scales are
 * applied, with one SubLayer record for each temporal sub-layer.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// sub_layer_hrd_parameters() (H.265 E.2.3). The lists have an entry for each coded picture buffer.
struct HEVCParser::SubLayerHRDParameters {
  // Scaled by bit_rate_scale: 999 with a scale of 0 means 1000 * 64 = 64000 bits per second.
  std::vector<std::uint64_t> bit_rate_value_minus1;
  std::vector<std::uint64_t> cpb_size_value_minus1;
  std::vector<std::uint64_t> cpb_size_du_value_minus1;
  std::vector<std::uint64_t> bit_rate_du_value_minus1;
  std::vector<bool> cbr_flag;
};

/// hrd_parameters() (H.265 E.2.2).
struct HEVCParser::HRDParameters {
  struct SubLayer {
    bool fixed_pic_rate_general_flag = false;
    // Starts as true because a set fixed_pic_rate_general_flag implies it, and then no bit is
    // coded for it.
    bool fixed_pic_rate_within_cvs_flag = true;
    std::uint64_t elemental_duration_in_tc_minus1 = 0;
    bool low_delay_hrd_flag = false;
    std::uint32_t cpb_cnt_minus1 = 0;
    SubLayerHRDParameters sub_layer_hrd;  ///< The VCL values where both kinds are coded.
  };

  bool nal_hrd_parameters_present_flag = false;
  bool vcl_hrd_parameters_present_flag = false;
  bool sub_pic_hrd_params_present_flag = false;
  std::uint8_t tick_divisor_minus2 = 0;
  std::uint8_t du_cpb_removal_delay_increment_length_minus1 = 0;
  bool sub_pic_cpb_params_in_pic_timing_sei_flag = false;
  std::uint8_t dpb_output_delay_du_length_minus1 = 0;
  std::uint8_t bit_rate_scale = 0;
  std::uint8_t cpb_size_scale = 0;
  std::uint8_t cpb_size_du_scale = 0;
  std::uint8_t initial_cpb_removal_delay_length_minus1 = 0;
  std::uint8_t au_cpb_removal_delay_length_minus1 = 0;
  std::uint8_t dpb_output_delay_length_minus1 = 0;
  std::vector<SubLayer> sub_layers;
};

}  // namespace qorm
