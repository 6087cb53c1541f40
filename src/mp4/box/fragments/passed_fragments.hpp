// What walks over the fragments of a track have learnt of where they lie and when they start.
#pragma once

#include <cstdint>

#include "mp4/box/fragments/track_fragment.hpp"

namespace qorm::zr7 {

/// A track fragment whose start is known from the samples before it.
struct TimedFragment {
  std::uint64_t moofOffset;
  Timeline before;
};

/// The track fragments that walks have passed, in the file's order, so that a later walk may start from the nearest.
/// It keeps as many as its bytes pay for: once it is full, every other one is dropped, and those that come later are
/// kept only as far apart in the file as the rest are, so that they stay evenly spread. Fragments whose times do not
/// follow the file's order are not kept at all, since no start then tells where a walk to a time must begin.
class PassedFragments {
 public:
  PassedFragments() = default;
  explicit PassedFragments(std::uint64_t bytes);

  void remember(CommonContext& com, const TimedFragment& fragment);

  /// The last one that starts no later than `time`; null if none does.
  const TimedFragment* nearestBefore(std::uint64_t time) const;

 private:
  void thin();

  PoolArray<TimedFragment> kept_;
  std::uint64_t capacity_ = 0;
  std::uint64_t reserved_ = 0;  ///< What the block holds; it grows with what walks pass.
  std::uint64_t spacing_ = 0;   ///< The least distance in bytes between two that are kept.
};

}  // namespace qorm::zr7
