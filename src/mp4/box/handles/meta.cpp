/*
 * Walks the direct children of a box and keeps the first of each kind it knows, while later
 * duplicates and other types are passed over. Item locations are decoded item by item: the fixed
 * part of an item gives the count of the extents that follow it, and the range of unread bytes
 * then moves past them to the next item. Field widths read once at the head of that box set the
 * size of both parts.
 */
#include "mp4/box/handles/meta.hpp"

#include <utility>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

/// Takes the item's extents from the start of `rest`. If the box ends among them, nothing is left of it.
Status readExtents(const Source& file, const zr7_l_iloc_info& iloc, zr7_location& rest, zr7_l_iloc_item& item) {
  const std::uint32_t extentSize = 0U + iloc.indexSize + iloc.offsetSize + iloc.lengthSize;
  if (extentSize == 0) return ZR7_OK;
  const TableLayout table = tableIn(rest, extentSize, item.extentCount);
  // Must run before the declared count is overwritten below. A cut-off table empties `rest`, which
  // ends the caller's loop, because an item needs at least 6 bytes.
  rest = rest.after(table.count < item.extentCount ? rest.size : table.sizeOf(table.count));
  item.extentCount = table.count;
  item.extents = ZR7_TRY(readTable(file, table, [&iloc](Fields& in) {
    return zr7_play_iloc_extent_info{in.number(iloc.indexSize), in.number(iloc.offsetSize), in.number(iloc.lengthSize)};
  }));
  return ZR7_OK;
}

Result<zr7_l_iloc_info> zr7_l_play_get_iloc_info(const Source& file, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(file, payload, 8, 1));
  zr7_l_iloc_info iloc;
  iloc.version = in.version();
  const std::uint16_t sizes = in.u16();
  // A word of 0x4480 gives 4-byte offsets and lengths and 8-byte base offsets.
  iloc.offsetSize = bitField(sizes, 12, 4);
  iloc.lengthSize = bitField(sizes, 8, 4);
  iloc.baseOffsetSize = bitField(sizes, 4, 4);
  if (iloc.version == 1) iloc.indexSize = bitField(sizes, 0, 4);
  for (const std::uint8_t size : {iloc.offsetSize, iloc.lengthSize, iloc.baseOffsetSize, iloc.indexSize}) {
    if (size != 0 && size != 4 && size != 8) return ZR7_ERR_FORMAT;
  }

  const std::uint16_t count = in.u16();
  // ID, data reference index and extent count take 6 bytes; version 1 adds a 2-byte word for the
  // construction method. With a 4-byte base offset that makes 10 or 12.
  const std::uint32_t itemSize = (iloc.version == 1 ? 8U : 6U) + iloc.baseOffsetSize;
  for (zr7_location rest = in.rest(); iloc.items.size() < count && rest.size >= itemSize;) {
    in = ZR7_TRY(Fields::read(file, rest, itemSize));
    zr7_l_iloc_item item;
    item.id = in.u16();
    if (iloc.version == 1) item.constructionMethod = bitField(in.u16(), 0, 4);
    item.dataReferenceIndex = in.u16();
    item.baseOffset = in.number(iloc.baseOffsetSize);
    item.extentCount = in.u16();
    rest = in.rest();
    ZR7_TRY(readExtents(file, iloc, rest, item));
    ZR7_TRY(iloc.items.append(file.com(), std::move(item)));
  }
  return iloc;
}

}  // namespace

Result<zr7_meta_handle> zr7_l_play_hndl_psr_meta(const Source& file, zr7_location range) {
  zr7_meta_handle meta;
  Children children(file, range);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "hdlr"_cc && !meta.hdlr) {
      meta.hdlr = ZR7_TRY(zr7_l_play_get_hdlr_info(file, child->payload));
    } else if (child->type == "xml "_cc && !meta.xml) {
      meta.xml = ZR7_TRY(readFullBoxBody(file, child->payload));
    } else if (child->type == "iloc"_cc && !meta.iloc) {
      meta.iloc = ZR7_TRY(zr7_l_play_get_iloc_info(file, child->payload));
    } else if (child->type == "idat"_cc && !meta.idat) {
      meta.idat = *child;
    }
  }
  return meta;
}

}  // namespace qorm::zr7
