/*
 * Reads the header at the start of a range and turns it into a record of type, extent and payload,
 * with one function for each header form. Each of these functions ends in clampedRecord(), which
 * cuts the declared size to the parent and notes the excess. Children calls them through its
 * Framing and steps past each record in turn. A walk can stop early but cleanly at an unframed box
 * where its framing allows that, and firstChild() runs a whole walk for the sake of one type.
 */
#include "mp4/box/framing/children.hpp"

#include <algorithm>
#include <array>

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

// `size` counts from the first header byte, and the header itself must already lie within
// `available`. A size of 100 where 60 bytes are left gives a box of 60 and 40 missing.
Result<zr7_box_record> clampedRecord(std::uint32_t type, std::uint64_t size, zr7_location available,
                                     std::uint64_t headerSize, bool saysWhereItEnds = true) {
  // A smaller size would put the payload's start past the box's end.
  if (size < headerSize) return ZR7_ERR_FORMAT;
  const zr7_location box{available.offset, std::min(size, available.size)};
  return zr7_box_record{.type = type,
                        .saysWhereItEnds = saysWhereItEnds,
                        .box = box,
                        .payload = box.after(headerSize),
                        .missing = size - box.size};
}

// Takes the header's length from how far the cursor has moved from the start of `available`.
Result<zr7_box_record> clampedRecord(std::uint32_t type, std::uint64_t size, zr7_location available,
                                     const Fields& header, bool saysWhereItEnds = true) {
  return clampedRecord(type, size, available, header.rest().offset - available.offset, saysWhereItEnds);
}

// The walk goes on after the match, so a failure in a later child is returned in place of the
// child found, and a watch sees them all.
Result<std::optional<zr7_box_record>> firstOf(Children& children, std::uint32_t type) {
  const auto first = ZR7_TRY(children.next(type));
  while (ZR7_TRY(children.next())) continue;
  return first;
}

}  // namespace

Result<zr7_box_record> zr7_l_play_psr_box_com(const Source& source, zr7_location available) {
  constexpr std::uint32_t largeSizeFollows = 1;
  constexpr std::uint32_t largeSizeBytes = 8;
  // Read straight into a small buffer of its own, or not at all where the source holds it: this runs for every box of
  // the file.
  std::array<std::uint8_t, boxHeaderSize + largeSizeBytes> buffer;
  if (available.size < boxHeaderSize) return ZR7_ERR_FORMAT;
  const auto header = ZR7_TRY(source.bytesAt(available.offset, std::span(buffer).first(boxHeaderSize)));
  const std::uint32_t sizeWord = loadWord(header.data());
  const std::uint32_t type = loadWord(header.data() + 4);
  std::uint64_t size = sizeWord;
  std::uint64_t headerSize = boxHeaderSize;
  if (sizeWord == largeSizeFollows) {
    // The subtraction cannot wrap, as the range is known to hold the first eight bytes.
    if (available.size - boxHeaderSize < largeSizeBytes) return ZR7_ERR_FORMAT;
    const auto large =
        ZR7_TRY(source.bytesAt(available.offset + boxHeaderSize, std::span(buffer).last(largeSizeBytes)));
    size = loadBigEndian(large.data(), largeSizeBytes);
    headerSize += largeSizeBytes;
  }
  // Known before the record is framed, so that the record is built once.
  const bool saysWhereItEnds = size != 0 && (sizeWord != largeSizeFollows || size <= available.size);
  // A 64-bit size of 0 also runs to the end of the range. In a range of 3000 bytes, a size of 5000
  // gives a box of 3000 with 2000 missing in either form, but only the 32-bit form still says
  // where it ends.
  return clampedRecord(type, size == 0 ? available.size : size, available, headerSize, saysWhereItEnds);
}

Result<zr7_box_record> frameEntryChild(const Source& source, zr7_location available) {
  auto framed = zr7_l_play_psr_box_com(source, available);
  // Only a format error leads to the lenient path; a failed read is passed on.
  if (framed.code() != ZR7_ERR_FORMAT) return framed;
  // Its size cannot hold its header, or its 64-bit size is not there. The header is as long as it can be.
  Fields in = ZR7_TRY(Fields::read(source, available, boxHeaderSize));
  const bool large = in.u32() == 1;
  const std::uint32_t type = in.u32();
  if (large && in.rest().size >= 8) {
    in = ZR7_TRY(Fields::read(source, in.rest(), 8));
    // These bytes are stepped over only to make the header 16 bytes long; their value has already
    // been refused as a size.
    in.skip(8);
  }
  // Taking the whole range as the size leaves nothing missing. A size word of 5 with 40 bytes left
  // gives a box of 40 and a payload of 32.
  return clampedRecord(type, available.size, available, in, false);
}

// The length has seven bits a byte, highest first, and a set top bit says that another byte
// follows. It does not count the header: size bytes 0x81 0x05 give 1 * 128 + 5 = 133, so the
// descriptor takes 3 + 133 = 136 bytes.
Result<zr7_box_record> zr7_l_play_hndl_psr_tag_com(const Source& source, zr7_location available) {
  constexpr std::uint32_t maxSizeBytes = 4;
  Fields in = ZR7_TRY(Fields::readUpTo(source, available, 1 + maxSizeBytes));
  const std::uint8_t tag = in.u8();
  std::uint64_t length = 0;
  std::uint64_t headerSize = 1;
  for (bool more = true; more; ++headerSize) {
    const std::uint8_t byte = in.u8();
    length = length << 7 | bitField(byte, 0, 7);
    more = bitField<bool>(byte, 7, 1);
  }
  // Past the bytes read the cursor yields 0, whose clear top bit ends the loop. A length cut
  // short, or one of more than four bytes, is therefore caught only here.
  ZR7_TRY(in.checkSize());
  return clampedRecord(tag, headerSize + length, available, in);
}

Result<zr7_box_record> zr7_l_play_psr_data_unit_com(const Source& source, zr7_location available) {
  Fields in = ZR7_TRY(Fields::read(source, available, dataUnitFraming.leastSize));
  const std::uint16_t size = in.u16();
  const std::uint32_t type = in.u32();
  // Here a size of 0 has no special meaning: like any size below the six header bytes, it is
  // refused.
  return clampedRecord(type, size, available, in);
}

// Keeps pointers to `source` and `framing`, so both must outlive the walk. The range is trimmed so
// that its end stays within 64 bits.
Children::Children(const Source& source, zr7_location range, const Framing& framing, std::uint32_t maxCount)
    : source_(&source),
      framing_(&framing),
      rest_{range.offset, std::min(range.size, maxUInt64 - range.offset)},  // A client may pass any range.
      countLeft_(maxCount) {}

bool Children::endsAt(zr7_code failure) {
  if (failure != ZR7_ERR_FORMAT || !framing_->endsAtUnframedBox) return false;
  std::array<std::uint8_t, boxHeaderSize> buffer;
  const auto header = source_->bytesAt(rest_.offset, buffer);
  // If the header cannot be read again, next() returns the framing failure it already had.
  if (header.code() != ZR7_OK) return false;
  unframed_ = zr7_box_record{.type = loadWord(header.value().data() + 4),
                             .saysWhereItEnds = false,
                             .box = {rest_.offset, 0},
                             .payload = {rest_.offset, 0},
                             .missing = rest_.size};
  // Cleared only after the record has taken the old size as `missing`. With nothing left,
  // hasMore() stays false.
  rest_.size = 0;
  return true;
}

Result<std::optional<zr7_box_record>> firstChild(const Source& source, zr7_location range, std::uint32_t type,
                                                 const Framing& framing) {
  Children children(source, range, framing);
  return firstOf(children, type);
}

Result<std::optional<zr7_box_record>> firstChild(const Source& source, zr7_location range, std::uint32_t type,
                                                 ClampWatch& watch) {
  Children children(source, range);
  return firstOf(children.watchedBy(watch), type);
}

}  // namespace qorm::zr7
