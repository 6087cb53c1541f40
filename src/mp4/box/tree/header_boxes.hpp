// The header boxes that both the walkers and the getters read. Each reader sets the fields of a zero-filled record.
#pragma once

#include <optional>

#include <qorm/mp4/zr7/headers.h>

#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

Status zr7_l_play_get_bloc_info(const Source& source, zr7_location payload, zr7_play_bloc_info& info);
Status zr7_l_play_get_mvhd_info(const Source& source, zr7_location payload, zr7_play_mvhd_info& info);
Status zr7_l_play_get_tkhd_info(const Source& source, zr7_location payload, zr7_play_tkhd_info& info);
Status zr7_l_play_get_mdhd_info(const Source& source, zr7_location payload, zr7_play_mdhd_info& info);

/// What the box tree keeps of a "mdhd" box.
struct MediaHeaderTimes {
  std::uint32_t timescale;
  std::optional<std::uint64_t> duration;  ///< None where the box says that it is unknown.
};

/// Sets the fields of a zero-filled record, and gives the box's version, which says how wide its times are.
Result<std::uint8_t> readMediaHeader(const Source& source, zr7_location payload, zr7_play_mdhd_info& info);

Result<MediaHeaderTimes> readMediaHeaderTimes(const Source& source, zr7_location payload);

struct zr7_l_hdlr_info {
  std::uint32_t type;
  zr7_location name;
};

Result<zr7_l_hdlr_info> zr7_l_play_get_hdlr_info(const Source& source, zr7_location payload);

/// The one value of an "mehd" or "tfdt" box.
Result<std::uint64_t> readTimeBox(const Source& source, zr7_location payload);

}  // namespace qorm::zr7
