#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/indexers/mpeg_indexer.hpp"

namespace qorm {

/// Indexes AVC and HEVC pictures, whose display positions follow only from the order counts of a whole GOP. It holds
/// pictures back until the count restarts, or until it is flushed.
class PicOrderIndexer {
 public:
  /// Entries are appended to `segment`, which is not owned.
  PicOrderIndexer(MXFIndexTableSegment& segment, bool allowBrokenGOPs)
      : segment_(segment), mpegIndexer_(allowBrokenGOPs) {}

  void index(const AccessUnitInfo& info, std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets);

  /// Appends the entries of all pending pictures, taking them for a complete GOP.
  void flush();

 private:
  struct PictureRecord {
    AccessUnitInfo info;
    std::size_t displayIndex;  ///< Among the pending pictures.
    std::uint64_t streamOffset;
    std::vector<std::uint32_t> elementOffsets;
  };

  std::vector<std::size_t> sortForDisplay();

  MXFIndexTableSegment& segment_;
  MPEGIndexer mpegIndexer_;
  std::vector<PictureRecord> pictures_;  ///< In coded order.
};

}  // namespace qorm
