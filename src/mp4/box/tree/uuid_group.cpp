/*
 * Lists the children of a maker's uuid box in file order and looks them up by type and occurrence.
 */
#include "mp4/box/tree/uuid_group.hpp"

#include <algorithm>

#include "mp4/box/framing/fields.hpp"
#include "mp4/box/framing/user_type.hpp"

namespace qorm::zr7 {

std::uint32_t zr7_uuid_group::count(std::uint32_t type) const {
  const auto matches = [type](const zr7_uuid_entry& entry) { return entry.box.type == type; };
  return static_cast<std::uint32_t>(std::count_if(entries.begin(), entries.end(), matches));
}

Result<const zr7_uuid_entry*> zr7_uuid_group::find(std::uint32_t type, std::uint32_t occurrence) const {
  for (const zr7_uuid_entry& entry : entries) {
    // The count drops only on a match, as && skips the decrement otherwise. Asking for occurrence
    // 2 in the types A, B, A takes it from 2 to 1 at the first A and to 0 at the last, which is
    // returned.
    if (entry.box.type == type && --occurrence == 0) return &entry;
  }
  return ZR7_ERR_NOT_FOUND;
}

Result<zr7_uuid_group> zr7_l_play_psr_uuid_entry(const Source& source, const zr7_box_record& box) {
  // Only "PROF" declares a count of its children; for the others the largest value leaves the end
  // of the payload as the limit.
  zr7_l_table_info list{.entryCount = maxUInt32, .body = box.payload};
  if (box.type == "PROF"_cc) list = ZR7_TRY(readTableInfo(source, box.payload));

  zr7_uuid_group group;
  group.box = box;
  Children children(source, list.body, boxFraming, list.entryCount);
  while (const auto child = ZR7_TRY(children.next())) {
    zr7_uuid_entry entry;
    entry.box = *child;
    if (child->type == "MTDT"_cc || child->type == "MTDF"_cc) {
      Fields in = ZR7_TRY(Fields::read(source, child->payload, 2));
      entry.unitCount = in.u16();
      entry.units = in.rest();
    }
    ZR7_TRY(group.entries.append(source.com(), entry));
  }
  return group;
}

Status takeFirstUsmt(const Source& source, const zr7_box_record& box, zr7_uuid_group& usmt) {
  if (usmt) return ZR7_OK;
  const zr7_l_uuid_info uuid = ZR7_TRY(zr7_l_play_get_uuid_user_type(source, box));
  if (uuid.isMakerBox("USMT"_cc)) usmt = ZR7_TRY(zr7_l_play_psr_uuid_entry(source, uuid.box));
  return ZR7_OK;
}

}  // namespace qorm::zr7
