/*
 * Holds the pictures of a GOP back, sorts them by order count to find their display positions, and
 * then feeds them in coded order to the MPEG indexer as if they were MPEG-2 pictures. `index`
 * flushes the GOP before when a new one begins, so the last GOP waits for a call of `flush` from
 * outside.
 */
#include "product/driver/indexers/pic_order_indexer.hpp"

#include <algorithm>
#include <numeric>

#include "product/driver/indexers/entries.hpp"

namespace qorm {

void PicOrderIndexer::index(const AccessUnitInfo& info, std::uint64_t editUnitStart,
                            const std::vector<std::uint32_t>& elementOffsets) {
  if (info.picOrderCnt == 0 && info.pictureCodingType == PictureCodingType::I) flush();
  pictures_.push_back({info, 0, editUnitStart, elementOffsets});
}

void PicOrderIndexer::flush() {
  const auto codedPositions = sortForDisplay();
  std::size_t lastI = 0;
  for (std::size_t position = 0; position < pictures_.size(); ++position) {
    const auto& [info, displayIndex, streamOffset, elementOffsets] = pictures_[position];
    const bool intra = info.pictureCodingType == PictureCodingType::I;
    if (intra) lastI = position;
    mpegIndexer_.addPicture({.sequenceHeader = info.sequenceParameterSet,
                             .closedGOP = info.idr,
                             .referenceFlag = intra ? info.idr : info.reference,
                             .pictureCodingType = info.pictureCodingType,
                             .temporalReference = static_cast<std::uint16_t>(displayIndex - lastI)});
    // An entry's temporal offset leads to the picture that is shown at its position, not to its own picture's place.
    const auto temporalOffset = static_cast<std::int64_t>(codedPositions[position] - position);
    appendIndexEntry(segment_, mpegIndexer_.entry(temporalOffset), streamOffset, elementOffsets);
  }
  pictures_.clear();
}

/// Gives each picture its display index, and returns the coded position for each display index.
std::vector<std::size_t> PicOrderIndexer::sortForDisplay() {
  // For I P B B with order counts 0, 6, 2, 4 the result is 0, 2, 3, 1, which makes the temporal
  // offsets 0, 1, 1, -2.
  std::vector<std::size_t> codedPositions(pictures_.size());
  std::iota(codedPositions.begin(), codedPositions.end(), 0);
  std::ranges::stable_sort(codedPositions, {}, [&](std::size_t coded) { return pictures_[coded].info.picOrderCnt; });
  for (std::size_t shown = 0; shown < pictures_.size(); ++shown) pictures_[codedPositions[shown]].displayIndex = shown;
  return codedPositions;
}

}  // namespace qorm
