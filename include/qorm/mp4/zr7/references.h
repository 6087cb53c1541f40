/// The edit list, track references and data references of a track. Each `init` needs the track in use.
#pragma once

#include <qorm/mp4/zr7/common.h>

typedef struct zr7_play_elst_entry_info {
  uint64_t segment_duration;  ///< In the movie's time scale.
  int64_t media_time;         ///< In the track's time scale; -1 marks an empty edit.
  struct {
    int16_t media_rate_integer;
    int16_t media_rate_fraction;
  } media_rate;
} zr7_play_elst_entry_info;

/// The sizes include the terminator, and are 0 for a string that the entry lacks.
typedef struct zr7_play_dref_entry_info {
  uint32_t type;
  uint32_t name_size;
  uint32_t location_size;
} zr7_play_dref_entry_info;

ZR7_EXPORT zr7_retcode zr7_play_init_elst(void* play, uint32_t track, void** elst);
ZR7_EXPORT zr7_retcode zr7_play_fin_elst(void* play, void* elst);
ZR7_EXPORT zr7_retcode zr7_play_get_elst_entry_num(void* play, void* elst, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_elst_entry_info(void* play, void* elst, uint32_t index,
                                                    zr7_play_elst_entry_info* info);

/// The handle holds the track IDs of one type of reference.
ZR7_EXPORT zr7_retcode zr7_play_init_tref(void* play, uint32_t track, uint32_t reference_type, void** tref);
ZR7_EXPORT zr7_retcode zr7_play_fin_tref(void* play, void* tref);
ZR7_EXPORT zr7_retcode zr7_play_get_tref_entry_num(void* play, void* tref, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_tref_entry_info(void* play, void* tref, uint32_t index, uint32_t* track_id);

ZR7_EXPORT zr7_retcode zr7_play_init_dref(void* play, uint32_t track, void** dref);
ZR7_EXPORT zr7_retcode zr7_play_fin_dref(void* play, void* dref);
ZR7_EXPORT zr7_retcode zr7_play_get_dref_entry_num(void* play, void* dref, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_dref_entry_info(void* play, void* dref, uint32_t index,
                                                    zr7_play_dref_entry_info* info);
/// ZR7_ERR_STATE unless the entry is "urn ".
ZR7_EXPORT zr7_retcode zr7_play_get_dref_name_body(void* play, void* dref, uint32_t index, uint32_t buffer_size,
                                                   void* buffer);
/// ZR7_ERR_STATE unless the entry is "urn " or "url ".
ZR7_EXPORT zr7_retcode zr7_play_get_dref_location_body(void* play, void* dref, uint32_t index, uint32_t buffer_size,
                                                       void* buffer);
