/*
 * Computes the bytes that index segments take up in a partition, and refuses an edit unit that
 * would overfill a segment's entry array.
 */
#include "product/driver/index_room.hpp"

#include <string>

#include "mxf/body/index/coder.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

/// A local item's two-byte length bounds the entry array, which begins with a count and the entry size.
constexpr std::uint32_t maxEntryArrayBytes = 0xFFFF - 8;

// An entry has 11 fixed bytes, 4 for each slice and 8 for each position table. With two slices and
// no table that is 19 bytes, so a segment takes 65,527 / 19 = 3,448 entries.
std::uint32_t getEntrySize(const MXFIndexTableSegment& segment) {
  return 11 + 4U * segment.sliceCount + 8U * segment.posTableCount;
}

std::uint32_t getMaxSegmentEditUnits(const MXFIndexTableSegment& segment) {
  return maxEntryArrayBytes / getEntrySize(segment);
}

}  // namespace

std::uint64_t getIndexRoom(std::span<const MXFIndexTableSegment> segments, std::uint32_t segmentByteCount) {
  // Returns before `pad` could be given a multiple of 0.
  if (segmentByteCount == 0) return 0;
  std::uint64_t room = 0;
  for (const auto& segment : segments) room += util::pad(MXFIndexCoder::getCodedSize(segment), segmentByteCount);
  return room;
}

void checkSegmentHasRoom(const MXFIndexTableSegment& segment, std::int64_t editUnitCount) {
  // The count leaves out the new edit unit, so reaching the limit already fails.
  if (editUnitCount < getMaxSegmentEditUnits(segment)) return;
  util::fail_assertion("Qorm Driver index table segment of at most " + std::to_string(getMaxSegmentEditUnits(segment)) +
                       " edit units, as many " + std::to_string(getEntrySize(segment)) +
                       "-byte entries as it holds: shorter GOPs, or segments that begin sooner");
}

}  // namespace qorm
