#include "mp4/box/fragments/dece_boxes.hpp"

#include "mp4/box/tree/header_boxes.hpp"

namespace qorm::zr7 {
namespace {

static_assert(smallTableCapacity + blockHeaderSize <= trikCost);

/// The boxes of the pair are charged while they are kept, complete or not.
std::uint64_t costOf(const AuxBoxPair& pair) { return (pair.saio ? saioCost : 0) + (pair.saiz ? saizCost : 0); }

Result<PoolPtr<zr7_l_avcc_info>> zr7_l_play_psr_avcn(const Source& file, zr7_location payload) {
  return zr7_l_play_hndl_get_avcc_info(ZR7_TRY(MemorySource::load(file, payload, Pool::caches)), payload);
}

}  // namespace

Result<std::optional<std::uint64_t>> zr7_l_play_frgmnt_get_tfdt(const Source& file, const FragmentHeader& header) {
  Children children(file, header.children, fragmentFraming);
  const auto tfdt = ZR7_TRY(children.next("tfdt"_cc));
  if (!tfdt) return std::optional<std::uint64_t>();
  return std::optional(ZR7_TRY(readTimeBox(file, tfdt->payload)));
}

Result<zr7_dece_traf> zr7_l_play_frgmnt_get_dece_traf_info(const Source& file, const FragmentHeader& header,
                                                           std::span<const std::uint32_t> auxInfoTypes,
                                                           std::uint64_t budget) {
  zr7_dece_traf boxes;
  AuxBoxPair pair;
  const auto checkRoom = [&](std::uint64_t cost) -> Status {
    return boxes.cost + costOf(pair) + cost <= budget ? ZR7_OK : ZR7_ERR_MEMORY;
  };
  const auto charge = [&](std::uint64_t cost) {
    const Status room = checkRoom(cost);
    boxes.cost += cost;
    return room;
  };

  Children children(file, header.children, fragmentFraming);
  while (const auto child = ZR7_TRY(children.next())) {
    const std::uint32_t type = child->type;
    if (type == "tfdt"_cc && !boxes.decodeTime) {
      boxes.decodeTime = ZR7_TRY(readTimeBox(file, child->payload));
    } else if (type == "senc"_cc && !boxes.sencFlags) {
      boxes.sencFlags = ZR7_TRY(zr7_l_play_psr_senc(file, child->payload));
    } else if (type == "avcn"_cc && !boxes.avcn) {
      boxes.avcn = ZR7_TRY(zr7_l_play_psr_avcn(file, child->payload));
    } else if (type == "sgpd"_cc) {
      ZR7_TRY(zr7_l_play_psr_sgpd(file, child->payload, boxes.sgpd));
    } else if (type == "sbgp"_cc) {
      ZR7_TRY(charge(sbgpCost));
      const zr7_sbgp_record sbgp = ZR7_TRY(zr7_l_play_psr_sbgp(file, child->payload));
      ZR7_TRY(boxes.sbgp.append(file.com(), {file, sbgp}, Pool::caches));
    } else if (type == "subs"_cc && !boxes.subs) {
      ZR7_TRY(charge(subsCost));
      const zr7_l_table_info subs = ZR7_TRY(readTableInfo(file, child->payload, 1));
      boxes.subs = ZR7_TRY(makePooled<SubSampleCache, Pool::caches>(file.com(), file, subs));
    } else if (type == "trik"_cc && !boxes.trik) {
      ZR7_TRY(charge(trikCost));
      const zr7_location entries = ZR7_TRY(readFullBoxBody(file, child->payload));
      boxes.trik.emplace(file, tableIn(entries, 1), smallTableCapacity);
    } else if (pair.wants(type)) {
      ZR7_TRY(checkRoom(type == "saio"_cc ? saioCost : saizCost));
      ZR7_TRY(pair.offer(file, *child, {auxInfoTypes, header.descriptionIndex}));
    }
  }
  boxes.cost += costOf(pair);
  if (pair.complete()) boxes.aux.emplace(file, pair, header.baseDataOffset);
  return boxes;
}

Status zr7_dece_traf::describe(std::uint32_t sample, const SampleSpan& run, bool withChunk, zr7_aux_sample_info& info) {
  if (trik) {
    const std::uint8_t entry = *ZR7_TRY(trik->entry(sample - 1));
    info.flags |= ZR7_AUX_TRICK_PLAY;
    info.pic_type = bitField(entry, 6, 2);
    info.dependency_level = bitField(entry, 0, 6);
  }
  if (aux) ZR7_TRY(aux->describe(sample, run, withChunk, info));
  describeEncryption(sencFlags, info);
  return ZR7_OK;
}

}  // namespace qorm::zr7
