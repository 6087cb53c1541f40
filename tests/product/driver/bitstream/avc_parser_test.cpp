/*
 * Feeds hand-written syntax to the AVC parser: picture order counts in their three codings, the
 * summary of an access unit, parameter sets, slice headers and malformed data. The helpers build
 * strings of fields, in which bare digits are bits, ue and se are Exp-Golomb codes and a star
 * repeats a field; annexB, parsed and payload take these strings as input. A parser keeps
 * parameter sets and counting state between calls, so the order of the pictures in a test matters.
 */
#include "product/driver/bitstream/avc/parameter_sets.hpp"
#include "product/driver/bitstream/avc/slice_header.hpp"
#include "syntax_writer.hpp"

// Syntax that the encoders at hand do not write, and malformed syntax.

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using enum PictureCodingType;

const std::string badRead = "successful AVC bitstream read";

/// Main profile, 11 by 9 map units, fields allowed. `order` runs from log2_max_frame_num_minus4 to the last order
/// field.
std::string sps(const std::string& order = "ue=0 ue=0 ue=0") {
  return "u8=103 u8=77 u8=0 u8=30 ue=0 " + order + " ue=2 0 ue=10 ue=8 0 0 1 0 0";
}

/// With bottom_field_pic_order_in_frame_present_flag.
std::string pps(const std::string& sliceGroups = "ue=0", const std::string& weights = "0 00",
                const std::string& lastFlags = "000") {
  return "u8=104 ue=0 ue=0 0 1 " + sliceGroups + " ue=0 ue=0 " + weights + " se=0*3 " + lastFlags;
}

// `order` runs from field_pic_flag to the last order field; an IDR picture is a frame.
std::string idr(const std::string& order) { return "u8=101 ue=0 ue=7 ue=0 u4=0 0 ue=0 " + order + " 00 se=0"; }
std::string referenceP(int frameNum, const std::string& order, const std::string& marking = "0") {
  return "u8=65 ue=0 ue=5 ue=0" + field("u4", frameNum) + order + " 0 0 " + marking + " se=0";
}
std::string disposableB(int frameNum, const std::string& order) {
  return "u8=1 ue=0 ue=6 ue=0" + field("u4", frameNum) + order + " 1 0 0 0 se=0";
}
// Memory management operation 5, which drops all reference pictures, followed by the end of the
// list.
const std::string releaseAll = "1 ue=5 ue=0";

// One parser takes all slices, as each count builds on earlier pictures. The first parameter set
// has order type 9, which does no harm only because another set with the same id follows before
// any slice.
std::vector<int> orderCounts(const std::string& order, const std::vector<std::string>& slices) {
  AVCParser parser;
  std::vector<int> counts;
  for (const auto& slice : slices) {
    // The first set is replaced by the second, and later pictures come without any.
    const auto element = counts.empty() ? annexB({sps("ue=5 ue=9"), sps(order), pps(), slice}) : annexB({slice});
    counts.push_back(parse(parser, element).picOrderCnt);
  }
  return counts;
}

TEST(AVCParser, CountsFromLowBits) {
  // The low bits wrap at 16. The second picture has 8 and the fourth 0, so the count moves on to
  // 16. The third is the lesser of its two fields, 4 and 4 - 1. The last, an IDR picture with 10,
  // lies more than half a cycle above 0 and becomes 10 - 16 = -6.
  EXPECT_THAT(orderCounts("ue=0 ue=0 ue=0",
                          {idr("u4=0 se=0"), referenceP(1, "0 u4=8 se=1"), disposableB(2, "0 u4=4 se=-1"),
                           referenceP(2, "0 u4=0 se=0"), referenceP(3, "1 1 u4=3"),
                           referenceP(4, "0 u4=6 se=0", releaseAll), referenceP(1, "0 u4=15 se=0"),
                           referenceP(2, "1 1 u4=14", releaseAll), referenceP(1, "0 u4=1 se=0"), idr("u4=10 se=0")}),
              ElementsAre(0, 8, 3, 16, 19, 22, 15, 14, 1, -6));
}

TEST(AVCParser, CountsFromACycleOfOffsets) {
  const std::string frame = "0 se=0 se=0";
  // A cycle adds 4 + 6 = 10. The disposable picture counts from the frame before it: 4 - 3 = 1.
  // The next has 10 + 2 = 12 on top and 12 + 1 - 4 = 9 below, so 9. When the frame number falls
  // from 3 to 0 it has wrapped to 16: seven cycles and both offsets make 80.
  EXPECT_THAT(orderCounts("ue=0 ue=1 0 se=-3 se=1 ue=2 se=4 se=6",
                          {idr("se=0 se=0"), referenceP(1, frame), disposableB(2, frame), referenceP(2, "0 se=2 se=-4"),
                           referenceP(3, "1 0 se=0"), referenceP(3, "1 1 se=0"), referenceP(0, frame, releaseAll),
                           referenceP(1, frame)}),
              ElementsAre(0, 4, 1, 9, 14, 15, 80, 4));
  EXPECT_THAT(orderCounts("ue=0 ue=1 1 se=-3 se=0 ue=0", {idr(""), referenceP(1, "0"), disposableB(2, "0")}),
              ElementsAre(0, 0, -3));
  // Twice 2147483647 is 4294967294, which as a signed 32-bit number is -2.
  EXPECT_THAT(orderCounts("ue=0 ue=1 1 se=0 se=0 ue=1 se=2147483647", {idr(""), referenceP(2, "0")}),
              ElementsAre(0, -2));
}

TEST(AVCParser, CountsFromFrameNumbers) {
  // The count is twice the frame number, less one for a disposable picture: 2 * 2 - 1 = 3. After
  // 15 the number wraps, so 0 stands for 16 and gives 32.
  EXPECT_THAT(orderCounts("ue=0 ue=2", {idr(""), referenceP(1, "0"), disposableB(2, "0"), referenceP(15, "1 1"),
                                        referenceP(0, "0"), idr("")}),
              ElementsAre(0, 2, 3, 30, 32, 0));
}

TEST(AVCParser, DescribesTheFirstSliceOfTheFirstAccessUnit) {
  AVCParser parser;
  const std::string intraDelimiter = "u8=9 000";
  // Parsing ends at the first slice; the unit after it has a header that would be refused if it
  // were read.
  EXPECT_THAT(parse(parser, annexB({sps(), pps(), "u8=6 1*20", idr("u4=0 se=0"), "u8=255"})),
              FieldsAre(true, true, true, I, 0));
  EXPECT_THAT(parse(parser, annexB({intraDelimiter, disposableB(1, "1 0 u4=2")})),
              FieldsAre(false, false, false, B, 2));
  EXPECT_THAT(parse(parser, annexB({intraDelimiter, "u8=9 010", idr("u4=0 se=0")})),
              FieldsAre(false, false, false, I, 0));
  EXPECT_EQ(parse(parser, annexB({"u8=1 ue=0 ue=10 ue=0 u4=1 1 0 u4=2 0 se=0"})).pictureCodingType, unknown);
}

TEST(AVCParser, KeepsScalingListsAsCoded) {
  const auto high =
      parsed(AVCParser::parseSequenceParameterSet,
             "u8=244 u8=0 u8=40 ue=3 ue=3 1 ue=2 ue=2 0 1  1 se=-8  1 se=1*16  0*4  1 se=-9*64  0*4  1 se=120 se=-128"
             " ue=12 ue=2 ue=1 0 ue=1 ue=1 1 1 0 0");
  std::vector<std::size_t> sizes;
  for (const auto& list : high.delta_scale) sizes.push_back(list.size());
  // A list ends early once its scale, which starts at 8, reaches 0: 8 - 8 after one delta, 8 + 120
  // - 128 after two. Absent lists stay empty.
  EXPECT_THAT(sizes, ElementsAre(1, 16, 0, 0, 0, 0, 64, 0, 0, 0, 0, 2));
  EXPECT_TRUE(high.separate_colour_plane_flag);
  EXPECT_EQ(high.MaxFrameNum, 65536u);
}

TEST(AVCParser, ReadsPastEverySliceGroupMap) {
  for (const std::string map :
       {"ue=2 ue=0 ue=9*3", "ue=2 ue=1", "ue=2 ue=2 ue=9*4", "ue=1 ue=5 1 ue=9", "ue=4 ue=6 ue=6 u3=4*7"}) {
    const auto set =
        parsed(AVCParser::parsePictureParameterSet, "ue=0 ue=0 00 " + map + " ue=1 ue=2 0 00 se=0 se=0 se=-7 001");
    // This offset comes after the map, so a map read too short or too long would spoil it.
    EXPECT_EQ(set.chroma_qp_index_offset, -7) << map;
  }
}

TEST(AVCParser, ReadsSliceHeadersToTheirLastBit) {
  const auto sequence = std::make_shared<AVCParser::SequenceParameters>(
      parsed(AVCParser::parseSequenceParameterSet, sps("ue=0 ue=2").substr(6)));
  const auto picture = std::make_shared<AVCParser::PictureParameters>(
      parsed(AVCParser::parsePictureParameterSet, pps("ue=1 ue=4 0 ue=9", "1 01", "101").substr(6)));
  const std::string modifications = " 1 ue=0 ue=7 ue=2 ue=7 ue=9 ue=3 ";
  const std::string marking = " 1 ue=1 ue=7 ue=2 ue=7 ue=3 ue=7 ue=7 ue=4 ue=7 ue=6 ue=7 ue=0 ";
  const std::string start = " ue=0 u4=1 0 ue=2 ";
  for (const auto& syntax : {
           "ue=3" + start + "1 ue=1" + modifications + "ue=5 ue=5 1 se=9*2 0 0 1 se=9*4" + marking + "se=4 1 se=4 ue=1",
           "ue=1" + start + "1 0 0" + modifications + "ue=5 ue=5 0 0 1 se=9*2 1 se=9*4 0 se=4 ue=2 se=3 se=3",
           "ue=9" + start + "0 se=4 se=4 ue=1",
       }) {
    // The 4 bits with 9 belong to the header, as 99 map units in steps of 10 need that width. The
    // 16 bits after them come out right only if the header was read exactly to its end.
    const auto bytes = payload("ue=0 " + syntax + " u4=9 u16=48879");
    AVCParser::Reader in(bytes.data(), bytes.data() + bytes.size());
    AVCParser::SliceHeader slice;
    AVCParser::parseSliceHeader(slice, in, false, 1, {{0, sequence}}, {{0, picture}});
    EXPECT_EQ(in.read_bits(16), 48879u) << syntax;
  }
}

TEST(AVCParser, RefusesMalformedElementsAtOnce) {
  const auto slice = idr("u4=0 se=0");
  const std::string startOfP = "u8=65 ue=0 ue=5 ue=0 u4=1 1 0 u4=0 ";
  const std::string huge = " ue=4294967294 ";
  // Each entry pairs an input with the condition that it breaks. Cycle lengths 255 and 256 mark a
  // limit: 255 is read in full and fails only for want of a slice.
  expectRefusals(
      [](auto begin, auto end) { AVCParser().parse(begin, end); },
      {
          {{}, "valid AVC access unit"},
          {annexB({sps(), pps(), "u8=66"}), "valid AVC access unit"},
          {annexB({"u8=229"}), "valid AVC NAL"},
          {fromHex("00 00 01"), "successful AVC bitstream read()"},
          {fromHex("00 00 01 09"), badRead},
          {fromHex("00 00 01 09 00"), "valid rbsp_stop_one_bit"},
          {fromHex("00 00 01 09 11"), "valid rbsp_alignment_zero_bit"},
          {annexB({sps(), slice}), "found picture parameter set for slice"},
          {annexB({pps(), slice}), "found sequence parameter set for slice"},
          {annexB({sps("ue=0 ue=3"), pps(), idr("")}), "supported pic_order_cnt_type"},
          {annexB({sps(), pps(), referenceP(1, "1 0 u4=0", "1 ue=7")}), "valid memory_management_control_operation"},
          {annexB({pps("ue=2 ue=4")}), "valid num_slice_groups_minus1"},
          {annexB({pps("ue=1 ue=7")}), "supported slice_group_map_type"},
          // Values that would become widths and sizes.
          {annexB({sps("ue=13 ue=2")}), badRead},
          {annexB({sps("ue=0 ue=0 ue=13")}), badRead},
          {annexB({sps("ue=0 ue=1 0 se=0 se=0 ue=256 se=0*256")}), badRead},
          {annexB({sps("ue=0 ue=1 0 se=0 se=0 ue=255 se=0*255")}), "valid AVC access unit"},
          {annexB({sps("ue=0 0*32 1*33")}), badRead},
          // Loops that the end of the data must stop.
          {annexB({pps(huge + "ue=0")}), badRead},
          {annexB({pps(huge + "ue=2")}), badRead},
          {annexB({pps("ue=1 ue=6" + huge)}), badRead},
          {annexB({sps(), pps(), startOfP + "0 1"}), badRead},
          {annexB({sps(), pps("ue=0", "1 00"), startOfP + "1" + huge + "0 ue=0 ue=0"}), badRead},
      });
}

}  // namespace
}  // namespace qorm::test
