#include "mp4/box/api/entry_getters.hpp"

#include <algorithm>

namespace qorm::zr7 {

Result<const zr7_stsd_entry*> entryOfKind(const SampleEntries& entries, std::uint32_t number, EntryKinds kinds,
                                          zr7_code otherKind) {
  const zr7_stsd_entry* const entry = ZR7_TRY(entries.nth(number))->get();
  if (std::find(kinds.begin(), kinds.end(), entry->kind) == kinds.end()) return otherKind;
  return entry;
}

zr7_retcode writeOriginalFormat(void* play, const zr7_sinf_record& sinf, std::uint32_t* format) {
  return writeOutput(play, format, *ZR7_TRY(require(sinf.originalFormat)));
}

Result<const Bytes*> parameterSetOf(const zr7_l_avcc_info& avcc, ParameterSets sets, std::uint32_t number) {
  if (sets == &zr7_l_avcc_info::spsExtensions && !avcc.info.ext_present) return ZR7_ERR_STATE;
  return ZR7_TRY((avcc.*sets).nth(number));
}

zr7_retcode zr7_l_play_set_dref_entry_info(void* play, const zr7_dref_entry& entry, zr7_play_dref_entry_info* info) {
  return writeOutput(play, info, {entry.type, entry.name.size(), entry.location.size()});
}

zr7_retcode zr7_l_play_set_dref_name_body(void* play, const zr7_dref_entry& entry, std::uint32_t bufferSize,
                                          void* buffer) {
  if (entry.type != "urn "_cc) return ZR7_ERR_STATE;
  return writeBody(play, entry.name, bufferSize, buffer);
}

zr7_retcode zr7_l_play_set_dref_location_body(void* play, const zr7_dref_entry& entry, std::uint32_t bufferSize,
                                              void* buffer) {
  if (entry.type != "urn "_cc && entry.type != "url "_cc) return ZR7_ERR_STATE;
  return writeBody(play, entry.location, bufferSize, buffer);
}

}  // namespace qorm::zr7
