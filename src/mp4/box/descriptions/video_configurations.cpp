#include "mp4/box/descriptions/video_configurations.hpp"

#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {
namespace {

/// Takes up to `count` units, each after its 16-bit length, from the start of `rest`.
Result<NalUnits> zr7_l_play_hndl_get_nal_unit_sets_info(const MemorySource& source, zr7_location& rest,
                                                        std::uint32_t count) {
  constexpr std::uint32_t lengthSize = 2;
  NalUnits units;
  while (units.size() < count && rest.size >= lengthSize) {
    const std::uint16_t length = ZR7_TRY(Fields::read(source, rest, lengthSize)).u16();
    rest = rest.after(lengthSize);
    if (length > rest.size) return ZR7_ERR_FORMAT;
    Bytes unit = ZR7_TRY(zr7_l_play_get_body(source, {rest.offset, length}));
    ZR7_TRY(units.append(source.com(), std::move(unit)));
    rest = rest.after(length);
  }
  return units;
}

constexpr bool hasAvcExtension(std::uint8_t profile) {
  return profile == 100 || profile == 110 || profile == 122 || profile == 144;
}

}  // namespace

Result<PoolPtr<zr7_l_avcc_info>> zr7_l_play_hndl_get_avcc_info(const MemorySource& source, zr7_location payload) {
  constexpr std::uint32_t extensionSize = 4;
  Fields in = ZR7_TRY(Fields::read(source, payload, 6));
  auto avcc = ZR7_TRY(makePooled<zr7_l_avcc_info>(source.com()));
  zr7_play_avcc_info& info = avcc->info;
  zr7_location rest;
  const auto readSets = [&](std::uint32_t declared, NalUnits& sets, std::uint32_t& count) -> Status {
    rest = in.rest();
    sets = ZR7_TRY(zr7_l_play_hndl_get_nal_unit_sets_info(source, rest, declared));
    count = sets.size();
    return ZR7_OK;
  };

  info.configuration_version = in.u8();
  info.avc_profile_indication = in.u8();
  info.profile_compatibility = in.u8();
  info.avc_level_indication = in.u8();
  info.length_size_byte = in.u8();
  ZR7_TRY(readSets(bitField(in.u8(), 0, 5), avcc->sps, info.sps_count));

  in = ZR7_TRY(Fields::read(source, rest, 1));
  ZR7_TRY(readSets(in.u8(), avcc->pps, info.pps_count));

  if (hasAvcExtension(info.avc_profile_indication) && rest.size >= extensionSize) {
    in = ZR7_TRY(Fields::read(source, rest, extensionSize));
    info.ext_present = 1;
    info.chroma_format_byte = in.u8();
    info.bit_depth_luma_byte = in.u8();
    info.bit_depth_chroma_byte = in.u8();
    ZR7_TRY(readSets(in.u8(), avcc->spsExtensions, info.sps_ext_count));
  }
  return avcc;
}

Result<PoolPtr<zr7_l_hvcc_info>> zr7_l_play_hndl_get_hvcc_info(const MemorySource& source, zr7_location payload) {
  constexpr std::uint32_t arrayHeaderSize = 3;
  Fields in = ZR7_TRY(Fields::read(source, payload, 23));
  auto hvcc = ZR7_TRY(makePooled<zr7_l_hvcc_info>(source.com()));
  zr7_play_hvcc_info& info = hvcc->info;
  info.configuration_version = in.u8();
  info.profile_byte = in.u8();
  info.general_profile_compatibility_flags = in.u32();
  info.general_constraint_indicator_flags = in.number(6);
  info.general_level_idc = in.u8();
  info.min_spatial_segmentation_word = in.u16();
  in.fill(info.format_bytes);
  info.avg_frame_rate = in.u16();
  info.frame_rate_byte = in.u8();
  info.num_of_arrays = in.u8();

  for (zr7_location rest = in.rest(); hvcc->arrays.size() < info.num_of_arrays && rest.size >= arrayHeaderSize;) {
    in = ZR7_TRY(Fields::read(source, rest, arrayHeaderSize));
    const std::uint8_t kind = in.u8();
    const std::uint16_t count = in.u16();
    rest = in.rest();
    NalUnits units = ZR7_TRY(zr7_l_play_hndl_get_nal_unit_sets_info(source, rest, count));
    ZR7_TRY(hvcc->arrays.append(source.com(), {bitField(kind, 7, 1), bitField(kind, 0, 6), std::move(units)}));
  }
  info.array_count = hvcc->arrays.size();
  return hvcc;
}

}  // namespace qorm::zr7
