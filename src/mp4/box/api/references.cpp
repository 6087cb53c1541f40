#include "mp4/box/api/entry_getters.hpp"

using namespace qorm::zr7;

zr7_retcode zr7_play_init_elst(void* play, uint32_t track, void** elst) {
  if (!given(play, track, elst)) return ZR7_ERR_ARGUMENT;
  const zr7_trak_smplgrp& boxes = *ZR7_TRY(boxesOf(play, track));
  if (!boxes.elst) return ZR7_ERR_NOT_FOUND;
  Edits edits = ZR7_TRY(zr7_l_play_hndl_set_elst(fileOf(play), *boxes.elst));
  return openHandle(play, TrackHandle<Edits>{track, std::move(edits)}, elst);
}

zr7_retcode zr7_play_fin_elst(void* play, void* elst) { return closeHandle<TrackHandle<Edits>>(play, elst); }

zr7_retcode zr7_play_get_elst_entry_num(void* play, void* elst, uint32_t* count) {
  return countEntries<TrackHandle<Edits>>(play, elst, count);
}

zr7_retcode zr7_play_get_elst_entry_info(void* play, void* elst, uint32_t index, zr7_play_elst_entry_info* info) {
  if (!given(play, elst, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_play_elst_entry_info& edit = *ZR7_TRY(contentsOf<TrackHandle<Edits>>(elst).entries.nth(index));
  Output out(play, info);
  out->segment_duration = edit.segment_duration;
  out->media_time = edit.media_time;
  out->media_rate = edit.media_rate;
  return out.commit();
}

zr7_retcode zr7_play_init_tref(void* play, uint32_t track, uint32_t reference_type, void** tref) {
  if (!given(play, track, tref)) return ZR7_ERR_ARGUMENT;
  const zr7_location payload = ZR7_TRY(boxesOf(play, track))->tref;
  if (!payload) return ZR7_ERR_NOT_FOUND;
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_set_tref(fileOf(play), payload, reference_type)), tref);
}

zr7_retcode zr7_play_fin_tref(void* play, void* tref) { return closeHandle<TrackIds>(play, tref); }

zr7_retcode zr7_play_get_tref_entry_num(void* play, void* tref, uint32_t* count) {
  return countEntries<TrackIds>(play, tref, count);
}

zr7_retcode zr7_play_get_tref_entry_info(void* play, void* tref, uint32_t index, uint32_t* track_id) {
  if (!given(play, tref, index, track_id)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, track_id, *ZR7_TRY(contentsOf<TrackIds>(tref).nth(index)));
}

zr7_retcode zr7_play_init_dref(void* play, uint32_t track, void** dref) {
  if (!given(play, track, dref)) return ZR7_ERR_ARGUMENT;
  const zr7_trak_smplgrp& boxes = *ZR7_TRY(boxesOf(play, track));
  if (!boxes.dref) return ZR7_ERR_NOT_FOUND;
  const MemorySource source = ZR7_TRY(MemorySource::load(fileOf(play), boxes.dref->body));
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_psr_dref(source, *boxes.dref)), dref);
}

zr7_retcode zr7_play_fin_dref(void* play, void* dref) { return closeHandle<DataReferences>(play, dref); }

zr7_retcode zr7_play_get_dref_entry_num(void* play, void* dref, uint32_t* count) {
  return countEntries<DataReferences>(play, dref, count);
}

zr7_retcode zr7_play_get_dref_entry_info(void* play, void* dref, uint32_t index, zr7_play_dref_entry_info* info) {
  if (!given(play, dref, index, info)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_entry_info(play, *ZR7_TRY(contentsOf<DataReferences>(dref).nth(index)), info);
}

zr7_retcode zr7_play_get_dref_name_body(void* play, void* dref, uint32_t index, uint32_t buffer_size, void* buffer) {
  if (!given(play, dref, index, buffer)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_name_body(play, *ZR7_TRY(contentsOf<DataReferences>(dref).nth(index)), buffer_size,
                                       buffer);
}

zr7_retcode zr7_play_get_dref_location_body(void* play, void* dref, uint32_t index, uint32_t buffer_size,
                                            void* buffer) {
  if (!given(play, dref, index, buffer)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_location_body(play, *ZR7_TRY(contentsOf<DataReferences>(dref).nth(index)), buffer_size,
                                           buffer);
}
