#include "product/validation/segment_overlap.hpp"

#include <algorithm>
#include <string>

#include <qorm/product/validation/diagnostics.hpp>

#include "mxf/body/index/calculator.hpp"

namespace qorm {
namespace {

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

}  // namespace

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
  auto& runs = runs_[{segment.bodySID, segment.indexSID}];
  // The runs are apart, so the one before the segment's first edit unit is the only earlier one that may reach it.
  auto reaching = runs.upper_bound(covered.first);
  if (reaching != runs.begin() && std::prev(reaching)->second.end > covered.first) --reaching;
  std::int64_t firstDiffering = -1;
  std::int64_t lastDiffering = -1;
  for (auto run = reaching; run != runs.end() && run->first < covered.end; ++run) {
    const auto end = std::min(covered.end, run->second.end);
    for (auto editUnit = std::max(covered.first, run->first); editUnit < end; ++editUnit) {
      if (offset(editUnit) == run->second.offsets[static_cast<std::size_t>(editUnit - run->first)]) continue;
      if (firstDiffering < 0) firstDiffering = editUnit;
      lastDiffering = editUnit;
    }
  }
  if (firstDiffering >= 0) return reportOverlap(segment, editUnitRange(firstDiffering, lastDiffering), errorHandler);

  // What the earlier runs leave out is the segment's own, for later segments to be held to.
  auto first = covered.first;
  for (auto run = reaching; first < covered.end; ++run) {
    const auto end = run == runs.end() ? covered.end : std::min(covered.end, run->first);
    if (first < end) {
      auto& added = runs[first];
      added.end = end;
      added.offsets.reserve(static_cast<std::size_t>(end - first));
      for (auto editUnit = first; editUnit < end; ++editUnit) added.offsets.push_back(offset(editUnit));
    }
    if (run == runs.end()) break;
    first = std::max(first, run->second.end);
  }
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
