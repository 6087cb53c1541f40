#pragma once

#include <cstdint>

#include "mp4/box/framing/children.hpp"

namespace qorm::zr7 {

/// A child of one of the maker's uuid boxes.
struct zr7_uuid_entry {
  zr7_box_record box;
  std::uint16_t unitCount = 0;  ///< Of an "MTDT" or "MTDF" box, as declared.
  zr7_location units;
};

/// One of the maker's uuid boxes that hold child boxes: "PROF", "LICI" or "USMT".
struct zr7_uuid_group {
  zr7_box_record box;
  PoolArray<zr7_uuid_entry> entries;

  explicit operator bool() const { return static_cast<bool>(box); }
  std::uint32_t count(std::uint32_t type) const;

  /// `occurrence` counts the entries of `type` from 1.
  Result<const zr7_uuid_entry*> find(std::uint32_t type, std::uint32_t occurrence = 1) const;
};

/// Lists the children of a maker's uuid box, given as zr7_l_play_get_uuid_user_type frames it.
Result<zr7_uuid_group> zr7_l_play_psr_uuid_entry(const Source& source, const zr7_box_record& box);

/// Fills `usmt` from a "uuid" box if that is the first "USMT". Once one is taken, later uuid boxes are not read.
Status takeFirstUsmt(const Source& source, const zr7_box_record& box, zr7_uuid_group& usmt);

}  // namespace qorm::zr7
