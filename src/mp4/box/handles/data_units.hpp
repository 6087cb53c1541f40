// The maker's metadata: the data units of an "MTDT" box, and the definitions of an "MTDF" box, which have their form.
#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/maker.h>

#include "mp4/box/framing/fields.hpp"
#include "mp4/box/tree/uuid_group.hpp"

namespace qorm::zr7 {

struct zr7_mtdt_unit {
  std::uint32_t type = 0;
  std::uint8_t flag = 0;
  std::uint16_t language = 0;
  std::uint16_t word2 = 0;
  zr7_location data;
  std::optional<MemorySource> loaded;

  /// Where the data is read from.
  const Source& source(const Source& file) const { return loaded ? *loaded : file; }
};

using DataUnits = PoolArray<zr7_mtdt_unit>;

/// Loads the data of the units that have no more than `inlineLimit` bytes of it.
Result<DataUnits> zr7_l_play_psr_mtdt(const Source& source, const zr7_uuid_entry& box, std::uint32_t inlineLimit);

Result<DataUnits> zr7_l_play_hndl_set_mtdf(const Source& file, const zr7_uuid_entry& box);

/// Matches any language or second word.
inline constexpr std::uint32_t anyWord = maxUInt32;

/// The number of the first unit that matches, from the one numbered `start` on.
Result<std::uint32_t> zr7_l_play_search_mtdt_unit_by_id(const DataUnits& units, std::uint32_t start, std::uint32_t type,
                                                        std::uint32_t language, std::uint32_t word2);

inline constexpr std::uint32_t trackPropertyType = 10;

/// Sets the fields of a zero-filled record.
Status zr7_l_com_get_track_property_info(const Source& file, const zr7_mtdt_unit& unit,
                                         zr7_play_track_property_info& info);

/// The same, from the first track-property unit of an "MTDT" box.
Status zr7_l_play_psr_track_property_info(const Source& file, const zr7_uuid_entry& box,
                                          zr7_play_track_property_info& info);

struct zr7_mtdt_artwork_info {
  std::uint32_t word;
  TableLayout entries;
};

/// ZR7_ERR_ARGUMENT for a unit that is no artwork table.
Result<zr7_mtdt_artwork_info> zr7_l_com_get_mtdt_artwork_info(const Source& file, const zr7_mtdt_unit& unit);
Result<zr7_play_artwork_entry> zr7_l_com_get_mtdt_artwork_entry(const Source& file, const zr7_mtdt_unit& unit,
                                                                std::uint32_t number);

}  // namespace qorm::zr7
