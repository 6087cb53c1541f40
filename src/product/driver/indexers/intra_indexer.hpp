#pragma once

#include "mxf/body/container/indexer.hpp"
#include "product/driver/indexers/entries.hpp"

namespace qorm {

/// Indexes essence in which every edit unit decodes on its own. It needs no sight of the elements.
class MXFGCIntraIndexer final : public MXFGCIndexer {
 public:
  /// Entries are appended to `segment`. No argument is owned.
  MXFGCIntraIndexer(MXFGCStructureHandler& downstream, Locator& locator, MXFIndexTableSegment& segment)
      : MXFGCIndexer(downstream, locator), targetSegment_(segment) {
    entryTemplate_.flags = MXFIndexFlags::randomAccess;
  }

 private:
  void index(std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets) override {
    appendIndexEntry(targetSegment_, entryTemplate_, editUnitStart, elementOffsets);
  }

  MXFIndexTableSegment& targetSegment_;
  MXFIndexEntry entryTemplate_;
};

}  // namespace qorm
