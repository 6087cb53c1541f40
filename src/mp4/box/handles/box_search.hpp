// Lists of the boxes that lie directly inside a range of the file.
#pragma once

#include "mp4/box/framing/user_type.hpp"

namespace qorm::zr7 {

using BoxList = PoolArray<zr7_box_record>;

/// Every box. The payload of a "uuid" box starts after its user type.
Result<BoxList> zr7_l_play_hndl_psr_box_search(const Source& file, zr7_location range,
                                               const Framing& framing = boxFraming);

using UuidList = PoolArray<zr7_l_uuid_info>;

/// The "uuid" boxes that are `wanted`.
template <class Predicate>
Result<UuidList> listUuidBoxes(const Source& file, zr7_location range, Predicate wanted) {
  UuidList boxes;
  Children children(file, range);
  while (const auto child = ZR7_TRY(children.next("uuid"_cc))) {
    const zr7_l_uuid_info uuid = ZR7_TRY(zr7_l_play_get_uuid_user_type(file, *child));
    if (wanted(uuid)) ZR7_TRY(boxes.append(file.com(), uuid));
  }
  return boxes;
}

}  // namespace qorm::zr7
