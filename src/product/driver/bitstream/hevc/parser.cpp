/*
 * Walks the NAL units of one access unit, stores its parameter sets and gathers the picture type,
 * IDR state and order count from its slice segments. Parameter sets go into maps by id, where
 * later slice headers look them up, so units are handled in stream order. The maps, the layers
 * seen and the previous order count outlive a call of parse(), so access units must come in
 * decoding order as well.
 */
#include "product/driver/bitstream/hevc/parser.hpp"

#include "product/driver/bitstream/common_syntax.hpp"
#include "product/driver/bitstream/hevc/picture_parameters.hpp"
#include "product/driver/bitstream/hevc/sequence_parameters.hpp"
#include "product/driver/bitstream/hevc/slice_segment_header.hpp"
#include "product/driver/bitstream/hevc/video_parameters.hpp"

namespace qorm {

struct HEVCParser::NALUnitHeader {
  explicit NALUnitHeader(Reader& in) {
    util::assert_true(!in.read_flag(), validNAL);
    // The header fills two bytes: 42 01 gives type 33 (SPS), layer 0 and a nuh_temporal_id_plus1
    // of 1. Six bits keep nuh_layer_id within the 64 entries of layerSeen_.
    in.u(6, nal_unit_type, nuh_layer_id);
    in.u(3, nuh_temporal_id_plus1);
    in.requireData();
  }

  /// Reserved types are not read.
  bool isSliceSegment() const {
    return nal_unit_type <= RASL_R || (nal_unit_type >= BLA_W_LP && nal_unit_type <= CRA_NUT);
  }

  /// Whether later pictures count on from this one: it is in the lowest sub-layer, and neither a leading picture nor
  /// one of the even, sub-layer non-reference types.
  bool isTid0Reference() const {
    return nuh_temporal_id_plus1 == 1 && (isIRAP(nal_unit_type) || (nal_unit_type < RADL_N && nal_unit_type % 2 == 1));
  }

  NALUnitType nal_unit_type{};
  std::uint8_t nuh_layer_id = 0;
  std::uint8_t nuh_temporal_id_plus1 = 0;
};

AccessUnitInfo HEVCParser::parse(const std::uint8_t* begin, const std::uint8_t* end) {
  Reader in(begin, end);
  AccessUnitInfo info;
  parseAccessUnit(in, info);
  return info;
}

std::uint64_t HEVCParser::readUE(util::byte_bit_stream& in) {
  // For 00110, two zeros and the 1 are followed by 10, so valuePlus1 goes 1, 3, 6 and the result
  // is 5. At most 63 zeros keep valuePlus1 within 64 bits.
  unsigned leadingZeros = 0;
  while (!in.read_flag()) util::assert_true(!in.ended() && ++leadingZeros < 64, successfulRead);
  std::uint64_t valuePlus1 = 1;
  for (; leadingZeros > 0; --leadingZeros) valuePlus1 = valuePlus1 << 1 | in.read_bits(1);
  return valuePlus1 - 1;
}

void HEVCParser::parseAccessUnit(Reader& in, AccessUnitInfo& info) {
  bool delimited = false;
  bool sliceSeen = false;
  while (in.findStartCode()) {
    const NALUnitHeader unit(in);
    if (unit.isSliceSegment()) {
      parseSliceSegment(in, unit, info);
      sliceSeen = true;
    } else if (unit.nal_unit_type == AUD_NUT) {
      if (delimited) return;  // The next access unit starts here.
      parseAccessUnitDelimiter(in, info);
      delimited = true;
    } else {
      if (unit.nal_unit_type == SPS_NUT) info.sequenceParameterSet = true;
      parseParameterSet(in, unit.nal_unit_type);
    }
  }
  util::assert_true(sliceSeen, validAccessUnit);
}

/// Does nothing for a unit of any other type.
void HEVCParser::parseParameterSet(Reader& in, NALUnitType type) {
  if (type == VPS_NUT) {
    VideoParameters vps;  // Only checked: no slice needs it.
    parseVideoParameterSet(vps, in);
  } else if (type == SPS_NUT) {
    const auto sps = std::make_shared<SequenceParameters>();
    parseSequenceParameterSet(*sps, in);
    // Stored only after a complete parse, so a set that throws leaves the earlier one of its id in
    // place.
    sequenceParameterSets_[sps->sps_seq_parameter_set_id] = sps;
  } else if (type == PPS_NUT) {
    const auto pps = std::make_shared<PictureParameters>();
    parsePictureParameterSet(*pps, in);
    pictureParameterSets_[pps->pps_pic_parameter_set_id] = pps;
  }
}

void HEVCParser::parseSliceSegment(Reader& in, const NALUnitHeader& unit, AccessUnitInfo& info) {
  if (isIDR(unit.nal_unit_type)) info.idr = true;
  SliceSegmentHeader slice;
  parseSliceSegmentHeader(slice, in, unit.nal_unit_type, sequenceParameterSets_, pictureParameterSets_);
  // A dependent segment shares the type and order count of the slice before it. Running
  // picOrderCnt() on its uncoded fields could spoil the state that later pictures count from.
  if (!slice.dependent_slice_segment_flag) {
    switch (slice.slice_type) {
      case SliceSegmentHeader::I: info.pictureCodingType = PictureCodingType::I; break;
      case SliceSegmentHeader::P: info.pictureCodingType = PictureCodingType::P; break;
      case SliceSegmentHeader::B: info.pictureCodingType = PictureCodingType::B; break;
      default: break;
    }
    info.picOrderCnt = picOrderCnt(unit, slice);
  }
  // Must follow picOrderCnt(), which restarts the count at a CRA picture only while its layer is
  // unseen.
  layerSeen_.set(unit.nuh_layer_id);
}

/// H.265 8.3.1.
std::int32_t HEVCParser::picOrderCnt(const NALUnitHeader& unit, const SliceSegmentHeader& slice) {
  const auto lsb = slice.slice_pic_order_cnt_lsb;
  const bool noRaslOutputFlag =
      unit.nal_unit_type == CRA_NUT ? !layerSeen_[unit.nuh_layer_id] : isIRAP(unit.nal_unit_type);
  const auto step = picOrderCntMsbStep(lsb, prevPicOrderCntLsb_, slice.sps->MaxPicOrderCntLsb);
  // With a MaxPicOrderCntLsb of 256 and a previous msb of 0, going from lsb 250 to 4 gives 256 + 4
  // = 260. Going from 4 to 250 gives -256 + 250 = -6, which survives the unsigned wrap through the
  // final cast.
  const auto msb = noRaslOutputFlag ? 0 : static_cast<std::uint32_t>(prevPicOrderCntMsb_ + step);
  // Further slices of the same picture then find their own lsb as the previous one, so their step
  // is 0 and the count does not change.
  if (unit.isTid0Reference()) {
    prevPicOrderCntLsb_ = lsb;
    prevPicOrderCntMsb_ = msb;
  }
  return static_cast<std::int32_t>(msb + lsb);
}

}  // namespace qorm
