#include "mp4/box/api/entry_getters.hpp"

using namespace qorm::zr7;

namespace {

using DescriptionBoxes = PoolArray<zr7_sgpd_record>;
using FindDescriptions = Result<const DescriptionBoxes*>(void* play, std::uint32_t track);

/// Where there is no box at all, any index is a wrong argument.
template <class Box>
Result<Box*> nthGroupBox(const PoolArray<Box>& boxes, std::uint32_t index) {
  if (boxes.empty()) return ZR7_ERR_ARGUMENT;
  return boxes.nth(index);
}

Status checkHandler(void* play, std::uint32_t track, std::uint32_t handler) {
  const zr7_trak_hdgrp& header = *ZR7_TRY(contextOf(play).header(track));
  if (!header.hdlr) return ZR7_ERR_FORMAT;
  return header.handler() == handler ? ZR7_OK : ZR7_ERR_STATE;
}

Result<zr7_traf_cache*> fragmentOf(void* play, std::uint32_t track) {
  zr7_traf_cache* const traf = ZR7_TRY(contextOf(play).inUse(track))->traf();
  return require(traf, ZR7_ERR_STATE);
}

Result<zr7_traf_cache*> fragmentOfCurrentSample(void* play, std::uint32_t track) {
  zr7_traf_cache* const traf = ZR7_TRY(fragmentOf(play, track));
  if (!traf->currentSample()) return ZR7_ERR_STATE;
  return traf;
}

Result<const DescriptionBoxes*> trackDescriptionsOf(void* play, std::uint32_t track) {
  return &ZR7_TRY(boxesOf(play, track))->sgpd;
}

Result<const DescriptionBoxes*> fragmentDescriptionsOf(void* play, std::uint32_t track) {
  return &ZR7_TRY(fragmentOf(play, track))->boxes().sgpd;
}

zr7_retcode writeGroup(void* play, const zr7_sbgp_record& box, std::uint32_t descriptionIndex,
                       zr7_play_sbgp_info* info) {
  return writeOutput(play, info, {box.version, box.groupingType, box.groupingTypeParameter, descriptionIndex});
}

zr7_retcode zr7_l_play_cache_get_sbgp_info(void* play, const SbgpCaches& caches, std::uint32_t index,
                                           std::uint32_t sample, zr7_play_sbgp_info* info) {
  zr7_sbgp_cache& cache = *ZR7_TRY(nthGroupBox(caches, index));
  return writeGroup(play, cache.box(), ZR7_TRY(cache.descriptionIndexOf(sample)), info);
}

zr7_retcode getDescriptionBox(void* play, std::uint32_t track, FindDescriptions find, std::uint32_t index,
                              zr7_play_sgpd_info* info) {
  if (!given(play, track, index, info)) return ZR7_ERR_ARGUMENT;
  const DescriptionBoxes& boxes = *ZR7_TRY(find(play, track));
  const zr7_sgpd_record& box = *ZR7_TRY(nthGroupBox(boxes, index));
  Output out(play, info);
  out->version = box.version;
  out->grouping_type = box.groupingType;
  out->default_length = box.defaultLength;
  out->entry_count = box.entryCount;
  out->body_offset = box.body.offset;
  out->body_size = box.body.size;
  return out.commit();
}

zr7_retcode getDescription(void* play, std::uint32_t track, std::uint32_t handler, FindDescriptions find,
                           std::uint32_t sgpd, std::uint32_t entry, zr7_play_sample_group_entry_info* info) {
  if (!given(play, track, sgpd, entry, info)) return ZR7_ERR_ARGUMENT;
  ZR7_TRY(checkHandler(play, track, handler));
  const DescriptionBoxes& boxes = *ZR7_TRY(find(play, track));
  const zr7_sgpd_record& box = *ZR7_TRY(nthGroupBox(boxes, sgpd));
  Output out(play, info);
  ZR7_TRY(decodeGroupDescription(box, entry, *out));
  return out.commit();
}

Result<SubSampleCache*> subSamplesOf(void* play, std::uint32_t track, zr7_code absent = ZR7_ERR_ARGUMENT) {
  return require(ZR7_TRY(fragmentOfCurrentSample(play, track))->boxes().subs, absent);
}

Result<zr7_l_avcc_info*> avcnOf(void* play, std::uint32_t track) {
  ZR7_TRY(checkHandler(play, track, "vide"_cc));
  return require(ZR7_TRY(fragmentOf(play, track))->boxes().avcn);
}

Result<const Bytes*> avcnSetOf(void* play, std::uint32_t track, ParameterSets sets, std::uint32_t set) {
  return parameterSetOf(*ZR7_TRY(avcnOf(play, track)), sets, set);
}

}  // namespace

zr7_retcode zr7_play_get_sbgp_num(void* play, uint32_t track, uint32_t* count) {
  if (!given(play, track, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(boxesOf(play, track))->sbgp.size());
}

zr7_retcode zr7_play_get_sbgp_info(void* play, uint32_t track, uint32_t index, zr7_play_sbgp_info* info) {
  if (!given(play, track, index, info)) return ZR7_ERR_ARGUMENT;
  zr7_track_cache& cache = *ZR7_TRY(contextOf(play).inUse(track));
  if (cache.currentSample == 0) return writeGroup(play, *ZR7_TRY(nthGroupBox(cache.boxes->sbgp, index)), 0, info);
  if (!cache.tables()) return ZR7_ERR_STATE;
  const SbgpCaches& caches = *ZR7_TRY(cache.tables()->sampleGroups());
  return zr7_l_play_cache_get_sbgp_info(play, caches, index, cache.currentSample, info);
}

zr7_retcode zr7_play_get_moof_sbgp_num(void* play, uint32_t track, uint32_t* count) {
  if (!given(play, track, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(fragmentOf(play, track))->boxes().sbgp.size());
}

zr7_retcode zr7_play_get_moof_sbgp_info(void* play, uint32_t track, uint32_t index, zr7_play_sbgp_info* info) {
  if (!given(play, track, index, info)) return ZR7_ERR_ARGUMENT;
  zr7_traf_cache& traf = *ZR7_TRY(fragmentOfCurrentSample(play, track));
  return zr7_l_play_cache_get_sbgp_info(play, traf.boxes().sbgp, index, *traf.currentSample(), info);
}

zr7_retcode zr7_play_get_sgpd_num(void* play, uint32_t track, uint32_t* count) {
  if (!given(play, track, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(trackDescriptionsOf(play, track))->size());
}

zr7_retcode zr7_play_get_sgpd_info(void* play, uint32_t track, uint32_t index, zr7_play_sgpd_info* info) {
  return getDescriptionBox(play, track, trackDescriptionsOf, index, info);
}

zr7_retcode zr7_play_get_visual_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd, uint32_t entry,
                                                        zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "vide"_cc, trackDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_audio_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd, uint32_t entry,
                                                       zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "soun"_cc, trackDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_cff_subtitle_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd, uint32_t entry,
                                                              zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "subt"_cc, trackDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_moof_sgpd_num(void* play, uint32_t track, uint32_t* count) {
  if (!given(play, track, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(fragmentDescriptionsOf(play, track))->size());
}

zr7_retcode zr7_play_get_moof_sgpd_info(void* play, uint32_t track, uint32_t index, zr7_play_sgpd_info* info) {
  return getDescriptionBox(play, track, fragmentDescriptionsOf, index, info);
}

zr7_retcode zr7_play_get_moof_visual_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd, uint32_t entry,
                                                             zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "vide"_cc, fragmentDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_moof_audio_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd, uint32_t entry,
                                                            zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "soun"_cc, fragmentDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_moof_cff_subtitle_sample_group_entry_info(void* play, uint32_t track, uint32_t sgpd,
                                                                   uint32_t entry,
                                                                   zr7_play_sample_group_entry_info* info) {
  return getDescription(play, track, "subt"_cc, fragmentDescriptionsOf, sgpd, entry, info);
}

zr7_retcode zr7_play_get_moof_subs_info(void* play, uint32_t track, uint32_t* entry_count) {
  if (!given(play, track, entry_count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, entry_count, ZR7_TRY(subSamplesOf(play, track, ZR7_ERR_NOT_FOUND))->entryCount());
}

zr7_retcode zr7_play_get_moof_subs_entry_info(void* play, uint32_t track, uint32_t entry,
                                              zr7_play_subs_entry_info* info) {
  if (!given(play, track, entry, info)) return ZR7_ERR_ARGUMENT;
  SubSampleCache& subs = *ZR7_TRY(subSamplesOf(play, track));
  const SubSampleRecord first = ZR7_TRY(subs.find(entry, 1));
  return writeOutput(play, info, {first.sampleDelta, first.count});
}

zr7_retcode zr7_play_get_moof_subs_subsample_info(void* play, uint32_t track, uint32_t entry, uint32_t subsample,
                                                  zr7_play_subsample_info* info) {
  if (!given(play, track, entry, subsample, info)) return ZR7_ERR_ARGUMENT;
  SubSampleCache& subs = *ZR7_TRY(subSamplesOf(play, track));
  const SubSampleRecord record = ZR7_TRY(subs.find(entry, subsample));
  if (record.count == 0) return ZR7_ERR_NOT_FOUND;
  Output out(play, info);
  out->subsample_size = record.size;
  out->subsample_priority = record.priority;
  out->discardable = record.discardable;
  return out.commit();
}

zr7_retcode zr7_play_get_moof_avcn_info(void* play, uint32_t track, zr7_play_avcc_info* info) {
  if (!given(play, track, info)) return ZR7_ERR_ARGUMENT;
  return writeStored(comOf(play), info, ZR7_TRY(avcnOf(play, track))->info);
}

zr7_retcode zr7_play_get_moof_avcn_sps_size(void* play, uint32_t track, uint32_t set, uint32_t* size) {
  if (!given(play, track, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::sps, set))->size());
}

zr7_retcode zr7_play_get_moof_avcn_sps_body(void* play, uint32_t track, uint32_t set, uint32_t buffer_size,
                                            void* buffer) {
  if (!given(play, track, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::sps, set)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_moof_avcn_pps_size(void* play, uint32_t track, uint32_t set, uint32_t* size) {
  if (!given(play, track, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::pps, set))->size());
}

zr7_retcode zr7_play_get_moof_avcn_pps_body(void* play, uint32_t track, uint32_t set, uint32_t buffer_size,
                                            void* buffer) {
  if (!given(play, track, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::pps, set)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_moof_avcn_sps_ext_size(void* play, uint32_t track, uint32_t set, uint32_t* size) {
  if (!given(play, track, set, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::spsExtensions, set))->size());
}

zr7_retcode zr7_play_get_moof_avcn_sps_ext_body(void* play, uint32_t track, uint32_t set, uint32_t buffer_size,
                                                void* buffer) {
  if (!given(play, track, set, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, *ZR7_TRY(avcnSetOf(play, track, &zr7_l_avcc_info::spsExtensions, set)), buffer_size, buffer);
}
