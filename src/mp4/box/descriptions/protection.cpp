/*
 * Reads one "sinf" or "rinf" box into a record that holds its payload and what its children say.
 * The children may come in any order; the first usable one of each type counts and later ones are
 * ignored. What is looked for inside "schi" depends on the type of the outer box, so the record is
 * given its box before the walk begins.
 */
#include "mp4/box/descriptions/protection.hpp"

#include <utility>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

Result<zr7_l_schm_info> zr7_l_play_hndl_get_schm_info(const MemorySource& source, zr7_location payload) {
  constexpr std::uint32_t uriPresent = 0x1;
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 12));
  zr7_l_schm_info schm{in.u32(), in.u32(), {}};
  // The 12 bytes required above end with the version, so the URI is whatever follows them, and it
  // is read only when its flag is set.
  if (zr7_location rest = in.rest(); in.flags() & uriPresent) schm.uri = ZR7_TRY(source.takeString(rest));
  return schm;
}

Result<PoolPtr<zr7_play_tenc_info>> zr7_l_play_hndl_get_tenc_info(const MemorySource& source, zr7_location payload) {
  // The 24 bytes are 4 of version and flags, 3 and 1 for the next two fields, and 16 for
  // default_kid.
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 24));
  auto tenc = ZR7_TRY(makePooled<zr7_play_tenc_info>(source.com()));
  tenc->default_is_encrypted = in.u24();
  tenc->default_iv_size = in.u8();
  in.fill(tenc->default_kid);
  return tenc;
}

/// No getter hands the stereo arrangement out, so it is only checked.
Status checkStereoVideoBox(const MemorySource& source, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 16));
  in.skip(8);
  // The indication may be empty but must not claim more bytes than the box has left.
  const std::uint32_t indicationSize = in.u32();
  return indicationSize <= in.rest().size ? ZR7_OK : ZR7_ERR_FORMAT;
}

Status zr7_l_play_hndl_psr_schi(const MemorySource& source, zr7_location payload, zr7_sinf_record& record) {
  const bool restricted = record.box.type == "rinf"_cc;
  const auto child = ZR7_TRY(firstChild(source, payload, restricted ? "stvi"_cc : "tenc"_cc, entryChildFraming));
  // A "schi" without the wanted child is accepted, and `tenc` stays null.
  if (!child) return ZR7_OK;
  if (restricted) return checkStereoVideoBox(source, child->payload);
  // As in a sample entry, a box of a few fields whose size does not say where it ends would take the bytes after it.
  if (child->saysWhereItEnds) record.tenc = ZR7_TRY(zr7_l_play_hndl_get_tenc_info(source, child->payload));
  return ZR7_OK;
}

}  // namespace

Result<zr7_sinf_record> zr7_l_play_hndl_psr_scheme_info(const MemorySource& source, const zr7_box_record& box) {
  zr7_sinf_record record;
  record.box = box;
  bool hasSchemeInformation = false;
  Children children(source, box.payload, entryChildFraming);
  while (const auto child = ZR7_TRY(children.next())) {
    const bool sized = child->saysWhereItEnds;  // As in zr7_l_play_hndl_psr_schi.
    // A repeated or unsized "frma" matches no branch and is passed over, like a box of an unknown
    // type.
    if (child->type == "frma"_cc && sized && !record.originalFormat) {
      record.originalFormat = ZR7_TRY(Fields::read(source, child->payload, 4)).u32();
    } else if (child->type == "schm"_cc && sized && !record.schm) {
      record.schm = ZR7_TRY(zr7_l_play_hndl_get_schm_info(source, child->payload));
    } else if (child->type == "schi"_cc && !std::exchange(hasSchemeInformation, true)) {
      // The flag is needed because a "schi" can leave no trace in the record. It is set only for
      // this type, since && stops before the exchange for others.
      ZR7_TRY(zr7_l_play_hndl_psr_schi(source, child->payload, record));
    }
  }
  record.payload = ZR7_TRY(zr7_l_play_get_body(source, box.payload));
  return record;
}

}  // namespace qorm::zr7
