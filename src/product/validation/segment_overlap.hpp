#pragma once

#include <array>
#include <bitset>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// Remembers where the segments of each index place their edit units, and reports a segment that places one of them
/// elsewhere than an earlier segment does. A segment that repeats what earlier ones say is no finding.
///
/// The places are kept by blocks of edit units. The blocks that segments filled last keep every place; older ones keep
/// which edit units they cover and a sum of what the places are, so that memory stays small however long the file.
/// A later segment is held to such a block where it covers all of it that is known, and the finding then names the
/// edit units of the block that it covers.
class IndexSegmentOverlapCheck {
 public:
  static constexpr std::int64_t blockSize = 1024;

  IndexSegmentOverlapCheck();
  ~IndexSegmentOverlapCheck();

  void check(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);

 private:
  static constexpr std::size_t wholeBlocks = 16;  ///< That keep every place.

  struct Block {
    std::bitset<blockSize> covered;
    std::uint64_t sum = 0;                                         ///< Of what each place that it covers mixes to.
    std::unique_ptr<std::array<std::uint64_t, blockSize>> places;  ///< Null once it keeps only the sum.
  };
  using BlockKey = std::tuple<std::uint32_t, std::uint32_t, std::int64_t>;  // bodySID, indexSID, number

  void checkVariable(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);
  void checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);
  Block& newBlock(const BlockKey& key);

  std::map<BlockKey, Block> blocks_;
  std::deque<BlockKey> whole_;  ///< The blocks that keep every place, the oldest first.
  /// By index, and the first and the end of the edit units covered.
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::int64_t, std::int64_t>, std::uint32_t> byteCounts_;
};

}  // namespace qorm
