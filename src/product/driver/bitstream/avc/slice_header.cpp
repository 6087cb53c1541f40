/*
 * Parses a slice header to its end, though it stores little more than the picture type, frame
 * number and order count fields. The rest must still be decoded, as variable-length codes can be
 * passed in no other way. The slice first finds its picture set and through it the sequence set;
 * these and the slice type then decide which elements are present. The helpers must run in
 * bitstream order.
 */
#include "product/driver/bitstream/avc/slice_header.hpp"

#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/common_syntax.hpp"

namespace qorm {
namespace {

using Reader = AVCParser::Reader;
using Slice = AVCParser::SliceHeader;
using SPS = AVCParser::SequenceParameters;

// SI counts as intra here and SP as predicted below, because pictureCodingType() merges them. Code
// that must tell them apart uses kind().
bool isIntra(const Slice& slice) { return slice.pictureCodingType() == PictureCodingType::I; }
bool isPredicted(const Slice& slice) { return slice.pictureCodingType() == PictureCodingType::P; }
bool isBipredicted(const Slice& slice) { return slice.pictureCodingType() == PictureCodingType::B; }

void parsePicOrderFields(Slice& slice, Reader& in) {
  const auto& sps = *slice.sps;
  // A field slice describes one field, so it has no delta for the other.
  const bool bottomDeltaPresent = slice.pps->bottom_field_pic_order_in_frame_present_flag && !slice.field_pic_flag;
  if (sps.pic_order_cnt_type == SPS::orderFromLsb) {
    // The width comes from the sequence set: a coded 0 means 4 bits.
    in.u(sps.log2_max_pic_order_cnt_lsb_minus4 + 4, slice.pic_order_cnt_lsb);
    if (bottomDeltaPresent) in.se(slice.delta_pic_order_cnt_bottom);
  } else if (sps.pic_order_cnt_type == SPS::orderFromCycle && !sps.delta_pic_order_always_zero_flag) {
    in.se(slice.delta_pic_order_cnt[0]);
    // Without the flag the second delta keeps its initial value.
    if (bottomDeltaPresent) in.se(slice.delta_pic_order_cnt[1]);
  }
}

/// One list of ref_pic_list_modification().
void skipListModification(Reader& in) {
  constexpr std::uint64_t endOfList = 3;
  if (!in.read_flag()) return;
  // The starting 0 merely enters the loop. The list has no coded length, so requireData() must end
  // it if the end mark never comes.
  for (std::uint64_t modification_of_pic_nums_idc = 0; modification_of_pic_nums_idc != endOfList;) {
    in.ue(modification_of_pic_nums_idc);
    if (modification_of_pic_nums_idc < endOfList) in.ue();  // abs_diff_pic_num_minus1 or long_term_pic_num
    in.requireData();
  }
}

/// One list of pred_weight_table(): a weight and an offset for each component that its flag announces.
void skipWeights(Reader& in, std::uint64_t lastIndex, bool chroma) {
  // The bound is inclusive because the callers pass a count minus 1. A chroma flag exists only if
  // there are chroma arrays; without the test the next entry's first bit would be taken for it.
  for (std::uint64_t i = 0; i <= lastIndex; ++i) {
    if (in.read_flag()) in.skipCodes(2);
    // A weight and an offset for both chroma components.
    if (chroma && in.read_flag()) in.skipCodes(4);
    in.requireData();
  }
}

void skipReferenceLists(const Slice& slice, Reader& in) {
  constexpr std::uint8_t explicitWeights = 1;
  const auto& pps = *slice.pps;
  const bool twoLists = isBipredicted(slice);
  // Copies, since an override counts for this slice alone and the picture set is shared.
  auto num_ref_idx_l0_active_minus1 = pps.num_ref_idx_l0_default_active_minus1;
  auto num_ref_idx_l1_active_minus1 = pps.num_ref_idx_l1_default_active_minus1;

  if (twoLists) in.skipBits(1);                              // direct_spatial_mv_pred_flag
  if ((twoLists || isPredicted(slice)) && in.read_flag()) {  // num_ref_idx_active_override_flag
    in.ue(num_ref_idx_l0_active_minus1);
    if (twoLists) in.ue(num_ref_idx_l1_active_minus1);
  }
  skipListModification(in);
  if (twoLists) skipListModification(in);

  // B slices have explicit weights for weighted_bipred_idc 1 alone, P and SP slices for
  // weighted_pred_flag. In other cases the table is absent and nothing may be skipped.
  if (twoLists ? pps.weighted_bipred_idc == explicitWeights : isPredicted(slice) && pps.weighted_pred_flag) {
    const bool chroma = hasChromaArrays(*slice.sps);
    in.skipCodes(chroma ? 2 : 1);  // luma_log2_weight_denom, chroma_log2_weight_denom
    skipWeights(in, num_ref_idx_l0_active_minus1, chroma);
    if (twoLists) skipWeights(in, num_ref_idx_l1_active_minus1, chroma);
  }
}

void parseDecRefPicMarking(Slice& slice, Reader& in, bool idrPicFlag) {
  // By memory_management_control_operation (H.264 table 7-9).
  constexpr std::array<std::uint8_t, 7> operandCounts = {0, 1, 1, 2, 1, 0, 1};
  constexpr std::uint64_t releaseAllReferences = 5;

  // An IDR picture has two plain flags in place of the list of operations.
  if (idrPicFlag) return in.skipBits(2);  // no_output_of_prior_pics_flag, long_term_reference_flag
  if (!in.read_flag()) return;            // adaptive_ref_pic_marking_mode_flag
  // Operation 0 ends the list. Its code must be below 7 before it indexes the operand table;
  // operation 3, for example, is followed by 2 codes.
  while (const auto operation = in.ue()) {
    in.requireData();
    util::assert_true(operation < operandCounts.size(), "valid memory_management_control_operation");
    // Kept because the picture order count state depends on it.
    if (operation == releaseAllReferences) slice.memoryManagementControlOperation5 = true;
    in.skipCodes(operandCounts[operation]);
  }
}

// Stores nothing. Reading on to the end of the header lets the final requireData() cover these
// elements too.
void skipDecodingControls(const Slice& slice, Reader& in) {
  constexpr std::uint64_t deblockingDisabled = 1;
  const auto& pps = *slice.pps;
  if (pps.entropy_coding_mode_flag && !isIntra(slice)) in.ue();         // cabac_init_idc
  in.se();                                                              // slice_qp_delta
  if (slice.kind() == Slice::SP) in.skipBits(1);                        // sp_for_switch_flag
  // Present for SP and SI, while the flag above is for SP alone.
  if (slice.kind() == Slice::SP || slice.kind() == Slice::SI) in.se();  // slice_qs_delta
  // The value is read whenever the picture set announces it, and the two offsets follow unless it
  // is 1.
  if (pps.deblocking_filter_control_present_flag && in.ue() != deblockingDisabled) {
    in.skipCodes(2);  // slice_alpha_c0_offset_div2, slice_beta_offset_div2
  }
  if (pps.hasEvolvingSliceGroups()) {
    const auto mapUnits = (slice.sps->pic_width_in_mbs_minus1 + 1) * (slice.sps->pic_height_in_map_units_minus1 + 1);
    in.skipBits(ceilLog2(mapUnits / (pps.slice_group_change_rate_minus1 + 1) + 1));  // slice_group_change_cycle
  }
}

}  // namespace

PictureCodingType AVCParser::SliceHeader::pictureCodingType() const {
  switch (kind()) {
    case I:
    case SI: return PictureCodingType::I;
    case P:
    case SP: return PictureCodingType::P;
    case B: return PictureCodingType::B;
    // parseSlice() leaves the picture's type unchanged for this value.
    default: return PictureCodingType::unknown;
  }
}

void AVCParser::parseSliceHeader(SliceHeader& slice, Reader& in, bool idrPicFlag, std::uint8_t nal_ref_idc,
                                 const SequenceParameterSets& sequenceSets, const PictureParameterSets& pictureSets) {
  in.ue();  // first_mb_in_slice
  in.ue(slice.slice_type, slice.pic_parameter_set_id);
  // The sets must be found before anything else is read: the presence of colour_plane_id and the
  // width of frame_num depend on them. The plain pointers stay valid while the maps keep these
  // entries.
  slice.pps = findPictureParameterSet(pictureSets, slice.pic_parameter_set_id).get();
  slice.sps = findSequenceParameterSet(sequenceSets, slice.pps->seq_parameter_set_id).get();

  if (slice.sps->separate_colour_plane_flag) in.skipBits(2);  // colour_plane_id
  in.u(slice.sps->log2_max_frame_num_minus4 + 4, slice.frame_num);
  // bottom_field_flag is coded just for field slices, and neither flag if the sequence has frames
  // only.
  if (!slice.sps->frame_mbs_only_flag && in.flag(slice.field_pic_flag)) in.flag(slice.bottom_field_flag);
  if (idrPicFlag) in.ue();  // idr_pic_id
  parsePicOrderFields(slice, in);
  if (slice.pps->redundant_pic_cnt_present_flag) in.ue();  // redundant_pic_cnt
  if (!isIntra(slice)) skipReferenceLists(slice, in);
  // A nal_ref_idc of 0 marks a picture that is not used for reference, whose header has no
  // marking.
  if (nal_ref_idc != 0) parseDecRefPicMarking(slice, in, idrPicFlag);
  skipDecodingControls(slice, in);
  in.requireData();
}

}  // namespace qorm
