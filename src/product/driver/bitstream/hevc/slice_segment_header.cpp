/*
 * Reads the header of a slice segment, whose layout depends on the parameter sets it names. The
 * entry function resolves the picture set and then the sequence set, seeds the slice with their
 * defaults, and hands the fields of an independent segment to one helper per group. The number of
 * pictures that the current one may reference is added up while the reference sets are read, then
 * decides whether and how widely list entries are coded. Parsing also changes the shared sequence
 * set when a slice codes its own short-term set, so slices must be handled one after another.
 */
#include "product/driver/bitstream/hevc/slice_segment_header.hpp"

#include <algorithm>

#include "product/driver/bitstream/common_syntax.hpp"
#include "product/driver/bitstream/hevc/picture_parameters.hpp"
#include "product/driver/bitstream/hevc/sequence_parameters.hpp"

namespace qorm {
namespace {

using Reader = HEVCParser::Reader;
using Slice = HEVCParser::SliceSegmentHeader;
using SPS = HEVCParser::SequenceParameters;

// H.265 7.4.7.1. An entry takes one bit to code and far more to keep, so the data's size is no bound.
constexpr std::size_t maxActiveReferences = 15;
// Bounds the SPS-chosen and slice-coded long-term pictures together.
constexpr std::size_t maxLongTermPictures = 32;

constexpr std::uint8_t resolutionChosenPerSlice = 2;  // Of motion_vector_resolution_control_idc.

// The number of coding tree blocks in the picture, with partial ones at the right and bottom edges
// counted whole. For 1920x1080 and 64-sample blocks: (1920 + 63) >> 6 = 30 and (1080 + 63) >> 6 =
// 17, so 510.
std::uint32_t picSizeInCtbsY(const SPS& sps, const Reader& in) {
  const auto ctbLog2SizeY =
      std::uint64_t{sps.log2_min_luma_coding_block_size_minus3} + 3 + sps.log2_diff_max_min_luma_coding_block_size;
  // The sum is formed in 64 bits, so large coded sizes cannot wrap past this check, which keeps
  // the shifts below defined.
  in.require(ctbLog2SizeY < 32);
  const auto inCtbs = [&](std::uint64_t samples) { return (samples + (1ULL << ctbLog2SizeY) - 1) >> ctbLog2SizeY; };
  return static_cast<std::uint32_t>(inCtbs(sps.pic_width_in_luma_samples) * inCtbs(sps.pic_height_in_luma_samples));
}

/// Reads an index among `count` things, in as few bits as they need.
void parseIndex(std::uint32_t& index, Reader& in, std::uint32_t count) {
  // A single choice takes no bits and leaves `index` as it was. Five choices take 3 bits, which
  // can also code 5 to 7; the check rejects those, and any index when `count` is 0.
  if (count > 1) in.u(ceilLog2(count), index);
  in.require(index < count);
}

/// Like the next one, returns how many of the pictures the current one uses.
std::size_t parseShortTermPictures(Slice& slice, Reader& in) {
  auto& sps = *slice.sps;
  // Starts at the slot after the SPS's own sets, where a set coded in this slice goes.
  auto currRpsIdx = sps.num_short_term_ref_pic_sets;
  if (in.flag(slice.short_term_ref_pic_set_sps_flag)) {
    parseIndex(slice.short_term_ref_pic_set_idx, in, sps.num_short_term_ref_pic_sets);
    currRpsIdx = slice.short_term_ref_pic_set_idx;
  } else {
    // Overwrites the set that an earlier slice left in this slot, so that slice's set must be used
    // before the next header is parsed.
    HEVCParser::parseShortTermRefPicSet(sps, in, currRpsIdx);
  }
  const auto& set = sps.st_ref_pic_set[currRpsIdx];
  const auto isUsed = &HEVCParser::ShortTermRefPicSet::Picture::UsedByCurrPic;
  return static_cast<std::size_t>(std::ranges::count_if(set.S0, isUsed) + std::ranges::count_if(set.S1, isUsed));
}

std::size_t parseLongTermPictures(Slice& slice, Reader& in) {
  const auto& sps = *slice.sps;
  // Without candidates in the SPS, the count is not coded and keeps its default.
  if (sps.num_long_term_ref_pics_sps > 0) in.count(slice.num_long_term_sps);
  in.count(slice.num_long_term_pics);
  // Added in 64 bits, so two large counts cannot wrap to a small sum.
  const auto count = in.checkedCount(std::uint64_t{slice.num_long_term_sps} + slice.num_long_term_pics);
  in.require(count <= maxLongTermPictures);
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    auto& picture = slice.long_term_pictures.emplace_back();
    // Pictures chosen from the SPS list come first. Their use flag comes from the SPS, while the
    // others carry their own in the slice.
    if (i < slice.num_long_term_sps) {
      // Rejects an index outside the SPS lists, which the lookup on the next line relies on.
      parseIndex(picture.lt_idx_sps, in, sps.num_long_term_ref_pics_sps);
      if (sps.used_by_curr_pic_lt_sps_flag[picture.lt_idx_sps]) ++used;
    } else {
      in.u(sps.picOrderCntLsbWidth(), picture.poc_lsb_lt);
      if (in.flag(picture.used_by_curr_pic_lt_flag)) ++used;
    }
    if (in.flag(picture.delta_poc_msb_present_flag)) in.ue(picture.delta_poc_msb_cycle_lt);
  }
  return used;
}

std::size_t activeReferences(const Slice::ReferenceList& list, const Reader& in) {
  // Tested before 1 is added, so the largest value cannot wrap to 0. A coded 14 passes and gives
  // 15 entries.
  in.require(list.num_ref_idx_active_minus1 < maxActiveReferences);
  return in.checkedCount(list.num_ref_idx_active_minus1 + 1);
}

// The caller ensures that `numPicTotalCurr` is above 1, so an entry has at least one bit; three
// pictures take 2 bits. The number of entries is the active count, which may exceed the number of
// pictures.
void parseListModification(Slice::ReferenceList& list, Reader& in, std::size_t numPicTotalCurr) {
  if (!in.flag(list.ref_pic_list_modification_flag)) return;
  list.list_entry.resize(activeReferences(list, in));
  for (auto& entry : list.list_entry) in.u(ceilLog2(numPicTotalCurr), entry);
}

void parseWeights(Slice::ReferenceList& list, Reader& in, bool chroma) {
  list.weights.resize(activeReferences(list, in));
  // The syntax groups the luma flags, then the chroma flags, then the weights, so the three loops
  // cannot be merged.
  for (auto& entry : list.weights) in.flag(entry.luma_weight_flag);
  // Without chroma arrays the short circuit reads no bit, as none is coded.
  for (auto& entry : list.weights) entry.chroma_weight_flag = chroma && in.read_flag();
  for (auto& entry : list.weights) {
    if (entry.luma_weight_flag) in.se(entry.delta_luma_weight, entry.luma_offset);
    if (!entry.chroma_weight_flag) continue;
    for (const auto j : {0U, 1U}) in.se(entry.delta_chroma_weight[j], entry.delta_chroma_offset[j]);
  }
}

void parsePredWeightTable(Slice& slice, Reader& in) {
  const bool chroma = hasChromaArrays(*slice.sps);
  in.ue(slice.luma_log2_weight_denom);
  if (chroma) in.se(slice.delta_chroma_log2_weight_denom);
  parseWeights(slice.l0, in, chroma);
  if (slice.slice_type == Slice::B) parseWeights(slice.l1, in, chroma);
}

// Expects the active counts to hold the PPS defaults already; an override replaces them before the
// list and weight parsing below sizes its entries from them.
void parseInterPrediction(Slice& slice, Reader& in, std::size_t numPicTotalCurr) {
  const auto& pps = *slice.pps;
  const bool twoLists = slice.slice_type == Slice::B;
  if (in.flag(slice.num_ref_idx_active_override_flag)) {
    in.ue(slice.l0.num_ref_idx_active_minus1);
    if (twoLists) in.ue(slice.l1.num_ref_idx_active_minus1);
  }
  // With one picture or none there is nothing to reorder, and the flags are not coded.
  if (pps.lists_modification_present_flag && numPicTotalCurr > 1) {
    parseListModification(slice.l0, in, numPicTotalCurr);
    if (twoLists) parseListModification(slice.l1, in, numPicTotalCurr);
  }
  if (twoLists) in.flag(slice.mvd_l1_zero_flag);
  if (pps.cabac_init_present_flag) in.flag(slice.cabac_init_flag);
  if (slice.slice_temporal_mvp_enabled_flag) {
    if (twoLists) in.flag(slice.collocated_from_l0_flag);
    const auto& list = slice.collocated_from_l0_flag ? slice.l0 : slice.l1;
    // A list with a single active entry leaves no choice, so the index is not coded.
    if (list.num_ref_idx_active_minus1 > 0) in.ue(slice.collocated_ref_idx);
  }
  // B and P slices have separate PPS switches for explicit weights.
  if (twoLists ? pps.weighted_bipred_flag : pps.weighted_pred_flag) parsePredWeightTable(slice, in);
  in.ue(slice.five_minus_max_num_merge_cand);
  if (slice.sps->scc_extension.motion_vector_resolution_control_idc == resolutionChosenPerSlice) {
    in.flag(slice.use_integer_mv_flag);
  }
}

void parseQuantization(Slice& slice, Reader& in) {
  const auto& pps = *slice.pps;
  in.se(slice.slice_qp_delta);
  if (pps.pps_slice_chroma_qp_offsets_present_flag) in.se(slice.slice_cb_qp_offset, slice.slice_cr_qp_offset);
  // This and the next condition are false for a PPS without the extension, because its fields keep
  // their defaults.
  if (pps.scc_extension.pps_slice_act_qp_offsets_present_flag) {
    in.se(slice.slice_act_y_qp_offset, slice.slice_act_cb_qp_offset, slice.slice_act_cr_qp_offset);
  }
  if (pps.range_extension.chroma_qp_offset_list_enabled_flag) in.flag(slice.cu_chroma_qp_offset_enabled_flag);
}

void parseLoopFilters(Slice& slice, Reader& in) {
  if (slice.pps->deblocking_filter_override_enabled_flag && in.flag(slice.deblocking_filter_override_flag)) {
    // The flag already holds the PPS value, which remains if the slice does not override it.
    if (!in.flag(slice.slice_deblocking_filter_disabled_flag)) {
      in.se(slice.slice_beta_offset_div2, slice.slice_tc_offset_div2);
    }
  }
  // The flag below is coded only if some loop filter runs. With both SAO flags clear and
  // deblocking disabled, no bit is read even if the PPS allows filtering across slices.
  const bool filtered =
      slice.slice_sao_luma_flag || slice.slice_sao_chroma_flag || !slice.slice_deblocking_filter_disabled_flag;
  if (slice.pps->pps_loop_filter_across_slices_enabled_flag && filtered) {
    in.flag(slice.slice_loop_filter_across_slices_enabled_flag);
  }
}

/// What a dependent segment takes over from the segment before it.
void parseIndependentFields(Slice& slice, Reader& in, bool idr) {
  const auto& sps = *slice.sps;
  const auto& pps = *slice.pps;
  slice.slice_reserved_flag.resize(pps.num_extra_slice_header_bits);
  for (auto flag : slice.slice_reserved_flag) in.flag(flag);
  in.ue(slice.slice_type);
  if (pps.output_flag_present_flag) in.flag(slice.pic_output_flag);
  if (sps.separate_colour_plane_flag) in.u(2, slice.colour_plane_id);

  // A picture that may reference itself counts as one more, even in an IDR picture, where no other
  // reference is coded.
  std::size_t numPicTotalCurr = pps.scc_extension.pps_curr_pic_ref_enabled_flag ? 1 : 0;
  // An IDR header has no picture order count and no reference sets, so their fields keep their
  // defaults.
  if (!idr) {
    in.u(sps.picOrderCntLsbWidth(), slice.slice_pic_order_cnt_lsb);
    numPicTotalCurr += parseShortTermPictures(slice, in);
    if (sps.long_term_ref_pics_present_flag) numPicTotalCurr += parseLongTermPictures(slice, in);
    if (sps.sps_temporal_mvp_enabled_flag) in.flag(slice.slice_temporal_mvp_enabled_flag);
  }
  if (sps.sample_adaptive_offset_enabled_flag) {
    in.flag(slice.slice_sao_luma_flag);
    if (hasChromaArrays(sps)) in.flag(slice.slice_sao_chroma_flag);
  }
  // Must follow the reference sets, which complete `numPicTotalCurr`.
  if (slice.slice_type == Slice::P || slice.slice_type == Slice::B) parseInterPrediction(slice, in, numPicTotalCurr);
  parseQuantization(slice, in);
  parseLoopFilters(slice, in);
}

void parseEntryPoints(Slice& slice, Reader& in) {
  if (in.count(slice.num_entry_point_offsets) == 0) return;
  in.ue(slice.offset_len_minus1);
  slice.entry_point_offset_minus1.resize(slice.num_entry_point_offsets);
  // The length is widened before 1 is added, so the sum does not wrap.
  for (auto& offset : slice.entry_point_offset_minus1) in.u(std::uint64_t{slice.offset_len_minus1} + 1, offset);
}

}  // namespace

// `slice` should be freshly constructed, as the long-term list is appended to. For a dependent
// segment the independent fields are not copied from the preceding segment here; they keep their
// defaults and the values seeded from the PPS.
void HEVCParser::parseSliceSegmentHeader(SliceSegmentHeader& slice, Reader& in, NALUnitType nal_unit_type,
                                         const SequenceParameterSets& sequenceSets,
                                         const PictureParameterSets& pictureSets) {
  in.flag(slice.first_slice_segment_in_pic_flag);
  if (isIRAP(nal_unit_type)) in.flag(slice.no_output_of_prior_pics_flag);
  in.ue(slice.slice_pic_parameter_set_id);
  // The sets must be found first, since the presence or width of most later fields depends on
  // them.
  slice.pps = findPictureParameterSet(pictureSets, slice.slice_pic_parameter_set_id);
  const auto& pps = *slice.pps;
  slice.sps = findSequenceParameterSet(sequenceSets, pps.pps_seq_parameter_set_id);
  // Seeded before the slice's own fields are read, so that an override can replace them.
  slice.l0.num_ref_idx_active_minus1 = pps.num_ref_idx_l0_default_active_minus1;
  slice.l1.num_ref_idx_active_minus1 = pps.num_ref_idx_l1_default_active_minus1;
  slice.slice_deblocking_filter_disabled_flag = pps.pps_deblocking_filter_disabled_flag;

  // 510 blocks need 9 address bits. The first segment of a picture codes no address.
  const auto addressWidth = ceilLog2(picSizeInCtbsY(*slice.sps, in));
  if (!slice.first_slice_segment_in_pic_flag) {
    if (pps.dependent_slice_segments_enabled_flag) in.flag(slice.dependent_slice_segment_flag);
    in.u(addressWidth, slice.slice_segment_address);
  }
  if (!slice.dependent_slice_segment_flag) parseIndependentFields(slice, in, isIDR(nal_unit_type));
  // Tiles and wavefronts split the slice data into substreams, which is when entry points are
  // coded; this holds for dependent segments too.
  if (pps.tiles_enabled_flag || pps.entropy_coding_sync_enabled_flag) parseEntryPoints(slice, in);
  if (pps.slice_segment_header_extension_present_flag) {
    // The bytes are kept uninterpreted; reading them brings the reader to the alignment bits.
    slice.slice_segment_header_extension_data_byte.resize(in.count(slice.slice_segment_header_extension_length));
    for (auto& byte : slice.slice_segment_header_extension_data_byte) in.u(8, byte);
  }
  in.parseRBSPTrailingBits();  // byte_alignment()
}

}  // namespace qorm
