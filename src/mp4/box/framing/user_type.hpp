#pragma once

#include <array>
#include <cstdint>

#include "mp4/box/framing/children.hpp"

namespace qorm::zr7 {

using Uuid = std::array<std::uint8_t, 16>;

/// A "uuid" box.
struct zr7_l_uuid_info {
  Uuid userType;
  bool isMaker;        ///< The user type is of the maker's family, where its first word names the box.
  zr7_box_record box;  ///< Its type is the first word of the user type; its payload follows the user type.

  bool isMakerBox(std::uint32_t type) const { return isMaker && box.type == type; }
};

Result<zr7_l_uuid_info> zr7_l_play_get_uuid_user_type(const Source& source, const zr7_box_record& box);

}  // namespace qorm::zr7
