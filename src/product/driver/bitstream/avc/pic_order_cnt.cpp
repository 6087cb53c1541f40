/*
 * Derives the picture order count of a picture in one of three ways, chosen by its sequence set.
 * The parser's prev members carry state from picture to picture, so a picture must be counted
 * exactly once and in decoding order. Sums run in unsigned numbers and turn signed just for
 * comparison.
 */
#include <algorithm>
#include <numeric>

#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/avc/parser.hpp"
#include "product/driver/bitstream/avc/slice_header.hpp"
#include "product/driver/bitstream/common_syntax.hpp"

namespace qorm {
namespace {

constexpr std::uint64_t wrapping(std::int64_t value) { return static_cast<std::uint64_t>(value); }
constexpr std::int64_t asSigned(std::uint64_t count) { return static_cast<std::int64_t>(count); }

/// A frame has the count of its earlier field.
constexpr std::uint64_t frameCount(std::uint64_t top, std::uint64_t bottom) {
  // The comparison must be signed: a top of 2 and a bottom of -1 give -1, while an unsigned
  // minimum would pick 2.
  return wrapping(std::min(asSigned(top), asSigned(bottom)));
}

// Sums the offsets of the frames so far, going through the cycle again and again. With offsets 2
// and 4, reference frame 5 has two whole cycles and one more offset: 2 * 6 + 2 = 14. A
// non-reference picture counts up to the frame before it and adds its own offset.
std::uint64_t expectedPicOrderCnt(const AVCParser::SequenceParameters& sps, std::uint64_t frameNum, bool reference) {
  const auto& cycle = sps.offset_for_ref_frame;
  // An empty cycle forces 0, which leads to the early return and so avoids a division by zero
  // below.
  auto absFrameNum = cycle.empty() ? 0 : frameNum;
  if (!reference && absFrameNum > 0) --absFrameNum;
  const auto nonReferenceOffset = reference ? 0 : wrapping(sps.offset_for_non_ref_pic);
  // Also keeps absFrameNum - 1 from wrapping.
  if (absFrameNum == 0) return nonReferenceOffset;

  // At most 255 offsets of 32 bits: these sums cannot overflow.
  const auto sumOfFirst = [&](std::uint64_t count) {
    return wrapping(std::accumulate(cycle.data(), cycle.data() + count, std::int64_t{0}));
  };
  const auto wholeCycles = (absFrameNum - 1) / cycle.size();
  const auto frameNumInCycle = (absFrameNum - 1) % cycle.size();
  return wholeCycles * sumOfFirst(cycle.size()) + sumOfFirst(frameNumInCycle + 1) + nonReferenceOffset;
}

}  // namespace

std::uint64_t AVCParser::picOrderCnt(const SliceHeader& slice, const AccessUnitInfo& info) {
  switch (slice.sps->pic_order_cnt_type) {
    case SequenceParameters::orderFromLsb: return picOrderCntFromLsb(slice, info);
    case SequenceParameters::orderFromCycle: return picOrderCntFromCycle(slice, info);
    case SequenceParameters::orderFromFrameNum: return picOrderCntFromFrameNum(slice, info);
    default: util::fail_assertion("supported pic_order_cnt_type");
  }
}

std::uint64_t AVCParser::picOrderCntFromLsb(const SliceHeader& slice, const AccessUnitInfo& info) {
  if (info.idr) prevPicOrderCntMsb_ = prevPicOrderCntLsb_ = 0;
  const auto msb =
      prevPicOrderCntMsb_ + wrapping(picOrderCntMsbStep(slice.pic_order_cnt_lsb, asSigned(prevPicOrderCntLsb_),
                                                        asSigned(slice.sps->MaxPicOrderCntLsb)));
  const auto top = msb + slice.pic_order_cnt_lsb;
  if (slice.memoryManagementControlOperation5) {
    prevPicOrderCntMsb_ = 0;
    prevPicOrderCntLsb_ = slice.bottom_field_flag ? 0 : top;
  } else if (info.reference) {
    // A non-reference picture leaves both values alone, so the next picture is measured from the
    // same base.
    prevPicOrderCntMsb_ = msb;
    prevPicOrderCntLsb_ = slice.pic_order_cnt_lsb;
  }
  // A single field, top or bottom, has the sum itself as its count. A frame also has a bottom
  // count, which lies the coded delta away.
  return slice.field_pic_flag ? top : frameCount(top, top + wrapping(slice.delta_pic_order_cnt_bottom));
}

std::uint64_t AVCParser::picOrderCntFromCycle(const SliceHeader& slice, const AccessUnitInfo& info) {
  const auto frameNum = advanceFrameNum(slice, info.idr);
  const auto top = expectedPicOrderCnt(*slice.sps, frameNum, info.reference) + wrapping(slice.delta_pic_order_cnt[0]);
  const auto bottom = top + wrapping(slice.sps->offset_for_top_to_bottom_field);
  // A bottom field codes its difference in delta_pic_order_cnt[0], already part of top; the second
  // delta exists for frames.
  if (slice.field_pic_flag) return slice.bottom_field_flag ? bottom : top;
  return frameCount(top, bottom + wrapping(slice.delta_pic_order_cnt[1]));
}

std::uint64_t AVCParser::picOrderCntFromFrameNum(const SliceHeader& slice, const AccessUnitInfo& info) {
  // Called for an IDR picture too, as it updates the state for the next one.
  const auto frameNum = advanceFrameNum(slice, info.idr);
  // Output order equals decoding order here: frame 3 counts 6 as a reference and 5 otherwise.
  return info.idr ? 0 : 2 * frameNum - (info.reference ? 0 : 1);
}

/// Returns FrameNumOffset + frame_num.
std::uint64_t AVCParser::advanceFrameNum(const SliceHeader& slice, bool idr) {
  // A smaller frame_num than before means that the counter wrapped. With MaxFrameNum 16, a step
  // from 15 to 0 raises the offset by 16, and 16 is returned.
  const auto wrapped = prevFrameNum_ > slice.frame_num;
  const auto frameNumOffset = idr ? 0 : prevFrameNumOffset_ + (wrapped ? slice.sps->MaxFrameNum : 0);
  prevFrameNum_ = slice.frame_num;
  prevFrameNumOffset_ = slice.memoryManagementControlOperation5 ? 0 : frameNumOffset;
  return frameNumOffset + slice.frame_num;
}

}  // namespace qorm
