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
  auto run = runs.upper_bound(covered.first);
  if (run != runs.begin() && std::prev(run)->second.end > covered.first) --run;
  bool overlaps = false;
  for (; run != runs.end() && run->first < covered.end; ++run) {
    overlaps = true;
    const auto first = std::max(covered.first, run->first);
    const auto end = std::min(covered.end, run->second.end);
    for (auto editUnit = first; editUnit < end; ++editUnit) {
      if (offset(editUnit) == run->second.offsets[static_cast<std::size_t>(editUnit - run->first)]) continue;
      return reportOverlap(segment, editUnitRange(first, end - 1), errorHandler);
    }
  }
  if (overlaps) return;  // a repeat, which needs no place of its own
  auto& added = runs[covered.first];
  added.end = covered.end;
  added.offsets.reserve(static_cast<std::size_t>(covered.end - covered.first));
  for (auto editUnit = covered.first; editUnit < covered.end; ++editUnit) added.offsets.push_back(offset(editUnit));
}

void IndexSegmentOverlapCheck::checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  const auto first = getCoveredEditUnits(segment).first;
  const auto [known, isNew] =
      byteCounts_.try_emplace({segment.bodySID, segment.indexSID, first}, segment.editUnitByteCount);
  if (!isNew && known->second != segment.editUnitByteCount) {
    reportOverlap(segment, "the edit units from " + std::to_string(first) + " on", errorHandler);
  }
}

}  // namespace qorm
