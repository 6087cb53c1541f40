/*
 * Descends through the nested descriptors of an "esds" box, from the ES descriptor to the decoder
 * configuration and on to the decoder specific information. Each level takes the first child with
 * the wanted tag. A missing child ends the descent without an error, so the result may hold the
 * raw descriptors alone.
 */
#include "mp4/box/descriptions/elementary_stream.hpp"

#include "mp4/box/framing/children.hpp"
#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

enum DescriptorTag : std::uint32_t { esDescriptorTag = 3, decoderConfigTag = 4, decoderSpecificInfoTag = 5 };

/// Where the sub-descriptors of an ES descriptor lie, past its optional fields.
Result<zr7_location> zr7_l_play_hndl_get_esd_info(const MemorySource& source, zr7_location payload) {
  enum Flag : std::uint32_t { dependsOnStream = 0x80, hasUrl = 0x40, hasClockStream = 0x20 };
  constexpr std::uint32_t streamIdSize = 2;
  // At most 6 bytes are read before the rest: stream id 2, flags 1, the other stream's id 2 and
  // URL length 1. Fewer may be there, since the last two are optional.
  Fields in = ZR7_TRY(Fields::readUpTo(source, payload, 6));
  in.skip(streamIdSize);
  const std::uint32_t flags = in.u8();
  if (flags & dependsOnStream) in.skip(streamIdSize);
  const std::uint32_t urlSize = flags & hasUrl ? in.u8() : 0;
  // With flags 0x60 and a URL of 10 bytes, 4 bytes have been read and 12 more are passed over, so
  // the sub-descriptors start at offset 16.
  const std::uint32_t unused = urlSize + (flags & hasClockStream ? streamIdSize : 0);
  // The size is checked before the rest is measured, because the flags and the URL length count
  // only if they were really there.
  ZR7_TRY(in.checkSize());
  if (in.rest().size < unused) return ZR7_ERR_FORMAT;
  return in.rest().after(unused);
}

Status zr7_l_play_hndl_psr_dcd(const MemorySource& source, zr7_location payload, ElementaryStream& stream) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 13));
  stream.decoderConfig = ZR7_TRY(makePooled<zr7_play_esds_info>(source.com()));
  zr7_play_esds_info& info = *stream.decoderConfig;
  info.object_type_indication = in.u8();
  const std::uint8_t streamByte = in.u8();
  info.stream_type = bitField(streamByte, 2, 6);
  info.up_stream = bitField(streamByte, 1, 1);
  info.buffer_size_db = in.u24();
  info.max_bitrate = in.u32();
  info.avg_bitrate = in.u32();

  const auto specific = ZR7_TRY(firstChild(source, in.rest(), decoderSpecificInfoTag, descriptorFraming));
  // The descriptor is optional; without it the decoder configuration is still kept.
  if (specific) stream.decoderSpecificInfo = ZR7_TRY(zr7_l_play_get_body(source, specific->payload));
  info.dsi_size = stream.decoderSpecificInfo.size();
  return ZR7_OK;
}

}  // namespace

Result<PoolPtr<ElementaryStream>> zr7_l_play_hndl_psr_esds(const MemorySource& source, zr7_location payload) {
  const zr7_location descriptors = ZR7_TRY(readFullBoxBody(source, payload));
  auto stream = ZR7_TRY(makePooled<ElementaryStream>(source.com()));
  if (const auto descriptor = ZR7_TRY(firstChild(source, descriptors, esDescriptorTag, descriptorFraming))) {
    const zr7_location children = ZR7_TRY(zr7_l_play_hndl_get_esd_info(source, descriptor->payload));
    const auto config = ZR7_TRY(firstChild(source, children, decoderConfigTag, descriptorFraming));
    if (config) ZR7_TRY(zr7_l_play_hndl_psr_dcd(source, config->payload, *stream));
  }
  // The raw bytes are kept whether or not a decoder configuration was found.
  stream->descriptors = ZR7_TRY(zr7_l_play_get_body(source, descriptors));
  return stream;
}

}  // namespace qorm::zr7
