#include "mp4/box/handles/object_descriptors.hpp"

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/play/samples.hpp"

using namespace qorm::zr7;

namespace {

const zr7_od_sample_handle& descriptorsOf(void* sample) { return contentsOf<zr7_od_sample_handle>(sample); }

Result<std::uint8_t*> pointerOf(void* sample, std::uint32_t od, std::uint32_t pointer) {
  return ZR7_TRY(descriptorsOf(sample).objects.nth(od))->ipmpPointers.nth(pointer);
}

}  // namespace

zr7_retcode zr7_play_init_od_sample(void* play, uint32_t track, uint32_t sample_number, void** sample) {
  if (!given(play, track, sample_number, sample)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  zr7_play_sample_info info{};
  ZR7_TRY(describeMoovSample(contextOf(play), cache, sample_number, false, info));
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_set_od_sample(fileOf(play), {info.offset, info.size})), sample);
}

zr7_retcode zr7_play_fin_od_sample(void* play, void* sample) { return closeHandle<zr7_od_sample_handle>(play, sample); }

zr7_retcode zr7_play_get_od_sample_mp4_od_num(void* play, void* sample, uint32_t* count) {
  if (!given(play, sample, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, descriptorsOf(sample).objects.size());
}

zr7_retcode zr7_play_get_od_sample_mp4_od_info(void* play, void* sample, uint32_t od, zr7_play_mp4_od_info* info) {
  if (!given(play, sample, od, info)) return ZR7_ERR_ARGUMENT;
  const zr7_mp4_od_record& object = *ZR7_TRY(descriptorsOf(sample).objects.nth(od));
  Output out(play, info);
  out->object_descriptor_id = object.id;
  out->es_id_ref = *ZR7_TRY(require(object.firstStreamReference));
  out->ipmp_descr_ptr_count = object.ipmpPointers.size();
  return out.commit();
}

zr7_retcode zr7_play_get_od_sample_ipmp_descr_ptr_info(void* play, void* sample, uint32_t od, uint32_t pointer,
                                                       uint8_t* ipmp_descriptor_id) {
  if (!given(play, sample, od, pointer, ipmp_descriptor_id)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, ipmp_descriptor_id, *ZR7_TRY(pointerOf(sample, od, pointer)));
}

zr7_retcode zr7_play_get_od_sample_ipmp_descr_num(void* play, void* sample, uint32_t* count) {
  if (!given(play, sample, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, descriptorsOf(sample).ipmp.size());
}

zr7_retcode zr7_play_get_od_sample_ipmp_descr_info(void* play, void* sample, uint32_t index,
                                                   zr7_play_ipmp_descr_info* info) {
  if (!given(play, sample, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_ipmp_descr_record& descriptor = *ZR7_TRY(descriptorsOf(sample).ipmp.nth(index));
  Output out(play, info);
  out->ipmp_descriptor_id = descriptor.id;
  out->ipmps_type = descriptor.type;
  out->data_size = descriptor.data.size();
  return out.commit();
}

zr7_retcode zr7_play_get_od_sample_ipmp_descr_data_body(void* play, void* sample, uint32_t index, uint32_t buffer_size,
                                                        void* buffer) {
  if (!given(play, sample, index, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(descriptorsOf(sample).ipmp.nth(index))->data, buffer_size, buffer);
}

zr7_retcode zr7_play_get_od_sample_od_info(void* play, void* sample, uint32_t od, uint32_t pointer,
                                           zr7_play_ipmp_descr_info* info, uint32_t* index) {
  if (!given(play, sample, od, pointer, info, index)) return ZR7_ERR_ARGUMENT;
  const std::uint8_t id = *ZR7_TRY(pointerOf(sample, od, pointer));
  *index =
      ZR7_TRY(descriptorsOf(sample).ipmp.search([id](const zr7_ipmp_descr_record& ipmp) { return ipmp.id == id; }));
  return zr7_play_get_od_sample_ipmp_descr_info(play, sample, *index, info);
}
