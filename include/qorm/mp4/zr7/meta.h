/// The "meta" box, and lists of the boxes that lie directly inside a range of the file.
#pragma once

#include <qorm/mp4/zr7/common.h>
#include <qorm/mp4/zr7/headers.h>

/// One of the values of `enum zr7_container`.
typedef uint32_t zr7_com_container_type;

enum zr7_container { ZR7_CONTAINER_FILE = 1, ZR7_CONTAINER_MOVIE = 2 };

typedef struct zr7_play_xml_info {
  uint64_t xml_offset;
  uint64_t xml_size;
} zr7_play_xml_info;

typedef struct zr7_play_iloc_info {
  uint8_t version;
  uint8_t offset_size;
  uint8_t length_size;
  uint8_t base_offset_size;
  uint8_t index_size;
  uint32_t item_count;
} zr7_play_iloc_info;

typedef struct zr7_play_iloc_item_info {
  uint16_t item_ID;
  uint8_t construction_method;
  uint32_t data_reference_index;
  uint64_t base_offset;
  uint32_t extent_count;
} zr7_play_iloc_item_info;

typedef struct zr7_play_iloc_extent_info {
  uint64_t extent_index;
  uint64_t extent_offset;
  uint64_t extent_length;
} zr7_play_iloc_extent_info;

typedef struct zr7_play_box_entry_info {
  uint32_t type;
  uint64_t box_offset;
  uint64_t box_size;
  uint64_t payload_offset;  ///< After the user type of a "uuid" box.
  uint64_t payload_size;
} zr7_play_box_entry_info;

/// One of the maker's uuid boxes, whose type is the first word of its user type, or a child of the "LICI" box.
typedef struct zr7_play_uuid_entry_info {
  uint32_t type;
  uint64_t box_offset;
  uint64_t box_size;
  uint64_t data_offset;
  uint64_t data_size;
} zr7_play_uuid_entry_info;

/// A uuid box that is not the maker's.
typedef struct zr7_play_uuid_priv_info {
  uint64_t box_offset;
  uint64_t box_size;
  uint64_t data_offset;
  uint64_t data_size;
  uint8_t user_type[16];
} zr7_play_uuid_priv_info;

ZR7_EXPORT zr7_retcode zr7_play_init_meta(void* play, zr7_com_container_type container, void** meta);
ZR7_EXPORT zr7_retcode zr7_play_fin_meta(void* play, void* meta);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_hdlr_info(void* play, void* meta, zr7_play_hdlr_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_xml_info(void* play, void* meta, zr7_play_xml_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_iloc_info(void* play, void* meta, zr7_play_iloc_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_iloc_item_info(void* play, void* meta, uint32_t item,
                                                        zr7_play_iloc_item_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_iloc_extent_info(void* play, void* meta, uint32_t item, uint32_t extent,
                                                          zr7_play_iloc_extent_info* info);
ZR7_EXPORT zr7_retcode zr7_play_get_meta_idat_info(void* play, void* meta, zr7_play_box_location* location);

/// Lists every box of a range of at least 8 bytes.
ZR7_EXPORT zr7_retcode zr7_play_init_box_search(void* play, uint64_t offset, uint64_t size, void** search);
ZR7_EXPORT zr7_retcode zr7_play_fin_box_search(void* play, void* search);
ZR7_EXPORT zr7_retcode zr7_play_get_box_search_num(void* play, void* search, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_box_search_info(void* play, void* search, uint32_t index,
                                                    zr7_play_box_entry_info* info);

/// Lists the maker's uuid boxes in a range of at least 24 bytes: those of one type, or all for UINT64_MAX.
ZR7_EXPORT zr7_retcode zr7_play_init_uuid(void* play, uint64_t offset, uint64_t size, uint64_t type_filter,
                                          void** uuid);
ZR7_EXPORT zr7_retcode zr7_play_fin_uuid(void* play, void* uuid);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_num(void* play, void* uuid, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_info(void* play, void* uuid, uint32_t index, zr7_play_uuid_entry_info* info);
/// The first entry of `type` at or after `start`.
ZR7_EXPORT zr7_retcode zr7_play_search_uuid_info(void* play, void* uuid, uint32_t start, uint32_t type, uint32_t* index,
                                                 zr7_play_uuid_entry_info* info);

/// Lists the other uuid boxes in a range of at least 24 bytes.
ZR7_EXPORT zr7_retcode zr7_play_init_uuid_priv(void* play, uint64_t offset, uint64_t size, void** uuid);
ZR7_EXPORT zr7_retcode zr7_play_fin_uuid_priv(void* play, void* uuid);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_priv_num(void* play, void* uuid, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_priv_info(void* play, void* uuid, uint32_t index,
                                                   zr7_play_uuid_priv_info* info);
/// The first entry of `user_type` at or after `start`.
ZR7_EXPORT zr7_retcode zr7_play_search_uuid_priv_info(void* play, void* uuid, uint32_t start,
                                                      const uint8_t user_type[16], uint32_t* index,
                                                      zr7_play_uuid_priv_info* info);

ZR7_EXPORT zr7_retcode zr7_play_get_uuid_lici_entry_num(void* play, uint32_t* count);
ZR7_EXPORT zr7_retcode zr7_play_get_uuid_lici_entry_info(void* play, uint32_t index, zr7_play_uuid_entry_info* info);
