#pragma once

#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// Remembers where the segments of each index place their edit units, and reports a segment that places one of them
/// elsewhere than an earlier segment does. A segment that repeats what earlier ones say is no finding.
class IndexSegmentOverlapCheck {
 public:
  void check(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);

 private:
  /// The stream offsets of a run of edit units, which no other run of its index covers.
  struct Run {
    std::int64_t end;
    std::vector<std::uint64_t> offsets;
  };
  using IndexKey = std::pair<std::uint32_t, std::uint32_t>;  // bodySID, indexSID

  void checkVariable(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);
  void checkConstant(const MXFIndexTableSegment& segment, ErrorHandler* errorHandler);

  std::map<IndexKey, std::map<std::int64_t, Run>> runs_;  ///< By the first edit unit of each run.
  /// By index, and the first and the end of the edit units covered.
  std::map<std::tuple<std::uint32_t, std::uint32_t, std::int64_t, std::int64_t>, std::uint32_t> byteCounts_;
};

}  // namespace qorm
