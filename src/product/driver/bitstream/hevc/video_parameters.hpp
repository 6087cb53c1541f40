/*
 * Holds the fields of one video parameter set as they were coded. Parsing appends to most of the
 * vectors without clearing them, so each parse needs a fresh record.
 */
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/hrd_parameters.hpp"
#include "product/driver/bitstream/hevc/profile_tier_level.hpp"

namespace qorm {

/// video_parameter_set_rbsp() (H.265 7.3.2.1).
struct HEVCParser::VideoParameters {
  std::uint8_t vps_video_parameter_set_id = 0;
  bool vps_base_layer_internal_flag = false;
  bool vps_base_layer_available_flag = false;
  std::uint8_t vps_max_layers_minus1 = 0;
  std::uint8_t vps_max_sub_layers_minus1 = 0;
  bool vps_temporal_id_nesting_flag = false;
  std::uint16_t vps_reserved_0xffff_16bits = 0;
  ProfileTierLevel profile_tier_level;
  // Decides how the three vectors below are indexed: by sub-layer from 0 when set, while their
  // single entry belongs to the highest sub-layer when clear.
  bool vps_sub_layer_ordering_info_present_flag = false;
  /// Like the next two, only the entries that were coded.
  std::vector<std::uint64_t> vps_max_dec_pic_buffering_minus1;
  std::vector<std::uint64_t> vps_max_num_reorder_pics;
  std::vector<std::uint64_t> vps_max_latency_increase_plus1;
  std::uint8_t vps_max_layer_id = 0;
  // Parsing keeps this below 1024, and layer_id_included_flag has one entry more.
  std::uint16_t vps_num_layer_sets_minus1 = 0;
  std::vector<std::bitset<64>> layer_id_included_flag;  ///< By layer set, then layer id.
  bool vps_timing_info_present_flag = false;
  std::uint32_t vps_num_units_in_tick = 0;
  std::uint32_t vps_time_scale = 0;
  bool vps_poc_proportional_to_timing_flag = false;
  std::uint64_t vps_num_ticks_poc_diff_one_minus1 = 0;
  // At most 1025 after parsing; the two vectors below then hold one entry for each.
  std::uint32_t vps_num_hrd_parameters = 0;
  std::vector<std::uint64_t> hrd_layer_set_idx;
  std::vector<bool> cprms_present_flag;
  HRDParameters hrd_parameters;  ///< The last of them.
  bool vps_extension_flag = false;
};

}  // namespace qorm
