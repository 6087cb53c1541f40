/*
 * Fills a cursor with the leading bytes of a payload in one read, and settles whether the payload
 * is long enough. The strict forms refuse a short payload before reading; the others read what
 * there is and leave later fields to checkSize(). Full boxes build on these by taking version and
 * flags first.
 */
#include "mp4/box/framing/fields.hpp"

#include <algorithm>

namespace qorm::zr7 {

Result<Fields> Fields::read(const Source& source, zr7_location payload, std::uint32_t size) {
  if (payload.size < size) return ZR7_ERR_FORMAT;
  return readUpTo(source, payload, size);
}

Result<Fields> Fields::readUpTo(const Source& source, zr7_location payload, std::uint32_t size) {
  Fields in;
  in.payload_ = payload;
  // The buffer's own size is a limit too, so a longer request is cut to maxSize.
  in.size_ = static_cast<std::uint32_t>(std::min<std::uint64_t>({payload.size, size, maxSize}));
  ZR7_TRY(source.read(payload.offset, std::span(in.bytes_).first(in.size_)));
  return in;
}

Result<Fields> Fields::readFullBox(const Source& source, zr7_location payload, std::uint32_t size,
                                   std::uint8_t maxVersion) {
  if (payload.size < size) return ZR7_ERR_FORMAT;
  return readFullBoxUpTo(source, payload, size, maxVersion);
}

Result<Fields> Fields::readFullBoxUpTo(const Source& source, zr7_location payload, std::uint32_t size,
                                       std::uint8_t maxVersion) {
  Fields in = ZR7_TRY(readUpTo(source, payload, size));
  in.version_ = in.u8();
  in.flags_ = in.u24();
  // Without this, a payload of under four bytes would pass as version 0, since missing bytes read
  // as zeros.
  ZR7_TRY(in.checkSize());
  if (in.version_ > maxVersion) return ZR7_ERR_FORMAT;
  return in;
}

Result<Fields> Fields::readVersioned(const Source& source, zr7_location payload, std::uint32_t version0Size,
                                     std::uint32_t version1Size) {
  const Fields in = ZR7_TRY(readFullBoxUpTo(source, payload, version1Size, 1));
  // The version is known only after the read, so the length is judged here. With sizes of 20 and
  // 32, a payload of 24 bytes passes as version 0 and fails as version 1.
  if (payload.size < (in.version() == 0 ? version0Size : version1Size)) return ZR7_ERR_FORMAT;
  return in;
}

Result<zr7_l_table_info> readTableInfo(const Source& source, zr7_location payload, std::uint8_t maxVersion) {
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 8, maxVersion));
  // Braces evaluate left to right, so rest() starts after the count.
  return zr7_l_table_info{in.version(), in.u32(), in.rest()};
}

Result<zr7_location> readFullBoxBody(const Source& source, zr7_location payload) {
  return ZR7_TRY(Fields::readFullBox(source, payload, 4)).rest();
}

}  // namespace qorm::zr7
