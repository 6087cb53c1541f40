/*
 * Reads MPEG-4 descriptors, which nest like boxes but have a framing of their own, from a range
 * loaded into memory. One entry point fills a header record from the initial object descriptor;
 * the other collects the objects and IPMP descriptors that the update commands of a sample carry.
 * Both use the child walker that also serves boxes, and both pass the first word of an object
 * through the same check.
 */
#include "mp4/box/handles/object_descriptors.hpp"

#include <utility>

#include "mp4/box/framing/children.hpp"
#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

// Commands and descriptors number their tags separately, so a value may mean different things in
// each. Two enum types keep the tag arguments of `readUpdate` from being swapped.
enum CommandTag : std::uint32_t { objectUpdateTag = 0x01, ipmpUpdateTag = 0x05 };

enum DescriptorTag : std::uint32_t {
  ipmpPointerTag = 0x0A,
  ipmpDescriptorTag = 0x0B,
  streamIncludeTag = 0x0E,
  streamReferenceTag = 0x0F,
  initialObjectTag = 0x10,
  objectTag = 0x11,
};

/// The ID in the first word of an object descriptor.
Result<std::uint16_t> objectIdOf(std::uint16_t word) {
  // The ID is in the top 10 bits, and bit 5 tells of a URL. A word of 0x005F gives ID 1; 0x007F
  // has bit 5 set and is refused.
  if (const bool givenByUrl = bitField<bool>(word, 5, 1); givenByUrl) return ZR7_ERR_FORMAT;
  return bitField<std::uint16_t>(word, 6, 10);
}

Result<zr7_mp4_od_record> zr7_l_play_hndl_psr_mp4_od(const MemorySource& source, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 2));
  zr7_mp4_od_record object;
  object.id = ZR7_TRY(objectIdOf(in.u16()));
  Children children(source, in.rest(), descriptorFraming);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == streamReferenceTag) {
      const std::uint16_t reference = ZR7_TRY(Fields::read(source, child->payload, 2)).u16();
      // Only the first reference is kept, but later ones are read too, so one that is too short
      // still fails the object.
      if (!object.firstStreamReference) object.firstStreamReference = reference;
    } else if (child->type == ipmpPointerTag) {
      const std::uint8_t id = ZR7_TRY(Fields::read(source, child->payload, 1)).u8();
      ZR7_TRY(object.ipmpPointers.append(source.com(), id));
    }
  }
  return object;
}

Result<zr7_ipmp_descr_record> zr7_l_play_hndl_get_ipmp_descr_info(const MemorySource& source, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::read(source, payload, 3));
  zr7_ipmp_descr_record descriptor{in.u8(), in.u16(), {}};
  descriptor.data = ZR7_TRY(zr7_l_play_get_body(source, in.rest()));
  return descriptor;
}

/// The descriptors of one tag inside the first command of one tag.
template <class Record>
Result<PoolArray<Record>> readUpdate(const MemorySource& source, zr7_location sample, CommandTag commandTag,
                                     DescriptorTag tag, Result<Record> (*read)(const MemorySource&, zr7_location)) {
  PoolArray<Record> records;
  const auto command = ZR7_TRY(firstChild(source, sample, commandTag, descriptorFraming));
  // A sample may carry one kind of update without the other, so a missing command gives an empty
  // list and no error.
  if (!command) return records;
  Children children(source, command->payload, descriptorFraming);
  while (const auto child = ZR7_TRY(children.next(tag))) {
    Record record = ZR7_TRY(read(source, child->payload));
    ZR7_TRY(records.append(source.com(), std::move(record)));
  }
  return records;
}

}  // namespace

// The record is filled as the reading goes on, so after an error it may hold some of the fields.
Status zr7_l_play_hndl_set_iods(const Source& file, zr7_location descriptors, zr7_play_iods_info& info) {
  const MemorySource source = ZR7_TRY(MemorySource::load(file, descriptors));
  const auto object = ZR7_TRY(firstChild(source, descriptors, initialObjectTag, descriptorFraming));
  if (!object) return ZR7_ERR_FORMAT;
  Fields in = ZR7_TRY(Fields::read(source, object->payload, 7));
  const std::uint16_t word = in.u16();
  info.object_descriptor_id = ZR7_TRY(objectIdOf(word));
  info.include_inline_profile_level_flag = bitField(word, 4, 1);
  info.od_profile_level = in.u8();
  info.scene_profile_level = in.u8();
  info.audio_profile_level = in.u8();
  info.visual_profile_level = in.u8();
  info.graphics_profile_level = in.u8();

  // The search starts behind the ID word and the five level bytes. Only the first stream found
  // gives the track ID.
  const auto stream = ZR7_TRY(firstChild(source, in.rest(), streamIncludeTag, descriptorFraming));
  if (!stream) return ZR7_ERR_FORMAT;
  info.track_ID = ZR7_TRY(Fields::read(source, stream->payload, 4)).u32();
  return ZR7_OK;
}

Result<zr7_od_sample_handle> zr7_l_play_hndl_set_od_sample(const FileSource& file, zr7_location sample) {
  // Unlike the size of a box, that of a sample has not been clamped to the file.
  const std::uint64_t fileSize = ZR7_TRY(file.size());
  // The offset is tested first so that the subtraction cannot wrap, and no sum is formed that
  // could overflow. In a file of 100 bytes, a sample of 20 at offset 90 fails, as 20 > 10.
  if (sample.offset > fileSize || sample.size > fileSize - sample.offset) return ZR7_ERR_IO;

  const MemorySource source = ZR7_TRY(MemorySource::load(file, sample));
  zr7_od_sample_handle handle;
  handle.objects = ZR7_TRY(readUpdate(source, sample, objectUpdateTag, objectTag, zr7_l_play_hndl_psr_mp4_od));
  handle.ipmp =
      ZR7_TRY(readUpdate(source, sample, ipmpUpdateTag, ipmpDescriptorTag, zr7_l_play_hndl_get_ipmp_descr_info));
  return handle;
}

}  // namespace qorm::zr7
