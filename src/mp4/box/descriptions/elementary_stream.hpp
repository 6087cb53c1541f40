#pragma once

#include <qorm/mp4/zr7/descriptions.h>

#include "mp4/box/runtime/source.hpp"

namespace qorm::zr7 {

/// An "esds" box (ISO/IEC 14496-14).
struct ElementaryStream {
  Bytes descriptors;                          ///< All that follows the version and flags.
  PoolPtr<zr7_play_esds_info> decoderConfig;  ///< The first one of the first ES descriptor.
  Bytes decoderSpecificInfo;
};

Result<PoolPtr<ElementaryStream>> zr7_l_play_hndl_psr_esds(const MemorySource& source, zr7_location payload);

}  // namespace qorm::zr7
