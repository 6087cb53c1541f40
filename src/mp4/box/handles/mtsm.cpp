/*
 * Turns each matching entry of a group into a record of its parsed children, in the order of the
 * group. An entry is first loaded into memory whole, and the nested readers work on that copy with
 * the same file locations. An absent child leaves its field empty, but an error in one child fails
 * the whole call.
 */
#include "mp4/box/handles/mtsm.hpp"

#include <utility>

namespace qorm::zr7 {
namespace {

Result<PoolPtr<zr7_play_mthd_info>> zr7_l_play_hndl_get_mthd_info(const MemorySource& source, zr7_location payload) {
  Fields in = ZR7_TRY(Fields::readFullBox(source, payload, 24));
  auto mthd = ZR7_TRY(makePooled<zr7_play_mthd_info>(source.com()));
  mthd->mthd_value_1 = in.u32();
  mthd->mthd_value_2 = in.u32();
  mthd->mthd_id = in.u32();
  return mthd;
}

Status zr7_l_play_hndl_psr_dinf(const MemorySource& source, zr7_location payload, zr7_mtsm_record& record) {
  const auto box = ZR7_TRY(firstChild(source, payload, "dref"_cc));
  if (!box) return ZR7_OK;
  const zr7_l_table_info dref = ZR7_TRY(readTableInfo(source, box->payload));
  record.dref = ZR7_TRY(zr7_l_play_hndl_psr_dref(source, dref));
  return ZR7_OK;
}

// The braces matter: they fix the order of the reads from left to right, which the arguments of a
// function call would not.
zr7_play_mdst_entry_info decodeMdstEntry(Fields& in) { return {in.u32(), in.u32(), in.u32()}; }

Result<zr7_mtsm_record> zr7_l_play_hndl_psr_mtsm(const MemorySource& source, zr7_location payload) {
  zr7_mtsm_record record;
  // A "dinf" without a "dref" leaves `record.dref` empty, so that field cannot tell whether one
  // was met. This flag keeps a second "dinf" from being read.
  bool hasDataInformation = false;
  Children children(source, payload);
  while (const auto child = ZR7_TRY(children.next())) {
    if (child->type == "MTHD"_cc && !record.mthd) {
      record.mthd = ZR7_TRY(zr7_l_play_hndl_get_mthd_info(source, child->payload));
    } else if (child->type == "dinf"_cc && !std::exchange(hasDataInformation, true)) {
      ZR7_TRY(zr7_l_play_hndl_psr_dinf(source, child->payload, record));
    } else if (child->type == "stsd"_cc && !record.stsd) {
      const zr7_l_table_info stsd = ZR7_TRY(readTableInfo(source, child->payload));
      record.stsd = ZR7_TRY(zr7_l_play_hndl_psr_stsd_top(source, stsd, std::nullopt));
    } else if (child->type == "MDST"_cc && !record.mdst) {
      const zr7_l_table_info mdst = ZR7_TRY(readTableInfo(source, child->payload));
      // Entries lie 20 bytes apart, though only the first 12 of each are decoded.
      record.mdst = ZR7_TRY(readTable(source, mdst.layout(20), decodeMdstEntry));
    }
  }
  return record;
}

}  // namespace

Result<MtsmRecords> zr7_l_play_hndl_set_mtsm(const Source& file, const zr7_uuid_group& usmt) {
  MtsmRecords records;
  for (const zr7_uuid_entry& entry : usmt.entries) {
    if (entry.box.type != "MTSM"_cc) continue;
    const MemorySource source = ZR7_TRY(MemorySource::load(file, entry.box.payload));
    zr7_mtsm_record record = ZR7_TRY(zr7_l_play_hndl_psr_mtsm(source, entry.box.payload));
    ZR7_TRY(records.append(file.com(), std::move(record)));
  }
  return records;
}

}  // namespace qorm::zr7
