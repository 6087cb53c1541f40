#include "mp4/reader/picture_rate.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numeric>

#include <qorm/util/assertion.hpp>

#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using Wide = unsigned __int128;
using Run = MP4SampleDurations::Run;
using Runs = std::deque<Run>;

/// No rate is told more finely than a part in this many of itself: a rate typed as a decimal, such as 29.97 for
/// 30000/1001, drifts from the rate it stands for by a frame in nine hours or more.
constexpr std::uint32_t finestParts = 10'000;

/// Where one in this many of the samples or more last about half the median of all, those are the frame, and the median
/// a pause: a third.
constexpr std::uint64_t halfFrameShare = 3;

/// No start of a picture lies further from the line of a measured rate than this part of a frame: a quarter.
constexpr std::uint32_t lineParts = 4;

/// The precision of a measured rate is this many times the furthest that a start lies from the line and the rounding,
/// over the time fitted: twice.
constexpr double precisionFactor = 2;

constexpr std::int32_t largestTerm = std::numeric_limits<std::int32_t>::max();

/// A precision, as a part of a rate, made no finer than a part in finestParts.
double noFinerThanFinest(double precision) { return std::max(precision, 1.0 / finestParts); }

/// Of the samples whose durations `keep` takes, the duration that half of them last at most, the shorter of the two
/// where they are even, and how many they are; 0 for none. Found byte by byte from the highest so that its cost follows
/// the runs in whatever order their durations come. `lasting` holds runs or steps, anything with a duration and a
/// count.
template <class Lasting, class Keep>
std::pair<std::uint32_t, std::uint64_t> medianOf(const Lasting& lasting, Keep keep) {
  std::uint64_t kept = 0;
  for (const auto& run : lasting) {
    if (keep(run.duration)) kept = util::saturating_sum(kept, run.count);
  }
  if (kept == 0) return {0, 0};
  std::uint64_t rank = (kept - 1) / 2;  // of the median among the samples, from the shortest
  std::uint32_t median = 0;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const std::uint32_t known = shift == 24 ? 0 : ~0U << (shift + 8);  // the bytes above this one
    std::array<std::uint64_t, 256> counts{};
    for (const auto& run : lasting) {
      if ((run.duration & known) != median || !keep(run.duration)) continue;
      auto& count = counts[(run.duration >> shift) & 0xFF];
      count = util::saturating_sum(count, run.count);
    }
    std::uint32_t byte = 0;
    for (; byte < 0xFF && counts[byte] <= rank; ++byte) rank -= counts[byte];
    median |= byte << shift;
  }
  return {median, kept};
}

/// Of the durations that lie near half `twice`, the median, and how many samples last one of them.
template <class Lasting>
std::pair<std::uint32_t, std::uint64_t> medianNear(const Lasting& lasting, std::uint64_t twice) {
  return medianOf(lasting, [twice](std::uint32_t duration) {
    const std::uint64_t doubled = 2 * std::uint64_t{duration};
    return liesNearFrame(std::max(doubled, twice) - std::min(doubled, twice), twice);
  });
}

/// The duration of the pictures that last one frame: the median of those that lie near the median of all, which a few
/// that the clock rounded the other way, or that a jittered clock moved, do not move. Where a pause of two frames is as
/// common as a picture of one, the median of all may be a duration that the clock rounded up or down, of which no pause
/// is a whole number, or a pause itself: where a third of the pictures or more last about half of it, those are the
/// frame.
template <class Lasting>
std::uint32_t frameOf(const Lasting& lasting) {
  const auto [median, count] = medianOf(lasting, [](std::uint32_t) { return true; });
  if (median == 0) return 0;
  const auto half = medianNear(lasting, median);
  if (half.second != 0 && halfFrameShare * Wide{half.second} >= count) return half.first;
  return medianNear(lasting, 2 * std::uint64_t{median}).first;
}

/// The track's rounding: how far the durations that lie near the frame spread, as far as a writer's clock or its
/// catching up moves them, and a tick at least.
template <class Lasting>
std::uint32_t roundingOf(const Lasting& lasting, std::uint32_t frame) {
  std::uint32_t shortest = frame;
  std::uint32_t longest = frame;
  for (const auto& run : lasting) {
    if (!liesNearFrame(std::max(run.duration, frame) - std::min(run.duration, frame), frame)) continue;
    shortest = std::min(shortest, run.duration);
    longest = std::max(longest, run.duration);
  }
  return std::max(longest - shortest, 1U);
}

/// The usual duration, and the track's rounding, by which each picture's step to the next is told.
struct Grid {
  std::uint32_t frame;
  std::uint32_t rounding;
};

/// The grid of the samples that `lasting` holds; none where none lasts.
template <class Lasting>
std::optional<Grid> gridOf(const Lasting& lasting) {
  const std::uint32_t frame = frameOf(lasting);
  if (frame == 0) return std::nullopt;
  return Grid{frame, roundingOf(lasting, frame)};
}

/// How a picture's start steps to the next picture's.
struct Step {
  std::uint64_t frames = 0;  ///< The whole frames that it lasts within the rounding; 0 where it does not.
  bool ends = false;         ///< It pauses for no whole number of frames, or the next starts before it: a stretch ends.
};

/// The whole frames nearest to `ticks`, the more of two where it lies halfway.
std::uint64_t nearestFrames(std::uint64_t ticks, std::uint32_t frame) {
  return ticks / frame + (2 * (ticks % frame) >= frame ? 1 : 0);
}

Step stepOf(std::uint64_t ticks, const Grid& grid) {
  const std::uint64_t frames = nearestFrames(ticks, grid.frame);
  const Wide whole = Wide{frames} * grid.frame;
  const Wide off = whole > ticks ? whole - ticks : ticks - whole;
  if (frames != 0 && off <= grid.rounding) return {frames, false};
  return {0, 2 * Wide{ticks} > 3 * Wide{grid.frame}};
}

/// `count` pictures whose starts the fit takes, the first at `time` as frame `frame`, each `frames` frames and `ticks`
/// ticks after the one before it. Times and numbers count from the first picture of their stretch.
struct Points {
  std::size_t stretch;
  std::uint64_t count;
  double frame;
  double time;
  double frames;
  double ticks;
};

/// How many pictures last a frame within the rounding, and how many neither that nor a pause.
struct Census {
  std::uint64_t steady = 0;
  std::uint64_t offGrid = 0;
};

/// Gives `visit` the starts to fit, in the order of the runs. A picture is counted the frames of the usual duration,
/// to the nearest whole one, from the end of the last picture that lasted whole frames, so that the decode times that
/// B-frames squeeze at a keyframe move no number after them; those pictures themselves are not fitted. A pause of no
/// whole number of frames ends a stretch, and the next picture begins the next one.
template <class Visit>
Census visitPoints(const Runs& runs, const Grid& grid, Visit visit) {
  Census census;
  std::size_t stretch = 0;
  bool within = false;  // a stretch has begun
  std::uint64_t origin = 0;
  std::uint64_t anchorTime = 0;  // where the last picture that lasted whole frames ended, and the number it gives
  std::uint64_t anchorFrame = 0;
  const auto take = [&](std::uint64_t time, std::uint64_t count, Step step, std::uint64_t ticks) {
    if (!within) {
      within = true;
      origin = anchorTime = time;
      anchorFrame = 0;
    }
    const std::uint64_t number = anchorFrame + nearestFrames(time - anchorTime, grid.frame);
    if (step.frames == 1) census.steady = util::saturating_sum(census.steady, count);
    if (step.frames == 0 && !step.ends) census.offGrid = util::saturating_sum(census.offGrid, count);
    if (step.frames != 0) {
      visit(Points{stretch, count, static_cast<double>(number), static_cast<double>(time - origin),
                   static_cast<double>(step.frames), static_cast<double>(ticks)});
      anchorTime = util::saturating_sum(time, util::saturating_product(count, ticks));
      anchorFrame = util::saturating_sum(number, util::saturating_product(count, step.frames));
    } else if (step.ends) {
      // Each of these pictures ends a stretch; all but the first are stretches of a picture alone, which give no slope.
      visit(Points{stretch, 1, static_cast<double>(number), static_cast<double>(time - origin), 0, 0});
      ++stretch;
      within = false;
    }
  };
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    if (run.count > 1) take(run.time, run.count - 1, stepOf(run.duration, grid), run.duration);
    const std::uint64_t last = util::saturating_sum(run.time, util::saturating_product(run.count - 1, run.duration));
    const std::uint64_t next = i + 1 < runs.size() ? runs[i + 1].time : util::saturating_sum(last, run.duration);
    take(last, 1, next < last ? Step{0, true} : stepOf(next - last, grid), next - std::min(next, last));
  }
  return census;
}

/// The least-squares moments of a stretch's starts against their numbers: their count and means, and the sums of the
/// squares of the numbers and of the products of numbers and times about them.
struct Moments {
  double count = 0;
  double frame = 0;
  double time = 0;
  double frames = 0;
  double both = 0;

  /// Adds `points`, merged as two samples' moments are.
  void add(const Points& points) {
    const double added = static_cast<double>(points.count);
    const double middle = (added - 1) / 2;
    const double spread = added * (added * added - 1) / 12;  // of 0, 1, ... added - 1 about their mean
    const double frameStep = points.frame + points.frames * middle - frame;
    const double timeStep = points.time + points.ticks * middle - time;
    const double total = count + added;
    const double weight = count * added / total;
    frames += points.frames * points.frames * spread + frameStep * frameStep * weight;
    both += points.frames * points.ticks * spread + frameStep * timeStep * weight;
    frame += frameStep * added / total;
    time += timeStep * added / total;
    count = total;
  }
};

/// Gives `visit` the points of each stretch in turn, then the stretch as a whole, with `begin(points)` called at the
/// first points of each.
template <class Begin, class Visit, class End>
Census visitStretches(const Runs& runs, const Grid& grid, Begin begin, Visit visit, End end) {
  std::optional<std::size_t> stretch;
  const Census census = visitPoints(runs, grid, [&](const Points& points) {
    if (stretch != points.stretch) {
      if (stretch) end();
      stretch = points.stretch;
      begin(points);
    }
    visit(points);
  });
  if (stretch) end();
  return census;
}

/// The least-squares line of the starts against their numbers, whose slope the stretches share, each with an intercept
/// of its own.
struct Line {
  Census census;
  double slope = 0;   ///< Ticks a frame; 0 where the starts give none.
  double length = 0;  ///< The time fitted: from the first start to the last of each stretch.

  Line(const Runs& runs, const Grid& grid) {
    Moments stretch;
    double first = 0;
    double last = 0;
    double frames = 0;
    double both = 0;
    census = visitStretches(
        runs, grid,
        [&](const Points& points) {
          stretch = {};
          first = points.time;
        },
        [&](const Points& points) {
          stretch.add(points);
          last = points.time + points.ticks * static_cast<double>(points.count - 1);
        },
        [&] {
          frames += stretch.frames;
          both += stretch.both;
          length += last - first;
        });
    if (frames > 0 && both > 0) slope = both / frames;
  }

  /// How far the furthest start lies from the line. A start's time less its number's on the slope is linear along
  /// points, so it is furthest at their first or their last, and each stretch's intercept is its mean.
  double furthest(const Runs& runs, const Grid& grid) const {
    double furthest = 0;
    double lowest = 0;
    double highest = 0;
    double sum = 0;
    double count = 0;
    const auto offOf = [&](const Points& points, double index) {
      return points.time + points.ticks * index - slope * (points.frame + points.frames * index);
    };
    visitStretches(
        runs, grid,
        [&](const Points& points) {
          lowest = highest = offOf(points, 0);
          sum = count = 0;
        },
        [&](const Points& points) {
          const double added = static_cast<double>(points.count);
          const double firstOff = offOf(points, 0);
          const double lastOff = offOf(points, added - 1);
          lowest = std::min({lowest, firstOff, lastOff});
          highest = std::max({highest, firstOff, lastOff});
          sum += (firstOff + lastOff) / 2 * added;
          count += added;
        },
        [&] {
          const double mean = sum / count;
          furthest = std::max({furthest, highest - mean, mean - lowest});
        });
    return furthest;
  }
};

/// The slope of the pictures' starts, in ticks a frame, and the precision of the rate that it gives, as a part of it.
struct Measured {
  double slope;
  double precision;
};

/// The slope as measured, where no start lies more than a quarter frame from the line, `furthest` ticks at most: its
/// precision is twice the furthest and the rounding with which the starts were written, over the time fitted.
std::optional<Measured> measuredOf(double slope, double furthest, double length, const Grid& grid) {
  if (lineParts * furthest > grid.frame) return std::nullopt;
  return Measured{slope, noFinerThanFinest(precisionFactor * (furthest + grid.rounding) / length)};
}

/// The measured slope of the pictures' starts. None where the pictures that last a frame are fewer than those off the
/// grid.
std::optional<Measured> measureStarts(const Runs& runs, const Grid& grid) {
  const Line line(runs, grid);
  if (line.census.steady < line.census.offGrid || line.slope == 0) return std::nullopt;
  return measuredOf(line.slope, line.furthest(runs, grid), line.length, grid);
}

/// Where the starts give no usual rate, but most pictures that last last a frame, most of those last the frame itself,
/// the others last whole frames, each within the rounding, the usual rate nearest to the time scale over the frame,
/// within what half a tick of the frame is of it, and no finer than a part in finestParts. Such are the presentation
/// times of B-frames that a muxer gives as decode times: they follow no line, or one whose slope the pauses between
/// them bend.
std::optional<MXFRational> findSteadyRate(std::uint32_t timeScale, const Runs& runs, const Grid& grid);

/// As measureStarts, where every sample that lasts steps one frame on: then the starts are one stretch, numbered in
/// order, every picture is steady, and the grid is that of the steps. The times are taken less their numbers' on the
/// frame, which keeps the sums small.
std::optional<Measured> measureSteps(const MP4SampleDurations& durations, const Grid& grid) {
  using Long = double;
  const std::uint32_t frame = grid.frame;
  const std::uint64_t origin = durations.steppedStart();
  // The sums of the times off the frame and of their products with the numbers, run by run.
  Long count = 0;
  Long offs = 0;
  Long products = 0;
  durations.visitSteppedRuns([&](const Run& run) {
    const Long samples = run.count;
    const Long first = static_cast<Long>(run.time - origin) - count * frame;
    const Long step = static_cast<Long>(run.duration) - frame;
    const Long pairs = samples * (samples - 1) / 2;  // the sum of 0, 1, ... samples - 1
    const Long sum = samples * first + step * pairs;
    products += count * sum + first * pairs + step * pairs * (2 * samples - 1) / 3;
    offs += sum;
    count += samples;
  });
  const Long middle = (count - 1) / 2;
  const Long spread = count * (count * count - 1) / 12;  // of the numbers about their mean
  const Long slope = frame + (products - middle * offs) / spread;
  if (spread <= 0 || slope <= 0) return std::nullopt;
  const Long intercept = offs / count + frame * middle - slope * middle;

  // A start's time less its number's on the slope is linear along a run, so it is furthest at its first or its last.
  Long lowest = intercept;
  Long highest = intercept;
  Long number = 0;
  Long last = 0;
  durations.visitSteppedRuns([&](const Run& run) {
    const Long time = static_cast<Long>(run.time - origin);
    const Long before = static_cast<Long>(run.count - 1);
    last = time + before * run.duration;
    const Long firstOff = time - slope * number;
    const Long lastOff = last - slope * (number + before);
    lowest = std::min({lowest, firstOff, lastOff});
    highest = std::max({highest, firstOff, lastOff});
    number += run.count;
  });
  const auto furthest = static_cast<double>(std::max(highest - intercept, intercept - lowest));
  return measuredOf(static_cast<double>(slope), furthest, static_cast<double>(last), grid);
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

/// The usual rate nearest to `measured`, where one lies within `precision` of it, as a part of it.
std::optional<MXFRational> findUsualRate(double measured, double precision) {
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
/// @throws util::assertion_failure if its terms need more than 31 bits.
MXFRational simplestBetween(Wide lowNumerator, Wide lowDenominator, Wide highNumerator, Wide highDenominator) {
  constexpr Wide limit = largestTerm;
  Wide numerator[2] = {0, 1};  // the two convergents before the next
  Wide denominator[2] = {1, 0};
  for (;;) {
    // Every term after the first adds at least itself to a term of the fraction.
    const Wide whole = lowNumerator / lowDenominator;
    util::assert_true(whole <= limit, heldPictureRate);
    const Wide above = lowNumerator % lowDenominator == 0 ? whole : whole + 1;  // the least whole number from low
    const bool wholeFits = above * highDenominator <= highNumerator;
    const Wide term = wholeFits ? above : whole;
    const Wide next[2] = {term * numerator[1] + numerator[0], term * denominator[1] + denominator[0]};
    util::assert_true(next[0] <= limit && next[1] <= limit, heldPictureRate);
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
MXFRational meanRate(std::uint32_t timeScale, const MP4SampleDurations& durations) {
  std::uint64_t samples = 0;
  std::uint64_t time = 0;
  const auto add = [&](const Run& run) {
    samples = util::saturating_sum(samples, run.count);
    time = util::saturating_sum(time, util::saturating_product(run.count, run.duration));
  };
  if (durations.steps()) {
    durations.visitSteppedRuns(add);
  } else {
    for (const auto& run : durations.runs()) add(run);
  }
  util::assert_true(samples != 0, "picture samples that last");
  constexpr Wide parts = finestParts;
  const Wide rate = Wide{samples} * timeScale;
  return simplestBetween(rate * (parts - 1), Wide{time} * parts, rate * (parts + 1), Wide{time} * parts);
}

std::optional<MXFRational> findSteadyRate(std::uint32_t timeScale, const Runs& runs, const Grid& grid) {
  std::uint64_t lasting = 0;
  std::uint64_t steady = 0;
  std::uint64_t exact = 0;
  for (const auto& run : runs) {
    // Each of the frames that a picture lasts may have been rounded.
    const std::uint64_t frames = nearestFrames(run.duration, grid.frame);
    const Wide whole = Wide{frames} * grid.frame;
    const Wide off = whole > run.duration ? whole - run.duration : run.duration - whole;
    if (frames == 0 || off > Wide{frames} * grid.rounding) return std::nullopt;
    lasting = util::saturating_sum(lasting, run.count);
    if (frames == 1) steady = util::saturating_sum(steady, run.count);
    if (run.duration == grid.frame) exact = util::saturating_sum(exact, run.count);
  }
  if (steady == lasting || 2 * Wide{steady} <= lasting || 2 * Wide{exact} <= steady) return std::nullopt;
  return findUsualRate(static_cast<double>(timeScale) / grid.frame, noFinerThanFinest(0.5 / grid.frame));
}

}  // namespace

MXFRational rateOfTimeScale(std::uint32_t timeScale, std::uint32_t duration, const char* what) {
  std::uint32_t divisor = 1;
  if (timeScale > static_cast<std::uint32_t>(largestTerm) || duration > static_cast<std::uint32_t>(largestTerm)) {
    divisor = std::gcd(timeScale, duration);
  }
  const std::uint32_t numerator = timeScale / divisor;
  const std::uint32_t denominator = duration / divisor;
  util::assert_true(std::max(numerator, denominator) <= static_cast<std::uint32_t>(largestTerm), what);
  return {static_cast<std::int32_t>(numerator), static_cast<std::int32_t>(denominator)};
}

MXFRational estimatePictureRate(std::uint32_t timeScale, const MP4SampleDurations& durations) {
  if (const auto even = durations.evenDuration()) return rateOfTimeScale(timeScale, *even, heldPictureRate);
  // The usual rate of the starts' slope, within their precision.
  const auto usualRateOf = [timeScale](const std::optional<Measured>& measured) {
    return measured ? findUsualRate(timeScale / measured->slope, measured->precision) : std::nullopt;
  };
  if (const auto* steps = durations.steps()) {
    // The steady rate needs pictures that last whole frames more than one, of which the steps have none.
    const auto grid = gridOf(steps->known());
    if (const auto usual = usualRateOf(measureSteps(durations, *grid))) return *usual;
    return meanRate(timeScale, durations);
  }
  const auto& runs = durations.runs();
  if (const auto grid = gridOf(runs)) {
    if (const auto usual = usualRateOf(measureStarts(runs, *grid))) return *usual;
    if (const auto steady = findSteadyRate(timeScale, runs, *grid)) return *steady;
  }
  return meanRate(timeScale, durations);
}

}  // namespace qorm
