/*
 * Measures edit units by the locator while structure events pass downstream; index() gets the
 * results once downstream has ended the unit.
 */
#include "mxf/body/container/indexer.hpp"

#include <utility>

namespace qorm {

void MXFGCIndexer::startEditUnit() {
  editUnitStart_ = position();
  elementOffsets_.clear();
  firstElement_ = true;
  downstream_.startEditUnit();
}

void MXFGCIndexer::endEditUnit() {
  downstream_.endEditUnit();
  index(editUnitStart_, elementOffsets_);
}

void MXFGCIndexer::startElement() {
  // In an edit unit that starts at 100, elements at 100, 150 and 180 give the offsets 50 and 80.
  if (!std::exchange(firstElement_, false)) {
    const auto offset = position() - editUnitStart_;
    util::assert_true(std::in_range<std::uint32_t>(offset), "valid slice offset");
    elementOffsets_.push_back(static_cast<std::uint32_t>(offset));
  }
  downstream_.startElement();
}

std::uint64_t MXFGCIndexer::position() const {
  return static_cast<std::uint64_t>(std::streamoff(locator_.getPosition()));
}

}  // namespace qorm
