#include "mp4/reader/picture_rate.hpp"

#include <random>
#include <span>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "product/metadata/rates.hpp"
#include "support/expect.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::FieldsAre;

/// Adds the samples of time-to-sample runs, given as counts and durations in turn, one after another from `time`.
void addRuns(MP4SampleDurations& durations, std::uint64_t time, const std::vector<std::uint32_t>& runs) {
  for (std::size_t i = 0; i + 1 < runs.size(); i += 2) {
    durations.add(time, runs[i], runs[i + 1]);
    time += std::uint64_t{runs[i]} * runs[i + 1];
  }
}

/// The samples of time-to-sample runs, given as counts and durations in turn, one after another.
MP4SampleDurations samples(const std::vector<std::uint32_t>& runs) {
  MP4SampleDurations durations;
  addRuns(durations, 0, runs);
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

/// `pattern` `times` over, between `head` and `tail`.
std::vector<std::uint32_t> repeated(std::vector<std::uint32_t> head, std::uint32_t times,
                                    const std::vector<std::uint32_t>& pattern,
                                    std::initializer_list<std::uint32_t> tail = {}) {
  for (std::uint32_t i = 0; i < times; ++i) head.insert(head.end(), pattern.begin(), pattern.end());
  head.insert(head.end(), tail);
  return head;
}

/// HandBrake's x264 at 23.976 with B-frames: durations of 3753.75 rounded, and the decode times that the B-frames
/// shift.
std::vector<std::uint32_t> handBrakeRuns() {
  std::vector<std::uint32_t> runs = {1, 3753, 1, 3754, 1, 3753};
  for (int i = 0; i < 16; ++i) runs.insert(runs.end(), {3, 3754, 1, 3753});
  runs.insert(runs.end(), {3, 3754, 2, 3753});
  return runs;
}

/// mp4-muxer's 60 pictures stamped every 1/30 s and each moved by up to a tenth of a frame, as a phone stamps them.
const std::vector<std::uint32_t> phoneRuns = {
    1, 1736, 1, 1918, 1, 2123, 1, 1955, 1, 2025, 1, 1614, 1, 2067, 1, 1941, 1, 1938, 1, 1992, 1, 1634, 1, 2191,
    1, 2005, 1, 1577, 1, 2161, 1, 1828, 1, 1895, 1, 2136, 1, 1708, 1, 2130, 1, 1936, 1, 1793, 1, 1827, 1, 1950,
    1, 1838, 1, 1973, 1, 2016, 1, 1721, 1, 1894, 1, 2213, 1, 1713, 1, 1803, 1, 2095, 1, 1854, 1, 2028, 1, 2070,
    1, 1556, 1, 2213, 1, 1737, 1, 1927, 1, 2164, 1, 1763, 1, 1966, 1, 1916, 1, 1907, 1, 1743, 1, 2215, 1, 1858,
    1, 1801, 1, 2023, 1, 1768, 1, 2067, 1, 1867, 1, 1991, 1, 1798, 1, 1829, 1, 2016, 1, 2003, 2, 1862};

/// The durations of 300 pictures stamped every 1/30 s at 57600 and each moved by up to `spread` / 2 ticks, of which one
/// in `dropped` is left out, as a random draw from `seed` moves and leaves them: a phone that drops pictures.
std::vector<std::uint32_t> droppingPhoneRuns(std::uint32_t spread, std::uint32_t dropped, std::uint32_t seed) {
  std::minstd_rand random(seed);
  std::vector<std::uint64_t> starts;
  for (std::uint64_t n = 0; n < 300; ++n) {
    const std::uint64_t start = n * 1920 + 1000 + random() % spread - spread / 2;
    if (n != 0 && random() % dropped == 0) continue;
    starts.push_back(start);
  }
  std::vector<std::uint32_t> runs;
  for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
    runs.insert(runs.end(), {1, static_cast<std::uint32_t>(starts[i + 1] - starts[i])});
  }
  return runs;
}

/// ffmpeg's every third picture of 23.976 Hz dropped, at a time scale of 600: half the pictures pause for two frames of
/// 25.025 ticks, so the median of all durations is 26, one frame rounded up.
const std::vector<std::uint32_t> droppedAt600 = {
    1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 51, 1, 25, 1, 50, 1, 25,
    1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25,
    1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 26, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25,
    1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25, 1, 50, 1, 25};

/// GStreamer's remux of Matroska with B-frames at 23.976 and 59.94 Hz, whose decode times are the presentation times
/// in decode order: most pictures last a frame, the others whole frames rounded to milliseconds.
const std::vector<std::uint32_t> bFramesRemuxedAt24000 = {
    1, 4008, 2, 1001, 1, 1992, 1, 5016, 2, 1001, 1, 1992, 1, 3000, 1, 1001, 1, 5016, 2, 1001, 1, 1992, 1, 3000, 1, 1001,
    1, 4992, 2, 1001, 1, 1992, 1, 3024, 1, 1001, 1, 4008, 1, 1001, 1, 1008, 1, 5016, 2, 1001, 1, 2016, 1, 4992, 2, 1001,
    1, 2016, 1, 4992, 2, 1001, 1, 2016, 1, 4992, 2, 1001, 1, 1992, 1, 2016, 1, 1992, 1, 1001, 1, 2016, 1, 4008, 2, 1001,
    1, 1992, 1, 5016, 2, 1001, 1, 2016, 1, 4992, 2, 1001, 1, 2016, 1, 4992, 2, 1001, 1, 2016, 1, 4992, 2, 1001, 1, 1992,
    1, 5016, 2, 1001, 1, 1992, 1, 5016, 2, 1001, 1, 1992, 1, 4008, 1, 1001, 1, 1008, 1, 5016, 2, 1001, 1, 1992, 1, 5016,
    2, 1001, 1, 2016, 1, 3000, 1, 1001, 1, 5016, 2, 1001, 1, 1992, 1, 5016, 2, 1001, 1, 2016, 1, 4992, 2, 1001, 1, 2016,
    1, 4008, 1, 1001, 1, 1008, 1, 4992, 2, 1001, 1, 2016, 1, 4008, 1, 1001, 1, 1008, 1, 4992, 2, 1001, 1, 2016, 1, 4992,
    2, 1001, 1, 1992, 1, 4008, 1, 1001, 1, 1008, 1, 1001};
const std::vector<std::uint32_t> bFramesRemuxedAt60000 = {
    1, 4020, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040,
    2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001,
    1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 2040,
    1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980,
    2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001,
    1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4020, 1, 1001, 1, 960,  1, 4020, 1, 1001, 1, 960,  1, 3000, 1, 1001, 1, 4980,
    2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4020, 1, 1001, 1, 1020, 1, 4020, 1, 1001, 1, 960,  1, 5040, 2, 1001,
    1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980,
    1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 2040, 1, 4980,
    2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001,
    1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 3960, 1, 1001, 1, 1020,
    1, 4980, 2, 1001, 1, 1980, 1, 2040, 1, 4020, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980,
    1, 4020, 1, 1001, 1, 960,  1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 4020, 1, 1001, 1, 1020, 1, 4980,
    2, 1001, 1, 2040, 1, 3960, 1, 1001, 1, 1020, 1, 4980, 2, 1001, 1, 1980, 1, 3000, 1, 1001, 1, 4980, 2, 1001, 1, 2040,
    1, 3000, 1, 1001, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 3000, 1, 1001,
    1, 2040, 1, 4020, 2, 1001, 1, 1980, 1, 4980, 2, 1001, 1, 2040, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980,
    1, 4020, 1, 1001, 1, 1020, 1, 5040, 2, 1001, 1, 1980, 1, 4020, 1, 1001, 1, 1020, 1, 4980, 2, 1001, 1, 2040, 1, 4980,
    2, 1001, 1, 1980, 1, 3000, 1, 1001, 1, 4980, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 1, 1980, 1, 5040, 2, 1001, 2, 1980,
    1, 1001};

/// `runs`, given as counts and durations in turn, with each duration scaled by `numerator` / `denominator` and rounded.
std::vector<std::uint32_t> scaledRuns(std::vector<std::uint32_t> runs, std::uint64_t numerator,
                                      std::uint64_t denominator) {
  for (std::size_t i = 1; i < runs.size(); i += 2) {
    runs[i] = static_cast<std::uint32_t>((runs[i] * numerator + denominator / 2) / denominator);
  }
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
      {"ffmpeg at 25 Hz", 12800, {100, 512}, {12800, 512}},
      {"a last picture cut short", 57600, {24, 1922, 1, 1920}, {57600, 1922}},
      {"mencoder, whose last picture lasts 0", 12800, {99, 512, 1, 0}, {12800, 512}},
      {"but not where the first lasts 0, as VLC's transcodes begin", 90000, {1, 0, 1, 3600}, {25, 1}},

      // The usual duration within a tick, or a millisecond and a tick where it is a whole number of them; the
      // nearest of the usual rates to the rate of those samples, within the rounding of both ends over their time.
      {"ffmpeg's remux of Matroska at 15 Hz",
       16000,
       repeated({1, 1072, 1, 1056}, 8, {2, 1072, 1, 1056}, {2, 1072, 2, 1056}),
       {15, 1}},
      {"the same at 12 Hz", 16000, roundedRuns(16000, 16, {12, 1}, 24), {12, 1}},
      {"the same at 7.5 Hz, 16 pictures",
       16000,
       {1, 2128, 1, 2144, 2, 2128, 1, 2144, 2, 2128, 1, 2144, 2, 2128, 1, 2144, 2, 2128, 1, 2144, 2, 2128},
       {15, 2}},
      {"the same at 16 Hz", 16000, roundedRuns(16000, 16, {16, 1}, 32), {16, 1}},
      {"the same at 18 Hz", 16000, roundedRuns(16000, 16, {18, 1}, 36), {18, 1}},
      {"the same at 11.988 Hz", 16000, roundedRuns(16000, 16, {12000, 1001}, 24), {12000, 1001}},
      {"the same at 23.976 Hz", 16000, roundedRuns(16000, 16, fps23_98, 48), fps23_98},
      {"the same at 24 Hz, within the rounding of 23.976 Hz too", 16000, roundedRuns(16000, 16, fps24, 48), fps24},
      {"the same at 29.97 Hz", 16000, roundedRuns(16000, 16, fps29_97, 300), fps29_97},
      {"the same at 59.94 Hz", 16000, roundedRuns(16000, 16, fps59_94, 300), fps59_94},
      {"the same with B-frames, whose decode times are shifted", 16000,
       repeated({1, 656, 1, 677, 1, 672, 1, 656}, 14, {2, 672, 1, 656}, {1, 672, 1, 656}), fps24},
      {"a pause on a grid of milliseconds", 16000, roundedRuns(16000, 16, fps29_97, 60, false, 30), fps29_97},
      {"GStreamer's mp4mux of Matroska, in milliseconds rounded to a time scale of 2400", 2400,
       repeated({1, 101, 1, 98}, 15, {2, 101, 1, 98}, {1, 100}), fps24},
      {"ffmpeg at a time scale of 1000",
       1000,
       {1,  17, 1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 3,  17, 1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 2,
        17, 1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 3,  17, 1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 2,  17,
        1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 3,  17, 1,  16, 2,  17, 1,  16, 2,  17, 1,  16, 1,  17},
       fps59_94},
      {"a time scale of 57600 at 30000/1001", 57600, {8, 1922, 1, 1921, 15, 1922, 1, 1921}, fps29_97},
      {"a time scale of 600 at 29.97 Hz", 600, {50, 20, 1, 21, 50, 20, 1, 21, 50, 20, 1, 21, 56, 20, 1, 21}, fps29_97},
      {"the same, every seventh picture dropped: a pause of 41 is two frames of 20 within a tick",
       600,
       {4,  20, 1,  40, 5,  20, 1,  40, 5,  20, 1,  40, 5,  20, 1,  41, 5,
        20, 1,  40, 5,  20, 1,  40, 5,  20, 1,  40, 5,  20, 1,  40, 4,  20},
       fps29_97},
      {"ffmpeg's -r 29.97 at 90000, a minute", 90000, roundedRuns(90000, 1, {2997, 100}, 1800), fps29_97},
      {"ffmpeg's -r 23.976 at 10000000", 10'000'000, roundedRuns(10'000'000, 1, fps23_98, 50), fps23_98},
      {"HandBrake's x264 with B-frames", 90000, handBrakeRuns(), fps23_98},
      {"the same, eight pictures", 90000, {1, 3753, 3, 3754, 1, 3753, 3, 3754}, fps23_98},
      {"VLC's transcode with fps=23.976, a minute", 374625, {1, 0, 1, 15624, 1436, 15625}, fps23_98},
      {"VLC's transcode with fps=29.97, cut to the end of the sound", 299700, {1, 0, 400, 10000, 1, 9000}, fps29_97},
      {"VLC's transcode in milliseconds", 1'000'000, roundedRuns(1'000'000, 1000, fps29_97, 299), fps29_97},
      {"VLC's remux of Matroska at 30 Hz, which cuts the frame to whole microseconds",
       1'000'000,
       {1, 33000, 58, 33333},
       fps30},
      {"the same at 29.97 Hz", 1'000'000, {1, 33000, 2, 33366, 1, 33268, 55, 33366}, fps29_97},
      {"VLC's remux with B-frames, with a ramp of decode times at a keyframe",
       1'000'000,
       {1, 41708, 1, 292, 1, 41000, 16, 41708, 1, 41672, 219, 41708},
       fps23_98},
      {"VLC's remux, truncating microseconds", 1'000'000, roundedRuns(1'000'000, 1, fps23_98, 240, true), fps23_98},
      {"VLC's MP4 of Matroska, whose second picture of each GOP lasts no time",
       90000,
       {1, 3600, 1, 0, 9, 3600, 1, 7200, 1, 3600, 1, 0, 9, 3600, 1, 7200, 1, 3600, 1, 0, 7, 3600},
       {25, 1}},
      {"VLC's transcode with fps=50 of 25 Hz, a pause at every other picture", 90000,
       repeated({1, 0}, 24, {1, 5400, 1, 1800}), fps50},
      {"the same of 30 Hz, whose pauses of 2.35 and 2.3 frames end stretches of two starts", 90000,
       repeated({1, 0}, 29, {1, 4230, 1, 1800, 1, 4230, 1, 1800, 1, 4140, 1, 1800},
                {1, 4230, 1, 1800, 1, 4230, 1, 1800}),
       fps50},
      {"a longer first picture", 30000, {1, 1698, 14, 1001}, fps29_97},
      {"pauses", 12800, {10, 512, 1, 5120, 10, 512, 1, 2560, 5, 512}, {25, 1}},
      {"held pictures and decode times shifted for good, whose starts keep 6 frames in 5.78 of 25 Hz",
       12800,
       repeated({}, 5, {2, 512, 1, 1536, 1, 400}, {1, 1536}),
       {26000, 1001}},
      {"VLC's remux of Matroska at 12.5 Hz, with a ramp of decode times",
       1'000'000,
       {1, 80000, 1, 1, 1, 79999, 20, 80000},
       {25, 2}},
      {"15 Hz, in milliseconds", 1000, roundedRuns(1000, 1, {15, 1}, 30), {15, 1}},
      {"240 Hz, in milliseconds, after a longer first picture",
       16000,
       repeated({1, 5000}, 1, roundedRuns(16000, 16, {240, 1}, 480)),
       {240, 1}},
      {"a rate 50 ppm from 30 Hz, a minute after a longer first picture", 90000,
       repeated({1, 9000}, 1, roundedRuns(90000, 1, {60003, 2000}, 1800)), fps30},
      {"two pictures shorter by most of the rounding, which twice the rounding over a short time allows",
       16000,
       {5, 640, 1, 628, 5, 640, 1, 628, 5, 640},
       {25, 1}},
      {"as many pictures off the grid as steady", 90000, {4, 3600, 4, 3000}, fps30},
      {"pictures that last 1.6 frames, which are held", 12800, {5, 512, 3, 820, 3, 400}, {25, 1}},
      {"the largest time scale", 0x7FFF'FFFF, {1, 1, 5, 71'582'788, 1, 71'582'789}, fps30},
      {"one picture that lasts", 1000, {1, 40, 10, 0}, {25, 1}},
      {"HandBrake's peak-rate preset of a 59.94 Hz source: 1/30 s, and catching up with the source's times",
       90000,
       {5,  3000, 1,  3012, 1, 3003, 28, 3000, 1,  3087, 3, 3000, 1, 3012, 1,  3003, 3, 3000,
        1,  3012, 10, 3000, 1, 3033, 17, 3000, 1,  3054, 3, 3000, 1, 3012, 19, 3000, 1, 3060,
        32, 3000, 1,  3099, 7, 3000, 1,  3024, 11, 3000, 1, 3036, 1, 3003, 29, 3000},
       fps29_97},
      {"VLC's remux of MPEG-TS at 59.94 Hz, whose 90 kHz clock it cuts to whole microseconds", 1'000'000,
       repeated({}, 19, {1, 16688, 1, 16678, 1, 16689, 1, 16678, 1, 16689, 1, 16678},
                {1, 16688, 1, 16678, 1, 16689, 1, 16678}),
       fps59_94},
      {"ffmpeg at 48 Hz in milliseconds, whose durations add up to 47.976 Hz",
       1000,
       repeated({}, 15, {5, 21, 1, 20}, {6, 21}),
       {48, 1}},
      {"the same time scale at 23.976 Hz with every seventh picture dropped",
       1000,
       {1, 41, 2, 42, 1, 41, 1, 84, 1, 42, 1, 41, 2, 42, 1, 41, 1, 84, 1, 42, 1, 41, 2, 42, 1, 41, 1, 84, 1, 41, 3, 42,
        1, 41, 1, 84, 1, 41, 3, 42, 1, 41, 1, 84, 1, 41, 3, 42, 1, 41, 1, 84, 1, 41, 2, 42, 1, 41, 1, 42, 1, 84, 1, 41,
        2, 42, 1, 41, 1, 42, 1, 84, 1, 41, 2, 42, 1, 41, 1, 42, 1, 84, 1, 41, 2, 42, 1, 41, 1, 42, 1, 83, 3, 42, 1, 41,
        1, 42, 1, 83, 3, 42, 1, 41, 1, 42, 1, 83, 3, 42, 1, 41, 1, 42, 1, 83, 2, 42, 1, 41, 2, 42},
       fps23_98},
      {"VLC's transcode with fps=25 of 24 Hz, whose pauses last 2.05 and 2.025 frames",
       90000,
       {1, 0,    25, 3600, 1, 7380, 24, 3600, 1, 7290, 24, 3600, 1, 7380, 24, 3600, 1, 7380, 24, 3600,
        1, 7290, 24, 3600, 1, 7380, 24, 3600, 1, 7380, 24, 3600, 1, 7290, 24, 3600, 1, 7380, 12, 3600},
       fps25},
      {"VLC's transcode with fps=29.97 of 24 Hz, whose pauses last 2.005 and 2.2338 frames",
       299700,
       {1, 0,     4, 10000, 1, 20050, 1, 9999,  3, 10000, 1, 22338, 3, 10000, 1, 20050, 4, 10000, 1, 22338,
        3, 10000, 1, 20050, 1, 9999,  3, 10000, 1, 22338, 3, 10000, 1, 20050, 4, 10000, 1, 22338, 3, 10000,
        1, 20050, 1, 9999,  3, 10000, 1, 22338, 3, 10000, 1, 20050, 4, 10000, 1, 22338, 3, 10000, 1, 20050,
        1, 9999,  3, 10000, 1, 22338, 3, 10000, 1, 20050, 4, 10000, 1, 22338, 3, 10000, 1, 20050, 1, 9999},
       fps29_97},
      {"mp4-muxer's phone-like stamps, each within a tenth of a frame of 1/30 s", 57600, phoneRuns, fps30},
      {"a phone's stamps, each within 0.15 frames of 1/30 s, a quarter of the pictures dropped", 57600,
       droppingPhoneRuns(577, 4, 144), fps30},
      {"every third picture dropped at 600, whose frame is not the median", 600, droppedAt600, fps23_98},
      {"GStreamer's remux with B-frames at 23.976 Hz: most pictures last a frame", 24000, bFramesRemuxedAt24000,
       fps23_98},
      {"the same at a time scale of 10^6, whose frame of 41710 lies 40 ppm, more than half a tick, from 23.976 Hz",
       1'000'000, scaledRuns(bFramesRemuxedAt24000, 41710, 1001), fps23_98},
      {"the same at 59.94 Hz", 60000, bFramesRemuxedAt60000, fps59_94},
      {"a longer first picture, then starts within a tenth of a frame of 29.886 Hz",
       1000,
       {1, 90, 10, 33, 10, 34},
       fps29_97},

      // Without such a rate, the mean of all samples that last, as the simplest fraction within 100 ppm.
      {"a phone's variable rate, and a picture that lasts no time",
       90000,
       {1, 0, 5, 3036, 5, 3052, 6, 3018, 5, 3044, 5, 3020, 5, 3060},
       {237, 8}},
      {"durations of a tick, which are no whole number of milliseconds", 90000, {10, 1, 2, 2}, {77136, 1}},
      {"a rate 150 ppm from 30 Hz, a minute", 90000, roundedRuns(90000, 1, {60009, 2000}, 1800), {4021, 134}},
      {"pictures that last 1.4 frames, which lie off the grid", 12800, {5, 512, 3, 717, 3, 400}, {262, 11}},
      {"HandBrake's peak-rate preset of a 50 Hz source, whose starts drift a third of a frame from any line",
       90000,
       {35, 3000, 1, 3600, 27, 3000, 1, 3600, 3, 3000, 1, 3600, 33, 3000, 3, 3600, 12, 3000, 1, 3600, 2, 3000},
       {593, 20}},
      {"a rate that slows",
       1000,
       {3, 45, 2, 90, 2, 95, 2, 100, 2, 105, 2, 110, 2, 115, 2, 120, 2, 125, 2, 130, 2, 135},
       {135, 14}},
      // Pictures that mostly last a frame, among others that last whole frames, follow that frame only where most last
      // one and each whole frames: not where two in five do, nor where one lasts one and a half.
      {"GStreamer's remux with B-frames at 59.94 Hz, and 80 pauses more, so that two in five last a frame",
       60000,
       repeated(bFramesRemuxedAt60000, 40, {1, 1980, 1, 2040}),
       {583, 21}},
      {"the same as made, but for one picture of one and a half frames",
       60000,
       repeated(bFramesRemuxedAt60000, 1, {1, 1500, 1, 1001}),
       {1585, 58}},
  };
  for (const auto& [what, timescale, runs, rate] : cases) {
    EXPECT_THAT(estimatePictureRate(timescale, samples(runs)), FieldsAre(rate.numerator, rate.denominator)) << what;
  }
}

/// The durations of pictures at `rate` for `seconds`, of which `dropped` says which are left out, whose start times
/// ffmpeg rounds to the nearest tick of `timescale`; the last lasts a frame.
template <class Dropped>
std::vector<std::uint32_t> clockRuns(MXFRational rate, std::uint32_t seconds, std::uint32_t timescale,
                                     Dropped dropped) {
  const auto num = static_cast<std::uint64_t>(rate.numerator);
  const auto den = static_cast<std::uint64_t>(rate.denominator);
  const auto startOf = [&](std::uint64_t frame) { return (2 * frame * timescale * den + num) / (2 * num); };
  const std::uint64_t count = seconds * num / den;
  std::vector<std::uint64_t> kept;
  for (std::uint64_t frame = 0; frame < count; ++frame) {
    if (!dropped(frame)) kept.push_back(frame);
  }
  kept.push_back(kept.back() + 1);
  std::vector<std::uint32_t> runs;
  for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
    runs.insert(runs.end(), {1, static_cast<std::uint32_t>(startOf(kept[i + 1]) - startOf(kept[i]))});
  }
  return runs;
}

TEST(MP4PictureRate, IsTheSameOnEveryClock) {
  using namespace MXFSupportedEditRates;
  // ffmpeg's own time scale for each rate, as its MP4 muxer chooses it.
  const std::pair<MXFRational, std::uint32_t> rates[] = {{fps23_98, 24000}, {fps24, 12288}, {fps25, 12800},
                                                         {fps29_97, 30000}, {fps30, 15360}, {fps50, 12800},
                                                         {fps59_94, 60000}, {fps60, 15360}};
  for (const auto& [rate, ownScale] : rates) {
    for (const std::uint32_t every : {0U, 7U, 5U, 4U, 3U, 6U}) {
      // Every `every`th picture dropped, its second; a random sixth for 6, as a seeded random draw leaves them.
      std::minstd_rand random(1);
      const auto dropped = [&](std::uint64_t frame) {
        if (every == 6) return random() % 6 == 0;
        return every != 0 && frame % every == 1;
      };
      for (const std::uint32_t seconds : {10U, 20U}) {
        for (const std::uint32_t timescale : {600U, 1000U, 90000U, ownScale}) {
          random.seed(1);
          const MXFRational read =
              estimatePictureRate(timescale, samples(clockRuns(rate, seconds, timescale, dropped)));
          EXPECT_EQ(std::int64_t{read.numerator} * rate.denominator, std::int64_t{rate.numerator} * read.denominator)
              << read.numerator << "/" << read.denominator << " for " << rate.numerator << "/" << rate.denominator
              << ", every " << every << ", " << seconds << " s at " << timescale;
        }
      }
    }
  }
}

TEST(MP4PictureRate, TakesTheFrameFromAThirdOfThePicturesOrMoreWhereMostPause) {
  using namespace MXFSupportedEditRates;
  // Two of every five pictures dropped: two in three pause for two frames, so that the median is a pause, and a third
  // last one frame, which is the frame. Five of every twelve dropped leave two in seven that last one frame, too few:
  // the frame is then the pause.
  const auto twoOfFive = [](std::uint64_t frame) { return frame % 5 == 1 || frame % 5 == 3; };
  const auto fiveOfTwelve = [](std::uint64_t frame) { return frame % 2 == 1 && frame % 12 < 10; };
  for (const std::uint32_t timescale : {600U, 1000U, 24000U, 90000U}) {
    EXPECT_THAT(estimatePictureRate(timescale, samples(clockRuns(fps23_98, 10, timescale, twoOfFive))),
                FieldsAre(24000, 1001))
        << timescale;
    EXPECT_THAT(estimatePictureRate(timescale, samples(clockRuns(fps23_98, 10, timescale, fiveOfTwelve))),
                FieldsAre(12000, 1001))
        << timescale;
  }
}

TEST(MP4PictureRate, TakesTheFrameOfJitteredStampsFromTheMiddleOfTheirDurations) {
  // Stamps 1/30 s apart, each moved by up to a tenth of a frame, as a phone stamps them, with pauses of 5 to 34
  // frames: nearly every duration is one of its own, so the commonest is any, and the pauses count their frames
  // only from the middle of them.
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    std::minstd_rand random(seed);
    const std::uint32_t pause = 5 + seed;
    std::vector<std::uint64_t> starts;
    for (std::uint64_t n = 0; n < 300; ++n) {
      if ((n >= 100 && n < 100 + pause) || (n >= 200 && n < 200 + pause / 2)) continue;
      starts.push_back(n * 1920 + 1000 + random() % 385 - 192);
    }
    std::vector<std::uint32_t> runs;
    for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
      runs.insert(runs.end(), {1, static_cast<std::uint32_t>(starts[i + 1] - starts[i])});
    }
    EXPECT_THAT(estimatePictureRate(57600, samples(runs)), FieldsAre(30, 1)) << pause;
  }
}

/// Durations of 1050, 950 and 1000 ticks in blocks of `n`, `n` and `2n`, four times: the starts wobble about the line
/// by some n x 25 ticks, and the rounding is 100. With `pause`, the last picture lasts two frames, which keeps them
/// from being one stretch of pictures that each step one frame on; without, the first block lasts 1051.
std::vector<std::uint32_t> wobblingRuns(std::uint32_t n, bool pause) {
  std::vector<std::uint32_t> runs;
  for (int i = 0; i < 4; ++i) runs.insert(runs.end(), {n, pause ? 1050U : 1051U, n, 950, 2 * n, 1000});
  if (pause) runs.insert(runs.end(), {1, 2000});
  return runs;
}

/// `times` of three pictures of 1000 ticks and one of 1001, 250 ppm slower than 25 Hz.
std::vector<std::uint32_t> slowerRuns(std::uint32_t times) { return repeated({}, times, {3, 1000, 1, 1001}); }

/// The runs of `fragments` one after another, each starting two and a half frames after the one before it ends, which
/// ends a stretch.
MP4SampleDurations fragments(const std::vector<std::vector<std::uint32_t>>& fragments) {
  MP4SampleDurations durations;
  std::uint64_t time = 0;
  for (const auto& runs : fragments) {
    addRuns(durations, time, runs);
    for (std::size_t i = 0; i + 1 < runs.size(); i += 2) time += std::uint64_t{runs[i]} * runs[i + 1];
    time += 2500;
  }
  return durations;
}

TEST(MP4PictureRate, TakesTheUsualRateWithinAQuarterFrameAndTwiceTheSpreadOverTheTimeFitted) {
  using namespace MXFSupportedEditRates;
  struct Case {
    const char* what;
    std::uint32_t timescale;
    MP4SampleDurations durations;
    MXFRational rate;
  };
  const Case cases[] = {
      // Starts within a quarter frame of the line, and just beyond it.
      {"a wobble of 6", 25000, samples(wobblingRuns(6, true)), fps25},
      {"a wobble of 7", 25000, samples(wobblingRuns(7, true)), {570, 23}},
      {"a wobble of 6, one frame a picture", 25000, samples(wobblingRuns(6, false)), fps25},
      {"a wobble of 7, one frame a picture", 25000, samples(wobblingRuns(7, false)), {2874, 115}},
      // 250 ppm from 25 Hz: within twice the spread over the time fitted, but not once; beyond it, but within three
      // times.
      {"12 pictures, one frame a picture", 25000, samples(slowerRuns(3)), fps25},
      {"16 pictures, one frame a picture", 25000, samples(slowerRuns(4)), {2874, 115}},
      {"16 pictures in two fragments", 25000, fragments({slowerRuns(2), slowerRuns(2)}), fps25},
      {"24 pictures in two fragments", 25000, fragments({slowerRuns(3), slowerRuns(3)}), {2874, 115}},
      // The time fitted is that of every stretch: that of the last alone would allow 25 Hz.
      {"20 pictures in two fragments, the last short", 25000, fragments({slowerRuns(4), slowerRuns(1)}), {2874, 115}},
      // The rates of 1000/1001 above 60 Hz are usual too.
      {"119.88 Hz", 90000, samples(roundedRuns(90000, 1, {120000, 1001}, 600)), {120000, 1001}},
      {"239.76 Hz", 90000, samples(roundedRuns(90000, 1, {240000, 1001}, 1200)), {240000, 1001}},
  };
  for (const auto& [what, timescale, durations, rate] : cases) {
    EXPECT_THAT(estimatePictureRate(timescale, durations), FieldsAre(rate.numerator, rate.denominator)) << what;
  }
}

TEST(MP4PictureRate, GoesOnWhereAFragmentStartsAfterTheSamplesBeforeItEndOrBefore) {
  // Two fragments of ffmpeg's 48 Hz in milliseconds, of 2001 ms each, whose durations alone would say 47.976 Hz. The
  // second starts where the first ends, three frames later, later by no whole number of frames, or within the first.
  const auto fragment = repeated({}, 15, {5, 21, 1, 20}, {6, 21});
  for (const std::uint64_t second : {2001U, 2063U, 2031U, 1000U}) {
    MP4SampleDurations durations;
    addRuns(durations, 0, fragment);
    addRuns(durations, second, fragment);
    EXPECT_THAT(estimatePictureRate(1000, durations), FieldsAre(48, 1)) << second;
  }
}

TEST(MP4PictureRate, IsTheSameOverTensOfThousandsOfRuns) {
  // 29.97 Hz in milliseconds, whose runs of 33 and 34 ms follow no short pattern, past the many thousands that the
  // steps hold in blocks; then the same with a pause of three frames near the end, or a gap before a second stretch,
  // after which the runs are read apart.
  constexpr MXFRational ntsc{30000, 1001};
  for (const std::uint32_t pictures : {300U, 100'000U}) {
    const auto runs = roundedRuns(1000, 1, ntsc, pictures);
    EXPECT_THAT(estimatePictureRate(1000, samples(runs)), FieldsAre(30000, 1001)) << pictures;
    EXPECT_THAT(estimatePictureRate(1000, samples(roundedRuns(1000, 1, ntsc, pictures, false, pictures - 10))),
                FieldsAre(30000, 1001))
        << pictures;
    MP4SampleDurations durations;
    addRuns(durations, 0, runs);
    addRuns(durations, 34ULL * pictures + 1000, runs);
    EXPECT_THAT(estimatePictureRate(1000, durations), FieldsAre(30000, 1001)) << pictures;
  }
}

TEST(MP4PictureRate, IsTheSameWhetherTheRunsArePackedAsStepsOrHeldApart) {
  using namespace MXFSupportedEditRates;
  // Where every sample steps a frame on, the starts are fitted in closed form over the packed runs; held apart, the
  // same runs are fitted point by point, and the rule must give the same rate. Where the durations spread further
  // than an eighth of the shortest, both are fitted point by point: in the last two rows they spread a fifth, and the
  // starts lie on a line of 25 Hz only where the longer pictures are off the grid.
  struct Case {
    const char* what;
    std::uint32_t timescale;
    std::vector<std::uint32_t> runs;
    bool stepped;
  };
  const Case cases[] = {
      {"ffmpeg at 60 Hz in milliseconds", 1000, roundedRuns(1000, 1, fps60, 600), true},
      {"29.97 Hz in milliseconds, past the runs of a block", 1000, roundedRuns(1000, 1, fps29_97, 100'000), true},
      {"ffmpeg's -r 29.97 at 90000, a minute", 90000, roundedRuns(90000, 1, {2997, 100}, 1800), true},
      {"ffmpeg's remux of Matroska at 15 Hz", 16000, repeated({1, 1072, 1, 1056}, 8, {2, 1072, 1, 1056}), true},
      {"GStreamer's mp4mux in milliseconds at 2400", 2400, repeated({1, 101, 1, 98}, 15, {2, 101, 1, 98}, {1, 100}),
       true},
      {"VLC's 90 kHz cut to microseconds", 1'000'000, repeated({}, 20, {1, 16688, 1, 16678, 1, 16689, 1, 16678}), true},
      {"48 Hz in milliseconds", 1000, repeated({}, 15, {5, 21, 1, 20}, {6, 21}), true},
      {"a wobble of 6 within a quarter frame", 25000, wobblingRuns(6, false), true},
      {"a wobble of 7 beyond it", 25000, wobblingRuns(7, false), true},
      {"12 pictures 250 ppm slow, within the precision", 25000, slowerRuns(3), true},
      {"16 of them, beyond it", 25000, slowerRuns(4), true},
      {"a rate 50 ppm from 30 Hz, a minute", 90000, roundedRuns(90000, 1, {60003, 2000}, 1800), true},
      {"150 ppm, beyond the finest precision", 90000, roundedRuns(90000, 1, {60009, 2000}, 1800), true},
      {"two pictures shorter by most of the rounding", 16000, {5, 640, 1, 628, 5, 640, 1, 628, 5, 640}, true},
      {"the median the shorter of the middle two", 30000, repeated({}, 10, {2, 1000, 2, 1010}), true},
      {"four durations", 24000, repeated({}, 30, {1, 1000, 1, 1001, 1, 1002, 1, 1003}), true},
      {"five durations", 24000, repeated({}, 30, {1, 1000, 1, 1001, 1, 1002, 1, 1003, 1, 1004}), false},
      {"samples that last no time among them", 1000, repeated({}, 30, {1, 33, 2, 0, 1, 34, 1, 33}), true},
      {"runs too long to pack", 30000, {20'000, 1001, 1, 1002, 20'000, 1001, 3, 1000}, true},
      {"the largest time scale", 0x7FFF'FFFF, {1, 1, 5, 71'582'788, 1, 71'582'789}, false},
      {"durations an eighth of the shortest apart", 27000, repeated({}, 30, {3, 1000, 1, 1125}), true},
      {"a tick more", 27000, repeated({}, 30, {3, 1000, 1, 1126}), false},
      {"durations a fifth apart, in blocks of six", 25000, repeated({}, 4, {6, 1000, 6, 1200}), false},
      {"the same, alternating", 25000, repeated({}, 24, {1, 1000, 1, 1200}), false},
  };
  for (const auto& [what, timescale, runs, stepped] : cases) {
    const MP4SampleDurations packed = samples(runs);
    // A first sample that lasts no time adds no run, and the time between it and the runs ends the steps.
    MP4SampleDurations apart;
    apart.add(0, 1, 0);
    addRuns(apart, 1, runs);
    ASSERT_EQ(packed.steps() != nullptr, stepped) << what;
    ASSERT_EQ(apart.steps(), nullptr) << what;
    const MXFRational rate = estimatePictureRate(timescale, packed);
    EXPECT_THAT(estimatePictureRate(timescale, apart), FieldsAre(rate.numerator, rate.denominator)) << what;
  }
}

TEST(MP4PictureRate, KeepsTheRunsAsAddedWhileEverySampleStepsAFrameOn) {
  // Runs that the steps hold, cut short after each count of them and then followed by a gap, from which on they are
  // held apart: both ways give the same runs. Among them counts of 2^14 - 1, 2^14 and past it, past 2^30 and up to
  // 2^32 - 1, four durations, samples that last no time, and runs past the thousands held in one block.
  using Added = std::vector<std::pair<std::uint32_t, std::uint32_t>>;  // counts and durations
  const auto asTuples = [](const MP4SampleDurations::Run& run) {
    return std::tuple{run.time, run.count, run.duration};
  };
  Added alternating;
  for (std::uint32_t i = 0; i < 40'000; ++i) alternating.emplace_back(1 + i % 3, 33 + i % 2);
  const std::vector<Added> cases = {
      {{(1U << 14) - 1, 1001}, {2, 1001}, {1, 1002}, {3, 1001}, {(1U << 14) - 3, 1001}, {5, 1001}},
      {{1U << 14, 1001}, {1, 1002}, {3, 1001}},
      {{1, 1001}, {(1U << 14) - 2, 1001}, {1, 1002}, {1, 1000}, {2, 1003}, {1, 1001}, {1, 1001}, {1, 1000}},
      {{(1U << 30) - 1, 1001}, {2, 1001}, {1, 1002}, {3, 1001}, {(1U << 30) - 3, 1001}, {5, 1001}},
      {{~0U, 1001}, {1, 1001}, {1, 1002}},
      {{1, 33}, {2, 0}, {1, 34}, {1, 33}, {3, 0}, {4, 33}, {1, 34}},
      alternating,
  };
  for (const Added& added : cases) {
    for (const std::size_t cut : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, std::size_t{16'385},
                                  std::size_t{16'386}, std::size_t{32'769}, std::size_t{32'770}, added.size()}) {
      if (cut > added.size()) continue;
      MP4SampleDurations durations;
      std::uint64_t time = 0;
      for (const auto& [count, duration] : std::span(added).first(cut)) {
        durations.add(time, count, duration);
        time += std::uint64_t{count} * duration;
      }
      std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>> stepped;
      if (durations.steps()) durations.visitSteppedRuns([&](const auto& run) { stepped.push_back(asTuples(run)); });
      durations.add(time + 1, 1, 1001);
      ASSERT_EQ(durations.steps(), nullptr);
      std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>> apart;
      for (const auto& run : durations.runs()) apart.push_back(asTuples(run));
      apart.pop_back();
      EXPECT_EQ(stepped, apart) << added.size() << " runs cut at " << cut;
    }
  }
}

TEST(MP4PictureRate, IsReducedWhereItsTermsWouldNotFitAndRefusedWhereTheyStillDoNot) {
  EXPECT_THAT(estimatePictureRate(1U << 31, samples({2, 512})), FieldsAre(4194304, 1));
  EXPECT_THAT(estimatePictureRate(12800, samples({2, 1U << 31})), FieldsAre(25, 4194304));
  EXPECT_THAT(estimatePictureRate(0x7FFF'FFFF, samples({2, 0x7FFF'FFFF})), FieldsAre(0x7FFF'FFFF, 0x7FFF'FFFF));
  const std::pair<std::uint32_t, std::vector<std::uint32_t>> tooFine[] = {
      {1U << 31, {2, 1}}, {2, {2, 0x8000'0001}}, {1, {1, 0x7FFF'FFFF, 2, ~0U}},  // a mean too slow for 31-bit terms
  };
  for (const auto& [timescale, runs] : tooFine) {
    EXPECT_EQ(brokenCondition([scale = timescale, &runs = runs] { estimatePictureRate(scale, samples(runs)); }),
              "a picture rate that the model can hold");
  }
  EXPECT_EQ(brokenCondition([] { estimatePictureRate(25, samples({})); }), "picture samples that last");
}

}  // namespace
}  // namespace qorm::test::mp4
