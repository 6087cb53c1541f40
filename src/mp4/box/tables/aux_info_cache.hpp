#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/samples.h>

#include "mp4/box/tables/sliding_sum.hpp"
#include "mp4/box/tables/table_cache.hpp"
#include "mp4/box/tree/aux_boxes.hpp"

namespace qorm::zr7 {

/// Samples whose data is contiguous: a chunk, or a track run. Sample numbers count from 1.
struct SampleSpan {
  std::uint32_t number;
  std::uint32_t firstSample;
  std::uint32_t sampleCount;

  std::uint64_t lastSample() const { return std::uint64_t{firstSample} + sampleCount - 1; }
};

/// Finds the auxiliary information of samples through a pair of "saio" and "saiz" boxes.
class AuxInfoCache {
 public:
  /// `boxes` must be complete. The offsets count from `base`.
  AuxInfoCache(const Source& file, const AuxBoxPair& boxes, std::uint64_t base);

  /// Sets the fields of `aux` that the two boxes give.
  Status describe(std::uint32_t sample, const SampleSpan& chunk, bool withChunk, zr7_aux_sample_info& aux);

 private:
  /// The sizes of the samples after `skipped` up to `last`. Those that "saiz" does not reach have none.
  Result<std::uint64_t> sizeOf(std::uint32_t skipped, std::uint64_t last, SlidingSum& sum);

  zr7_table_cache offsets_;
  zr7_table_cache sizes_;
  SlidingSum upToSample_;
  SlidingSum afterSample_;
  std::uint64_t base_;
  AuxInfoType type_;
  std::uint32_t flags_;
  std::uint8_t defaultSize_;
};

inline void describeEncryption(std::optional<std::uint32_t> sencFlags, zr7_aux_sample_info& aux) {
  if (!sencFlags) return;
  aux.flags |= ZR7_AUX_SENC;
  aux.senc_flags = *sencFlags;
}

}  // namespace qorm::zr7
