// The getters that the sample entries, data references and AVC configurations of a track share with those of an
// "MTSM" box or a track fragment. The caller has checked the arguments.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/descriptions/sample_entry.hpp"
#include "mp4/box/handles/references.hpp"

namespace qorm::zr7 {

using EntryKinds = std::initializer_list<std::uint32_t>;

Result<const zr7_stsd_entry*> entryOfKind(const SampleEntries& entries, std::uint32_t number, EntryKinds kinds,
                                          zr7_code otherKind = ZR7_ERR_STATE);

/// Hands out a record that an entry may lack.
template <class Record>
zr7_retcode writeIfPresent(void* play, const PoolPtr<Record>& record, Record* info) {
  return writeStored(comOf(play), info, *ZR7_TRY(require(record)));
}

template <class Record>
zr7_retcode writeEntryInfo(void* play, const zr7_stsd_entry& entry, Record* info) {
  const Record* const record = std::get_if<Record>(&entry.info);
  if (!record) return ZR7_ERR_INTERNAL;
  return writeStored(comOf(play), info, *record);
}

zr7_retcode writeOriginalFormat(void* play, const zr7_sinf_record& sinf, std::uint32_t* format);

using ParameterSets = NalUnits zr7_l_avcc_info::*;

Result<const Bytes*> parameterSetOf(const zr7_l_avcc_info& avcc, ParameterSets sets, std::uint32_t number);

zr7_retcode zr7_l_play_set_dref_entry_info(void* play, const zr7_dref_entry& entry, zr7_play_dref_entry_info* info);
zr7_retcode zr7_l_play_set_dref_name_body(void* play, const zr7_dref_entry& entry, std::uint32_t bufferSize,
                                          void* buffer);
zr7_retcode zr7_l_play_set_dref_location_body(void* play, const zr7_dref_entry& entry, std::uint32_t bufferSize,
                                              void* buffer);

}  // namespace qorm::zr7
