#include "product/validation/segment_overlap.hpp"

#include <algorithm>
#include <string>

#include <qorm/product/validation/diagnostics.hpp>

#include "mxf/body/index/calculator.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

constexpr auto blockSize = IndexSegmentOverlapCheck::blockSize;

std::string editUnitRange(std::int64_t first, std::int64_t last) {
  if (first == last) return "edit unit " + std::to_string(first);
  return "edit units " + std::to_string(first) + " to " + std::to_string(last);
}

void reportOverlap(const MXFIndexTableSegment& segment, const std::string& editUnits, ErrorHandler* errorHandler) {
  if (!errorHandler) return;
  errorHandler->error(QormDiagnosticIds::IndexSegmentOverlap,
                      "overlapping index table segments - an earlier segment of indexSID " +
                          std::to_string(segment.indexSID) + " places " + editUnits + " elsewhere");
}

/// Where an edit unit lies in its block, counted from the block's first.
std::int64_t remainder(std::int64_t editUnit) {
  const auto rest = editUnit % blockSize;
  return rest < 0 ? rest + blockSize : rest;
}

/// A place of an edit unit as a number that sums of several hardly ever mistake.
std::uint64_t mix(std::int64_t editUnit, std::uint64_t offset) {
  auto x = offset ^ (static_cast<std::uint64_t>(editUnit) * 0x9E3779B97F4A7C15U);
  x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9U;
  x = (x ^ (x >> 27U)) * 0x94D049BB133111EBU;
  return x ^ (x >> 31U);
}

}  // namespace

IndexSegmentOverlapCheck::IndexSegmentOverlapCheck() = default;

IndexSegmentOverlapCheck::~IndexSegmentOverlapCheck() = default;

void IndexSegmentOverlapCheck::check(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  if (getCoveredEditUnits(segment).empty()) return;
  if (segment.editUnitByteCount != 0) return checkConstant(segment, errorHandler);
  checkVariable(segment, errorHandler);
}

void IndexSegmentOverlapCheck::checkVariable(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  const auto covered = getCoveredEditUnits(segment);
  const auto offset = [&](std::int64_t editUnit) {
    return segment.indexEntryArray[static_cast<std::size_t>(editUnit - segment.indexStartPosition)].streamOffset;
  };
  // Calls `visit` with each block that the segment reaches, and the edit units of the segment in it.
  const auto eachBlock = [&](auto visit) {
    for (auto blockFirst = covered.first - remainder(covered.first); blockFirst < covered.end;) {
      const auto blockEnd = util::saturating_add(blockFirst, static_cast<std::uint64_t>(blockSize));
      visit(BlockKey{segment.bodySID, segment.indexSID, blockFirst / blockSize}, blockFirst,
            std::max(covered.first, blockFirst), std::min(covered.end, blockEnd));
      blockFirst = blockEnd;
    }
  };
  const auto at = [](std::int64_t editUnit, std::int64_t blockFirst) {
    return static_cast<std::size_t>(editUnit - blockFirst);
  };

  std::int64_t firstDiffering = -1;
  std::int64_t lastDiffering = -1;
  const auto differs = [&](std::int64_t from, std::int64_t to) {
    if (firstDiffering < 0) firstDiffering = from;
    lastDiffering = to;
  };
  eachBlock([&](const BlockKey& key, std::int64_t blockFirst, std::int64_t first, std::int64_t end) {
    const auto found = blocks_.find(key);
    if (found == blocks_.end()) return;
    const auto& block = found->second;
    if (block.places) {
      for (auto editUnit = first; editUnit < end; ++editUnit) {
        const auto i = at(editUnit, blockFirst);
        if (block.covered[i] && (*block.places)[i] != offset(editUnit)) differs(editUnit, editUnit);
      }
      return;
    }
    // Only the sum is left, which the segment can be held to only where it covers all that the block covers.
    auto reached = block.covered;
    for (auto editUnit = first; editUnit < end; ++editUnit) reached.reset(at(editUnit, blockFirst));
    if (reached.any()) return;
    std::uint64_t sum = 0;
    std::int64_t firstKnown = -1;
    std::int64_t lastKnown = -1;
    for (auto editUnit = first; editUnit < end; ++editUnit) {
      if (!block.covered[at(editUnit, blockFirst)]) continue;
      sum += mix(editUnit, offset(editUnit));
      if (firstKnown < 0) firstKnown = editUnit;
      lastKnown = editUnit;
    }
    if (firstKnown >= 0 && sum != block.sum) differs(firstKnown, lastKnown);
  });
  if (firstDiffering >= 0) return reportOverlap(segment, editUnitRange(firstDiffering, lastDiffering), errorHandler);

  // What the earlier segments leave out is the segment's own, for later segments to be held to.
  eachBlock([&](const BlockKey& key, std::int64_t blockFirst, std::int64_t first, std::int64_t end) {
    const auto found = blocks_.find(key);
    auto& block = found == blocks_.end() ? newBlock(key) : found->second;
    for (auto editUnit = first; editUnit < end; ++editUnit) {
      const auto i = at(editUnit, blockFirst);
      if (block.covered[i]) continue;
      block.covered.set(i);
      block.sum += mix(editUnit, offset(editUnit));
      if (block.places) (*block.places)[i] = offset(editUnit);
    }
  });
}

IndexSegmentOverlapCheck::Block& IndexSegmentOverlapCheck::newBlock(const BlockKey& key) {
  auto& block = blocks_[key];
  block.places = std::make_unique<std::array<std::uint64_t, blockSize>>();
  whole_.push_back(key);
  if (whole_.size() > wholeBlocks) {
    blocks_.at(whole_.front()).places.reset();
    whole_.pop_front();
  }
  return block;
}

void IndexSegmentOverlapCheck::checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  const auto covered = getCoveredEditUnits(segment);
  const auto first = covered.first;
  const auto [known, isNew] =
      byteCounts_.try_emplace({segment.bodySID, segment.indexSID, first, covered.end}, segment.editUnitByteCount);
  if (!isNew && known->second != segment.editUnitByteCount) {
    reportOverlap(segment, "the edit units from " + std::to_string(first) + " on", errorHandler);
  }
}

}  // namespace qorm
