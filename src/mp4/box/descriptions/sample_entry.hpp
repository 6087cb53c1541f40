#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <variant>

#include "mp4/box/descriptions/elementary_stream.hpp"
#include "mp4/box/descriptions/protection.hpp"
#include "mp4/box/descriptions/video_configurations.hpp"
#include "mp4/box/framing/fields.hpp"

namespace qorm::zr7 {

/// One entry of an "stsd" box. The records in it are handed out byte for byte, so an entry is filled in place.
struct zr7_stsd_entry {
  std::uint32_t kind = 0;  ///< A zr7_entry_kind, or 0 under a handler that is not known.
  std::uint32_t format = 0;
  std::variant<zr7_play_simple_entry_info, zr7_play_visual_entry_info, zr7_play_audio_entry_info,
               zr7_play_graphics_entry_info, zr7_play_subtitle_entry_info, zr7_play_timecode_entry_info>
      info;
  zr7_location children;
  std::array<Bytes, 3> subtitleStrings;  ///< Namespace, schema location and auxiliary MIME types.

  PoolPtr<ElementaryStream> esds;
  PoolPtr<zr7_l_avcc_info> avcc;
  PoolPtr<zr7_l_hvcc_info> hvcc;
  std::optional<Bytes> uuid3dds;
  bool restricted = false;
  PoolArray<zr7_sinf_record> sinf;
  PoolPtr<zr7_play_ddts_info> ddts;
  PoolPtr<zr7_play_dac3_info> dac3;
  PoolPtr<zr7_play_dec3_info> dec3;
  PoolPtr<zr7_play_fcfg_info> fcfg;
  PoolPtr<zr7_play_srat_info> srat;
  PoolPtr<zr7_play_3stp_info> stereoPair;
  PoolPtr<zr7_play_btrt_info> btrt;
  PoolPtr<zr7_play_pasp_info> pasp;
  PoolPtr<zr7_play_fiel_info> fiel;
};

using SampleEntries = PoolArray<PoolPtr<zr7_stsd_entry>>;

/// Without a `handler`, as inside the maker's "MTSM" box, each entry's format tells which one it has.
Result<SampleEntries> zr7_l_play_hndl_psr_stsd_top(const MemorySource& source, const zr7_l_table_info& stsd,
                                                   std::optional<std::uint32_t> handler);

Result<SampleEntries> zr7_l_play_hndl_set_stsd(const Source& file, const zr7_l_table_info& stsd, std::uint32_t handler);

/// The type of the entry's first protection scheme, or else its format.
std::uint32_t zr7_l_play_hndl_get_aux_info_type(const zr7_stsd_entry& entry);

}  // namespace qorm::zr7
