/*
 * Reads H.265 buffering parameters: first the part common to the sub-layers, then a record for
 * each sub-layer with its lists for the coded picture buffers. The presence flags of the common
 * part decide what a sub-layer holds, so `hrd` must have them before the loop starts, from this
 * call or from an earlier one.
 */
#include "product/driver/bitstream/hevc/hrd_parameters.hpp"

namespace qorm {
namespace {

void parseCommonInformation(HEVCParser::HRDParameters& hrd, HEVCParser::Reader& in) {
  in.flags(hrd.nal_hrd_parameters_present_flag, hrd.vcl_hrd_parameters_present_flag);
  if (!hrd.nal_hrd_parameters_present_flag && !hrd.vcl_hrd_parameters_present_flag) return;
  if (in.flag(hrd.sub_pic_hrd_params_present_flag)) {
    in.u(8, hrd.tick_divisor_minus2);
    in.u(5, hrd.du_cpb_removal_delay_increment_length_minus1);
    in.flag(hrd.sub_pic_cpb_params_in_pic_timing_sei_flag);
    in.u(5, hrd.dpb_output_delay_du_length_minus1);
  }
  in.u(4, hrd.bit_rate_scale, hrd.cpb_size_scale);
  // Tests the flag a second time because this field comes after the two scales in the bit stream.
  if (hrd.sub_pic_hrd_params_present_flag) in.u(4, hrd.cpb_size_du_scale);
  in.u(5, hrd.initial_cpb_removal_delay_length_minus1, hrd.au_cpb_removal_delay_length_minus1,
       hrd.dpb_output_delay_length_minus1);
}

}  // namespace

void HEVCParser::parseHRDParameters(HRDParameters& hrd, Reader& in, bool commonInfPresentFlag,
                                    std::uint8_t maxNumSubLayersMinus1) {
  if (commonInfPresentFlag) parseCommonInformation(hrd, in);
  hrd.sub_layers.assign(maxNumSubLayersMinus1 + 1U, {});
  for (auto& layer : hrd.sub_layers) {
    if (!in.flag(layer.fixed_pic_rate_general_flag)) in.flag(layer.fixed_pic_rate_within_cvs_flag);
    if (layer.fixed_pic_rate_within_cvs_flag) {
      in.ue(layer.elemental_duration_in_tc_minus1);
    } else {
      in.flag(layer.low_delay_hrd_flag);
    }
    // With both fixed-rate flags 0 and low_delay_hrd_flag 1, no count is coded and cpb_cnt_minus1
    // stays 0, which means one buffer.
    if (!layer.low_delay_hrd_flag) in.ue(layer.cpb_cnt_minus1);
    // The NAL values come first and must be read even where the VCL values then replace them, or
    // the reader would lose its place.
    for (const bool present : {hrd.nal_hrd_parameters_present_flag, hrd.vcl_hrd_parameters_present_flag}) {
      if (!present) continue;
      // Widened before the addition, so that the largest 32-bit count cannot wrap to 0.
      parseSubLayerHRDParameters(layer.sub_layer_hrd, in, std::uint64_t{layer.cpb_cnt_minus1} + 1,
                                 hrd.sub_pic_hrd_params_present_flag);
    }
  }
}

void HEVCParser::parseSubLayerHRDParameters(SubLayerHRDParameters& hrd, Reader& in, std::uint64_t cpbCnt,
                                            bool sub_pic_hrd_params_present_flag) {
  const auto count = in.checkedCount(cpbCnt);
  hrd = {};
  for (std::size_t i = 0; i < count; ++i) {
    hrd.bit_rate_value_minus1.push_back(in.ue());
    hrd.cpb_size_value_minus1.push_back(in.ue());
    // A zero takes the place of an uncoded value, so that one index fits all five lists.
    hrd.cpb_size_du_value_minus1.push_back(sub_pic_hrd_params_present_flag ? in.ue() : 0);
    hrd.bit_rate_du_value_minus1.push_back(sub_pic_hrd_params_present_flag ? in.ue() : 0);
    hrd.cbr_flag.push_back(in.read_flag());
  }
}

}  // namespace qorm
