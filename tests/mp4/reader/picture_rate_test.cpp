#include "mp4/reader/picture_rate.hpp"

#include <string>

#include <boost/numeric/conversion/cast.hpp>

#include "product/metadata/rates.hpp"
#include "support/expect.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::FieldsAre;

/// The samples of time-to-sample runs, given as counts and durations in turn.
MP4SampleDurations samples(const std::vector<std::uint32_t>& runs) {
  MP4SampleDurations durations;
  for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
    if (!durations.runs.empty() && durations.runs.back().duration == runs[i + 1]) {
      durations.runs.back().count += runs[i];
    } else {
      durations.runs.push_back({runs[i], runs[i + 1]});
    }
    durations.samples += runs[i];
  }
  return durations;
}

/// The time-to-sample runs of `count` pictures at `rate` whose start times a writer keeps in whole `unit`s of the time
/// scale, rounded or `truncated`; picture `paused`, counted from 1, lasts three frames.
std::vector<std::uint32_t> roundedRuns(std::uint32_t timescale, std::uint32_t unit, MXFRational rate,
                                       std::uint32_t count, bool truncated = false, std::uint32_t paused = 0) {
  const auto startOf = [&](std::uint64_t frame) {
    const std::uint64_t ticks = frame * timescale * static_cast<std::uint32_t>(rate.denominator);  // over the numerator
    const std::uint64_t units = std::uint64_t{unit} * static_cast<std::uint32_t>(rate.numerator);
    return (ticks + (truncated ? 0 : units / 2)) / units * unit;
  };
  std::vector<std::uint32_t> runs;
  for (std::uint32_t i = 0, frame = 0; i < count; ++i) {
    const std::uint32_t frames = i + 1 == paused ? 3 : 1;
    runs.insert(runs.end(), {1, static_cast<std::uint32_t>(startOf(frame + frames) - startOf(frame))});
    frame += frames;
  }
  return runs;
}

/// `runs` with `tail` after them.
std::vector<std::uint32_t> then(std::vector<std::uint32_t> runs, std::initializer_list<std::uint32_t> tail) {
  runs.insert(runs.end(), tail);
  return runs;
}

/// HandBrake's x264 at 23.976 with B-frames: durations of 3753.75 rounded, and the decode times that the B-frames
/// shift.
std::vector<std::uint32_t> handBrakeRuns() {
  std::vector<std::uint32_t> runs = {1, 3753, 1, 3754, 1, 3753};
  for (int i = 0; i < 16; ++i) runs.insert(runs.end(), {3, 3754, 1, 3753});
  runs.insert(runs.end(), {3, 3754, 2, 3753});
  return runs;
}

struct RateCase {
  const char* what;
  std::uint32_t timescale;
  std::vector<std::uint32_t> runs;
  MXFRational rate;
};

TEST(MP4PictureRate, IsTheRateAtWhichThePicturesWereMade) {
  using namespace MXFSupportedEditRates;
  const RateCase cases[] = {
      // Every sample but the last lasts as long as the first: the rate as it stands.
      {"ffmpeg, 25 Hz", 12800, {100, 512}, {12800, 512}},
      {"a last picture cut short", 57600, {24, 1922, 1, 1920}, {57600, 1922}},
      {"mencoder, whose last picture lasts 0", 12800, {99, 512, 1, 0}, {12800, 512}},
  };
  for (const auto& [what, timescale, runs, rate] : cases) {
    EXPECT_THAT(estimatePictureRate(timescale, samples(runs)), FieldsAre(rate.numerator, rate.denominator)) << what;
  }
}

}  // namespace
}  // namespace qorm::test::mp4
