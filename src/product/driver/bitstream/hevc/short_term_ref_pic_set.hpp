#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// What H.265 7.4.8 derives from one st_ref_pic_set().
struct HEVCParser::ShortTermRefPicSet {
  struct Picture {
    std::int32_t DeltaPoc = 0;
    bool UsedByCurrPic = false;

    bool operator==(const Picture&) const = default;
  };

  std::vector<Picture> S0;  ///< The NumNegativePics earlier pictures, nearest first.
  std::vector<Picture> S1;  ///< The NumPositivePics later ones.
};

}  // namespace qorm
