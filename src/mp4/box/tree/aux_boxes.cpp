/*
 * Reads the headers of the "saio" and "saiz" boxes and leaves their tables in the file as layouts.
 * `AuxBoxPair::offer` parses a box, with a fallback for a type that it does not name, and keeps it
 * only if it agrees with the half already held.
 */
#include "mp4/box/tree/aux_boxes.hpp"

namespace qorm::zr7 {
namespace {

constexpr std::uint32_t typePresent = 0x1;

Result<AuxInfoType> takeType(Fields& in, DefaultAuxInfoType fallback) {
  if (in.flags() & typePresent) return AuxInfoType{in.u32(), in.u32()};
  // Description indexes count from 1, so 0 and anything past the last sample entry have no type to
  // fall back on.
  if (fallback.descriptionIndex == 0 || fallback.descriptionIndex > fallback.typesOfEntries.size()) {
    return ZR7_ERR_FORMAT;
  }
  return AuxInfoType{fallback.typesOfEntries[fallback.descriptionIndex - 1], 0};
}

Result<zr7_l_saio_info> zr7_l_play_init_saio(const Source& file, zr7_location payload, DefaultAuxInfoType fallback) {
  Fields in = ZR7_TRY(Fields::readFullBoxUpTo(file, payload, 16, 1));
  const AuxInfoType type = ZR7_TRY(takeType(in, fallback));
  // The count follows the optional type, so it lies at byte 4 or at byte 12 of the payload,
  // depending on the flags.
  const std::uint32_t count = in.u32();
  ZR7_TRY(in.checkSize());
  return zr7_l_saio_info{type, tableIn(in.rest(), in.version() == 0 ? 4 : 8, count)};
}

Result<zr7_l_saiz_info> zr7_l_play_init_saiz(const Source& file, zr7_location payload, DefaultAuxInfoType fallback) {
  Fields in = ZR7_TRY(Fields::readFullBoxUpTo(file, payload, 17));
  const AuxInfoType type = ZR7_TRY(takeType(in, fallback));
  const std::uint8_t defaultSize = in.u8();
  const std::uint32_t count = in.u32();
  ZR7_TRY(in.checkSize());
  const TableLayout sizes = defaultSize == 0 ? tableIn(in.rest(), 1, count) : TableLayout{.count = count};
  return zr7_l_saiz_info{type, in.flags(), defaultSize, sizes};
}

}  // namespace

// Expects a box that `wants` has accepted: whatever is not "saio" is parsed as "saiz".
Status AuxBoxPair::offer(const Source& file, const zr7_box_record& box, DefaultAuxInfoType fallback) {
  if (box.type == "saio"_cc) {
    const zr7_l_saio_info candidate = ZR7_TRY(zr7_l_play_init_saio(file, box.payload, fallback));
    // The half that is kept first settles the type. A mismatch is no error: the slot stays empty,
    // and a later box can still fill it.
    if (!saiz || saiz->type == candidate.type) saio = candidate;
  } else {
    const zr7_l_saiz_info candidate = ZR7_TRY(zr7_l_play_init_saiz(file, box.payload, fallback));
    if (!saio || saio->type == candidate.type) saiz = candidate;
  }
  return ZR7_OK;
}

Result<std::uint32_t> zr7_l_play_psr_senc(const Source& file, zr7_location payload) {
  return ZR7_TRY(Fields::readFullBox(file, payload, 4)).flags();
}

}  // namespace qorm::zr7
