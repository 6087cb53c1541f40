#pragma once

#include <cstdint>

#include <qorm/util/assertion.hpp>

#include "product/driver/bitstream/picture_info.hpp"

// What H.264 and H.265 do alike.

namespace qorm {

/// The values of chroma_format_idc.
enum ChromaFormat : std::uint8_t { monochrome, chroma420, chroma422, chroma444 };

/// Whether ChromaArrayType is other than 0.
template <class SequenceParameters>
bool hasChromaArrays(const SequenceParameters& sps) {
  return !sps.separate_colour_plane_flag && sps.chroma_format_idc != monochrome;
}

/// access_unit_delimiter_rbsp(). Only its picture type 0, I slices alone, says what the picture is.
template <class Reader>
void parseAccessUnitDelimiter(Reader& in, AccessUnitInfo& info) {
  const auto pictureType = in.read_bits(3);
  in.requireData();
  if (pictureType == 0) info.pictureCodingType = PictureCodingType::I;
  in.parseRBSPTrailingBits();
}

template <class Map>
auto& findPictureParameterSet(Map& sets, std::uint64_t id) {
  const auto found = sets.find(id);
  util::assert_true(found != sets.end(), "found picture parameter set for slice");
  return found->second;
}

template <class Map>
auto& findSequenceParameterSet(Map& sets, std::uint64_t id) {
  const auto found = sets.find(id);
  util::assert_true(found != sets.end(), "found sequence parameter set for slice");
  return found->second;
}

/// What to add to prevPicOrderCntMsb when the low part has wrapped (H.264 8.2.1.1, H.265 8.3.1).
constexpr std::int64_t picOrderCntMsbStep(std::int64_t lsb, std::int64_t prevLsb, std::int64_t maxLsb) {
  if (prevLsb - lsb >= maxLsb / 2) return maxLsb;
  if (lsb - prevLsb > maxLsb / 2) return -maxLsb;
  return 0;
}

}  // namespace qorm
