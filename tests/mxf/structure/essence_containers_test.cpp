/*
 * Checks which labels count as D-10 or DV essence containers, by changing single bytes of one
 * valid label of each kind; positions count from 0.
 */
#include "mxf/structure/essence_containers.hpp"

#include "support/expect.hpp"

namespace qorm {
namespace {

constexpr auto d10 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.01.01"_ul;
constexpr auto dv = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.02.01"_ul;

TEST(EssenceContainers, RecognisesD10) {
  // Byte 7 may hold 9 but not 0, byte 14 runs from 1 to 6, and byte 15 accepts 1 and 0x7F but not
  // 3.
  for (const auto& label : {d10, d10.with(7, 9), d10.with(14, 6), d10.with(15, 0x7F)}) {
    EXPECT_TRUE(isD10EssenceContainer(label)) << label;
  }
  for (const auto& label : {dv, d10.with(7, 0), d10.with(14, 0), d10.with(14, 7), d10.with(15, 3)}) {
    EXPECT_FALSE(isD10EssenceContainer(label)) << label;
  }
  EXPECT_TRUE(is625LineD10EssenceContainer(d10));
  EXPECT_FALSE(is625LineD10EssenceContainer(d10.with(14, 2)));
  // Asking for the line count of another kind of label breaks a condition instead of giving false.
  EXPECT_EQ(test::brokenCondition([] { is625LineD10EssenceContainer(dv); }), "valid D-10 essence container");
}

TEST(EssenceContainers, RecognisesDV) {
  for (const auto& label : {d10, dv.with(7, 0), dv.with(14, 5), dv.with(15, 0x7F)}) {
    EXPECT_FALSE(isDVEssenceContainer(label)) << label;
  }
  EXPECT_TRUE(is625LineDVEssenceContainer(dv));
  EXPECT_TRUE(is625LineDVEssenceContainer(dv.with(14, 0x51)));
  EXPECT_FALSE(is625LineDVEssenceContainer(dv.with(14, 0x50)));
  EXPECT_EQ(test::brokenCondition([] { is625LineDVEssenceContainer(d10); }), "valid DV essence container");
}

}  // namespace
}  // namespace qorm
