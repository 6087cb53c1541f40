#pragma once

#include <cstdint>
#include <span>

#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// The bytes that a partition keeps for `segments`: for each, `segmentByteCount`, the room for one segment that the
/// configuration keeps, or the multiple of it that the segment needs with its fill; 0 if that room is 0.
std::uint64_t getIndexRoom(std::span<const MXFIndexTableSegment> segments, std::uint32_t segmentByteCount);

/// Refuses an edit unit for which `segment` would need more entries than its entry array, a local item of at most
/// 65,535 bytes, holds. `editUnitCount` are those that it holds before this one.
/// @throws util::assertion_failure naming the limit.
void checkSegmentHasRoom(const MXFIndexTableSegment& segment, std::int64_t editUnitCount);

}  // namespace qorm
