/*
 * Holds the segments of an index to the places that earlier ones gave to the same edit units.
 * Segments with an edit unit byte count are compared by that count, the others entry by entry
 * against the stored pieces. Such a segment is first compared with all the pieces it reaches, and
 * adds its own only if nothing differs. New pieces enter a queue that strips the oldest of their
 * exact places, so a later comparison may have just a sum or the two ends to go by.
 */
#include "product/validation/segment_overlap.hpp"

#include <algorithm>
#include <string>

#include <qorm/product/validation/diagnostics.hpp>

#include "mxf/body/index/calculator.hpp"
#include "util/arithmetic.hpp"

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

/// A place of an edit unit as a number that sums of several hardly ever mistake.
std::uint64_t mix(std::int64_t editUnit, std::uint64_t offset) {
  // The edit unit goes into the mix so that swapped places show. Offsets 10 and 20 add up to 30 in
  // either order, but mixed with their edit units they give different sums. Unsigned arithmetic
  // wraps, so large values are no problem.
  auto x = offset ^ (static_cast<std::uint64_t>(editUnit) * 0x9E3779B97F4A7C15U);
  x = (x ^ (x >> 30U)) * 0xBF58476D1CE4E5B9U;
  x = (x ^ (x >> 27U)) * 0x94D049BB133111EBU;
  return x ^ (x >> 31U);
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
  const auto sum = [&](std::int64_t first, std::int64_t end) {
    std::uint64_t total = 0;
    for (auto editUnit = first; editUnit < end; ++editUnit) total += mix(editUnit, offset(editUnit));
    return total;
  };
  const IndexKey index{segment.bodySID, segment.indexSID};
  auto& pieces = pieces_[index];
  // The pieces are apart, so the one before the segment's first edit unit is the only earlier one that may reach it.
  auto reaching = pieces.upper_bound(covered.first);
  // `end` is exclusive: a piece that ends right at the segment's first edit unit does not reach
  // it.
  if (reaching != pieces.begin() && std::prev(reaching)->second.end > covered.first) --reaching;

  std::int64_t firstDiffering = -1;
  std::int64_t lastDiffering = -1;
  const auto differs = [&](std::int64_t first, std::int64_t last) {
    // The differences are gathered into one range for a single finding, so edit units between the
    // first and the last may well agree.
    if (firstDiffering < 0) firstDiffering = first;
    lastDiffering = last;
  };
  for (auto piece = reaching; piece != pieces.end() && piece->first < covered.end; ++piece) {
    const auto& [pieceFirst, held] = *piece;
    const auto first = std::max(covered.first, pieceFirst);
    const auto end = std::min(covered.end, held.end);
    if (!held.places.empty()) {
      for (auto editUnit = first; editUnit < end; ++editUnit) {
        if (offset(editUnit) != held.places[static_cast<std::size_t>(editUnit - pieceFirst)]) {
          differs(editUnit, editUnit);
        }
      }
    } else if (first == pieceFirst && end == held.end) {
      // A sum can be compared only over exactly the edit units it was made from, so this needs the
      // whole piece to be covered.
      if (sum(first, end) != held.sum) differs(first, end - 1);
    } else {
      // If the segment covers 500 to 1999 and the piece 0 to 1023, the shared part is 500 to 1023,
      // and only the place of 1023 can be compared.
      if (first == pieceFirst && offset(first) != held.firstPlace) differs(first, first);
      if (end == held.end && offset(end - 1) != held.lastPlace) differs(end - 1, end - 1);
    }
  }
  // A segment that differs adds no pieces, so later ones are still held to the earlier places.
  if (firstDiffering >= 0) return reportOverlap(segment, editUnitRange(firstDiffering, lastDiffering), errorHandler);

  // What the earlier pieces leave out is the segment's own, for later segments to be held to.
  auto first = covered.first;
  for (auto piece = reaching; first < covered.end; ++piece) {
    // With 100 to 199 already held, a segment of 0 to 299 adds 0 to 99 and 200 to 299. This keeps
    // the pieces apart, which the search for the first reaching piece relies on.
    const auto gapEnd = piece == pieces.end() ? covered.end : std::min(covered.end, piece->first);
    while (first < gapEnd) {
      // A gap of 2500 edit units from 0 on becomes pieces that start at 0, 1024 and 2048, the last
      // with 452 edit units.
      const auto end = std::min(gapEnd, util::saturating_add(first, static_cast<std::uint64_t>(pieceSize)));
      Piece added{end, sum(first, end), offset(first), offset(end - 1), {}};
      added.places.reserve(static_cast<std::size_t>(end - first));
      for (auto editUnit = first; editUnit < end; ++editUnit) added.places.push_back(offset(editUnit));
      keepExact(index, *pieces.emplace_hint(piece, first, std::move(added)));
      first = end;
    }
    if (piece == pieces.end()) break;
    first = std::max(first, piece->second.end);
  }
}

void IndexSegmentOverlapCheck::keepExact(const IndexKey& index, const Pieces::value_type& piece) {
  exact_.emplace_back(index, piece.first);
  exactHeld_ += piece.second.end - piece.first;
  // The limit is 16384 edit units, so a seventeenth full piece strips the first. The piece just
  // added is at the back and far smaller than the limit, so it keeps its places.
  while (exactHeld_ > exactEditUnits) {
    const auto& [oldIndex, oldFirst] = exact_.front();
    auto& places = pieces_.at(oldIndex).at(oldFirst).places;
    exactHeld_ -= std::ssize(places);
    // Swapping with an empty vector gives the memory back, which `clear` would not do. The count
    // has to be taken before this.
    std::vector<std::uint64_t>().swap(places);
    exact_.pop_front();
  }
}

void IndexSegmentOverlapCheck::checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler) {
  const auto covered = getCoveredEditUnits(segment);
  const auto first = covered.first;
  // `try_emplace` leaves an existing entry as it is, so the first byte count given for a range is
  // the one that later segments with the same range are held to.
  const auto [known, isNew] =
      byteCounts_.try_emplace({segment.bodySID, segment.indexSID, first, covered.end}, segment.editUnitByteCount);
  if (!isNew && known->second != segment.editUnitByteCount) {
    reportOverlap(segment, "the edit units from " + std::to_string(first) + " on", errorHandler);
  }
}

}  // namespace qorm
