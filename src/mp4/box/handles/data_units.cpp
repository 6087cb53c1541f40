/*
 * Splits a box's units into a list, finds units in it by their header words, and decodes the data
 * of two kinds. A search gives a number counting from 1, so callers subtract 1 to index the list.
 * The decoders ask the unit for the source to read its data from.
 */
#include "mp4/box/handles/data_units.hpp"

#include <utility>

namespace qorm::zr7 {

Result<DataUnits> zr7_l_play_psr_mtdt(const Source& source, const zr7_uuid_entry& box, std::uint32_t inlineLimit) {
  DataUnits units;
  // The walk ends at the declared count or at the end of the range, whichever comes first.
  Children children(source, box.units, dataUnitFraming, box.unitCount);
  while (const auto child = ZR7_TRY(children.next())) {
    // A unit with under four payload bytes fails the whole list.
    Fields in = ZR7_TRY(Fields::read(source, child->payload, 4));
    zr7_mtdt_unit unit;
    unit.type = child->type;
    const std::uint16_t word1 = in.u16();
    // The top bit is split from the other fifteen: 0x8123 gives flag 1 and language 0x0123.
    unit.flag = bitField(word1, 15, 1);
    unit.language = bitField<std::uint16_t>(word1, 0, 15);
    unit.word2 = in.u16();
    unit.data = in.rest();
    // With a limit of 0 only empty data is loaded here; with maxUInt32 all of it is, as a unit's
    // size has just 16 bits.
    if (unit.data.size <= inlineLimit) unit.loaded = ZR7_TRY(MemorySource::load(source, unit.data));
    ZR7_TRY(units.append(source.com(), std::move(unit)));
  }
  return units;
}

Result<DataUnits> zr7_l_play_hndl_set_mtdf(const Source& file, const zr7_uuid_entry& box) {
  // The units are loaded in one piece first, so that stepping through them reads from memory and
  // not from the file.
  return zr7_l_play_psr_mtdt(ZR7_TRY(MemorySource::load(file, box.units)), box, maxUInt32);
}

// `type` must match exactly, while anyWord for either of the other two accepts every value.
Result<std::uint32_t> zr7_l_play_search_mtdt_unit_by_id(const DataUnits& units, std::uint32_t start, std::uint32_t type,
                                                        std::uint32_t language, std::uint32_t word2) {
  const auto matches = [&](const zr7_mtdt_unit& unit) {
    return unit.type == type && (language == anyWord || unit.language == language) &&
           (word2 == anyWord || unit.word2 == word2);
  };
  return units.search(matches, start);
}

Status zr7_l_com_get_track_property_info(const Source& file, const zr7_mtdt_unit& unit,
                                         zr7_play_track_property_info& info) {
  // The read comes before any assignment, so `info` is untouched on failure.
  Fields in = ZR7_TRY(Fields::read(unit.source(file), unit.data, 8));
  info.property = in.u32();
  info.property_byte = in.u8();
  in.skip(1);
  info.property_word = in.u16();
  return ZR7_OK;
}

Status zr7_l_play_psr_track_property_info(const Source& file, const zr7_uuid_entry& box,
                                          zr7_play_track_property_info& info) {
  // No unit's data is loaded ahead, as only one unit is wanted: the first of its type, whatever
  // its language and word2.
  const DataUnits units = ZR7_TRY(zr7_l_play_psr_mtdt(file, box, 0));
  const std::uint32_t number =
      ZR7_TRY(zr7_l_play_search_mtdt_unit_by_id(units, 1, trackPropertyType, anyWord, anyWord));
  return zr7_l_com_get_track_property_info(file, units[number - 1], info);
}

Result<zr7_mtdt_artwork_info> zr7_l_com_get_mtdt_artwork_info(const Source& file, const zr7_mtdt_unit& unit) {
  constexpr std::uint16_t artworkTable = 0x0101;
  // Checked before the data is read, since another word2 means the layout below does not apply.
  if (unit.word2 != artworkTable) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(Fields::read(unit.source(file), unit.data, 12));
  const std::uint32_t word = in.u32();
  in.skip(4);
  const std::uint32_t count = in.u32();
  // The declared count is cut to the entries that fit: 60 bytes of data leave 48 after the fixed
  // part, so a count of 10 becomes 4.
  return zr7_mtdt_artwork_info{word, tableIn(in.rest(), 12, count)};
}

Result<zr7_play_artwork_entry> zr7_l_com_get_mtdt_artwork_entry(const Source& file, const zr7_mtdt_unit& unit,
                                                                std::uint32_t number) {
  const TableLayout entries = ZR7_TRY(zr7_l_com_get_mtdt_artwork_info(file, unit)).entries;
  if (number > entries.count) return ZR7_ERR_NOT_FOUND;
  Fields in = ZR7_TRY(entries.read(unit.source(file), number - 1));
  // Just the first eight of the entry's twelve bytes are returned.
  return zr7_play_artwork_entry{in.u32(), in.u32()};
}

}  // namespace qorm::zr7
