#include "mp4/reader/sample_durations.hpp"

#include <algorithm>
#include <limits>
#include <span>

#include "util/arithmetic.hpp"

namespace qorm {

void MP4SampleDurations::add(std::uint64_t time, std::uint64_t count, std::uint32_t duration) {
  if (count == 0) return;
  if (samples_ == 0) {
    first_ = duration;
  } else {
    continuous_ = continuous_ && time == end_;
    unlike_ = unlike_ || lastDuration_ != first_;  // those added before are not the last
  }
  unlike_ = unlike_ || (count > 1 && duration != first_);
  lastDuration_ = duration;
  end_ = util::saturating_sum(time, util::saturating_product(count, duration));
  samples_ = util::saturating_sum(samples_, count);
  if (duration == 0) return;  // Samples that last no time keep no rate, and the next starts where they do.
  step(duration, count);
  if (packing_ && steps_.holds && count < (std::uint64_t{1} << (packedBits - packedShift))) {
    if (packedRuns_ == 0) packedStart_ = time;
    // Most runs take the duration of the one before the last.
    std::uint32_t kind = packedRuns_ >= 2 ? packedAt(packedRuns_ - 2) & kindMask : 0;
    if (kind >= packedKinds_ || packedDurations_[kind] != duration) {
      const auto known = std::span(packedDurations_).first(packedKinds_);
      kind = static_cast<std::uint32_t>(std::find(known.begin(), known.end(), duration) - known.begin());
      if (kind == packedKinds_) packedDurations_[packedKinds_++] = duration;  // Steps holds four at most
    }
    // Samples that follow on with the same duration are one run. Where its count would not fit here, the runs move to
    // runs_, which joins them as far as 2^32 - 1: so both hold the same runs.
    constexpr std::uint32_t mostPacked = ((1U << packedBits) - 1) >> packedShift;
    PackedWord* const last = packedRuns_ == 0 ? nullptr : &packedAt(packedRuns_ - 1);
    if (last == nullptr || (*last & kindMask) != kind) {
      pushPacked(static_cast<PackedWord>(count << packedShift | kind));
      return;
    }
    if ((*last >> packedShift) + count <= mostPacked) {
      *last = static_cast<PackedWord>(*last + (count << packedShift));
      return;
    }
  }
  if (packing_) unpack();
  append(time, count, duration);
}

void MP4SampleDurations::unpack() {
  visitSteppedRuns([this](const Run& run) { append(run.time, run.count, run.duration); });
  packing_ = false;
  packedBlocks_.clear();
  packedRuns_ = 0;
  packedRoom_ = 0;
}

void MP4SampleDurations::growPacked() {
  // The first block grows with its runs, as a track may have few; a later one follows a block's worth of them.
  constexpr std::size_t leastBlock = 256;
  if (packedRuns_ % packedBlock == 0) {
    packedBlocks_.emplace_back(packedRuns_ == 0 ? leastBlock : packedBlock);
  } else {
    auto& first = packedBlocks_.back();
    first.resize(std::min(packedBlock, 2 * first.size()));
  }
  packedRoom_ = packedRuns_ - packedRuns_ % packedBlock + packedBlocks_.back().size();
}

void MP4SampleDurations::append(std::uint64_t time, std::uint64_t count, std::uint32_t duration) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint32_t>::max();
  if (!runs_.empty()) {
    auto& before = runs_.back();
    const auto end = util::saturating_sum(before.time, util::saturating_product(before.count, duration));
    if (before.duration == duration && time == end && before.count + count <= most) {
      before.count += static_cast<std::uint32_t>(count);
      return;
    }
  }
  for (std::uint64_t part = 0; count != 0; count -= part) {  // once, for the counts that the tables hold
    part = std::min(count, most);
    runs_.push_back({time, static_cast<std::uint32_t>(part), duration});
    time = util::saturating_sum(time, util::saturating_product(part, duration));
  }
}

void MP4SampleDurations::step(std::uint32_t duration, std::uint64_t count) {
  Steps& steps = steps_;
  if (!steps.holds) return;
  if (!continuous_) {
    steps.holds = false;
    return;
  }
  const auto kinds = std::span(steps.durations);
  const auto end = kinds.begin() + static_cast<std::ptrdiff_t>(steps.kinds);
  auto kind = std::find_if(kinds.begin(), end, [&](const auto& known) { return known.duration >= duration; });
  if (kind == end || kind->duration != duration) {
    if (steps.kinds == kinds.size()) {
      steps.holds = false;
      return;
    }
    // Moved a field at a time: for so few, a call that moves their bytes costs more.
    for (auto at = end; at != kind; --at) {
      at->duration = (at - 1)->duration;
      at->count = (at - 1)->count;
    }
    *kind = {duration, 0};
    ++steps.kinds;
    if (!liesNearFrame(kinds[steps.kinds - 1].duration - kinds[0].duration, kinds[0].duration)) {
      steps.holds = false;
      return;
    }
  }
  kind->count = util::saturating_sum(kind->count, count);
}

std::optional<std::uint32_t> MP4SampleDurations::evenDuration() const {
  if (samples_ == 0 || first_ == 0 || !continuous_ || unlike_) return std::nullopt;
  return first_;
}

}  // namespace qorm
