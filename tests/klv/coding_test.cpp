/*
 * Checks the low-level rules on which reading KLV rests: how keys compare, how large tags and
 * length fields are, which coding bytes are accepted, and how lengths, key prefixes and positions
 * are taken from a stream. Malformed data throws a parse_error, while a call with the wrong kind
 * of argument is a broken condition with its own text.
 */
#include "klv/coding.hpp"

#include <map>
#include <sstream>

#include "klv/reading/input_locator.hpp"
#include "klv/reading/streams.hpp"
#include "klv/samples.hpp"
#include "support/error_recorder.hpp"
#include "support/unseekable_stream.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

using namespace test;
using klvutil::parse_error;

TEST(KLVKey, IgnoresTheVersionByteUnlessAMaskAsksForIt) {
  const auto later = itemKey.with(7, 9);
  // Both keys are one map entry, since ordering skips byte 7. The other bytes compare as unsigned
  // values, so 0x80 in the last byte sorts after 0x00.
  EXPECT_EQ((std::map<KLVKey, int>{{itemKey, 1}, {later, 2}}).size(), 1U);
  EXPECT_LT(later, itemKey.with(6, 2));
  EXPECT_LT(later, itemKey.with(15, 0x80));
  // Versions 1 and 9 agree in the bits of 0x07 (1 and 1) but differ in those of 0x08 (0 and 8).
  EXPECT_TRUE((MaskedKLVKey{itemKey, KLVKey().with(7, 0x07)}).matches(later));
  EXPECT_FALSE((MaskedKLVKey{itemKey, KLVKey().with(7, 0x08)}).matches(later));
  EXPECT_EQ(toString(itemKey), "06.0E.2B.34.01.02.01.01.0D.01.03.01.15.01.05.00");
}

TEST(KLVCoding, SizesLengthFields) {
  EXPECT_EQ(getBERLengthSize(0x01), 1);
  // The form byte counts too: 0x88 announces eight length bytes, which makes nine. The short form
  // is passed as 0x01 whatever the length is, so 0x02 and 0x7F are no valid forms.
  EXPECT_EQ(getBERLengthSize(0x88), 9);
  EXPECT_EQ(getLengthFieldSize(KLVLengthType::ber, 0x83), 4);
  for (const auto form : fromHex("00 02 7F 80")) {
    EXPECT_EQ(brokenCondition([&] { getBERLengthSize(form); }), "valid BER length form");
  }
  EXPECT_EQ(brokenCondition([] { getLengthFieldSize(KLVLengthType{4}, 1); }), "valid length type");
  EXPECT_EQ(brokenCondition([] { getTagSize(KLVTagType{3}); }), "valid tag type");
}

TEST(KLVCoding, AcceptsExactlyTheDefinedCodingBytes) {
  std::string localSets, packs, wrappers;
  for (int i = 0; i < 256; ++i) {
    const auto coding = static_cast<std::uint8_t>(i);
    const auto hex = util::to_hex(coding);
    const auto check = [&](const char* refusal, auto decode) {
      const auto message = thrownMessage<parse_error>(decode);
      // A byte is either accepted or refused with its own value in the message. A refusal throws
      // before the append, so the strings below list just the accepted bytes.
      EXPECT_THAT(message, testing::AnyOf("", refusal + (" - 0x" + hex)));
    };
    check("invalid local set type", [&] {
      const auto [length, tag] = getLocalSetType(localSetKey.with(5, coding));
      localSets += hex + "=" + std::to_string(getTagSize(tag)) + std::to_string(getLengthFieldSize(length, 0x88)) + " ";
    });
    check("invalid variable length pack type", [&] {
      packs +=
          hex + "=" + std::to_string(static_cast<int>(getVariableLengthPackType(localSetKey.with(5, coding)))) + " ";
    });
    check("invalid wrapper type",
          [&] { wrappers += hex + (getWrapperType(wrapperKey.with(5, coding)) ? "=simple " : "=complex "); });
  }
  // The digits are the sizes of tag and length field, the latter for the form 0x88: 13=29 is a
  // two-byte tag with a nine-byte BER length, 53=22 has two bytes for each.
  EXPECT_EQ(localSets, "03=19 13=29 1B=49 23=11 33=21 3B=41 43=12 53=22 5B=42 63=14 73=24 7B=44 ");
  EXPECT_EQ(packs, "04=0 24=1 44=2 64=3 ");
  EXPECT_EQ(wrappers, "01=simple 02=complex ");
  EXPECT_EQ(brokenCondition([] { getLocalSetType(itemKey); }), "valid local set key");
  EXPECT_EQ(brokenCondition([] { getVariableLengthPackType(itemKey); }), "valid variable length pack key");
  EXPECT_EQ(brokenCondition([] { getWrapperType(wrapperKey.with(0, 7)); }), "valid wrapper key");
}

TEST(KLVStreams, ReadsBERLengths) {
  std::istringstream in(bytesOf("05 820100 82 01"));
  EXPECT_THAT(klvutil::read_ber_length(in), testing::FieldsAre(5, 0x01));
  EXPECT_THAT(klvutil::read_ber_length(in), testing::FieldsAre(256, 0x82));
  // The form 0x82 asks for two length bytes, but one is left.
  ErrorRecorder errors;
  EXPECT_THROW(klvutil::read_ber_length(in, &errors), parse_error);
  EXPECT_THAT(errors.reports, testing::ElementsAre("fatal: unsuccessful read()"));
}

TEST(KLVStreams, FindsAKeyPrefixWithinALimit) {
  const struct {
    const char* hex;
    std::int64_t limit;
    bool found;
    const char* rest;
  } cases[] = {
      {"060E2B34 FF", 0, true, "060E2B34 FF"},  {"00 060E2B34", 0, false, "060E2B34"},
      {"06 060E2B34", -1, true, "060E2B34"},    {"06 060E2B34", 0, false, "0E2B34"},
      {"060E2B 060E2B34", 3, true, "060E2B34"}, {"FF 060E2B", -1, false, ""},
  };
  for (const auto& c : cases) {
    std::istringstream seekable(bytesOf(c.hex));
    UnseekableStream pipe(bytesOf(c.hex), 2);
    for (std::istream* in : std::initializer_list<std::istream*>{&seekable, &pipe}) {
      EXPECT_EQ(klvutil::find_smpte_key(*in, c.limit), c.found) << c.hex;
      // The stream fails only when the search runs out of input. Otherwise it stands on the first
      // byte of the key found, or just after the byte that broke the search: in 06 06 0E with
      // limit 0, the second 06 is already consumed.
      EXPECT_EQ(in->eof() && in->fail(), *c.rest == '\0') << c.hex;
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), {}), bytesOf(c.rest)) << c.hex;
    }
  }
}

TEST(InputLocator, TellsThePositionAtTheEndButNotAfterAFailure) {
  std::istringstream in("abc");
  InputLocator locator;
  EXPECT_EQ(locator.getPosition(), -1);
  // ignore(5) meets the end after three bytes and sets eofbit. A plain tellg() would then set
  // failbit and return -1, but the locator has to give 3 and leave the state as it was.
  locator.tell(in.ignore(5));
  EXPECT_EQ(locator.getPosition(), 3);
  EXPECT_EQ(in.rdstate(), std::ios::eofbit);
  in.clear(std::ios::badbit);
  locator.tell(in);
  EXPECT_EQ(locator.getPosition(), -1);
  EXPECT_EQ(in.rdstate(), std::ios::badbit | std::ios::failbit);
}

}  // namespace
}  // namespace qorm
