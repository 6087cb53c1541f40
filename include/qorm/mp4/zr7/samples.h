/// Samples, times and durations. The functions that name a track need it in use.
///
/// Media times are decode times in the track's time scale. With `inclusive` 0 a time is the end of an interval: the
/// instant one unit before it is looked up. Sample numbers reach only the samples of "moov"; media times reach those
/// of movie fragments too. Where a time passes between the movie's and a track's time scale, a missing "mvhd" or
/// "mdhd", or a time scale of 0, is ZR7_ERR_FORMAT.
#pragma once

#include <qorm/mp4/zr7/common.h>

/// The bits of zr7_aux_sample_info::flags.
enum zr7_aux_flag {
  ZR7_AUX_TRICK_PLAY = 0x1,  ///< "trik", in fragments only.
  ZR7_AUX_INFO = 0x2,        ///< "saio" with "saiz".
  ZR7_AUX_SENC = 0x4
};

/// The `mode` of the duration functions.
enum zr7_duration_mode { ZR7_DURATION_MOOV = 0, ZR7_DURATION_WITH_FRAGMENTS = 1 };

/// What common encryption and trick play need to know of a sample.
typedef struct zr7_aux_sample_info {
  uint64_t moof_payload_offset;  ///< 0 for a sample of "moov".
  uint32_t flags;
  uint8_t pic_type;
  uint8_t dependency_level;
  uint32_t senc_flags;
  uint32_t saiz_flags;
  uint32_t aux_info_type;  ///< If "saiz" names none: the scheme type, or else the format, of the sample entry.
  uint32_t aux_info_type_parameter;
  uint8_t aux_info_size;
  uint64_t aux_info_offset;
  uint64_t chunk_rest_aux_size;
} zr7_aux_sample_info;

/// The `chunk_rest` fields cover this sample and the later ones of its chunk or track run. They are 0 unless
/// `with_chunk_info` asks for them. Offsets and sizes are what the file's tables say: none is checked against the size
/// of the file, so in a file whose end was cut away a sample may lie wholly or partly past it.
typedef struct zr7_play_sample_info {
  uint32_t size;
  uint64_t offset;
  uint32_t duration;
  uint32_t is_sync;
  uint8_t dependency;  ///< In the layout of an "sdtp" entry.
  uint32_t composition_offset;
  uint32_t composition_offset_signed;  ///< 1 if `composition_offset` is to be read as an int32_t.
  uint32_t description_index;
  uint64_t chunk_rest_size;
  uint64_t chunk_rest_duration;
  uint32_t chunk_rest_count;
  zr7_aux_sample_info aux;
} zr7_play_sample_info;

/// `elst` is the track's edit-list handle, or null to ignore edits. Media rates are not applied, and a time past the
/// last edit is converted as if there were no edit list.
ZR7_EXPORT zr7_retcode zr7_play_get_mediatime_by_movietime(void* play, uint32_t track, void* elst, uint32_t inclusive,
                                                           uint64_t movie_time, uint32_t* is_empty_edit,
                                                           uint64_t* media_time);

ZR7_EXPORT zr7_retcode zr7_play_get_sample_num(void* play, uint32_t track, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_mediatime_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                                          uint64_t* sample_time, uint32_t* duration);
ZR7_EXPORT zr7_retcode zr7_play_get_sampleno_by_mediatime(void* play, uint32_t track, uint64_t media_time,
                                                          uint32_t inclusive, uint32_t* is_sync,
                                                          uint32_t* sample_number, uint64_t* sample_time);

/// The sample found becomes the track's current sample, which the sample-group and fragment getters refer to.
ZR7_EXPORT zr7_retcode zr7_play_get_sample_info_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                                            uint32_t with_chunk_info, zr7_play_sample_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_sample_info_by_mediatime(void* play, uint32_t track, uint64_t media_time,
                                                             uint32_t inclusive, uint32_t with_chunk_info,
                                                             uint64_t* sample_time, zr7_play_sample_info* info);

/// The nearest sync sample strictly after (`forward` non-zero) or before the given sample. Searching backward from
/// sample 1 or time 0 is ZR7_ERR_ARGUMENT. From a media time in a gap between fragments, which has no sample, the
/// search finds the first sync sample that starts after it, or the last that starts before it.
ZR7_EXPORT zr7_retcode zr7_play_search_sync_sample_by_sampleno(void* play, uint32_t track, uint32_t sample_number,
                                                               uint32_t forward, uint32_t* sync_number,
                                                               uint64_t* sync_time);
ZR7_EXPORT zr7_retcode zr7_play_search_sync_sample_by_mediatime(void* play, uint32_t track, uint64_t media_time,
                                                                uint32_t inclusive, uint32_t forward,
                                                                uint64_t* sync_time);

/// Sums the durations of the track's samples, and remembers the sum. With fragments it is the time at which the last
/// fragment sample ends, which is more than the sum where the fragments start after the "moov" samples end.
ZR7_EXPORT zr7_retcode zr7_play_calc_track_media_duration(void* play, uint32_t track, uint32_t mode,
                                                          uint64_t* duration);

/// The remembered sum, for which the track need not be in use; it is computed if there is none.
ZR7_EXPORT zr7_retcode zr7_play_get_track_media_duration(void* play, uint32_t track, uint32_t mode, uint64_t* duration);

/// The longest media, and the longest track with its edits, in the movie's time scale. Media end where the durations
/// of their samples do, as zr7_play_calc_track_media_duration counts them, or without fragments where the "mdhd" says
/// if that is later; each end is converted once. Object-descriptor tracks and video tracks that the maker's track
/// property excludes do not count. Tracks are put in use for the call as needed.
ZR7_EXPORT zr7_retcode zr7_play_get_movie_media_duration(void* play, uint32_t mode, uint64_t* duration);
ZR7_EXPORT zr7_retcode zr7_play_get_movie_duration(void* play, uint32_t mode, uint64_t* duration);
