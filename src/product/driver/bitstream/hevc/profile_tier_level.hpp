#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// The general_ fields of profile_tier_level(), or the sub_layer_ fields of one sub-layer.
struct HEVCParser::ProfileLevelInfo {
  std::uint8_t profile_space = 0;
  bool tier_flag = false;
  std::uint8_t profile_idc = 0;
  std::bitset<32> profile_compatibility_flag;
  bool progressive_source_flag = false;
  bool interlaced_source_flag = false;
  bool non_packed_constraint_flag = false;
  bool frame_only_constraint_flag = false;
  bool max_12bit_constraint_flag = false;
  bool max_10bit_constraint_flag = false;
  bool max_8bit_constraint_flag = false;
  bool max_422chroma_constraint_flag = false;
  bool max_420chroma_constraint_flag = false;
  bool max_monochrome_constraint_flag = false;
  bool intra_constraint_flag = false;
  bool one_picture_only_constraint_flag = false;
  bool lower_bit_rate_constraint_flag = false;
  bool max_14bit_constraint_flag = false;
  bool inbld_flag = false;
  std::uint8_t level_idc = 0;
};

/// profile_tier_level() (H.265 7.3.3). The lists have an entry for each sub-layer but the highest.
struct HEVCParser::ProfileTierLevel {
  ProfileLevelInfo general;
  std::vector<bool> sub_layer_profile_present_flag;
  std::vector<bool> sub_layer_level_present_flag;
  std::vector<ProfileLevelInfo> sub_layers;
};

}  // namespace qorm
