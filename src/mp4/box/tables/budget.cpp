/*
 * Splits the cache bytes of a track between random-access entries, tables of fixed cost and the
 * tables that compete for the remainder. Fixed costs come off first, then the remainder is dealt
 * out in entries, shortest table first. A share too small for the least useful capacity ends in
 * ZR7_ERR_MEMORY.
 */
#include "mp4/box/tables/budget.hpp"

#include <algorithm>

namespace qorm::zr7 {
namespace {

using EntryCounts = std::array<std::uint32_t, sharedTableCount>;

EntryCounts entriesToCache(const zr7_trak_smplgrp& track) {
  const auto countOf = [](const std::optional<TableLayout>& table) { return table ? table->count : 0; };
  const std::uint32_t sizes = track.sizes && track.sizes->constantSize == 0 ? track.sampleCount() : 0;
  // The order must be that of SharedTable, which also indexes cacheEntrySizes and the capacities.
  return {countOf(track.stts), countOf(track.ctts), sizes, countOf(track.stsc), countOf(track.chunkOffsets),
          countOf(track.stss), countOf(track.sdtp)};
}

/// Serves the shortest table first, so that what it does not need goes to the longer ones.
Result<EntryCounts> fillCapacities(std::uint64_t remaining, EntryCounts waiting) {
  constexpr std::uint64_t leastCapacity = 2;
  EntryCounts capacities{};
  for (;;) {
    std::optional<std::size_t> shortest;
    std::uint64_t rowSize = 0;
    for (std::size_t table = 0; table < sharedTableCount; ++table) {
      if (waiting[table] == 0) continue;
      rowSize += cacheEntrySizes[table];
      if (!shortest || waiting[table] < waiting[*shortest]) shortest = table;
    }
    if (!shortest) return capacities;
    // A row is one entry of each waiting table. With 1240 bytes for 10 entries of 24 bytes and
    // 1000 of 4, there are 1240 / 28 = 44 rows: the first table takes its 10, and the second then
    // gets 1000 / 4 = 250.
    const std::uint64_t rows = remaining / rowSize;
    if (rows < leastCapacity) return ZR7_ERR_MEMORY;
    capacities[*shortest] = static_cast<std::uint32_t>(std::min<std::uint64_t>(waiting[*shortest], rows));
    remaining -= capacities[*shortest] * cacheEntrySizes[*shortest];
    waiting[*shortest] = 0;
  }
}

}  // namespace

Result<TrackBudget> divideShare(std::uint64_t share, std::optional<std::uint32_t> tfraRate,
                                const zr7_trak_smplgrp& track) {
  TrackBudget budget;
  budget.tfraShare = percentOf(share, tfraRate.value_or(0));
  const std::uint64_t rest = share - budget.tfraShare;

  const std::uint64_t reserved = (track.aux.complete() ? saioCost + saizCost : 0) + track.sbgp.size() * sbgpCost +
                                 std::uint64_t{sharedTableCount} * blockHeaderSize;
  if (rest < reserved) return ZR7_ERR_MEMORY;
  budget.capacities = ZR7_TRY(fillCapacities(rest - reserved, entriesToCache(track)));

  if (tfraRate) {
    // Less than a run of one sample leaves the fragments of the track out of reach of every lookup.
    if (rest < trafCost + trunCost + largestTrunRecord) return ZR7_ERR_MEMORY;
    // At the smallest `rest` that passes, 392, this leaves 168: the cost of one run and one
    // record.
    budget.trafBudget = rest - trafCost;
  }
  return budget;
}

}  // namespace qorm::zr7
