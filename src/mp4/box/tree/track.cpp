/*
 * Collects the sample tables and related boxes of one track by descending from "trak" through
 * "mdia" and "minf" to "stbl". The "stbl" is walked twice: the first pass records the tables, the
 * second offers the auxiliary information boxes, whose default type depends on the "stsd" and
 * "stsc" found by the first. Both passes fill the same pooled track record. An error in a box that
 * is read ends the parse, except that sample entries which cannot be read only leave the auxiliary
 * types empty.
 */
#include "mp4/box/tree/track.hpp"

#include <algorithm>
#include <utility>

#include "mp4/box/descriptions/sample_entry.hpp"

namespace qorm::zr7 {
namespace {

Result<TableLayout> readTableLayout(const Source& file, zr7_location payload, std::uint32_t entrySize) {
  return ZR7_TRY(readTableInfo(file, payload)).layout(entrySize);
}

Result<zr7_l_sample_size_info> zr7_l_play_get_stsz_info(const Source& file, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(file, payload, 12));
  zr7_l_sample_size_info sizes;
  sizes.constantSize = in.u32();
  sizes.sampleCount = in.u32();
  // With a constant size there is no table to count, so the declared count stands. Otherwise the
  // count comes from the table, so that the two agree.
  if (sizes.constantSize == 0) {
    sizes.table = tableIn(in.rest(), 4, sizes.sampleCount);
    sizes.sampleCount = sizes.table.count;
  }
  return sizes;
}

Result<zr7_l_sample_size_info> zr7_l_play_get_stz2_info(const Source& file, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(file, payload, 12));
  in.skip(3);
  const std::uint32_t fieldBits = in.u8();
  const std::uint32_t count = in.u32();
  zr7_l_sample_size_info sizes;
  if (fieldBits == 4) {
    sizes.halfBytes = true;
    // Two sizes share a byte, so 5 samples need 5 / 2 + 5 % 2 = 3 bytes. Adding 1 before halving
    // would overflow at the largest count.
    sizes.table = tableIn(in.rest(), 1, count / 2 + count % 2);
    // The last byte may hold only one size: 3 bytes could hold 6, but the declared 5 wins, while a
    // table of only 2 bytes gives 4 samples. The product needs 64 bits, as 0x80000000 bytes times
    // 2 would wrap to 0.
    sizes.sampleCount =
        static_cast<std::uint32_t>(std::min<std::uint64_t>(count, std::uint64_t{sizes.table.count} * 2));
  } else if (fieldBits == 8 || fieldBits == 16) {
    sizes.table = tableIn(in.rest(), fieldBits / 8, count);
    sizes.sampleCount = sizes.table.count;
  } else {
    return ZR7_ERR_FORMAT;
  }
  return sizes;
}

Status zr7_l_play_get_stsc_info(const Source& file, zr7_location payload, zr7_trak_smplgrp& track) {
  track.stsc = ZR7_TRY(readTableLayout(file, payload, 12));
  // Without a run, `firstDescriptionIndex` keeps its initial 0.
  if (track.stsc->count == 0) return ZR7_OK;
  Fields firstRun = ZR7_TRY(track.stsc->read(file, 0));
  // Skips the first chunk and the samples per chunk, to reach the description index of the run.
  firstRun.skip(8);
  track.firstDescriptionIndex = firstRun.u32();
  return ZR7_OK;
}

// The first box of a kind is kept and later ones are ignored unread, but "sbgp" and "sgpd" boxes
// all add up, since a track may have several. "stsz" and "stz2" share one slot, as do "stco" and
// "co64", so whichever comes first decides.
Status takeSampleTable(const Source& file, const zr7_box_record& box, std::uint32_t handler, zr7_trak_smplgrp& track) {
  const std::uint32_t type = box.type;
  if (type == "stsd"_cc && !track.stsd) {
    track.stsd = ZR7_TRY(readTableInfo(file, box.payload, handler == "soun"_cc ? 1 : 0));
  } else if (type == "stts"_cc && !track.stts) {
    track.stts = ZR7_TRY(readTableLayout(file, box.payload, 8));
  } else if (type == "ctts"_cc && !track.ctts) {
    const zr7_l_table_info ctts = ZR7_TRY(readTableInfo(file, box.payload, 1));
    track.ctts = ctts.layout(8);
    // The version must be kept from the header, as the layout alone does not tell whether the
    // offsets are signed.
    track.signedCompositionOffsets = ctts.version == 1;
  } else if (type == "stsc"_cc && !track.stsc) {
    return zr7_l_play_get_stsc_info(file, box.payload, track);
  } else if (type == "stsz"_cc && !track.sizes) {
    track.sizes = ZR7_TRY(zr7_l_play_get_stsz_info(file, box.payload));
  } else if (type == "stz2"_cc && !track.sizes) {
    track.sizes = ZR7_TRY(zr7_l_play_get_stz2_info(file, box.payload));
  } else if ((type == "stco"_cc || type == "co64"_cc) && !track.chunkOffsets) {
    track.chunkOffsets = ZR7_TRY(readTableLayout(file, box.payload, type == "co64"_cc ? 8 : 4));
  } else if (type == "stss"_cc && !track.stss) {
    track.stss = ZR7_TRY(readTableLayout(file, box.payload, 4));
  } else if (type == "sdtp"_cc && !track.sdtp) {
    // This box declares no count; it has one byte for each sample, so the table spans the rest of
    // the body.
    track.sdtp = tableIn(ZR7_TRY(readFullBoxBody(file, box.payload)), 1);
  } else if (type == "sbgp"_cc) {
    return track.sbgp.append(file.com(), ZR7_TRY(zr7_l_play_psr_sbgp(file, box.payload)));
  } else if (type == "sgpd"_cc) {
    return zr7_l_play_psr_sgpd(file, box.payload, track.sgpd);
  }
  return ZR7_OK;
}

Status zr7_l_play_psr_stbl(const Source& file, zr7_location payload, std::uint32_t handler, zr7_trak_smplgrp& track,
                           ClampWatch& watch) {
  Children children(file, payload);
  children.watchedBy(watch);
  while (const auto child = ZR7_TRY(children.next())) ZR7_TRY(takeSampleTable(file, *child, handler, track));
  // Done after the walk, because the box with the sizes may follow "sdtp". A body of 12 bytes in a
  // track of 10 samples is cut to 10 entries; without a sizes box the count becomes 0.
  if (track.sdtp) track.sdtp->count = std::min(track.sdtp->count, track.sampleCount());
  return ZR7_OK;
}

Result<PoolArray<std::uint32_t>> zr7_l_play_make_aux_inf_typ_tbl(const Source& file, const zr7_l_table_info& stsd,
                                                                 std::uint32_t handler) {
  const SampleEntries entries = ZR7_TRY(zr7_l_play_hndl_set_stsd(file, stsd, handler));
  auto types = ZR7_TRY(PoolArray<std::uint32_t>::zeroFilled(file.com(), entries.size()));
  for (std::uint32_t i = 0; i < entries.size(); ++i) types[i] = zr7_l_play_hndl_get_aux_info_type(*entries[i]);
  return types;
}

Status zr7_l_play_psr_stbl_aux(const Source& file, zr7_location payload, std::uint32_t handler,
                               zr7_trak_smplgrp& track) {
  if (track.stsd) {
    // Samples can be reached without their descriptions. Only a box that needs the table will miss it.
    auto types = zr7_l_play_make_aux_inf_typ_tbl(file, *track.stsd, handler);
    if (types.code() == ZR7_OK) track.auxInfoTypes = types.take();
  }
  // Built only after the types are filled in, since it takes a view of them. If they could not be
  // read, the view is empty.
  const DefaultAuxInfoType fallback{track.auxInfoTypes.view(), track.firstDescriptionIndex};
  // Not watched, as the first pass has already shown these boxes to the watch.
  Children children(file, payload);
  while (const auto child = ZR7_TRY(children.next())) {
    if (track.aux.wants(child->type)) ZR7_TRY(track.aux.offer(file, *child, fallback));
  }
  return ZR7_OK;
}

constexpr bool isMediaHeader(std::uint32_t type) {
  return type == "vmhd"_cc || type == "smhd"_cc || type == "hmhd"_cc || type == "nmhd"_cc || type == "sthd"_cc;
}

Status zr7_l_play_psr_minf(const Source& file, zr7_location payload, std::uint32_t handler, zr7_trak_smplgrp& track,
                           ClampWatch& watch) {
  // The flags are set by the std::exchange behind each type test, so only a box of that type sets
  // its flag. The first "dinf" counts even if it holds no "dref", and a second one is not
  // searched.
  bool hasDataInformation = false;
  bool hasSampleTable = false;
  Children children(file, payload);
  children.watchedBy(watch);
  while (const auto child = ZR7_TRY(children.next())) {
    if (isMediaHeader(child->type) && !track.mediaHeader) {
      // These two have no getter that would check them later.
      if (child->type == "nmhd"_cc || child->type == "sthd"_cc) ZR7_TRY(readFullBoxBody(file, child->payload));
      track.mediaHeader = *child;
    } else if (child->type == "dinf"_cc && !std::exchange(hasDataInformation, true)) {
      const auto dref = ZR7_TRY(firstChild(file, child->payload, "dref"_cc, watch));
      if (dref) track.dref = ZR7_TRY(readTableInfo(file, dref->payload));
    } else if (child->type == "stbl"_cc && !std::exchange(hasSampleTable, true)) {
      // Must come before the auxiliary pass, which uses the descriptions and the first run that
      // are stored here.
      ZR7_TRY(zr7_l_play_psr_stbl(file, child->payload, handler, track, watch));
      ZR7_TRY(zr7_l_play_psr_stbl_aux(file, child->payload, handler, track));
    }
  }
  return ZR7_OK;
}

}  // namespace

Result<PoolPtr<zr7_trak_smplgrp>> zr7_l_play_psr_trak(const Source& file, const zr7_trak_hdgrp& header,
                                                      ClampWatch& watch) {
  auto track = ZR7_TRY(makePooled<zr7_trak_smplgrp>(file.com()));
  bool hasMedia = false;
  bool hasEdits = false;
  Children children(file, header.trak.payload);
  children.watchedBy(watch);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "mdia"_cc && !std::exchange(hasMedia, true)) {
      const auto minf = ZR7_TRY(firstChild(file, child->payload, "minf"_cc, watch));
      // The handler comes from the header parsed earlier, so the order of the boxes within "mdia"
      // does not matter.
      if (minf) ZR7_TRY(zr7_l_play_psr_minf(file, minf->payload, header.handler(), *track, watch));
    } else if (child->type == "edts"_cc && !std::exchange(hasEdits, true)) {
      const auto elst = ZR7_TRY(firstChild(file, child->payload, "elst"_cc, watch));
      if (elst) track->elst = ZR7_TRY(readTableInfo(file, elst->payload, 1));
    } else if (child->type == "tref"_cc && !track->tref) {
      track->tref = child->payload;
    } else if (child->type == "senc"_cc && !track->sencFlags) {
      // The optional tells a box whose flags are 0 from no box at all.
      track->sencFlags = ZR7_TRY(zr7_l_play_psr_senc(file, child->payload));
    }
  }
  return track;
}

}  // namespace qorm::zr7
