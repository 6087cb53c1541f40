#include <qorm/util/binary16.hpp>
#include <qorm/util/data_stream.hpp>
#include <qorm/util/rational.hpp>
#include <qorm/util/timestamp.hpp>
#include <qorm/util/uid.hpp>
#include <qorm/util/umid.hpp>
#include <qorm/util/version.hpp>

#include "support/expect.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using test::fromHex;

template <class T>
void expectCoding(const T& value, std::string_view hex) {
  EXPECT_EQ(util::encode(value), fromHex(hex));
  EXPECT_TRUE(util::decode<T>(fromHex(hex)) == value) << hex;
}

template <class T>
std::string refusal(std::string_view hex) {
  return brokenCondition([&] { util::decode<T>(fromHex(hex)); });
}

TEST(ValueCoding, CodesEveryTypeBigEndian) {
  expectCoding(true, "01");
  expectCoding(std::int16_t{-2}, "FFFE");
  expectCoding(std::uint32_t{0x01020304}, "01020304");
  expectCoding(std::int64_t{-256}, "FFFFFFFFFFFFFF00");
  expectCoding(MXFRational{30000, 1001}, "00007530 000003E9");
  expectCoding(MXFTimestamp{2024, 2, 29, 23, 59, 58, 249}, "07E8 02 1D 17 3B 3A F9");
  expectCoding(MXFProductVersion{1, 2, 3, 4, 5}, "0001 0002 0003 0004 0005");
  expectCoding(std::string("a\0b", 3), "61 00 62");
  expectCoding(std::wstring(L"\xFEFF\x10000\x10FFFF\0", 4), "FEFF D800DC00 DBFFDFFF 0000");
  expectCoding(Binary16{.sign = 1, .exponent = 15, .mantissa = 1}, "BC01");
  EXPECT_EQ(util::encode(Binary16{.sign = 2, .exponent = 40, .mantissa = 0x401}), fromHex("A001"));
  expectCoding(MXFDataStream{{1, 2}}, "01 02");
  expectCoding(std::vector<std::uint16_t>{7, 8}, "00000002 00000002 0007 0008");
  expectCoding(std::vector<MXFUID>{}, "00000000 00000010");
  EXPECT_TRUE(util::decode<bool>(fromHex("80")));
}

TEST(ValueCoding, BatchesIgnoreSurplusItemBytes) {
  using Batch = std::vector<std::uint8_t>;
  EXPECT_EQ(util::decode<Batch>(fromHex("00000002 00000002 01FF 02FF")), (Batch{1, 2}));
  EXPECT_EQ(util::decode<Batch>(fromHex("00000000 00000000")), Batch{});
}

TEST(ValueCoding, RefusesMalformedValues) {
  using Batch = std::vector<std::uint16_t>;
  EXPECT_EQ(refusal<std::uint32_t>("010203"), "successful get()");
  EXPECT_EQ(refusal<std::uint32_t>("0102030405"), "valid external length");
  EXPECT_EQ(refusal<MXFUID>("0102"), "successful read()");
  EXPECT_EQ(refusal<UMID>(""), "valid UMID size");
  EXPECT_EQ(refusal<Batch>("00000001 00000001 0102"), "valid vector external length");
  EXPECT_EQ(refusal<Batch>("00000001 00000004 0102"), "successful seekg()");
  EXPECT_EQ(refusal<std::vector<MXFUID>>("FFFFFFFF 00000010"), "successful read()");
  EXPECT_EQ(refusal<std::wstring>("00"), "correct size of UTF-16 string");
  EXPECT_EQ(refusal<std::wstring>("D800"), "expected UTF-16 trailing surrogate");
  EXPECT_EQ(refusal<std::wstring>("D800 0041"), "expected UTF-16 trailing surrogate");
  EXPECT_EQ(refusal<std::wstring>("DC00"), "expected UTF-16 character or leading surrogate");
  for (const wchar_t illegal : {wchar_t{0x110000}, static_cast<wchar_t>(-1)}) {
    EXPECT_EQ(brokenCondition([&] { util::encode(std::wstring(1, illegal)); }), "expected legal UTF-32 code point");
  }
}

TEST(Identifiers, DefaultsAreNew) {
  const MXFUID uid;
  EXPECT_NE(uid, MXFUID());
  EXPECT_THAT(toString(uid),
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}"));

  const UMID umid;
  EXPECT_NE(umid, UMID());
  ASSERT_EQ(umid.bytes.size(), 32U);
  EXPECT_EQ(util::Bytes(umid.bytes.begin(), umid.bytes.begin() + 16), fromHex("060A2B34 01010105 01010F23 13000000"));
}

TEST(Identifiers, UMIDIsCodedByItsFlag) {
  UMID umid(util::Bytes(64, 7));
  EXPECT_EQ(util::encode(umid).size(), 64U);
  umid.extended = 2;
  EXPECT_EQ(util::encode(umid).size(), 32U);
  umid.bytes.resize(31);
  EXPECT_EQ(brokenCondition([&] { util::encode(umid); }), "valid UMID size");
}

TEST(Rational, ComparesByValue) {
  EXPECT_EQ((MXFRational{50, 2}), (MXFRational{25, 1}));
  EXPECT_EQ((MXFRational{1, 0}), (MXFRational{0, 0}));
  EXPECT_NE((MXFRational{0, 0}), (MXFRational{0, 1}));
  EXPECT_NE((MXFRational{65536, 1}), (MXFRational{0, 65536}));
}

}  // namespace
}  // namespace qorm
