#pragma once

#include <cstdint>
#include <optional>

#include "mp4/box/tables/table_cache.hpp"

namespace qorm::zr7 {

/// The ascending sample numbers of an "stss" box.
class SyncTable {
 public:
  SyncTable(const Source& file, const TableLayout& layout, std::uint64_t capacity) : window_(file, layout, capacity) {}

  /// The sync samples on either side of a sample. Where there is none, the number is one that no sample has.
  struct Neighbours {
    std::uint64_t before = 0;
    std::uint64_t atOrAfter = maxUInt64;
  };

  Result<Neighbours> around(std::uint32_t sample);

 private:
  /// The entries [low, high) lie between two neighbours and have not been looked at.
  struct Bracket {
    std::uint32_t low;
    std::uint32_t high;
    Neighbours neighbours;
  };

  Status narrow(Bracket& bracket, std::uint32_t index, std::uint32_t sample);

  zr7_table_cache window_;
  std::optional<Bracket> last_;  ///< Closed, around the sample last asked for.
};

}  // namespace qorm::zr7
