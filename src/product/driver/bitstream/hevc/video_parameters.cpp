/*
 * Reads a video parameter set from the bit reader into its record. The reads follow the coded
 * order strictly, as each one moves the reader on and earlier fields decide how many later ones
 * there are. parseVideoParameterSet() reads the fixed part and hands the layer sets and the timing
 * group to two helpers. Both Exp-Golomb counts are checked before they size storage or bound a
 * loop.
 */
#include "product/driver/bitstream/hevc/video_parameters.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using VPS = HEVCParser::VideoParameters;

// The ranges of H.265 7.4.3.1.
constexpr std::uint64_t maxLayerSets = 1024;
constexpr std::uint64_t maxHRDParameters = 1025;

// Set 0 has no coded flags, so its entry stays zero and reading starts at set 1. With a last set
// of 2 and vps_max_layer_id 3, three bitsets are made and 2 x 4 flags read. The 6-bit id ends at
// 63, the last index of the bitset.
void parseLayerSets(VPS& vps, Reader& in) {
  in.u(6, vps.vps_max_layer_id);
  const auto lastSet = in.ue();
  in.require(lastSet < maxLayerSets);
  vps.vps_num_layer_sets_minus1 = static_cast<std::uint16_t>(lastSet);
  vps.layer_id_included_flag.resize(lastSet + 1);
  for (std::size_t set = 1; set <= lastSet; ++set) {
    for (std::size_t id = 0; id <= vps.vps_max_layer_id; ++id) vps.layer_id_included_flag[set][id] = in.read_flag();
  }
}

void parseTimingInfo(VPS& vps, Reader& in) {
  in.u(32, vps.vps_num_units_in_tick, vps.vps_time_scale);
  if (in.flag(vps.vps_poc_proportional_to_timing_flag)) in.ue(vps.vps_num_ticks_poc_diff_one_minus1);
  const auto count = in.ue();
  in.require(count <= maxHRDParameters);
  vps.vps_num_hrd_parameters = static_cast<std::uint32_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    vps.hrd_layer_set_idx.push_back(in.ue());
    // The first entry has no coded flag and counts as present. The `||` leaves the reader
    // untouched for it, which keeps the later reads in step.
    vps.cprms_present_flag.push_back(i == 0 || in.read_flag());
    HEVCParser::parseHRDParameters(vps.hrd_parameters, in, vps.cprms_present_flag[i], vps.vps_max_sub_layers_minus1);
  }
}

}  // namespace

void HEVCParser::parseVideoParameterSet(VideoParameters& vps, Reader& in) {
  in.u(4, vps.vps_video_parameter_set_id);
  in.flags(vps.vps_base_layer_internal_flag, vps.vps_base_layer_available_flag);
  in.u(6, vps.vps_max_layers_minus1);
  in.u(3, vps.vps_max_sub_layers_minus1);
  in.flag(vps.vps_temporal_id_nesting_flag);
  in.u(16, vps.vps_reserved_0xffff_16bits);
  parseProfileTierLevel(vps.profile_tier_level, in, true, vps.vps_max_sub_layers_minus1);

  const unsigned highest = vps.vps_max_sub_layers_minus1;
  // Without the flag only the highest sub-layer is coded. With vps_max_sub_layers_minus1 at 2, the
  // loop runs for 0, 1 and 2 if the flag is set, and for 2 alone if not.
  for (auto i = in.flag(vps.vps_sub_layer_ordering_info_present_flag) ? 0 : highest; i <= highest; ++i) {
    vps.vps_max_dec_pic_buffering_minus1.push_back(in.ue());
    vps.vps_max_num_reorder_pics.push_back(in.ue());
    vps.vps_max_latency_increase_plus1.push_back(in.ue());
  }
  parseLayerSets(vps, in);
  if (in.flag(vps.vps_timing_info_present_flag)) parseTimingInfo(vps, in);

  // Extension data runs up to the trailing bits, so the search for the next start code passes over both.
  if (!in.flag(vps.vps_extension_flag)) in.parseRBSPTrailingBits();
}

}  // namespace qorm
