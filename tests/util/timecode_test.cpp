/*
 * Checks the conversions between frame counts, timecode labels and packed time addresses. Most
 * tests walk a table of rates with expected results, in both directions where there are two. The
 * rest probe the edges: dropped labels, the wrap at midnight, days that nearly fill 32 bits, and
 * input that must be refused with an exact message.
 */
#include <limits>

#include "support/expect.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using testing::StrEq;
using testing::ThrowsMessage;

constexpr auto int32Min = std::numeric_limits<std::int32_t>::min();
constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();

auto refuses(const char* message) { return ThrowsMessage<std::runtime_error>(StrEq(message)); }

TEST(TimecodeCalculator, ConvertsBothWays) {
  // Drop frame skips labels 0 and 1 in each minute except every tenth, so count 1799 is
  // 00:00:59;29 and 1800 is 00:01:00;02. Ten minutes hold 10 * 1800 - 9 * 2 = 17982 frames. At
  // 59.94 Hz four labels are skipped, while 24000/1001 skips none. Signs that cancel and fractions
  // that are not reduced must give the same results.
  const struct {
    MXFRational rate;
    std::uint32_t count;
    std::array<std::uint8_t, 4> label;
  } cases[] = {
      {{30000, 1001}, 1799, {0, 0, 59, 29}}, {{30000, 1001}, 1800, {0, 1, 0, 2}},
      {{30000, 1001}, 17982, {0, 10, 0, 0}}, {{30000, 1001}, 2589407, {23, 59, 59, 29}},
      {{60000, 1001}, 3600, {0, 1, 0, 4}},   {{60000, 1001}, 215784, {1, 0, 0, 0}},
      {{25, 1}, 900000, {10, 0, 0, 0}},      {{-50, -1}, 49, {0, 0, 0, 49}},
      {{24000, 1001}, 1440, {0, 1, 0, 0}},   {{30000000, 1001000}, 1800, {0, 1, 0, 2}},
  };
  for (const auto& [rate, count, label] : cases) {
    const auto calculator = createTimecodeCalculator(rate.numerator, rate.denominator);
    std::array<std::uint8_t, 4> actual{};
    calculator->toTimecode(count, actual[0], actual[1], actual[2], actual[3]);
    EXPECT_EQ(actual, label) << count;
    EXPECT_EQ(calculator->fromTimecode(label[0], label[1], label[2], label[3]), count);
  }
}

TEST(TimecodeCalculator, NumbersTheValidDropFrameLabelsInOrder) {
  const auto calculator = createTimecodeCalculator(30, true, false);
  std::uint32_t count = 0;
  // Walks 21 minutes of labels, the skipped ones included.
  for (unsigned label = 0; label < 21 * 60 * 30; ++label) {
    const auto m = static_cast<std::uint8_t>(label / 1800), s = static_cast<std::uint8_t>(label / 30 % 60),
               f = static_cast<std::uint8_t>(label % 30);
    ASSERT_TRUE(calculator->isWellFormedTimecode(0, m, s, f));
    // 00:01:00;00, ;01 and ;02 all give 1800, because `count` moves on only after a valid label.
    ASSERT_EQ(calculator->fromTimecode(0, m, s, f), count);  // a skipped label stands for the next valid one
    if (calculator->isValidTimecode(0, m, s, f)) ++count;
  }
  // Two blocks of ten minutes, then minute 20, which as a tenth minute keeps all its 1800 labels.
  EXPECT_EQ(count, 2 * 17982U + 1800);
  EXPECT_EQ(calculator->getFramesPerDay(), 2589408U);
}

TEST(TimecodeCalculator, ReducesCountsToADay) {
  // The day checked below, 4320000 frames, is 86400 seconds of 2 * 25 frames.
  const auto calculator = createTimecodeCalculator(25, false, true);
  EXPECT_EQ(calculator->normalize(-1), 4319999U);
  EXPECT_EQ(calculator->normalize(4320000), 0U);
  // A multiplier of 0 gives the same day as 1 would: 25 * 86400.
  EXPECT_EQ(createTimecodeCalculator(25, false, std::uint8_t{0})->getFramesPerDay(), 2160000U);
}

TEST(TimecodeCalculator, CountsDaysOfUpTo32Bits) {
  // 250 * 150 * 86400 = 3240000000 is more than a signed 32-bit number holds, so negative counts
  // must be wrapped in wider or unsigned arithmetic.
  const auto beyond31Bits = createTimecodeCalculator(250, false, std::uint8_t{150});
  EXPECT_EQ(beyond31Bits->getFramesPerDay(), 3240000000U);
  EXPECT_EQ(beyond31Bits->normalize(-1), 3239999999U);
  EXPECT_EQ(beyond31Bits->normalize(int32Max), static_cast<std::uint32_t>(int32Max));
  EXPECT_EQ(beyond31Bits->normalize(int32Min), 3240000000U - (1U << 31));

  // With drop frame at 240, 16 labels go in nine of ten minutes, 20736 a day. (240 * 86400 -
  // 20736) * 207 = 4288059648 still fits in 32 bits; a multiplier of 208, refused below, does not.
  const auto largest = createTimecodeCalculator(240, true, std::uint8_t{207});
  EXPECT_EQ(largest->getFramesPerDay(), 4288059648U);
  EXPECT_EQ(largest->fromTimecode(23, 59, 59, 239, 206), 4288059647U);
  std::array<std::uint8_t, 5> label{};
  largest->toTimecode(4288059647U, label[0], label[1], label[2], label[3], &label[4]);
  EXPECT_EQ(label, (std::array<std::uint8_t, 5>{23, 59, 59, 239, 206}));

  const struct {
    std::uint8_t rate;
    bool dropFrame;
    std::uint8_t multiplier;
  } beyond32Bits[] = {{255, false, 195}, {255, false, 255}, {240, true, 208}};
  // 255 * 195 * 86400 = 4296240000 is already above 2^32, so the day's length could not be
  // returned.
  for (const auto& c : beyond32Bits) {
    EXPECT_THAT([&] { createTimecodeCalculator(c.rate, c.dropFrame, c.multiplier); },
                refuses("valid frame rate and multiplier"));
  }
}

TEST(TimecodeCalculator, RefusesBadRatesAndLabels) {
  // 1/3 rounds to zero and is refused as such. The lowest 32-bit integer divided by -1 has no
  // 32-bit result, so it must be caught without that division.
  const std::pair<MXFRational, const char*> cases[] = {
      {{25, 0}, "non-zero frame rate denominator"},
      {{0, 1}, "non-zero frame rate"},
      {{30, -1}, "positive frame rate"},
      {{1, 3}, "non-zero frame rate"},
      {{256, 1}, "valid frame rate"},
      {{300000, 1001}, "valid frame rate"},
      {{int32Min, -1}, "valid frame rate"},
  };
  for (const auto& row : cases) {
    EXPECT_THAT([&] { createTimecodeCalculator(row.first.numerator, row.first.denominator); }, refuses(row.second));
  }
  EXPECT_THAT([] { createTimecodeCalculator(25, true, false); }, refuses("valid drop frame rate"));
  EXPECT_THAT([] { createTimecodeCalculator(25, 1)->fromTimecode(24, 0, 0, 0); }, refuses("valid timecode"));
  // At a multiplier of 1 the only sub frame is 0.
  EXPECT_THAT([] { createTimecodeCalculator(25, 1)->fromTimecode(0, 0, 0, 0, 1); }, refuses("valid timecode"));
}

TEST(TimeAddress, SplitsEditRatesIntoRateAndMultiplier) {
  // The base is 30, 25 or 24, and 30 wins where several divide the rate: 150 becomes 30 * 5, not
  // 25 * 6. A zero rate gives 30 with multiplier 0.
  const std::tuple<MXFRational, int, int> cases[] = {
      {{30000, 1001}, 30, 1}, {{60000, 1001}, 30, 2}, {{48, 1}, 24, 2},     {{100, 1}, 25, 4},    {{120, 1}, 30, 4},
      {{150, 1}, 30, 5},      {{0, 1}, 30, 0},        {{7650, 1}, 30, 255}, {{6375, 1}, 25, 255}, {{6072, 1}, 24, 253},
  };
  std::uint8_t multiplier = 0;
  for (const auto& [editRate, rate, expected] : cases) {
    EXPECT_EQ(getTimecodeRateAndMultiplier(editRate, multiplier), rate);
    EXPECT_EQ(multiplier, expected);
  }
  EXPECT_EQ(brokenCondition([&] { getTimecodeRateAndMultiplier({23, 1}, multiplier); }), "valid roundedTiemcodeBase");
  // The first three need multipliers of 256, 256 and 319, too large for 8 bits. The last two would
  // pass for 30 if cut to 16 bits.
  for (const MXFRational tooFast : {MXFRational{7680, 1}, {6400, 1}, {7656, 1}, {65536 + 30, 1}, {30 - 65536, 1}}) {
    EXPECT_EQ(brokenCondition([&] { getTimecodeRateAndMultiplier(tooFast, multiplier); }),
              "valid frame rate and multiplier");
  }
  EXPECT_EQ(brokenCondition([] {
              getRoundedTimecodeBase({25, 0});
            }),
            "rounded timecode base non-zero edit rate denominator");
  // Adding half the denominator to round would overflow 32 bits here.
  EXPECT_EQ(getRoundedTimecodeBase({int32Max, int32Max}), 1);
  EXPECT_EQ(getRoundedTimecodeBase({int32Min + 2, -1}), 0);
}

TEST(TimeAddress, HasACountAndAText) {
  // The bytes hold frames, seconds, minutes and hours as decimal digits, with flags in the upper
  // bits; 0x40 in the first marks drop frame. At 50 Hz, count 1800025 is ten hours plus 25 frames:
  // the second frame of pair 12, marked by 0x80 in the hours byte. At 59.94 Hz that mark is in the
  // seconds byte instead.
  const struct {
    MXFRational rate;
    std::uint32_t count;
    TimeAddress address;
    const char* text;
  } cases[] = {
      {{25, 1}, 2159999, {0x24, 0x59, 0x59, 0x23}, "23:59:59:24"},
      {{30000, 1001}, 107892, {0x40, 0, 0, 0x01}, "01:00:00;00"},
      {{50, 1}, 1800024, {0x12, 0, 0, 0x10}, "10:00:00.12"},
      {{50, 1}, 1800025, {0x12, 0, 0, 0x90}, "10:00:00:12"},
      {{60000, 1001}, 3600, {0x42, 0, 0x01, 0}, "00:01:00,02"},
      {{60000, 1001}, 3601, {0x42, 0x80, 0x01, 0}, "00:01:00;02"},
      {{120, 1}, 143, {0x85, 0x81, 0, 0}, "00:00:01:05.03"},
      {{800, 1}, 20, {0, 0x80, 0x80, 0}, "00:00:00:00.20"},
      {{768, 1}, 28, {0, 0, 0x80, 0xC0}, "00:00:00:00.28"},
  };
  for (const auto& [rate, count, address, text] : cases) {
    // The rate alone does not decide on drop frame, so the flag comes from the expected address.
    const auto coder = TimeAddressCoder::forEditRate(rate, getTimecodeDropFrame(address));
    EXPECT_EQ(coder.toTimeAddress(count), address) << text;
    EXPECT_EQ(coder.toFrameCount(address), count);
    EXPECT_EQ(getTimecodeText(address, rate), text);
  }
  // One frame before midnight is the last of the day, 2159999.
  EXPECT_EQ(TimeAddressCoder(25, false, 1).toTimeAddress(-1), cases[0].address);
}

TEST(TimeAddress, KeepsFlagsAndChecksDigits) {
  // With all bits set the units digit of the frames is 15, which is no decimal digit.
  TimeAddress address{0xFF, 0xFF, 0xFF, 0xC0};
  EXPECT_EQ(brokenCondition([&] { getTimecodeFrames(address); }), "valid timecode decimal units");
  setTimecodeSubFrames(setTimecodeFrames(setTimecodeHours(address, 23), 39), TimecodeBase::frames30, 2, 3);
  // The digits change while the flags around them stay: 39 turns 0xFF into 0xF9, and 23 turns 0xC0
  // into 0xE3. Sub frame 2 is binary 10, with its high bit on top of the frames byte and its low
  // bit, now cleared, on top of the seconds byte.
  EXPECT_EQ(address, (TimeAddress{0xF9, 0x7F, 0xFF, 0xE3}));
  EXPECT_EQ(brokenCondition([&] { setTimecodeHours(address, 30); }), "valid timecode tens");
  // A sub frame must be below the multiplier, so 2 of 2 is refused.
  EXPECT_EQ(brokenCondition([&] { setTimecodeSubFrames(address, {}, 2, 2); }), "valid timecode sub frames");
  EXPECT_EQ(brokenCondition([&] { setTimecodeSubFrames(address, {}, 0, 33); }), "valid timecode sub frames");
}

}  // namespace
}  // namespace qorm
