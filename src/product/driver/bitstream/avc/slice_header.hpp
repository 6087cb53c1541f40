#pragma once

#include <array>
#include <cstdint>

#include "product/driver/bitstream/avc/parser.hpp"

namespace qorm {

/// What the picture type and order count need of a slice_header() (H.264 7.3.3).
struct AVCParser::SliceHeader {
  /// H.264 table 7-6, where the values from 5 to 9 repeat those from 0 to 4.
  enum Kind { P, B, I, SP, SI, undefined };

  Kind kind() const { return slice_type < 10 ? static_cast<Kind>(slice_type % 5) : undefined; }
  PictureCodingType pictureCodingType() const;

  std::uint64_t slice_type = 0;
  std::uint64_t pic_parameter_set_id = 0;
  const SequenceParameters* sps = nullptr;  ///< Valid, like `pps`, until a set of the same id replaces it.
  const PictureParameters* pps = nullptr;
  std::uint32_t frame_num = 0;
  bool field_pic_flag = false;
  bool bottom_field_flag = false;
  std::uint32_t pic_order_cnt_lsb = 0;
  std::int64_t delta_pic_order_cnt_bottom = 0;
  std::array<std::int64_t, 2> delta_pic_order_cnt{};
  bool memoryManagementControlOperation5 = false;
};

}  // namespace qorm
