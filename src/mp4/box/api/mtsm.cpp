#include "mp4/box/handles/mtsm.hpp"

#include "mp4/box/api/entry_getters.hpp"

using namespace qorm::zr7;

namespace {

Result<zr7_mtsm_record*> recordOf(void* mtsm, std::uint32_t index) { return contentsOf<MtsmRecords>(mtsm).nth(index); }

/// One of the lists of an "MTSM" box, each of which it may lack.
template <class List>
Result<List*> listOf(void* mtsm, std::uint32_t index, std::optional<List> zr7_mtsm_record::*list) {
  return require(ZR7_TRY(recordOf(mtsm, index))->*list);
}

template <class List>
zr7_retcode countList(void* play, void* mtsm, std::uint32_t index, std::optional<List> zr7_mtsm_record::*list,
                      std::uint32_t* count) {
  if (!given(play, mtsm, index, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(listOf(mtsm, index, list))->size());
}

Result<zr7_dref_entry*> referenceOf(void* mtsm, std::uint32_t index, std::uint32_t entry) {
  return ZR7_TRY(listOf(mtsm, index, &zr7_mtsm_record::dref))->nth(entry);
}

Result<zr7_play_mdst_entry_info*> mdstEntryOf(void* mtsm, std::uint32_t index, std::uint32_t entry) {
  return ZR7_TRY(listOf(mtsm, index, &zr7_mtsm_record::mdst))->nth(entry);
}

Result<const zr7_stsd_entry*> entryOf(void* mtsm, std::uint32_t index, std::uint32_t entry, EntryKinds kinds) {
  return entryOfKind(*ZR7_TRY(listOf(mtsm, index, &zr7_mtsm_record::stsd)), entry, kinds);
}

Result<ElementaryStream*> streamOf(void* mtsm, std::uint32_t index, std::uint32_t entry) {
  return require(ZR7_TRY(entryOf(mtsm, index, entry, {ZR7_ENTRY_VISUAL}))->esds);
}

Result<const zr7_stsd_entry*> protectableEntryOf(void* mtsm, std::uint32_t index, std::uint32_t entry) {
  return entryOf(mtsm, index, entry, {ZR7_ENTRY_VISUAL, ZR7_ENTRY_METADATA});
}

Result<zr7_sinf_record*> protectionOf(void* mtsm, std::uint32_t index, std::uint32_t entry, std::uint32_t sinf) {
  return ZR7_TRY(protectableEntryOf(mtsm, index, entry))->sinf.nth(sinf);
}

}  // namespace

zr7_retcode zr7_play_init_mtsm(void* play, void** mtsm) {
  if (!given(play, mtsm)) return ZR7_ERR_ARGUMENT;
  if (!movieOf(play).usmt) return ZR7_ERR_NOT_FOUND;
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_set_mtsm(fileOf(play), movieOf(play).usmt)), mtsm);
}

zr7_retcode zr7_play_fin_mtsm(void* play, void* mtsm) { return closeHandle<MtsmRecords>(play, mtsm); }

zr7_retcode zr7_play_get_mtsm_num(void* play, void* mtsm, uint32_t* count) {
  return countEntries<MtsmRecords>(play, mtsm, count);
}

zr7_retcode zr7_play_get_mtsm_mthd_info(void* play, void* mtsm, uint32_t index, zr7_play_mthd_info* info) {
  if (!given(play, mtsm, index, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(recordOf(mtsm, index))->mthd, info);
}

zr7_retcode zr7_play_get_mtsm_dref_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count) {
  return countList(play, mtsm, index, &zr7_mtsm_record::dref, count);
}

zr7_retcode zr7_play_get_mtsm_dref_entry_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                              zr7_play_dref_entry_info* info) {
  if (!given(play, mtsm, index, entry, info)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_entry_info(play, *ZR7_TRY(referenceOf(mtsm, index, entry)), info);
}

zr7_retcode zr7_play_get_mtsm_dref_name_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                             uint32_t buffer_size, void* buffer) {
  if (!given(play, mtsm, index, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_name_body(play, *ZR7_TRY(referenceOf(mtsm, index, entry)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_mtsm_dref_location_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                 uint32_t buffer_size, void* buffer) {
  if (!given(play, mtsm, index, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return zr7_l_play_set_dref_location_body(play, *ZR7_TRY(referenceOf(mtsm, index, entry)), buffer_size, buffer);
}

zr7_retcode zr7_play_get_mtsm_stsd_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count) {
  return countList(play, mtsm, index, &zr7_mtsm_record::stsd, count);
}

zr7_retcode zr7_play_get_mtsm_stsd_entry_type(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t* type) {
  if (!given(play, mtsm, index, entry, type)) return ZR7_ERR_ARGUMENT;
  enum EntryType : std::uint32_t { otherType = 0, visualType = 1, metadataType = 5 };
  const SampleEntries& entries = *ZR7_TRY(listOf(mtsm, index, &zr7_mtsm_record::stsd));
  switch ((*ZR7_TRY(entries.nth(entry)))->kind) {
    case ZR7_ENTRY_VISUAL: return writeOutput(play, type, visualType);
    case ZR7_ENTRY_METADATA: return writeOutput(play, type, metadataType);
    default: return writeOutput(play, type, otherType);
  }
}

zr7_retcode zr7_play_get_mtsm_stsd_visual_sample_entry_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                            zr7_play_visual_entry_info* info) {
  if (!given(play, mtsm, index, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeEntryInfo(play, *ZR7_TRY(entryOf(mtsm, index, entry, {ZR7_ENTRY_VISUAL})), info);
}

zr7_retcode zr7_play_get_mtsm_stsd_metadata_sample_entry_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                              zr7_play_simple_entry_info* info) {
  if (!given(play, mtsm, index, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeEntryInfo(play, *ZR7_TRY(entryOf(mtsm, index, entry, {ZR7_ENTRY_METADATA})), info);
}

zr7_retcode zr7_play_get_mtsm_mpeg4_esd_size(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t* size) {
  if (!given(play, mtsm, index, entry, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(streamOf(mtsm, index, entry))->descriptors.size());
}

zr7_retcode zr7_play_get_mtsm_mpeg4_esd_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                             uint32_t buffer_size, void* buffer) {
  if (!given(play, mtsm, index, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(streamOf(mtsm, index, entry))->descriptors, buffer_size, buffer);
}

zr7_retcode zr7_play_get_mtsm_mpeg4_esds_info(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                              zr7_play_esds_info* info) {
  if (!given(play, mtsm, index, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeIfPresent(play, ZR7_TRY(streamOf(mtsm, index, entry))->decoderConfig, info);
}

zr7_retcode zr7_play_get_mtsm_mpeg4_esds_dsi_body(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                  uint32_t buffer_size, void* buffer) {
  if (!given(play, mtsm, index, entry, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(streamOf(mtsm, index, entry))->decoderSpecificInfo, buffer_size, buffer);
}

zr7_retcode zr7_play_get_mtsm_stsd_sinf_num(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t* count) {
  if (!given(play, mtsm, index, entry, count)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, count, ZR7_TRY(protectableEntryOf(mtsm, index, entry))->sinf.size());
}

zr7_retcode zr7_play_get_mtsm_stsd_sinf_size(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t sinf,
                                             uint32_t* size) {
  if (!given(play, mtsm, index, entry, sinf, size)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, size, ZR7_TRY(protectionOf(mtsm, index, entry, sinf))->payload.size());
}

zr7_retcode zr7_play_get_mtsm_stsd_sinf_body(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t sinf,
                                             uint32_t buffer_size, void* buffer) {
  if (!given(play, mtsm, index, entry, sinf, buffer)) return ZR7_ERR_ARGUMENT;
  return writeBody(play, ZR7_TRY(protectionOf(mtsm, index, entry, sinf))->payload, buffer_size, buffer);
}

zr7_retcode zr7_play_get_mtsm_stsd_sinf_frma_info(void* play, void* mtsm, uint32_t index, uint32_t entry, uint32_t sinf,
                                                  uint32_t* data_format) {
  if (!given(play, mtsm, index, entry, sinf, data_format)) return ZR7_ERR_ARGUMENT;
  return writeOriginalFormat(play, *ZR7_TRY(protectionOf(mtsm, index, entry, sinf)), data_format);
}

zr7_retcode zr7_play_get_mtsm_mdst_entry_num(void* play, void* mtsm, uint32_t index, uint32_t* count) {
  return countList(play, mtsm, index, &zr7_mtsm_record::mdst, count);
}

zr7_retcode zr7_play_get_mtsm_mdst_entry_info_by_index(void* play, void* mtsm, uint32_t index, uint32_t entry,
                                                       zr7_play_mdst_entry_info* info) {
  if (!given(play, mtsm, index, entry, info)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, info, *ZR7_TRY(mdstEntryOf(mtsm, index, entry)));
}

zr7_retcode zr7_play_get_mtsm_mdst_entry_info_by_mtdt(void* play, void* mtdt, uint32_t unit, uint32_t entry, void* mtsm,
                                                      uint32_t* index, zr7_play_mdst_entry_info* info) {
  if (!given(play, mtdt, unit, entry, mtsm, index, info)) return ZR7_ERR_ARGUMENT;
  zr7_play_artwork_entry artwork{};
  const zr7_retcode code = zr7_play_get_mtdt_artwork_manager_info(play, mtdt, unit, entry, &artwork);
  if (code != ZR7_OK) return code;
  const auto isNamed = [&](const zr7_mtsm_record& record) {
    return record.mthd && record.mthd->mthd_id == artwork.mtsm_id;
  };
  const std::uint32_t number = ZR7_TRY(contentsOf<MtsmRecords>(mtsm).search(isNamed));
  const zr7_play_mdst_entry_info& found = *ZR7_TRY(mdstEntryOf(mtsm, number, artwork.mdst_index));
  *index = number;
  return writeOutput(play, info, found);
}
