#include "mp4/box/handles/data_units.hpp"

#include "mp4/box/api/boundary.hpp"

using namespace qorm::zr7;

namespace {

Result<zr7_mtdt_unit*> unitOf(void* handle, std::uint32_t index) { return contentsOf<DataUnits>(handle).nth(index); }

template <class Record>
zr7_retcode getUnitInfo(void* play, void* handle, std::uint32_t index, Record* info) {
  if (!given(play, handle, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_mtdt_unit& unit = *ZR7_TRY(unitOf(handle, index));
  Output out(play, info);
  out->type = unit.type;
  if constexpr (std::is_same_v<Record, zr7_play_mtdt_unit_info>) out->flag = unit.flag;
  out->language = unit.language;
  out->word2 = unit.word2;
  out->data_size = static_cast<std::uint32_t>(unit.data.size);  // The size of a unit has 16 bits.
  return out.commit();
}

zr7_retcode getUnitBody(void* play, void* handle, std::uint32_t index, std::uint32_t bufferSize, void* buffer) {
  if (!given(play, handle, index, buffer)) return ZR7_ERR_ARGUMENT;
  const zr7_mtdt_unit& unit = *ZR7_TRY(unitOf(handle, index));
  if (unit.loaded) return writeBody(play, unit.loaded->bytes(), bufferSize, buffer);
  ZR7_TRY(checkBodySize(unit.data.size, bufferSize));
  // Through a copy, so that a read that fails leaves the buffer untouched.
  return writeBody(play, ZR7_TRY(zr7_l_play_get_body(fileOf(play), unit.data)), bufferSize, buffer);
}

template <class Record>
zr7_retcode searchUnit(void* play, void* handle, std::uint32_t start, std::uint32_t type, std::uint32_t language,
                       std::uint32_t word2, std::uint32_t* index, Record* info) {
  if (!given(play, handle, start, index, info)) return ZR7_ERR_ARGUMENT;
  *index = ZR7_TRY(zr7_l_play_search_mtdt_unit_by_id(contentsOf<DataUnits>(handle), start, type, language, word2));
  return getUnitInfo(play, handle, *index, info);
}

}  // namespace

zr7_retcode zr7_play_init_mtdt(void* play, uint32_t track, uint32_t size_threshold, void** mtdt) {
  if (!given(play, mtdt)) return ZR7_ERR_ARGUMENT;
  const zr7_uuid_entry& box = *ZR7_TRY(zr7_l_play_search_uuid_usmt(movieOf(play), track, "MTDT"_cc));
  if (box.units.size == 0) return ZR7_ERR_NOT_FOUND;
  return openHandle(play, ZR7_TRY(zr7_l_play_psr_mtdt(fileOf(play), box, size_threshold)), mtdt);
}

zr7_retcode zr7_play_fin_mtdt(void* play, void* mtdt) { return closeHandle<DataUnits>(play, mtdt); }

zr7_retcode zr7_play_get_mtdt_unit_num(void* play, void* mtdt, uint32_t* count) {
  return countEntries<DataUnits>(play, mtdt, count);
}

zr7_retcode zr7_play_get_mtdt_unit_info(void* play, void* mtdt, uint32_t index, zr7_play_mtdt_unit_info* info) {
  return getUnitInfo(play, mtdt, index, info);
}

zr7_retcode zr7_play_get_mtdt_unit_body(void* play, void* mtdt, uint32_t index, uint32_t buffer_size, void* buffer) {
  return getUnitBody(play, mtdt, index, buffer_size, buffer);
}

zr7_retcode zr7_play_search_mtdt_unit_info(void* play, void* mtdt, uint32_t start, uint32_t type, uint32_t language,
                                           uint32_t word2, uint32_t* index, zr7_play_mtdt_unit_info* info) {
  return searchUnit(play, mtdt, start, type, language, word2, index, info);
}

zr7_retcode zr7_play_get_mtdt_track_property_info(void* play, void* mtdt, uint32_t* index,
                                                  zr7_play_mtdt_unit_info* unit,
                                                  zr7_play_track_property_info* property) {
  if (!given(play, mtdt, index, unit, property)) return ZR7_ERR_ARGUMENT;
  constexpr std::uint32_t undeterminedLanguage = 0x55C4;  // "und"
  const auto& units = contentsOf<DataUnits>(mtdt);
  const std::uint32_t number =
      ZR7_TRY(zr7_l_play_search_mtdt_unit_by_id(units, 1, trackPropertyType, undeterminedLanguage, 0));
  Output out(play, property);
  ZR7_TRY(zr7_l_com_get_track_property_info(fileOf(play), units[number - 1], *out));
  out.commit();
  *index = number;
  return getUnitInfo(play, mtdt, number, unit);
}

zr7_retcode zr7_play_get_mtdt_artwork_info(void* play, void* mtdt, uint32_t unit, zr7_play_artwork_info* info) {
  if (!given(play, mtdt, unit, info)) return ZR7_ERR_ARGUMENT;
  const zr7_mtdt_unit& found = *ZR7_TRY(unitOf(mtdt, unit));
  const zr7_mtdt_artwork_info artwork = ZR7_TRY(zr7_l_com_get_mtdt_artwork_info(fileOf(play), found));
  return writeOutput(play, info, {artwork.word, artwork.entries.count});
}

zr7_retcode zr7_play_get_mtdt_artwork_manager_info(void* play, void* mtdt, uint32_t unit, uint32_t entry,
                                                   zr7_play_artwork_entry* info) {
  if (!given(play, mtdt, unit, entry, info)) return ZR7_ERR_ARGUMENT;
  const zr7_mtdt_unit& found = *ZR7_TRY(unitOf(mtdt, unit));
  return writeOutput(play, info, ZR7_TRY(zr7_l_com_get_mtdt_artwork_entry(fileOf(play), found, entry)));
}

zr7_retcode zr7_play_init_mtdf(void* play, uint32_t track, void** mtdf) {
  if (!given(play, mtdf)) return ZR7_ERR_ARGUMENT;
  const zr7_uuid_entry& box = *ZR7_TRY(zr7_l_play_search_uuid_usmt(movieOf(play), track, "MTDF"_cc));
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_set_mtdf(fileOf(play), box)), mtdf);
}

zr7_retcode zr7_play_fin_mtdf(void* play, void* mtdf) { return closeHandle<DataUnits>(play, mtdf); }

zr7_retcode zr7_play_get_mtdf_def_num(void* play, void* mtdf, uint32_t* count) {
  return countEntries<DataUnits>(play, mtdf, count);
}

zr7_retcode zr7_play_get_mtdf_def_info(void* play, void* mtdf, uint32_t index, zr7_play_mtdf_def_info* info) {
  return getUnitInfo(play, mtdf, index, info);
}

zr7_retcode zr7_play_get_mtdf_def_body(void* play, void* mtdf, uint32_t index, uint32_t buffer_size, void* buffer) {
  return getUnitBody(play, mtdf, index, buffer_size, buffer);
}

zr7_retcode zr7_play_search_mtdf_def_info(void* play, void* mtdf, uint32_t start, uint32_t type, uint32_t language,
                                          uint32_t word2, uint32_t* index, zr7_play_mtdf_def_info* info) {
  return searchUnit(play, mtdf, start, type, language, word2, index, info);
}
