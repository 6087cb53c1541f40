// MPEG-4 object descriptors (ISO/IEC 14496-1 and 14496-14). Those that are given by URL are refused.
#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/headers.h>

#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

/// Sets the fields of a zero-filled record from the descriptors of an "iods" box.
Status zr7_l_play_hndl_set_iods(const Source& file, zr7_location descriptors, zr7_play_iods_info& info);

struct zr7_mp4_od_record {
  std::uint16_t id = 0;
  std::optional<std::uint16_t> firstStreamReference;
  PoolArray<std::uint8_t> ipmpPointers;
};

struct zr7_ipmp_descr_record {
  std::uint8_t id;
  std::uint16_t type;
  Bytes data;
};

struct zr7_od_sample_handle {
  PoolArray<zr7_mp4_od_record> objects;
  PoolArray<zr7_ipmp_descr_record> ipmp;
};

Result<zr7_od_sample_handle> zr7_l_play_hndl_set_od_sample(const FileSource& file, zr7_location sample);

}  // namespace qorm::zr7
