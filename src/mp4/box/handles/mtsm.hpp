#pragma once

#include <optional>

#include <qorm/mp4/zr7/maker.h>

#include "mp4/box/descriptions/sample_entry.hpp"
#include "mp4/box/handles/references.hpp"
#include "mp4/box/tree/uuid_group.hpp"

namespace qorm::zr7 {

/// One of the maker's "MTSM" boxes, which describes metadata samples as a track describes its own.
struct zr7_mtsm_record {
  PoolPtr<zr7_play_mthd_info> mthd;
  std::optional<DataReferences> dref;
  std::optional<SampleEntries> stsd;
  std::optional<PoolArray<zr7_play_mdst_entry_info>> mdst;
};

using MtsmRecords = PoolArray<zr7_mtsm_record>;

/// Reads every "MTSM" entry of a "USMT" box.
Result<MtsmRecords> zr7_l_play_hndl_set_mtsm(const Source& file, const zr7_uuid_group& usmt);

}  // namespace qorm::zr7
