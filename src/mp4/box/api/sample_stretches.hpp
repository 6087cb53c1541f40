// Beside the C interface, for the MP4 reader alone: its model counts every sample of a track, which lookups one at a
// time would find slowly, and could step over where fragments leave gaps between them.
#pragma once

#include <cstdint>

#include <qorm/mp4/zr7/common.h>

#include "mp4/box/tables/sample_stretch.hpp"

namespace qorm::zr7 {

/// Gives `visitor` every sample of a track in use: those of "moov" in the order of their numbers, unless
/// `fragmentsOnly`, then those of its fragments, walked once from the first in the file's order. The codes are those
/// of the C interface's lookups.
zr7_retcode visitSampleStretches(void* play, std::uint32_t track, bool fragmentsOnly, SampleStretchVisitor& visitor);

}  // namespace qorm::zr7
