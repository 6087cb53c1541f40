#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// Remembers where the segments of each index place their edit units, and reports a segment that places one of them
/// elsewhere than an earlier segment does. A segment that repeats what earlier ones say is no finding.
///
/// What a segment adds to the edit units of earlier ones is kept in pieces of at most `pieceSize` edit units, which
/// never reach beyond that segment. The pieces made last, `exactEditUnits` edit units of them, keep every place; older
/// ones keep only a sum of what their places are, so that memory grows with the segments and not with the edit units.
/// A later segment is held to such a piece where it covers the whole piece, and a finding then names all the piece's
/// edit units. Where it covers the piece only in part, it is held to the places of the piece's first and last edit
/// units alone: a difference between them is not seen. Two sums of different places may be equal, by chance about
/// once in 2^64, or on purpose in a crafted file.
class IndexSegmentOverlapCheck {
 public:
  static constexpr std::int64_t pieceSize = 1024;

  void check(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);

 private:
  static constexpr std::int64_t exactEditUnits = 16 * pieceSize;

  /// Edit units that one segment placed first, from the piece's key on.
  struct Piece {
    std::int64_t end;
    std::uint64_t sum;                  ///< Of what each place mixes to.
    std::uint64_t firstPlace;           ///< That of the first edit unit.
    std::uint64_t lastPlace;            ///< That of the last edit unit.
    std::vector<std::uint64_t> places;  ///< Empty once only the sum is kept.
  };
  using IndexKey = std::pair<std::uint32_t, std::uint32_t>;  // bodySID, indexSID
  using Pieces = std::map<std::int64_t, Piece>;              // by the first edit unit, apart

  void checkVariable(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);
  void checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);
  void keepExact(const IndexKey& index, const Pieces::value_type& piece);

  std::map<IndexKey, Pieces> pieces_;
  std::deque<std::pair<IndexKey, std::int64_t>> exact_;  ///< The pieces that keep every place, the oldest first.
  std::int64_t exactHeld_ = 0;                           ///< The edit units of those.
  /// By index, and the first and the end of the edit units covered.
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::int64_t, std::int64_t>, std::uint32_t> byteCounts_;
};

}  // namespace qorm
