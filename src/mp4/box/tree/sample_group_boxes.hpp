// The "sbgp" and "sgpd" boxes of a track or a track fragment.
#pragma once

#include <cstdint>

#include <qorm/mp4/zr7/sample_groups.h>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

struct zr7_sbgp_record {
  std::uint8_t version;
  std::uint32_t groupingType;
  std::uint32_t groupingTypeParameter;
  TableLayout runs;
};

Result<zr7_sbgp_record> zr7_l_play_psr_sbgp(const Source& file, zr7_location payload);

/// The first bytes of a description: as many as a "seig" entry has, the longest that is ever decoded.
struct GroupDescription {
  std::uint32_t length;
  std::uint8_t bytes[20];
};

struct zr7_sgpd_record {
  std::uint8_t version = 0;
  std::uint32_t groupingType = 0;
  std::uint32_t defaultLength = 0;
  std::uint32_t entryCount = 0;  ///< As present where the descriptions are read, else as declared.
  zr7_location body;
  PoolArray<GroupDescription> descriptions;  ///< Only of "seig" and "tele" groups.
};

/// Appends the record of an "sgpd" box to `records`.
Status zr7_l_play_psr_sgpd(const Source& file, zr7_location payload, PoolArray<zr7_sgpd_record>& records);

/// Sets the fields of a zero-filled record from the description numbered `entry`.
Status decodeGroupDescription(const zr7_sgpd_record& sgpd, std::uint32_t entry, zr7_play_sample_group_entry_info& info);

}  // namespace qorm::zr7
