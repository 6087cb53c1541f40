/*
 * Runs the conversions between XML text and clip values on tables of input and expected output.
 * Most rows go through expectEach, where a reader is followed by a formatter, so a row tests both
 * and a refusal shows as the name of the broken condition. The colour correction tests also go
 * through all 16-bit patterns of a half-precision number.
 */
#include <cmath>
#include <cstdio>

#include "nrt/values/aspect_ratios.hpp"
#include "nrt/values/clip_values.hpp"
#include "nrt/values/colour_correction.hpp"
#include "nrt/values/date_time.hpp"
#include "nrt/values/numbers.hpp"
#include "support/expect.hpp"

namespace qorm::nrt {
namespace {

using test::brokenCondition;

/// Checks that `convert` turns each text into the one beside it, or breaks that condition.
void expectEach(auto convert, std::initializer_list<std::pair<std::string, std::string>> cases) {
  for (const auto& row : cases) {
    std::string result;
    // A conversion that breaks a condition leaves the result empty, so result and condition can
    // share one expected column.
    const auto condition = brokenCondition([&] { result = convert(row.first); });
    EXPECT_EQ(result + condition, row.second) << row.first;
  }
}

// A leading space or plus sign is accepted, but nothing may follow the number. 256 and -1 lie just
// outside the range and must not wrap to 0 and 255.
TEST(NonRealTimeValues, ReadNumbersStrictly) {
  expectEach([](auto text) { return std::to_string(readUInt8(text)); },
             {{" +7", "7"}, {"7 ", "valid UInt8"}, {"256", "valid UInt8"}, {"-1", "valid UInt8"}, {"", "valid UInt8"}});
  expectEach([](auto text) { return formatHexBytes(toTimeAddress(readLtcValue(text))); },
             {{"0x1234567f", "1234567F"}, {"1G", "valid UInt32 (hex)"}});
  // 64 hex digits are the 32 bytes of a basic UMID. One digit more is dropped, twice as many are
  // refused, and a sign inside a byte does not count as a digit.
  const std::string digits(64, 'A');
  expectEach(
      [](auto text) { return formatUMID(readBasicUMID(text)); },
      {{digits + '1', digits}, {digits + digits, "valid basic UMID"}, {"-1" + digits.substr(2), "valid basic UMID"}});
}

TEST(NonRealTimeValues, ReadDatesIntoUTC) {
  const auto* refused = "valid dateTimeType";
  // An offset makes the date roll over: month 0, day 0 of 2014 becomes 30 November 2013, and month
  // 25 becomes January 2016. With Z the fields stay as read, even month 13. Month 257 must not
  // wrap to 1, and an hour added at the end of 32767 would need a year beyond 16 signed bits.
  expectEach(
      [](auto text) {
        // The fraction counts steps of 4 ms and is cut, not rounded: half a second gives 125 and
        // .999999 gives 249.
        const auto [utc, zone] = readDateTime(text);
        return formatDateTime(utc, ' ' + std::to_string(utc.quarterMillisecond) + zone);
      },
      {{"2012-03-01T00:30:00+01:00", "2012-02-29T23:30:00 0+01:00"},
       {"1999-12-31T23:59:60.5-00:01", "2000-01-01T00:01:00 125-00:01"},
       {" 7/13/20 10.00.00.999999Z", "0007-13-20T10:00:00 249Z"},
       {"2014-00-00T01:00:00+01:00", "2013-11-30T00:00:00 0+01:00"},
       {"2014-25-01T01:00:00+01:00", "2016-01-01T00:00:00 0+01:00"},
       {"2014-01-20T10:00:00.1234567", refused},
       {"2014-01-20T10:00:00Z ", refused},
       {"2014-01-20T10:00", refused},
       {"2014-257-20T10:00:00", refused},
       {"32767-12-31T23:00:00-01:00", refused},
       {"2014-01-20T10:00:00+2147483647:00", refused}});
}

TEST(NonRealTimeValues, ReadFrameRates) {
  // An interlaced rate counts fields, so it is halved: 60i is 30/1, and 59.94i is 60000/1001
  // halved. Decimals known as NTSC rates become fractions over 1001, while others keep their power
  // of ten, as 12.5 does in 125/10. Twenty decimals would need 10 to the 20th, which exceeds even
  // 64 bits.
  expectEach([](auto text) { return formatRatio(readCaptureFps(text), '/'); },
             {{"60i", "30/1"},
              {"59i", "59/2"},
              {"12.5p", "125/10"},
              {"23.976p", "24000/1001"},
              {"59.94i", "30000/1001"},
              {"119.88p", "120000/1001"},
              {"2a.5p", "valid captureFps"},
              {"23.976023976p", "valid captureFps"},
              {"1." + std::string(20, '0') + 'p', "valid power of 10"},
              {"25", "valid formatFps"}});
  expectEach(
      [](auto text) { return formatRatio(readFormatFps(text), '/'); },
      {{"47.95p", "48000/1001"}, {"59.94i", "30000/1001"}, {"48i", "valid formatFps"}, {"25.0p", "valid formatFps"}});
  // One third is cut to two decimals.
  EXPECT_EQ(formatFps({1, 3}, true), "0.33p");
  EXPECT_EQ(brokenCondition([] { formatSamplingRate({30000, 1001}); }), "integer audio sampling rate");
}

TEST(NonRealTimeValues, NameAspectRatios) {
  using enum QormPictureFormat;
  const struct {
    QormPictureFormat format;
    MXFRational display;
    QormPictureSize size;
    const char *pixel, *name;
  } cases[] = {
      {MPEGHD, {16, 9}, {1440, 1080}, "4:3", "16:9"},     {AVC, {16, 9}, {1440, 540}, "4:6", "16:9"},
      {D10, {4, 3}, {720, 288}, "10:11", "4:3"},          {DV, {16, 9}, {720, 240}, "118:81", "16:9"},
      {RZTA, {7, 3}, {700, 300}, "1:1", "7:3"},           {RZTA, {3027, 1636}, {6054, 3272}, "1:1", "1.85:1"},
      {RZTA, {512, 189}, {4096, 3024}, "2:1", "2.7:1"},   {RZTA, {6, 5}, {600, 1000}, "2:1", "2.39:1"},
      {RZTA, {104, 45}, {1920, 1080}, "1.3:1", "2.39:1"}, {RZTA, {44, 15}, {1920, 1080}, "1.65:1", ""},
  };
  for (const auto& row : cases) {
    // For most rows the pixel ratio is the display ratio times height over width: 16/9 times
    // 1080/1440 is 4/3. The D10 and DV rows expect 10:11 and 118:81, which this product does not
    // give.
    const auto pixel = derivePixelAspectRatio(row.format, row.display, row.size, true);
    EXPECT_EQ(formatPixelAspectRatio(pixel), row.pixel);
    EXPECT_EQ(formatAspectRatio(row.display, pixel), row.name);
  }
  // Doubled in 32 bits, this height would wrap to 1080 and pass for a square picture.
  EXPECT_EQ(brokenCondition([] {
              derivePixelAspectRatio(AVC, {1, 1}, {1080, 0x80000000 + 540}, false);
            }),
            "recognized aspectRatio and displaySize");
  // Certain decimal ratios are read as fractions over 10 or 100. 2.35 is not one of them, so its
  // text has to be an integer and fails.
  expectEach([](auto text) { return formatRatio(readAspectRatio(text), '/'); }, {{"16:9", "16/9"},
                                                                                 {"1.85:1", "185/100"},
                                                                                 {"2.2:1", "22/10"},
                                                                                 {"2.39:1", "239/100"},
                                                                                 {"2.7:1", "27/10"},
                                                                                 {"2.35:1", "valid UInt32"},
                                                                                 {"16/9", "valid ratio"}});
}

TEST(ColourCorrection, EveryFiniteNumberSurvivesItsText) {
  unsigned finite = 0;
  // The counter is wider than 16 bits, otherwise it would wrap after 0xFFFF and the loop would not
  // end.
  for (unsigned bits = 0; bits <= 0xFFFF; ++bits) {
    const auto value = Binary16::fromBits(static_cast<std::uint16_t>(bits));
    // Exponent 31 marks infinities and NaNs. They take 2 signs times 1024 mantissas, or 2048
    // patterns, which leaves the 63488 counted below.
    if (value.exponent == 31) continue;
    ++finite;
    // Five significant digits are enough to tell any two half-precision numbers apart.
    const auto text = writeBinary16Decimal(value, 5);
    CDLValues values{};
    readCDL(cdlSaturation, text, values);
    ASSERT_EQ(values.back(), value) << text;

    // Exponent 0 means no implied leading 1, and such numbers share the scale of exponent 1, hence
    // the max below.
    const auto fraction = (value.exponent ? 1 : 0) + value.mantissa / 1024.0;
    char expected[32];
    std::snprintf(expected, sizeof expected, "%.4e",
                  std::ldexp(value.sign ? -fraction : fraction, std::max<int>(value.exponent, 1) - 15));
    // Compares the numbers, since the two texts may be laid out differently.
    ASSERT_EQ(std::stod(text), std::stod(expected)) << text;
  }
  EXPECT_EQ(finite, 63488U);
}

TEST(ColourCorrection, RoundsToTheNearestHalfPrecisionNumber) {
  // From 2048 to 4096 the step is 2, so 2049 and 2051 lie halfway and go to the even mantissa,
  // 2048 and 2052. -1e-8 is under half the smallest step and becomes zero but keeps its sign.
  // 65504 is the largest finite value: 65535 comes down to it, while 65536 is refused.
  expectEach(
      [](auto text) {
        CDLValues values{};
        readCDL(cdlSaturation, text, values);
        return formatCDL(cdlSaturation, {values.begin(), values.end()});
      },
      {{"2049", "2048.0"},
       {"2051", "2052.0"},
       {"0.99999", "1.0000"},
       {"0.001", "0.0010004"},
       {"-1e-8", "-0.0000"},
       {"65535", "65504"},
       {"65536", "valid Binary16 value"},
       {"1 ", "valid ASCCDLSaturation"},
       {"", "valid ASCCDLSaturation"}});
  // The smallest number is 2 to the -24th, about 5.96e-8, which one digit rounds up to 6. In the
  // next line the rounding carries 9.75 into a second digit.
  EXPECT_EQ(writeBinary16Decimal(Binary16::fromBits(1), 1), "6.e-8");
  EXPECT_EQ(writeBinary16Decimal(toBinary16(9.75F), 1), "10");
}

}  // namespace
}  // namespace qorm::nrt
