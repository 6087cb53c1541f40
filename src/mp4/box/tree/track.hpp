#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/tree/aux_boxes.hpp"
#include "mp4/box/tree/movie.hpp"
#include "mp4/box/tree/sample_group_boxes.hpp"

namespace qorm::zr7 {

/// An "stsz" or "stz2" box.
struct zr7_l_sample_size_info {
  std::uint32_t sampleCount = 0;
  std::uint32_t constantSize = 0;  ///< If it is not 0 there is no table.
  bool halfBytes = false;          ///< An entry of the table is a byte that holds two sizes.
  TableLayout table;
};

/// Where everything lies that is needed to reach the samples of a track in use.
struct zr7_trak_smplgrp {
  zr7_location tref;
  std::optional<zr7_l_table_info> elst;
  zr7_box_record mediaHeader;
  std::optional<zr7_l_table_info> dref;
  std::optional<zr7_l_table_info> stsd;

  std::optional<TableLayout> stts;
  std::optional<TableLayout> ctts;
  bool signedCompositionOffsets = false;
  std::optional<TableLayout> stsc;
  std::uint32_t firstDescriptionIndex = 0;
  std::optional<zr7_l_sample_size_info> sizes;
  std::optional<TableLayout> chunkOffsets;
  std::optional<TableLayout> stss;
  std::optional<TableLayout> sdtp;

  PoolArray<zr7_sbgp_record> sbgp;
  PoolArray<zr7_sgpd_record> sgpd;
  std::optional<std::uint32_t> sencFlags;
  AuxBoxPair aux;
  PoolArray<std::uint32_t> auxInfoTypes;  ///< One for each sample entry.

  std::uint32_t sampleCount() const { return sizes ? sizes->sampleCount : 0; }
};

/// Reads the headers of the track's sample tables, but none of their entries. The boxes on the way are shown to
/// `watch`.
Result<PoolPtr<zr7_trak_smplgrp>> zr7_l_play_psr_trak(const Source& file, const zr7_trak_hdgrp& header,
                                                      ClampWatch& watch);

}  // namespace qorm::zr7
