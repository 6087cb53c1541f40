#pragma once

#include <cstdint>

#include "mp4/box/tables/budget.hpp"
#include "mp4/box/tables/run_table.hpp"

namespace qorm::zr7 {

/// Finds the group of a sample in one "sbgp" box.
class zr7_sbgp_cache {
 public:
  /// What the window and the marks of its runs take together.
  static constexpr std::uint64_t tableBudget = 1088;

  zr7_sbgp_cache(const Source& file, const zr7_sbgp_record& box)
      : box_(box), runs_(file, box.runs, smallTableCapacity, tableBudget) {}

  const zr7_sbgp_record& box() const { return box_; }

  /// ZR7_ERR_NOT_FOUND for a sample that no run covers.
  Result<std::uint32_t> descriptionIndexOf(std::uint32_t sample) { return ZR7_TRY(runs_.findSample(sample)).run.value; }

 private:
  zr7_sbgp_record box_;
  RunTable<ValueRuns> runs_;
};

using SbgpCaches = PoolArray<zr7_sbgp_cache>;

// While the array doubles it has room for three caches for each one that it holds.
static_assert(3 * (sizeof(zr7_sbgp_cache) + blockHeaderSize) + zr7_sbgp_cache::tableBudget <= sbgpCost);

}  // namespace qorm::zr7
