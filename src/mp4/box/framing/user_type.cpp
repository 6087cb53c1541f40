/*
 * Reads the 16-byte user type at the start of a box's payload, and tells by its last twelve bytes
 * whether its first word serves as a box type.
 */
#include "mp4/box/framing/user_type.hpp"

namespace qorm::zr7 {

Result<zr7_l_uuid_info> zr7_l_play_get_uuid_user_type(const Source& source, const zr7_box_record& box) {
  constexpr std::uint8_t makerSuffix[] = {0x21, 0xD2, 0x4F, 0xCE, 0xBB, 0x88, 0x69, 0x5C, 0xFA, 0xC9, 0xC7, 0x40};
  Uuid userType{};
  if (box.payload.size < userType.size()) return ZR7_ERR_FORMAT;
  ZR7_TRY(source.read(box.payload.offset, userType));
  // `missing` and `saysWhereItEnds` are not carried over from `box`.
  return zr7_l_uuid_info{
      .userType = userType,
      .isMaker = zr7_l_memcmp(source.com(), &userType[4], makerSuffix, sizeof makerSuffix) == 0,
      .box = {.type = loadWord(userType.data()), .box = box.box, .payload = box.payload.after(userType.size())},
  };
}

}  // namespace qorm::zr7
