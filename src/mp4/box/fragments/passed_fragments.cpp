#include "mp4/box/fragments/passed_fragments.hpp"

#include <algorithm>
#include <tuple>

namespace qorm::zr7 {
namespace {

constexpr std::uint64_t fragmentCost = 24;
constexpr std::uint64_t firstBlock = 64;
static_assert(sizeof(TimedFragment) <= fragmentCost);

std::uint64_t startOf(const TimedFragment& fragment) { return fragment.before.end; }

}  // namespace

PassedFragments::PassedFragments(std::uint64_t bytes) {
  // Two are the least that can be thinned.
  if (bytes >= blockHeaderSize + 2 * fragmentCost) capacity_ = (bytes - blockHeaderSize) / fragmentCost;
}

void PassedFragments::remember(CommonContext& com, const TimedFragment& fragment) {
  if (capacity_ == 0) return;
  const auto isBefore = [&fragment](const TimedFragment& kept) { return kept.moofOffset < fragment.moofOffset; };
  const TimedFragment* after = std::partition_point(kept_.begin(), kept_.end(), isBefore);
  if (after != kept_.end() && after->moofOffset == fragment.moofOffset) return;
  const TimedFragment* const before = after == kept_.begin() ? nullptr : after - 1;
  if ((before && startOf(*before) > startOf(fragment)) ||
      (after != kept_.end() && startOf(fragment) > startOf(*after))) {
    kept_ = {};
    capacity_ = 0;
    return;
  }
  const auto tooNear = [&] {
    return (before && fragment.moofOffset - before->moofOffset < spacing_) ||
           (after != kept_.end() && after->moofOffset - fragment.moofOffset < spacing_);
  };
  if (tooNear()) return;
  if (kept_.size() == capacity_) {
    thin();
    return remember(com, fragment);
  }
  const auto place = static_cast<std::size_t>(after - kept_.begin());
  if (kept_.size() == reserved_) {
    // The block grows with what walks pass, up to what the bytes pay for.
    const std::uint64_t more = std::min(capacity_, std::max<std::uint64_t>(firstBlock, 2 * reserved_));
    if (kept_.reserve(com, more, Pool::caches) != ZR7_OK) {
      capacity_ = reserved_;  // Those that are kept are thinned from now on to make room, if any are.
      return;
    }
    reserved_ = more;
  }
  std::ignore = kept_.append(com, fragment, Pool::caches);  // There is room for it.
  std::rotate(kept_.begin() + place, kept_.end() - 1, kept_.end());
}

const TimedFragment* PassedFragments::nearestBefore(std::uint64_t time) const {
  const auto startsBy = [time](const TimedFragment& kept) { return startOf(kept) <= time; };
  const TimedFragment* const after = std::partition_point(kept_.begin(), kept_.end(), startsBy);
  return after == kept_.begin() ? nullptr : after - 1;
}

void PassedFragments::thin() {
  const std::uint32_t count = kept_.size();
  for (std::uint32_t i = 1; 2 * i < count; ++i) kept_[i] = kept_[2 * i];
  while (kept_.size() > (count + 1) / 2) kept_.erase(kept_.end() - 1);
  spacing_ = std::max(spacing_ + 1, (kept_.view().back().moofOffset - kept_[0].moofOffset) / kept_.size());
}

}  // namespace qorm::zr7
