/*
 * Pins the byte counts that the driver plans for essence elements and frames, and the conditions
 * it names when a format has no known size. The expected sizes are literal numbers, worked out
 * beforehand instead of by the code under test. Refusals are read as text through brokenCondition,
 * so the wording of a condition is part of what is tested.
 */
#include "product/driver/configuration/essence_elements.hpp"
#include "product/driver/configuration/frame_sizes.hpp"
#include "support/expect.hpp"

namespace qorm::test {
namespace {

// With a length form of 0x83 the key and length take 16 + 4 = 20 bytes, and so does the smallest
// fill item. A value of 492 fills 512 exactly and 472 leaves just 20 for fill, but 473 leaves 19,
// too few, and the size moves on to 1024.
TEST(ElementSizes, LeaveRoomForFillAfterEveryShorterValue) {
  EXPECT_EQ(getCBEElementByteCount({492, 400}, 512, 0x83), 512U);
  EXPECT_EQ(getCBEElementByteCount({492, 472}, 512, 0x83), 512U);
  EXPECT_EQ(getCBEElementByteCount({492, 473}, 512, 0x83), 1024U);
  EXPECT_EQ(getCBEElementByteCount({480}, 512, 0x83), 1024U);
  // Without a grid, the size grows only as far as the fill needs: 11 + 20 = 31 would leave the
  // value of 10 one byte short, while 51 leaves fills of 21 and 20.
  EXPECT_EQ(getCBEElementByteCount({10, 11}, 1, 0x83), 51U);
  // Equal lengths need no fill, so the size is 16 for the key, 8 for the 0x87 length and 11 for
  // the value.
  EXPECT_EQ(getCBEElementByteCount({11, 11}, 0, 0x87), 35U);
  EXPECT_EQ(brokenCondition([] { getCBEElementByteCount({}, 512, 0x83); }), "has lengths");
}

TEST(ElementSizes, RoundSamplesUp) {
  // A sampling rate with a zero in either term counts as 48000, here 48000 / 25 = 1920.
  EXPECT_EQ(getMaxSamplesPerEditUnit({25, 1}, {0, 1}), 1920);
  // 48000 * 1001 / 30000 is 1601.6, and the largest edit unit must hold the odd sample, hence
  // 1602.
  EXPECT_EQ(getMaxSamplesPerEditUnit({30000, 1001}, {48000, 0}), 1602);
  EXPECT_EQ(getMaxSamplesPerEditUnit({30000, 1001}, {96'000'000, 1000}), 3204);
  EXPECT_EQ(brokenCondition([] { getMaxSamplesPerEditUnit({0, 1}, {48000, 1}); }), "non-zero edit rate numerator");
}

TEST(FrameSizes, OfRZTA) {
  const struct {
    std::uint16_t code;
    QormPictureSize stored;
    std::uint32_t bytes;
  } cases[] = {
      {0x761, {4128, 2168}, 4972520},  {0x561, {4128, 2168}, 3403752},     {0x661, {4128, 2168}, 2004968},
      {0x761, {8664, 5784}, 27840488}, {0x561, {8664, 5784}, 19054568},    {0x661, {8664, 5784}, 11223016},
      {0x861, {3872, 2176}, 1404904},  {0x961, {3872, 2176}, 1124328},     {0x661, {2064, 1096}, 552936},
      {0x654, {1936, 1096}, 736744},   {0x654, {3872, 2192}, 1904104},     {0x561, {4096, 2160}, 3364840},
      {0x554, {1024, 1024}, 2097128},  {0x961, {65536, 32768}, 286330856},
  };
  for (const auto& c : cases) EXPECT_EQ(getRZTAFrameByteCount(c.code, c.stored), c.bytes) << c.code << c.stored.width;
}

TEST(FrameSizes, OfVC3WithoutAnEncoderToCompareWith) {
  EXPECT_EQ(getVC3FrameByteCount(1256), 1835008U);
  EXPECT_EQ(getVC3FrameByteCount(1260), 417792U);
}

TEST(FrameSizes, RefuseWhatNoTableHas) {
  EXPECT_EQ(brokenCondition([] {
              getRZTAFrameByteCount(0x861, {4128, 2168});
            }),
            "supported R-ZTA stored size and profile and level");
  EXPECT_EQ(brokenCondition([] { getRZTAFrameByteCount(0x654, {4128, 2168}); }), "supported 7305 stored width");
  // The element, key and length included, must have a 32-bit size: the last size that has one, then three beyond.
  EXPECT_EQ(getRZTAFrameByteCount(0x554, {2097151, 1024}), 2097151U * 2048 - 24);
  // 65536 * 32769 at 2 bytes a pixel is 131072 over 2^32, and the last product is too large even
  // for 64 bits.
  for (const QormPictureSize stored : {QormPictureSize{4, 536870787}, {65536, 32769}, {0xFFFFFFFF, 0xFFFFFFFF}}) {
    EXPECT_EQ(brokenCondition([&] { getRZTAFrameByteCount(0x554, stored); }),
              "supported R-ZTA stored size and profile and level")
        << stored.width;
  }
  EXPECT_EQ(brokenCondition([] { getBrevanRawFrameByteCount(0x431, 3840); }), "supported Brevan Raw display width");
  EXPECT_EQ(brokenCondition([] { getBrevanRawFrameByteCount(0x312, 4096); }), "supported Brevan Raw profile and level");
  EXPECT_EQ(brokenCondition([] { getVC3FrameByteCount(1270); }), "supported VC3 profile and level");
  EXPECT_EQ(brokenCondition([] { getDVFrameByteCount({24, 1}); }), "valid DV edit rate");
}

}  // namespace
}  // namespace qorm::test
