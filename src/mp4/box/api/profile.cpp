#include "mp4/box/api/boundary.hpp"

using namespace qorm::zr7;

namespace {

Result<Fields> readProfileEntry(void* play, std::uint32_t type, std::uint32_t index, std::uint32_t size) {
  return Fields::readFullBox(fileOf(play), ZR7_TRY(topOf(play).prof.find(type, index))->box.payload, size);
}

zr7_retcode getThreeWords(void* play, std::uint32_t type, std::uint32_t index, zr7_play_bprf_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readProfileEntry(play, type, index, 16));
  return writeOutput(play, info, {in.u32(), in.u32(), in.u32()});
}

struct zr7_l_prex_info {
  zr7_play_prex_info info;
  std::uint64_t dataOffset;
};

Result<zr7_l_prex_info> zr7_l_play_get_prex_info(void* play, std::uint32_t index) {
  const zr7_location payload = ZR7_TRY(topOf(play).prof.find("PREX"_cc, index))->box.payload;
  Fields in = ZR7_TRY(Fields::readFullBoxUpTo(fileOf(play), payload, 16, Fields::anyVersion));  // It is checked last.
  zr7_play_prex_info info{};
  info.profile_type = in.u32();
  if (info.profile_type == "VPRF"_cc || info.profile_type == "APRF"_cc) {
    info.word2 = in.u32();
    info.word3 = in.u32();
  }
  ZR7_TRY(in.checkSize());
  info.extension_size = ZR7_TRY(narrowTo32Bits(in.rest().size));
  if (in.version() != 0) return ZR7_ERR_FORMAT;
  return zr7_l_prex_info{info, in.rest().offset};
}

}  // namespace

zr7_retcode zr7_play_get_uuid_prof_entry_num(void* play, zr7_play_prof_entry_num* counts) {
  if (!given(play, counts)) return ZR7_ERR_ARGUMENT;
  const zr7_uuid_group& prof = topOf(play).prof;
  if (!prof) return ZR7_ERR_NOT_FOUND;
  return writeOutput(play, counts,
                     {prof.count("FPRF"_cc), prof.count("VPRF"_cc), prof.count("APRF"_cc), prof.count("BPRF"_cc),
                      prof.count("PPRF"_cc), prof.count("PREX"_cc)});
}

zr7_retcode zr7_play_get_uuid_prof_fprf_info(void* play, uint32_t index, zr7_play_fprf_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readProfileEntry(play, "FPRF"_cc, index, 12));
  return writeOutput(play, info, {in.u32()});
}

zr7_retcode zr7_play_get_uuid_prof_vprf_info(void* play, uint32_t index, zr7_play_vprf_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readProfileEntry(play, "VPRF"_cc, index, 44));
  return writeOutput(
      play, info,
      {in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.pair(), in.pair(), in.pair(), in.pair()});
}

zr7_retcode zr7_play_get_uuid_prof_aprf_info(void* play, uint32_t index, zr7_play_aprf_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  Fields in = ZR7_TRY(readProfileEntry(play, "APRF"_cc, index, 36));
  return writeOutput(play, info, {in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32(), in.u32()});
}

zr7_retcode zr7_play_get_uuid_prof_bprf_info(void* play, uint32_t index, zr7_play_bprf_info* info) {
  return getThreeWords(play, "BPRF"_cc, index, info);
}

zr7_retcode zr7_play_get_uuid_prof_pprf_info(void* play, uint32_t index, zr7_play_bprf_info* info) {
  return getThreeWords(play, "PPRF"_cc, index, info);
}

zr7_retcode zr7_play_get_uuid_prof_prex_info(void* play, uint32_t index, zr7_play_prex_info* info) {
  if (!given(play, index, info)) return ZR7_ERR_ARGUMENT;
  return writeOutput(play, info, ZR7_TRY(zr7_l_play_get_prex_info(play, index)).info);
}

zr7_retcode zr7_play_get_uuid_prof_prex_profile_extension_data_body(void* play, uint32_t index, uint32_t buffer_size,
                                                                    void* buffer) {
  if (!given(play, index, buffer)) return ZR7_ERR_ARGUMENT;
  const zr7_l_prex_info prex = ZR7_TRY(zr7_l_play_get_prex_info(play, index));
  if (prex.info.extension_size == 0) return ZR7_ERR_NOT_FOUND;
  if (prex.info.extension_size > buffer_size) return ZR7_ERR_MEMORY;
  return fileOf(play).read(prex.dataOffset, {static_cast<std::uint8_t*>(buffer), prex.info.extension_size});
}
