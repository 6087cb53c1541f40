#include "mp4/box/handles/meta.hpp"

#include "mp4/box/api/boundary.hpp"
#include "mp4/box/api/meta.hpp"
#include "mp4/box/handles/box_search.hpp"

using namespace qorm::zr7;

namespace {

constexpr std::uint64_t leastUuidBoxSize = boxHeaderSize + sizeof(Uuid);

/// The children of a file-level "meta" that lies beyond the point where opening the file stopped.
Result<zr7_location> searchFileForMeta(const FileSource& file, const Framing& framing) {
  const std::uint64_t fileSize = ZR7_TRY(file.size());
  if (fileSize < boxHeaderSize) return ZR7_ERR_ARGUMENT;
  const BoxList boxes = ZR7_TRY(zr7_l_play_hndl_psr_box_search(file, {0, fileSize}, framing));
  const std::uint32_t number = ZR7_TRY(boxes.search([](const zr7_box_record& box) { return box.type == "meta"_cc; }));
  const zr7_location children = ZR7_TRY(readFullBoxBody(file, boxes[number - 1].payload));
  if (children.size == 0) return ZR7_ERR_NOT_FOUND;
  return children;
}

Result<const zr7_l_iloc_info*> itemLocationsOf(void* meta) { return require(contentsOf<zr7_meta_handle>(meta).iloc); }

Result<zr7_l_iloc_item*> itemOf(void* meta, std::uint32_t item) {
  return ZR7_TRY(itemLocationsOf(meta))->items.nth(item);
}

zr7_retcode writeUuidEntry(void* play, const zr7_box_record& box, zr7_play_uuid_entry_info* info) {
  Output out(play, info);
  out->type = box.type;
  out->box_offset = box.box.offset;
  out->box_size = box.box.size;
  out->data_offset = box.payload.offset;
  out->data_size = box.payload.size;
  return out.commit();
}

/// `topLevel` frames the boxes of the file in the search for its own "meta" box.
zr7_retcode openMeta(void* play, zr7_com_container_type container, const Framing& topLevel, void** meta) {
  if (!given(play, meta)) return ZR7_ERR_ARGUMENT;
  if (container != ZR7_CONTAINER_FILE && container != ZR7_CONTAINER_MOVIE) return ZR7_ERR_ARGUMENT;
  zr7_location children = container == ZR7_CONTAINER_FILE ? topOf(play).meta : movieOf(play).meta;
  if (!children && container == ZR7_CONTAINER_MOVIE) return ZR7_ERR_NOT_FOUND;
  if (!children) children = ZR7_TRY(searchFileForMeta(fileOf(play), topLevel));
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_psr_meta(fileOf(play), children)), meta);
}

}  // namespace

zr7_retcode qorm::zr7::openMetaBeforeUnframedBox(void* play, zr7_com_container_type container, void** meta) {
  return openMeta(play, container, topLevelFraming, meta);
}

zr7_retcode zr7_play_init_meta(void* play, zr7_com_container_type container, void** meta) {
  return openMeta(play, container, boxFraming, meta);
}

zr7_retcode zr7_play_fin_meta(void* play, void* meta) { return closeHandle<zr7_meta_handle>(play, meta); }

zr7_retcode zr7_play_get_meta_hdlr_info(void* play, void* meta, zr7_play_hdlr_info* info) {
  if (!given(play, meta, info)) return ZR7_ERR_ARGUMENT;
  return writeHandler(play, contentsOf<zr7_meta_handle>(meta).hdlr, info);
}

zr7_retcode zr7_play_get_meta_xml_info(void* play, void* meta, zr7_play_xml_info* info) {
  if (!given(play, meta, info)) return ZR7_ERR_ARGUMENT;
  const zr7_location xml = contentsOf<zr7_meta_handle>(meta).xml;
  if (!xml) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, info, {xml.offset, xml.size});
}

zr7_retcode zr7_play_get_meta_iloc_info(void* play, void* meta, zr7_play_iloc_info* info) {
  if (!given(play, meta, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_iloc_info& iloc = *ZR7_TRY(itemLocationsOf(meta));
  Output out(play, info);
  out->version = iloc.version;
  out->offset_size = iloc.offsetSize;
  out->length_size = iloc.lengthSize;
  out->base_offset_size = iloc.baseOffsetSize;
  out->index_size = iloc.indexSize;
  out->item_count = iloc.items.size();
  return out.commit();
}

zr7_retcode zr7_play_get_meta_iloc_item_info(void* play, void* meta, uint32_t item, zr7_play_iloc_item_info* info) {
  if (!given(play, meta, item, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_iloc_item& found = *ZR7_TRY(itemOf(meta, item));
  Output out(play, info);
  out->item_ID = found.id;
  out->construction_method = found.constructionMethod;
  out->data_reference_index = found.dataReferenceIndex;
  out->base_offset = found.baseOffset;
  out->extent_count = found.extentCount;
  return out.commit();
}

zr7_retcode zr7_play_get_meta_iloc_extent_info(void* play, void* meta, uint32_t item, uint32_t extent,
                                               zr7_play_iloc_extent_info* info) {
  if (!given(play, meta, item, extent, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_iloc_item& found = *ZR7_TRY(itemOf(meta, item));
  if (extent > found.extentCount) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, info, found.extents.empty() ? zr7_play_iloc_extent_info{} : found.extents[extent - 1]);
}

zr7_retcode zr7_play_get_meta_idat_info(void* play, void* meta, zr7_play_box_location* location) {
  if (!given(play, meta, location)) return ZR7_ERR_ARGUMENT;
  return writeLocation(play, contentsOf<zr7_meta_handle>(meta).idat, location);
}

zr7_retcode zr7_play_init_box_search(void* play, uint64_t offset, uint64_t size, void** search) {
  if (!given(play, search) || size < boxHeaderSize) return ZR7_ERR_ARGUMENT;
  return openHandle(play, ZR7_TRY(zr7_l_play_hndl_psr_box_search(fileOf(play), {offset, size})), search);
}

zr7_retcode zr7_play_fin_box_search(void* play, void* search) { return closeHandle<BoxList>(play, search); }

zr7_retcode zr7_play_get_box_search_num(void* play, void* search, uint32_t* count) {
  return countEntries<BoxList>(play, search, count);
}

zr7_retcode zr7_play_get_box_search_info(void* play, void* search, uint32_t index, zr7_play_box_entry_info* info) {
  if (!given(play, search, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_box_record& box = *ZR7_TRY(contentsOf<BoxList>(search).nth(index));
  Output out(play, info);
  out->type = box.type;
  out->box_offset = box.box.offset;
  out->box_size = box.box.size;
  out->payload_offset = box.payload.offset;
  out->payload_size = box.payload.size;
  return out.commit();
}

zr7_retcode zr7_play_init_uuid(void* play, uint64_t offset, uint64_t size, uint64_t type_filter, void** uuid) {
  if (!given(play, uuid) || size < leastUuidBoxSize) return ZR7_ERR_ARGUMENT;
  const auto wanted = [type_filter](const zr7_l_uuid_info& box) {
    return box.isMaker && (type_filter == maxUInt64 || type_filter == box.box.type);
  };
  return openHandle(play, ZR7_TRY(listUuidBoxes(fileOf(play), {offset, size}, wanted)), uuid);
}

zr7_retcode zr7_play_fin_uuid(void* play, void* uuid) { return closeHandle<UuidList>(play, uuid); }

zr7_retcode zr7_play_get_uuid_num(void* play, void* uuid, uint32_t* count) {
  return countEntries<UuidList>(play, uuid, count);
}

zr7_retcode zr7_play_get_uuid_info(void* play, void* uuid, uint32_t index, zr7_play_uuid_entry_info* info) {
  if (!given(play, uuid, index, info)) return ZR7_ERR_ARGUMENT;
  return writeUuidEntry(play, ZR7_TRY(contentsOf<UuidList>(uuid).nth(index))->box, info);
}

zr7_retcode zr7_play_search_uuid_info(void* play, void* uuid, uint32_t start, uint32_t type, uint32_t* index,
                                      zr7_play_uuid_entry_info* info) {
  if (!given(play, uuid, start, type, index, info)) return ZR7_ERR_ARGUMENT;
  const auto matches = [type](const zr7_l_uuid_info& box) { return box.box.type == type; };
  *index = ZR7_TRY(contentsOf<UuidList>(uuid).search(matches, start));
  return zr7_play_get_uuid_info(play, uuid, *index, info);
}

zr7_retcode zr7_play_init_uuid_priv(void* play, uint64_t offset, uint64_t size, void** uuid) {
  if (!given(play, uuid) || size < leastUuidBoxSize) return ZR7_ERR_ARGUMENT;
  const auto wanted = [](const zr7_l_uuid_info& box) { return !box.isMaker; };
  return openHandle(play, ZR7_TRY(listUuidBoxes(fileOf(play), {offset, size}, wanted)), uuid);
}

zr7_retcode zr7_play_fin_uuid_priv(void* play, void* uuid) { return closeHandle<UuidList>(play, uuid); }

zr7_retcode zr7_play_get_uuid_priv_num(void* play, void* uuid, uint32_t* count) {
  return countEntries<UuidList>(play, uuid, count);
}

zr7_retcode zr7_play_get_uuid_priv_info(void* play, void* uuid, uint32_t index, zr7_play_uuid_priv_info* info) {
  if (!given(play, uuid, index, info)) return ZR7_ERR_ARGUMENT;
  const zr7_l_uuid_info& found = *ZR7_TRY(contentsOf<UuidList>(uuid).nth(index));
  Output out(play, info);
  out->box_offset = found.box.box.offset;
  out->box_size = found.box.box.size;
  out->data_offset = found.box.payload.offset;
  out->data_size = found.box.payload.size;
  zr7_l_memcpy(comOf(play), out->user_type, sizeof out->user_type, found.userType.data(), sizeof(Uuid));
  return out.commit();
}

zr7_retcode zr7_play_search_uuid_priv_info(void* play, void* uuid, uint32_t start, const uint8_t user_type[16],
                                           uint32_t* index, zr7_play_uuid_priv_info* info) {
  if (!given(play, uuid, start, user_type, index, info)) return ZR7_ERR_ARGUMENT;
  const auto matches = [&](const zr7_l_uuid_info& box) {
    return zr7_l_memcmp(comOf(play), box.userType.data(), user_type, sizeof(Uuid)) == 0;
  };
  *index = ZR7_TRY(contentsOf<UuidList>(uuid).search(matches, start));
  return zr7_play_get_uuid_priv_info(play, uuid, *index, info);
}

zr7_retcode zr7_play_get_uuid_lici_entry_num(void* play, uint32_t* count) {
  if (!given(play, count)) return ZR7_ERR_ARGUMENT;
  if (!topOf(play).lici) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, count, topOf(play).lici.entries.size());
}

zr7_retcode zr7_play_get_uuid_lici_entry_info(void* play, uint32_t index, zr7_play_uuid_entry_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  return writeUuidEntry(play, ZR7_TRY(topOf(play).lici.entries.nth(index))->box, info);
}
