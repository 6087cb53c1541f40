/*
 * Keeps a flag for each place of a batch and tells how many places before a given one are
 * resolved.
 */
#include <algorithm>

#include <qorm/mxf/metadata/dangling_ref.hpp>

namespace qorm {

std::size_t BatchProgress::append() {
  resolved_.push_back(false);
  return resolved_.size() - 1;
}

// With places 0 and 2 resolved, place 3 gets 2 from the running count, and place 1 gets 1 by
// scanning.
std::size_t BatchProgress::countResolvedBefore(std::size_t place) const {
  if (place >= resolvedEnd_) return resolvedCount_;  // targets nearly always arrive in batch order
  return static_cast<std::size_t>(std::count(resolved_.data(), resolved_.data() + place, true));
}

void BatchProgress::markResolved(std::size_t place) {
  resolved_[place] = true;
  ++resolvedCount_;
  resolvedEnd_ = std::max(resolvedEnd_, place + 1);
}

}  // namespace qorm
