// The small boxes inside visual, audio, graphics and subtitle sample entries. Each reader sets the fields of a
// zero-filled record.
#pragma once

#include <qorm/mp4/zr7/descriptions.h>

#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

Status readCodecBox(const Source& source, zr7_location payload, zr7_play_ddts_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_dac3_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_dec3_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_fcfg_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_srat_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_3stp_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_btrt_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_pasp_info& info);
Status readCodecBox(const Source& source, zr7_location payload, zr7_play_fiel_info& info);

}  // namespace qorm::zr7
