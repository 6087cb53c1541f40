// How a track's share of the cache pool is divided. The costs decide when ZR7_ERR_MEMORY appears, so they are fixed
// numbers and not the sizes of records; each record asserts that it stays within its cost.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "mp4/box/tree/track.hpp"

namespace qorm::zr7 {

inline constexpr std::uint64_t saioCost = 864;
inline constexpr std::uint64_t saizCost = 176;
inline constexpr std::uint64_t sbgpCost = 1688;
inline constexpr std::uint64_t trikCost = 160;
inline constexpr std::uint64_t subsCost = 2112;
inline constexpr std::uint64_t trunCost = 152;  ///< Its records come on top.
inline constexpr std::uint64_t trafCost = 224;
/// The record of a sample in a "trun" box: duration, size, flags and composition offset.
inline constexpr std::uint64_t largestTrunRecord = 16;

/// The entries held of a table that has a fixed cost.
inline constexpr std::uint32_t smallTableCapacity = 100;

/// The tables that share what is left, in the order that breaks ties among them.
enum SharedTable {
  sttsTable,
  cttsTable,
  sizeTable,
  stscTable,
  chunkOffsetTable,
  stssTable,
  sdtpTable,
  sharedTableCount
};

/// What an entry of each is charged, in bytes.
inline constexpr std::array<std::uint64_t, sharedTableCount> cacheEntrySizes = {24, 12, 4, 16, 8, 4, 1};

struct TrackBudget {
  std::array<std::uint32_t, sharedTableCount> capacities{};  ///< In entries.
  std::uint64_t tfraShare = 0;
  std::uint64_t trafBudget = 0;  ///< A track holds its tables or a track fragment, so both may use the same bytes.

  std::uint64_t bytesOf(SharedTable table) const { return capacities[table] * cacheEntrySizes[table]; }
};

/// `tfraRate` is the percentage of `share` that goes to random-access entries; an unfragmented file has none.
Result<TrackBudget> divideShare(std::uint64_t share, std::optional<std::uint32_t> tfraRate,
                                const zr7_trak_smplgrp& track);

}  // namespace qorm::zr7
