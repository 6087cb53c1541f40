/*
 * Finds the sync samples around a sample by bisecting the ascending table through its window.
 * `around` starts from the bracket that its last call closed, and `narrow` moves one end for a
 * probed entry. A failed read leaves `last_` alone, so it stays a true answer to start from.
 */
#include "mp4/box/tables/sync_table.hpp"

namespace qorm::zr7 {

Result<SyncTable::Neighbours> SyncTable::around(std::uint32_t sample) {
  if (last_ && last_->neighbours.before < sample && sample <= last_->neighbours.atOrAfter) return last_->neighbours;

  // Before bisecting the table, try the entry next to the last answer, then the edges of the window.
  Bracket bracket{0, window_.count(), {}};
  if (last_ && sample > last_->neighbours.atOrAfter) {
    // With the entries 1, 31 and 61, a lookup of 40 closes at low 2, between 31 and 61. One of 70
    // then starts at low 3, the end of the table.
    bracket.low = last_->low + 1;
    bracket.neighbours.before = last_->neighbours.atOrAfter;
    ZR7_TRY(narrow(bracket, bracket.low, sample));
  } else if (last_) {
    bracket.high = last_->low - 1;
    bracket.neighbours.atOrAfter = last_->neighbours.before;
    ZR7_TRY(narrow(bracket, bracket.high - 1, sample));
  }
  ZR7_TRY(narrow(bracket, window_.firstHeld(), sample));
  ZR7_TRY(narrow(bracket, window_.endHeld() - 1, sample));
  while (bracket.low < bracket.high) ZR7_TRY(narrow(bracket, bracket.low + (bracket.high - bracket.low) / 2, sample));
  last_ = bracket;
  return bracket.neighbours;
}

Status SyncTable::narrow(Bracket& bracket, std::uint32_t index, std::uint32_t sample) {
  // This also drops an index that wrapped below 0, as `endHeld() - 1` does before anything is
  // read.
  if (index < bracket.low || index >= bracket.high) return ZR7_OK;
  const std::uint64_t sync = ZR7_TRY(window_.value(index));
  if (sync < sample) {
    bracket.low = index + 1;
    bracket.neighbours.before = sync;
  } else {
    bracket.high = index;
    bracket.neighbours.atOrAfter = sync;
  }
  return ZR7_OK;
}

}  // namespace qorm::zr7
