// The index that opening a file builds: where its boxes lie, and the few fields that later queries need at once.
#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/framing/fields.hpp"
#include "mp4/box/tree/movie.hpp"

namespace qorm::zr7 {

/// The header of a track fragment random access box. The widths are those of an entry's fields, in bytes.
struct zr7_l_tfra_info {
  std::uint32_t trackId;
  std::uint8_t timeWidth;  ///< Also that of the "moof" offset.
  std::uint8_t trafWidth;
  std::uint8_t trunWidth;
  std::uint8_t sampleWidth;
  TableLayout entries;
};

struct zr7_top_hdgrp {
  zr7_location ftyp;
  zr7_location pdin;  ///< Its entries.
  zr7_location bloc;
  zr7_location meta;  ///< Its children.
  zr7_moov_hdgrp movie;
  std::optional<std::uint64_t> firstMoof;
  std::optional<PoolArray<zr7_l_tfra_info>> mfra;
  zr7_uuid_group prof;
  zr7_uuid_group lici;
  zr7_box_record mtsd;
  zr7_box_record book;
  zr7_box_record mdri;
};

/// Unless `wholeFile` is set, the walk stops at the first "moof" and looks for "mfra" from the end of the file.
Result<zr7_top_hdgrp> zr7_l_play_psr_top(const Source& file, std::uint64_t fileSize, bool wholeFile);

std::uint32_t zr7_l_play_get_box_status(const zr7_top_hdgrp& top);

}  // namespace qorm::zr7
