/*
 * Decodes the header boxes of the movie and its tracks from their payloads into plain records.
 * Most readers load a box through `Fields` and then take its fields strictly in file order, so
 * moving a line or changing a skip shifts all that follows in that reader. `readTimeBox` instead
 * parses its few bytes by hand.
 */
#include "mp4/box/tree/header_boxes.hpp"

#include <algorithm>
#include <array>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

Status zr7_l_play_get_bloc_info(const Source& source, zr7_location payload, zr7_play_bloc_info& info) {
  constexpr std::uint64_t blocSize = 1028;
  if (payload.size < blocSize) return ZR7_ERR_FORMAT;
  const zr7_location body = ZR7_TRY(readFullBoxBody(source, payload));
  ZR7_TRY(source.read(body.offset, info.base_location));
  // The two locations lie back to back, and each is read to the full size of its array in the
  // record.
  return source.read(body.offset + sizeof info.base_location, info.purchase_location);
}

Status zr7_l_play_get_mvhd_info(const Source& source, zr7_location payload, zr7_play_mvhd_info& info) {
  // The sizes are those of versions 0 and 1. Three times grow from 4 to 8 bytes each, which makes
  // the 12 bytes between 100 and 112.
  Fields in = ZR7_TRY(Fields::readVersioned(source, payload, 100, 112));
  info.creation_time = in.time();
  info.modification_time = in.time();
  info.timescale = in.u32();
  info.duration = in.time();
  info.rate = in.fixed16();
  info.volume = in.fixed8();
  in.skip(10);
  in.fill(info.matrix);
  in.skip(24);
  info.next_track_ID = in.u32();
  return ZR7_OK;
}

Status zr7_l_play_get_tkhd_info(const Source& source, zr7_location payload, zr7_play_tkhd_info& info) {
  Fields in = ZR7_TRY(Fields::readVersioned(source, payload, 84, 96));
  info.flags = in.flags();
  info.creation_time = in.time();
  info.modification_time = in.time();
  info.track_ID = in.u32();
  in.skip(4);
  info.duration = in.time();
  in.skip(8);
  info.layer = in.u16();
  info.alternate_group = in.u16();
  info.volume = in.fixed8();
  in.skip(2);
  in.fill(info.matrix);
  info.width = in.fixed16();
  info.height = in.fixed16();
  return ZR7_OK;
}

Status zr7_l_play_get_mdhd_info(const Source& source, zr7_location payload, zr7_play_mdhd_info& info) {
  return readMediaHeader(source, payload, info).code();
}

Result<std::uint8_t> readMediaHeader(const Source& source, zr7_location payload, zr7_play_mdhd_info& info) {
  Fields in = ZR7_TRY(Fields::readVersioned(source, payload, 24, 36));
  info.creation_time = in.time();
  info.modification_time = in.time();
  info.timescale = in.u32();
  info.duration = in.time();
  // Keeps the low 15 bits, three letters of 5 bits each, and drops the padding bit above them.
  info.language = bitField<std::uint16_t>(in.u16(), 0, 15);
  return in.version();
}

Result<MediaHeaderTimes> readMediaHeaderTimes(const Source& source, zr7_location payload) {
  zr7_play_mdhd_info info{};
  const std::uint8_t version = ZR7_TRY(readMediaHeader(source, payload, info));
  // All ones, in the width of the box's version, say that the duration cannot be determined.
  const bool unknown = info.duration == (version == 0 ? maxUInt32 : maxUInt64);
  // So 0xFFFFFFFF means unknown in a version 0 box, but is a real duration of 4294967295 units in
  // a version 1 box.
  return MediaHeaderTimes{info.timescale, unknown ? std::nullopt : std::optional(info.duration)};
}

Result<zr7_l_hdlr_info> zr7_l_play_get_hdlr_info(const Source& source, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 24));
  in.skip(4);
  const std::uint32_t type = in.u32();
  in.skip(12);
  // The name is whatever follows the 24 bytes taken so far, and is left in the file as a location.
  return zr7_l_hdlr_info{type, in.rest()};
}

Result<std::uint64_t> readTimeBox(const Source& source, zr7_location payload) {
  // Where the source holds it, as every "tfdt" of a walk through the fragments comes; refused as Fields refuses it.
  constexpr std::uint32_t fullBoxSize = 4;
  constexpr std::uint32_t version0Size = 8;
  constexpr std::uint32_t version1Size = 12;
  std::array<std::uint8_t, version1Size> buffer;
  // Asks for no more than the box holds, so that a short box at the end of the source is not read
  // past its end.
  const auto available = static_cast<std::size_t>(std::min<std::uint64_t>(payload.size, version1Size));
  const auto bytes = ZR7_TRY(source.bytesAt(payload.offset, std::span(buffer).first(available)));
  // The size is tested first, as an empty payload has no version byte to look at.
  if (available < fullBoxSize || bytes[0] > 1) return ZR7_ERR_FORMAT;
  const bool version0 = bytes[0] == 0;
  // A payload of 8 bytes is enough for version 0, whose value is bytes 4 to 7, but is refused for
  // version 1, whose value runs to byte 11.
  if (payload.size < (version0 ? version0Size : version1Size)) return ZR7_ERR_FORMAT;
  return loadBigEndian(bytes.data() + fullBoxSize, version0 ? 4 : 8);
}

}  // namespace qorm::zr7
