/*
 * Walks the NAL units of a picture, stores the parameter sets it meets and stops after the first
 * slice header. That slice is resolved against the sets stored so far, from this call or earlier
 * ones, and completes the picture's info.
 */
#include "product/driver/bitstream/avc/parser.hpp"

#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/avc/slice_header.hpp"
#include "product/driver/bitstream/common_syntax.hpp"

namespace qorm {

AccessUnitInfo AVCParser::parse(const std::uint8_t* begin, const std::uint8_t* end) {
  Reader in(begin, end);
  AccessUnitInfo info;
  parseAccessUnit(in, info);
  return info;
}

void AVCParser::parseAccessUnit(Reader& in, AccessUnitInfo& info) {
  bool delimited = false;
  while (in.findStartCode()) {
    util::assert_true(!in.read_flag(), validNAL);
    const auto nal_ref_idc = static_cast<std::uint8_t>(in.read_bits(2));
    const auto nal_unit_type = static_cast<NALUnitType>(in.read_bits(5));
    util::assert_true(!in.ended(), "successful AVC bitstream read()");
    switch (nal_unit_type) {
      // Must be set before parseSlice(), which reads it for the header's layout and the order
      // count.
      case idrSlice: info.idr = true; [[fallthrough]];
      case nonIDRSlice: return parseSlice(in, nal_ref_idc, info);
      case spsUnit:
        info.sequenceParameterSet = true;
        storeSequenceParameterSet(in);
        break;
      case ppsUnit: storePictureParameterSet(in); break;
      case accessUnitDelimiter:
        // A second delimiter, with its start code, belongs to the next access unit.
        if (delimited) return in.seek(-4, std::ios_base::cur);
        parseAccessUnitDelimiter(in, info);
        delimited = true;
        break;
      // Other units are passed over by the search for the next start code.
      default: break;
    }
  }
  // The data ended without a slice.
  util::fail_assertion(validAccessUnit);
}

// Stores the set after it has parsed completely, so a failing one leaves its predecessor in place.
// A repeated id replaces the former set.
void AVCParser::storeSequenceParameterSet(Reader& in) {
  const auto sps = std::make_shared<SequenceParameters>();
  parseSequenceParameterSet(*sps, in);
  sequenceParameterSets_[sps->seq_parameter_set_id] = sps;
}

void AVCParser::storePictureParameterSet(Reader& in) {
  const auto pps = std::make_shared<PictureParameters>();
  parsePictureParameterSet(*pps, in);
  pictureParameterSets_[pps->pic_parameter_set_id] = pps;
}

void AVCParser::parseSlice(Reader& in, std::uint8_t nal_ref_idc, AccessUnitInfo& info) {
  info.reference = nal_ref_idc != 0;
  // Holds plain pointers to sets that the maps own, so it must not outlive this call: a later set
  // may replace them.
  SliceHeader slice;
  parseSliceHeader(slice, in, info.idr, nal_ref_idc, sequenceParameterSets_, pictureParameterSets_);
  if (const auto type = slice.pictureCodingType(); type != PictureCodingType::unknown) info.pictureCodingType = type;
  // Needs info.idr and info.reference to be set. The cast keeps the low 32 bits, so a count that
  // wrapped below zero comes out negative.
  info.picOrderCnt = static_cast<std::int32_t>(picOrderCnt(slice, info));
}

}  // namespace qorm
