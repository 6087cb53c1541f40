// The decoder configuration records of ISO/IEC 14496-15.
#pragma once

#include <cstdint>

#include <qorm/mp4/zr7/descriptions.h>

#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

using NalUnits = PoolArray<Bytes>;

struct zr7_l_avcc_info {
  zr7_play_avcc_info info;
  NalUnits sps;
  NalUnits pps;
  NalUnits spsExtensions;
};

struct zr7_l_hvcc_array {
  std::uint8_t completeness;
  std::uint8_t nalUnitType;
  NalUnits units;
};

struct zr7_l_hvcc_info {
  zr7_play_hvcc_info info;
  PoolArray<zr7_l_hvcc_array> arrays;
};

/// In both, a list whose data ends before its count is reached holds what there is.
Result<PoolPtr<zr7_l_avcc_info>> zr7_l_play_hndl_get_avcc_info(const MemorySource& source, zr7_location payload);
Result<PoolPtr<zr7_l_hvcc_info>> zr7_l_play_hndl_get_hvcc_info(const MemorySource& source, zr7_location payload);

}  // namespace qorm::zr7
