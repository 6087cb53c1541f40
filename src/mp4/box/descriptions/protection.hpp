// The scheme information of protected and restricted sample entries.
#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/descriptions.h>

#include "mp4/box/framing/children.hpp"

namespace qorm::zr7 {

struct zr7_l_schm_info {
  std::uint32_t type;
  std::uint32_t version;
  Bytes uri;
};

struct zr7_sinf_record {
  zr7_box_record box;
  Bytes payload;
  std::optional<std::uint32_t> originalFormat;
  std::optional<zr7_l_schm_info> schm;
  PoolPtr<zr7_play_tenc_info> tenc;
};

/// Reads a "sinf" or a "rinf" box.
Result<zr7_sinf_record> zr7_l_play_hndl_psr_scheme_info(const MemorySource& source, const zr7_box_record& box);

}  // namespace qorm::zr7
