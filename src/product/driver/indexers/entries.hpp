#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// The bits of `MXFIndexEntry::flags` (SMPTE ST 377-1, and ST 381 for the lower four).
namespace MXFIndexFlags {
inline constexpr std::uint8_t randomAccess = 0x80;
inline constexpr std::uint8_t sequenceHeader = 0x40;
inline constexpr std::uint8_t forwardPrediction = 0x20;
inline constexpr std::uint8_t backwardPrediction = 0x10;
inline constexpr std::uint8_t unreliableOffsets = 0x08;  ///< They are out of range, or the GOP is broken.
inline constexpr std::uint8_t reference = 0x04;
inline constexpr std::uint8_t pPicture = 0x02;
inline constexpr std::uint8_t bPicture = 0x03;
}  // namespace MXFIndexFlags

/// Adds one edit unit to `segment`; `entry` says how it is coded.
inline void appendIndexEntry(MXFIndexTableSegment& segment, MXFIndexEntry entry, std::uint64_t editUnitStart,
                             const std::vector<std::uint32_t>& elementOffsets) {
  entry.streamOffset = editUnitStart;
  entry.sliceOffsets = elementOffsets;
  segment.indexEntryArray.push_back(std::move(entry));
  ++segment.indexDuration;
}

}  // namespace qorm
