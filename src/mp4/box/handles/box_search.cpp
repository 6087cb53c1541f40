/*
 * Collects the direct children of a range into a list, which a single failure discards whole.
 */
#include "mp4/box/handles/box_search.hpp"

namespace qorm::zr7 {

Result<BoxList> zr7_l_play_hndl_psr_box_search(const Source& file, zr7_location range, const Framing& framing) {
  BoxList boxes;
  Children children(file, range, framing);
  while (auto child = ZR7_TRY(children.next())) {
    // Only the payload changes; the type stays "uuid".
    if (child->type == "uuid"_cc) child->payload = ZR7_TRY(zr7_l_play_get_uuid_user_type(file, *child)).box.payload;
    ZR7_TRY(boxes.append(file.com(), *child));
  }
  return boxes;
}

}  // namespace qorm::zr7
