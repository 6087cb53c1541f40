/// The samples of an MPEG-4 object descriptor track (ISO/IEC 14496-1).
#pragma once

#include <qorm/mp4/zr7/common.h>

typedef struct zr7_play_mp4_od_info {
  uint16_t object_descriptor_id;
  uint32_t es_id_ref;  ///< The first of them.
  uint32_t ipmp_descr_ptr_count;
} zr7_play_mp4_od_info;

typedef struct zr7_play_ipmp_descr_info {
  uint8_t ipmp_descriptor_id;
  uint16_t ipmps_type;
  uint32_t data_size;
} zr7_play_ipmp_descr_info;

/// Reads one sample of a track in use.
ZR7_EXPORT zr7_retcode zr7_play_init_od_sample(void* play, uint32_t track, uint32_t sample_number, void** sample);
ZR7_EXPORT zr7_retcode zr7_play_fin_od_sample(void* play, void* sample);

ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_mp4_od_num(void* play, void* sample, uint32_t* count);
/// ZR7_ERR_NOT_FOUND for a descriptor without an ES_ID_Ref.
ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_mp4_od_info(void* play, void* sample, uint32_t od,
                                                          zr7_play_mp4_od_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_ipmp_descr_ptr_info(void* play, void* sample, uint32_t od,
                                                                  uint32_t pointer, uint8_t* ipmp_descriptor_id);

ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_ipmp_descr_num(void* play, void* sample, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_ipmp_descr_info(void* play, void* sample, uint32_t index,
                                                              zr7_play_ipmp_descr_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_ipmp_descr_data_body(void* play, void* sample, uint32_t index,
                                                                   uint32_t buffer_size, void* buffer);

/// The IPMP descriptor that a pointer of an object descriptor names, and its index.
ZR7_EXPORT zr7_retcode zr7_play_get_od_sample_od_info(void* play, void* sample, uint32_t od, uint32_t pointer,
                                                      zr7_play_ipmp_descr_info* info, uint32_t* index);
