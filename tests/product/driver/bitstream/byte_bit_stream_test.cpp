/*
 * Checks a bit reader over a range of bytes, and the probe functions that classify a coded picture
 * by its headers. Source holds the bytes and the reader on them together, so a test can read or
 * seek and then ask where the reader stands. The reader tests compare delivered values with the
 * ended, eof and failed states; the probe tests compare results, and the text of the condition
 * that refuses a malformed element.
 */
#include "product/driver/bitstream/byte_bit_stream.hpp"

#include "product/driver/bitstream/probes.hpp"
#include "syntax_writer.hpp"

namespace qorm::test {
namespace {

using Stream = util::byte_bit_stream;

struct Source {
  explicit Source(Bytes data, Stream::filtering filter = Stream::filtering::on, std::uint64_t limit = Stream::noLimit)
      : bytes(std::move(data)), in(bytes.data(), bytes.data() + bytes.size(), filter, limit) {}

  std::ptrdiff_t position() const { return in.source().position - bytes.data(); }

  // Declared before `in`, which is built from pointers into these bytes; members are initialised
  // in order of declaration.
  Bytes bytes;
  Stream in;
};

TEST(ByteBitStream, DropsEmulationPreventionBytes) {
  // A 03 is dropped after exactly two zeros, and the count of zeros then starts anew: the second
  // 03 of 00 00 03 03 stays, as does a 03 after three zeros. A 03 that is the last byte is
  // delivered, and the stream has ended.
  for (const auto& [coded, plain, ended] : {std::tuple("00 00 03 00 00 03 01", "00 00 00 00 01", false),
                                            {"00 00 03 03", "00 00 03", false},
                                            {"00 00 00 03", "00 00 00 03", false},
                                            {"00 00 03", "00 00 03", true}}) {
    Source source(fromHex(coded));
    Bytes delivered(fromHex(plain).size(), 0xEE);
    source.in.read_bytes(delivered.data(), delivered.size());
    EXPECT_EQ(delivered, fromHex(plain)) << coded;
    EXPECT_EQ(source.in.ended(), ended) << coded;
  }
}

TEST(ByteBitStream, CopiesUnfilteredBytesUntilTheyRunOut) {
  Source source(fromHex("00 00 03 01"), Stream::filtering::off);
  Bytes delivered(5, 0xEE);
  source.in.read_bytes(delivered.data(), 5);
  EXPECT_EQ(delivered, fromHex("00 00 03 01 EE"));
  // Five bytes were asked for and four came. Such a short read is no failure; the next one, which
  // gets nothing, is.
  EXPECT_EQ(source.in.source().lastCount, 4);
  EXPECT_FALSE(source.in.source().failed);
  source.in.read_bytes(delivered.data(), 1);
  EXPECT_TRUE(source.in.source().failed);
  EXPECT_EQ(brokenCondition([&] { util::carray_copy(delivered.data(), 3, source.bytes.data(), 4); }),
            "valid carray_copy() parameters");
}

TEST(ByteBitStream, EndsOnlyWhenAReadPassesTheDataOrTheLimit) {
  Source whole(fromHex("A5 12 34 56 78"));
  EXPECT_EQ(whole.in.read_bits(4), 0xAu);
  EXPECT_EQ(whole.in.read_bits(32), 0x51234567u);
  EXPECT_EQ(whole.in.read_bits(4), 8u);
  EXPECT_FALSE(whole.in.ended());
  EXPECT_FALSE(whole.in.read_flag());
  EXPECT_TRUE(whole.in.ended());

  Source limited(fromHex("A6 FF"), Stream::filtering::on, 1);
  limited.in.read_bits(6);
  // A6 is 1010 0110, so two bits, 10, are left before the limit. They come back as 2; zeros
  // shifted in behind them would have made 8.
  EXPECT_EQ(limited.in.read_bits(4), 2u);
  EXPECT_TRUE(limited.in.ended());
  EXPECT_FALSE(limited.in.source().eof);
}

TEST(ByteBitStream, ReadsExpGolombCodesOfUpTo32Bits) {
  // The six codes take 19 + 63 = 82 bits, and six ones fill up the eleventh byte. The prefix of 32
  // zeros that follows is too long for a code, so it ends the stream although forty more bits are
  // there.
  Source source(payload("1 010 011 00100 0001000 ue=4294967294 1*6 0*32 1*40"), Stream::filtering::on);
  for (const std::uint64_t value : {0u, 1u, 2u, 3u, 7u, 4294967294u}) EXPECT_EQ(source.in.read_ue(), value);
  source.in.read_bits(6);
  EXPECT_FALSE(source.in.ended());
  source.in.read_ue();
  EXPECT_TRUE(source.in.ended());
  EXPECT_EQ(source.in.read_bits(8), 0u);
}

TEST(ByteBitStream, FindsPatternsFromItsPositionOnly) {
  Source source(fromHex("00 00 01 01 00 01 00 00 00 01 65 00 00 02"));
  source.in.read_bits(3);
  // Three bits of the match at offset 0 are already read, so the one at offset 7 is found, and the
  // reader stops right behind it.
  EXPECT_TRUE(source.in.find_pattern(0x000001, 0xFFFFFF));
  EXPECT_EQ(source.in.read_bits(8), 0x65u);
  EXPECT_FALSE(source.in.find_pattern(0x000001, 0xFFFFFF));
  EXPECT_TRUE(source.in.source().eof);

  source.in.seek(-13, std::ios::end);
  // The search starts at 14 - 13 = 1. The mask ignores the low four bits, so 65 matches 60, and a
  // match at 7 to 10 leaves the position at 11.
  EXPECT_TRUE(source.in.find_pattern(0x00000160, 0xFFFFFFF0));
  EXPECT_EQ(source.position(), 11);
  EXPECT_EQ(brokenCondition([&] { source.in.seek(4, std::ios::cur); }), "valid seek");
  EXPECT_EQ(brokenCondition([&] { source.in.seek(-1, std::ios::beg); }), "valid seek");
  EXPECT_EQ(brokenCondition([&] { source.in.seek(0, std::ios::seekdir(3)); }), "valid seek direction");

  Source limited(fromHex("00 00 01 00"), Stream::filtering::on, 2);
  EXPECT_FALSE(limited.in.find_pattern(0x000001, 0xFFFFFF));
  EXPECT_TRUE(limited.in.ended());
  EXPECT_EQ(limited.position(), 2);
}

template <class Probe>
auto probe(Probe function, const Bytes& element) {
  return function(element.data(), element.data() + element.size());
}

TEST(Probes, TellIntraAVCPictures) {
  for (int type = 0; type <= 12; ++type) {
    const auto element = annexB({"u8=9 000", "u8=103", "u8=65 ue=5" + field("ue", type), "u8=101"});
    // The first slice decides, not the IDR slice after it. 12 leaves 2 when divided by 5, as 2 and
    // 7 do, but is out of range and must not count as intra.
    EXPECT_EQ(probe(isAVCIntraAccessUnit, element), type == 2 || type == 4 || type == 7 || type == 9) << type;
  }
  EXPECT_TRUE(probe(isAVCIntraAccessUnit, fromHex("FF 00 00 00 01 65")));
  expectRefusals(isAVCIntraAccessUnit, {{{}, "valid AVC access unit"},
                                        {fromHex("00 00 01 67 00 01 65"), "valid AVC access unit"},
                                        {fromHex("00 00 01"), "valid AVC NAL"},
                                        {fromHex("00 00 01 E5"), "valid AVC NAL"}});
}

TEST(Probes, TellHEVCRandomAccessPoints) {
  for (int type = 0; type < 24; ++type) {
    const auto element = annexB({"0 u6=32 u9=1", "0 u6=24 u9=1", "0" + field("u6", type) + "u9=1"});
    EXPECT_EQ(probe(isHEVCIRAPAccessUnit, element), type >= 16) << type;
  }
  expectRefusals(isHEVCIRAPAccessUnit,
                 {{fromHex("00 00 01 40 01"), "valid HEVC access unit"}, {fromHex("00 00 01 A6"), "valid HEVC NAL"}});
}

TEST(Probes, ReadMPEG2PictureHeaders) {
  // 80 8F starts with ten bits of temporal reference, 1000000010 or 514, and then 001 for I. In
  // the group header, the 40 sets the closed flag; the A0 below sets the broken-link flag instead.
  const auto first = probe(parseMPEG2PictureInfo, fromHex("000001B3 FF 000001B8 00080040 00000100 80 8F"));
  EXPECT_THAT(first, testing::FieldsAre(true, true, false, false, PictureCodingType::I, 514));
  const auto broken = probe(parseMPEG2PictureInfo, fromHex("000001B8 000800A0 00000100 00 58 000001B3"));
  EXPECT_THAT(broken, testing::FieldsAre(false, false, true, false, PictureCodingType::B, 1));
  expectRefusals(parseMPEG2PictureInfo, {{{}, "valid MPEG-2 frame buffer"},
                                         {fromHex("000001B3 000001"), "valid MPEG-2 frame buffer"},
                                         {fromHex("000001B8 000800"), "valid MPEG-2 group_of_pictures_header"},
                                         {fromHex("00000100 00"), "valid MPEG-2 picture_header"}});
}

}  // namespace
}  // namespace qorm::test
