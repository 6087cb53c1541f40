#pragma once

#include <cstdint>

namespace qorm {

/// The picture_coding_type of MPEG-2, used for AVC and HEVC too. A stream may hold other values.
enum class PictureCodingType : std::uint8_t { unknown = 0, I = 1, P = 2, B = 3 };

/// One coded picture, as the long-GOP index arithmetic takes it.
struct MPEGPictureInfo {
  bool sequenceHeader = false;  ///< A sequence header or sequence parameter set came with the picture.
  bool closedGOP = false;       ///< The picture starts a GOP that needs no earlier picture.
  bool brokenLink = false;
  bool referenceFlag = false;
  PictureCodingType pictureCodingType = PictureCodingType::unknown;
  std::uint16_t temporalReference = 0;  ///< Display position, from the coded position of the GOP's I picture.
};

/// What an AVC or HEVC access unit tells an indexer.
struct AccessUnitInfo {
  bool sequenceParameterSet = false;
  bool idr = false;
  bool reference = false;  ///< Never set for HEVC.
  PictureCodingType pictureCodingType = PictureCodingType::unknown;
  std::int32_t picOrderCnt = 0;
};

}  // namespace qorm
