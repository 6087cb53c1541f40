#include "mp4/reader/picture_rate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include <boost/numeric/conversion/cast.hpp>

#include <qorm/util/assertion.hpp>

#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using Wide = unsigned __int128;

/// No rate is told more finely than a part in this many of itself: a rate typed as a decimal, such as 29.97 for
/// 30000/1001, drifts from the rate it stands for by a frame in nine hours or more.
constexpr std::uint32_t finestParts = 10'000;

using Counts = MP4SampleDurations::Counts;

/// How long the samples that last `duration` each last together.
std::uint64_t lengthOf(const Counts::value_type& samples) {
  return util::saturating_product(samples.second, samples.first);
}

/// How far from their grid a writer's clock may put the pictures' times, in thousandths of a tick: a tick, and a
/// millisecond more where the usual duration is a whole number of them within a tick, as where a muxer takes its
/// times from Matroska, FLV or WebM.
std::uint64_t roundingOf(std::uint32_t timeScale, std::uint32_t usualDuration) {
  constexpr std::uint64_t tick = 1000;
  if (timeScale <= 1000) return tick;                   // a millisecond is no more than a tick
  const std::uint64_t duration = tick * usualDuration;  // in thousandths of a tick, as timeScale is a millisecond
  const std::uint64_t milliseconds = (duration + timeScale / 2) / timeScale;
  const std::uint64_t whole = milliseconds * timeScale;
  const bool wholeMilliseconds = milliseconds != 0 && std::max(duration, whole) - std::min(duration, whole) <= tick;
  return wholeMilliseconds ? tick + timeScale : tick;
}

/// The duration that half of the samples that last last at most; 0 if none lasts.
std::uint32_t medianOf(const Counts& counts) {
  std::uint64_t total = 0;
  for (const auto& [duration, count] : counts) total = util::saturating_sum(total, count);
  std::uint64_t below = 0;
  for (const auto& [duration, count] : counts) {
    below = util::saturating_sum(below, count);
    if (below > (total - 1) / 2) return duration;
  }
  return 0;
}

/// The samples that last one frame within the rounding, and how long they last together.
struct SteadySamples {
  std::uint64_t count = 0;
  std::uint64_t time = 0;
  std::uint64_t offGrid = 0;   ///< Samples that last neither a frame nor, as in a pause, longer than one and a half.
  std::uint64_t rounding = 0;  ///< In thousandths of a tick.
};

SteadySamples findSteadySamples(std::uint32_t timeScale, const Counts& counts) {
  SteadySamples steady;
  const std::uint32_t frame = medianOf(counts);
  if (frame == 0) return steady;
  steady.rounding = roundingOf(timeScale, frame);
  for (const auto& samples : counts) {
    const auto& [duration, count] = samples;
    const std::uint64_t deviation = std::max(duration, frame) - std::min(duration, frame);
    if (1000 * deviation <= steady.rounding) {
      steady.count = util::saturating_sum(steady.count, count);
      steady.time = util::saturating_sum(steady.time, lengthOf(samples));
    } else if (2 * std::uint64_t{duration} <= 3 * std::uint64_t{frame}) {
      steady.offGrid = util::saturating_sum(steady.offGrid, count);
    }
  }
  return steady;
}

/// Calls `visit` with each rate that pictures are usually made at, those that the driver names among them.
template <class Visit>
void visitUsualRates(Visit visit) {
  constexpr std::int32_t fastest = 240;
  for (std::int32_t whole = 1; whole <= fastest; ++whole) visit(MXFRational{whole, 1});
  visit(MXFRational{15, 2});
  visit(MXFRational{25, 2});
  for (std::int32_t whole = 1; whole <= fastest; ++whole) visit(MXFRational{1000 * whole, 1001});
}

/// The usual rate nearest to the one that the steady samples keep, where one lies within its precision: the rounding
/// of both ends of the time measured, over that time, but no finer than a part in `finestParts`.
std::optional<MXFRational> findUsualRate(std::uint32_t timeScale, const SteadySamples& steady) {
  if (steady.count == 0 || steady.count < steady.offGrid) return std::nullopt;
  const double measured = static_cast<double>(steady.count) * timeScale / static_cast<double>(steady.time);
  const double rounding = static_cast<double>(steady.rounding) / 1000;
  const double precision = std::max(2 * rounding / static_cast<double>(steady.time), 1.0 / finestParts);
  std::optional<MXFRational> nearest;
  double nearestDistance = precision;
  visitUsualRates([&](const MXFRational& rate) {
    const double distance = std::abs(static_cast<double>(rate.numerator) / rate.denominator - measured) / measured;
    if (distance > nearestDistance || (nearest && distance == nearestDistance)) return;
    nearest = rate;
    nearestDistance = distance;
  });
  return nearest;
}

/// The fraction with the smallest terms from `low` to `high`, each given as numerator and denominator, 0 < low <=
/// high. Where the two ends' continued fractions part, it takes the smaller term plus one.
/// @throws boost::numeric::positive_overflow if its terms need more than 31 bits.
MXFRational simplestBetween(Wide lowNumerator, Wide lowDenominator, Wide highNumerator, Wide highDenominator) {
  constexpr Wide limit = std::numeric_limits<std::int32_t>::max();
  Wide numerator[2] = {0, 1};  // the two convergents before the next
  Wide denominator[2] = {1, 0};
  for (;;) {
    // Every term after the first adds at least itself to a term of the fraction.
    const Wide whole = lowNumerator / lowDenominator;
    if (whole > limit) throw boost::numeric::positive_overflow();
    const Wide above = lowNumerator % lowDenominator == 0 ? whole : whole + 1;  // the least whole number from low
    const bool wholeFits = above * highDenominator <= highNumerator;
    const Wide term = wholeFits ? above : whole;
    const Wide next[2] = {term * numerator[1] + numerator[0], term * denominator[1] + denominator[0]};
    if (next[0] > limit || next[1] > limit) throw boost::numeric::positive_overflow();
    numerator[0] = numerator[1];
    numerator[1] = next[0];
    denominator[0] = denominator[1];
    denominator[1] = next[1];
    if (wholeFits) return {static_cast<std::int32_t>(numerator[1]), static_cast<std::int32_t>(denominator[1])};
    // Both ends lie between `whole` and the next whole number: go on with the inverses of what lies past it.
    const Wide lowRest = lowNumerator - whole * lowDenominator;
    const Wide highRest = highNumerator - whole * highDenominator;
    lowNumerator = highDenominator;
    highNumerator = lowDenominator;
    lowDenominator = highRest;
    highDenominator = lowRest;
  }
}

/// The simplest fraction within a part in `finestParts` of the mean rate of the samples that last.
MXFRational meanRate(std::uint32_t timeScale, const Counts& counts) {
  std::uint64_t samples = 0;
  std::uint64_t time = 0;
  for (const auto& lasting : counts) {
    samples = util::saturating_sum(samples, lasting.second);
    time = util::saturating_sum(time, lengthOf(lasting));
  }
  util::assert_true(samples != 0, "picture samples that last");
  constexpr Wide parts = finestParts;
  const Wide rate = Wide{samples} * timeScale;
  return simplestBetween(rate * (parts - 1), Wide{time} * parts, rate * (parts + 1), Wide{time} * parts);
}

}  // namespace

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
  if (duration == 0) return;  // Samples that last no time keep no rate.
  auto& counted = counts_.try_emplace(duration, 0).first->second;
  counted = util::saturating_sum(counted, count);
}

std::optional<std::uint32_t> MP4SampleDurations::evenDuration() const {
  if (samples_ == 0 || first_ == 0 || !continuous_ || unlike_) return std::nullopt;
  return first_;
}

MXFRational estimatePictureRate(std::uint32_t timeScale, const MP4SampleDurations& durations) {
  if (const auto even = durations.evenDuration()) {
    return {boost::numeric_cast<std::int32_t>(timeScale), boost::numeric_cast<std::int32_t>(*even)};
  }
  const auto steady = findSteadySamples(timeScale, durations.counts());
  if (const auto usual = findUsualRate(timeScale, steady)) return *usual;
  return meanRate(timeScale, durations.counts());
}

}  // namespace qorm
