/*
 * Writes HEVC syntax as text, turns it into bytes and checks what the parser makes of it. In this
 * text, bare digits are bits, u8=1 is a fixed width, ue= and se= are Exp-Golomb codes, and *
 * repeats an item. SPS and PPS hold a small valid set in named parts, so a test replaces the part
 * it is about and leaves the rest. Whole access units go through a parser object for order counts,
 * picture types and refusals; single headers go straight to the static parse functions. In the
 * long strings the order of the items is the order of the syntax, so an inserted item shifts
 * everything behind it.
 */
#include "product/driver/bitstream/hevc/picture_parameters.hpp"
#include "product/driver/bitstream/hevc/sequence_parameters.hpp"
#include "product/driver/bitstream/hevc/slice_segment_header.hpp"
#include "product/driver/bitstream/hevc/video_parameters.hpp"
#include "syntax_writer.hpp"

// Syntax that the encoder at hand does not write, and malformed syntax.

namespace qorm::test {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::IsEmpty;
using enum PictureCodingType;
using Picture = HEVCParser::ShortTermRefPicSet::Picture;

// The order matters: slice() takes bla and everything above it as IRAP pictures.
enum UnitType { trailN = 0, trailR = 1, radlR = 7, raslR = 9, bla = 16, idr = 19, cra = 21, delimiter = 35, sei = 39 };

// The condition that breaks both when data runs out and when a value is out of bounds, so a test
// of bounds has to rule out the first cause.
const std::string badRead = "successful HEVC bitstream read";
// 96 bits: profile 1, 32 compatibility flags, four source flags of which the first and last are
// set, 44 more bits, and the level as 30 times its number, here 60 for level 2.
const std::string mainProfile = " u8=1 u32=0 1001 0*44 u8=60 ";

std::string unit(int type, const std::string& syntax, int temporalId = 0, int layer = 0) {
  // The header takes 1 + 6 + 6 + 3 = 16 bits. The temporal id is coded plus one, so 0 is written
  // as 001.
  return "0" + field("u6", type) + field("u6", layer) + field("u3", temporalId + 1) + syntax;
}

std::string vps(const std::string& fromLayerSets) {
  // Fixes everything up to the ordering info of the one sub-layer. The caller's text starts at the
  // six bits of the highest layer id.
  return unit(32, "u4=0 11 u6=0 u3=0 1 u16=65535" + mainProfile + "1 ue=0*3 " + fromLayerSets);
}

/// 4:2:0, 3840 by 2160 in blocks of 64, with four bits of order count.
struct SPS {
  // The width of the order count minus 4: ue=0 gives four bits and a cycle of 16, ue=4 gives
  // eight.
  std::string lsbWidth = "ue=0";
  // The smallest block is 2^(3+0) = 8 wide, and the largest 2^(3+0+3) = 64.
  std::string blockSizes = "ue=0 ue=3";
  std::string tools = "0 0 0 0";        ///< Scaling lists to PCM.
  std::string references = "ue=0 0 0";  ///< Short-term sets to temporal motion vectors.
  std::string vui = "0";
  std::string extensions = "0";

  std::string syntax() const {
    return "u4=0 u3=0 1" + mainProfile + "ue=0 ue=1 ue=3840 ue=2160 0 ue=0 ue=2 " + lsbWidth + " 1 ue=0*3 " +
           blockSizes + " ue=0*4 " + tools + " " + references + " 0 " + vui + " " + extensions;
  }
  // Lets a set stand next to plain strings in the list for annexB.
  operator std::string() const { return unit(33, syntax()); }
};

/// With dependent slice segments.
struct PPS {
  std::string sliceFields = "0 000 0 0";  ///< output_flag_present_flag to cabac_init_present_flag.
  // In order: chroma offsets, weighted P, weighted B, lossless bypass, tiles, wavefronts. The tile
  // layout has to follow the six flags if tiles are on.
  std::string tools = "0 0 0 0 0 0";      ///< Chroma offsets present to wavefronts, and the tiles.
  std::string filters = "0 0 0";          ///< Across slices to scaling lists.
  std::string tail = "0 ue=0 0";          ///< List modification to header extension.
  std::string extensions = "0";

  std::string syntax() const {
    return "ue=0 ue=0 1 " + sliceFields + " ue=0 ue=0 se=-2 0 1 0 se=0 se=0 " + tools + " " + filters + " " + tail +
           " " + extensions;
  }
  operator std::string() const { return unit(34, syntax()); }
};

const std::string idrSlice = unit(idr, "1 0 ue=0 ue=2 se=0");

/// An I slice of an IRAP picture, or else a P slice.
std::string slice(UnitType type, int lsb, int temporalId = 0, int layer = 0) {
  // The sequence set has no short-term sets, so the slice codes its own: an empty one for an IRAP
  // picture, otherwise the picture just before, which a P slice needs as its reference.
  const auto order = field("u4", lsb) + (type >= bla ? "0 ue=0 ue=0" : "0 ue=1 ue=0 ue=0 1");
  return unit(type, type >= bla ? "1 0 ue=0 ue=2" + order + " se=0" : "1 ue=0 ue=1" + order + " 0 ue=0 se=0",
              temporalId, layer);
}

TEST(HEVCParser, CountsOnFromReferencePicturesOfTheLowestSubLayer) {
  HEVCParser parser;
  // The second sequence set has the same id and replaces the first. The slice's order count has
  // four bits, so it would be misread with the eight of the first set.
  EXPECT_EQ(parse(parser, annexB({SPS{.lsbWidth = "ue=4"}, SPS{}, PPS{}, slice(cra, 12)})).picOrderCnt, 12);
  // Worked through with a cycle of 16: after 12, an lsb of 2 is 10 lower and wraps up to 18. After
  // the IDR picture, 9 is more than 8 above 0 and becomes -7. That RADL picture is no anchor, nor
  // are the trailN, the RASL and the temporal id 1 pictures, so 8, 2 and 3 count from 0, 8 and 8.
  // BLA starts over at 14, and the CRA picture in layer 1 keeps its bare lsb, where counting on
  // would give 17.
  const std::vector<std::pair<std::string, int>> pictures = {
      {slice(trailR, 2), 18}, {slice(cra, 6), 22},     {idrSlice, 0},           {slice(radlR, 9), -7},
      {slice(trailR, 8), 8},  {slice(trailN, 15), 15}, {slice(raslR, 2), 2},    {slice(trailR, 15, 1), 15},
      {slice(trailR, 3), 3},  {slice(bla, 14), 14},    {slice(cra, 1, 0, 1), 1}};
  // One parser takes the whole list, so each count depends on the pictures before it.
  for (const auto& [syntax, count] : pictures) EXPECT_EQ(parse(parser, annexB({syntax})).picOrderCnt, count) << syntax;
}

TEST(HEVCParser, DescribesTheLastIndependentSegmentOfTheFirstAccessUnit) {
  HEVCParser parser;
  const auto intraDelimiter = unit(delimiter, "000");
  EXPECT_THAT(
      parse(parser, annexB({intraDelimiter, vps("u6=0 ue=0 0 1 0110*9"), SPS{}, PPS{}, unit(sei, ""), idrSlice})),
      FieldsAre(true, true, false, I, 0));
  // With blocks of 64, the picture is 60 by 34 blocks, or 2040, so a segment address takes 11
  // bits. 2039, used below, is the last block.
  const auto secondIsB = unit(trailR, "0 ue=0 0 u11=100 ue=0 u4=5 0 ue=0 ue=0 0 0 ue=0 se=0");
  const auto dependent = unit(trailR, "0 ue=0 1 u11=2039");
  // The B segment overrides the P slice before it, and the dependent segment has no type of its
  // own to change that. The second delimiter ends the access unit, so the IDR slice behind it is
  // ignored.
  EXPECT_THAT(parse(parser, annexB({intraDelimiter, slice(trailR, 5), secondIsB, dependent, unit(22, ""),
                                    intraDelimiter, idrSlice})),
              FieldsAre(false, false, false, B, 5));
  EXPECT_THAT(parse(parser, annexB({slice(trailR, 6), dependent})), FieldsAre(false, false, false, P, 6));
}

TEST(HEVCParser, ReadsSubLayersLayerSetsAndHRDParameters) {
  const auto set = parsed(
      HEVCParser::parseVideoParameterSet,
      "u4=3 11 u6=0 u3=2 1 u16=0 u8=9 u32=0 1001 1*44 u8=60  10 01 00*6  u8=6 u32=0 0000 1*44  u8=30"
      " 0 ue=4 ue=2 ue=1  u6=2 ue=2 101 011  1 u32=1001 u32=60000 1 ue=6 ue=2"
      " ue=0 11 1 u8=7 u5=1 1 u5=2 u4=3 u4=4 u4=5 u5=6*3  0 0 1 ue=1*4 0 ue=1*4 0  0 0 1 1*10  0 0 1 1*10"
      " ue=1 0  1 ue=9 ue=1 1*10 ue=1 ue=2 ue=3 ue=4 1 ue=5 ue=6 ue=7 ue=8 0  0 1 ue=3 ue=0 1*10  0 0 0 ue=0 1*10"
      " 0");
  const auto& [general, profilePresent, levelPresent, subLayers] = set.profile_tier_level;
  // The 44 bits are ones both here and in the first sub-layer, but which flags they stand for
  // depends on the profile: 9 has these two, while 6 has the lower bit rate flag and not these.
  EXPECT_TRUE(general.max_14bit_constraint_flag && general.inbld_flag);
  ASSERT_EQ(subLayers.size(), 2u);
  EXPECT_TRUE(subLayers[0].lower_bit_rate_constraint_flag);
  EXPECT_FALSE(subLayers[0].max_14bit_constraint_flag || subLayers[0].inbld_flag);
  EXPECT_EQ(subLayers[1].level_idc, 30);
  // The flag before these values is 0, so they are coded once and not for each of the three
  // sub-layers.
  EXPECT_THAT(set.vps_max_num_reorder_pics, ElementsAre(2));
  // The first bit read belongs to layer 0 and lands in bit 0, so 011 becomes 0b110. Set 0 is not
  // coded and stays 0.
  EXPECT_THAT(set.layer_id_included_flag, ElementsAre(0, 0b101, 0b110));
  // The first flag is implied, not coded. The second is 0, so the second HRD structure has no
  // common part and keeps that of the first, which is why the scale of 5 below is still there.
  EXPECT_THAT(set.cprms_present_flag, ElementsAre(true, false));
  EXPECT_EQ(set.hrd_parameters.cpb_size_du_scale, 5);
  const auto vclValues =
      FieldsAre(ElementsAre(1, 5), ElementsAre(2, 6), ElementsAre(3, 7), ElementsAre(4, 8), ElementsAre(true, false));
  EXPECT_THAT(set.hrd_parameters.sub_layers,
              ElementsAre(FieldsAre(true, true, 9, false, 1, vclValues), FieldsAre(false, true, 3, false, 0, _),
                          FieldsAre(false, false, 0, false, 0, _)));
}

/// Sets {-1, -3, 2} with -3 unused, that one seen from one picture later, and an empty one; three long-term pictures.
const SPS richSPS = {
    .tools =
        "1 1  1 se=1*16  01*5  1 se=1*64  01*5  1 se=7 se=1*64  01*5  0 ue=0  1 se=-3 se=1*64  1 1  1 u4=7 u4=6 ue=0 "
        "ue=1 1",
    .references =
        "ue=3  ue=2 ue=1 ue=0 1 ue=1 0 ue=1 1  1 1 ue=0 1 01 1 1  0 ue=0 ue=0  1 ue=3 u4=1 0 u4=2 1 u4=3 0  1",
    .vui =
        "1  1 u8=255 u16=4 u16=3  1 1  1 u3=5 0 1 u8=9*3  1 ue=2*2  000  1 ue=8*4  1 u32=1 u32=25 1 ue=0 0  1 010 "
        "ue=3*4 ue=15",
    .extensions = "1 1001 0000  000000101  1 1 ue=31 ue=32 1 ue=1 u8=1 u8=2 u10=3 u10=4 u10=5 u10=1000 u2=2 1"};

// Turns on what adds elements to a slice header: an output flag, two extra bits, cabac_init_flag,
// weights, list modification, chroma and colour transform offsets, and the header extension. The
// tiles make entry points possible. 01*20 says for each of the 6 * 3 + 2 scaling lists that it is
// not coded explicitly.
const PPS richPPS = {.sliceFields = "1 010 0 1",
                     .tools = "1 1 1 0 1 0  ue=3 ue=1 0 ue=4 ue=5 ue=6 ue=7 1",
                     .filters = "1 1 1 1  1 01*20",
                     .tail = "1 ue=0 1",
                     .extensions =
                         "1 1001 0000  ue=1 0 1 ue=0 ue=1 se=1 se=-2 se=3 se=-4 ue=0 ue=2  1 1 1 se=1 se=2 se=-3 1 "
                         "ue=2 1 ue=1 u9=7 u9=300"};

TEST(HEVCParser, ReadsEveryBranchOfASequenceParameterSet) {
  const auto set = parsed(HEVCParser::parseSequenceParameterSet, richSPS.syntax());
  EXPECT_EQ(set.scaling_list_data.scaling_list_dc_coef_minus8[0][0], 7);
  // There are just two lists of the largest size, and they are numbered 0 and 3, so the second one
  // coded is found at index 3.
  EXPECT_EQ(set.scaling_list_data.scaling_list_dc_coef_minus8[1][3], -3);
  EXPECT_EQ(set.pcm_sample_bit_depth_chroma_minus1, 6);
  ASSERT_EQ(set.st_ref_pic_set.size(), 3u);
  // Set 1 shifts set 0 by -1: -1, -3 and 2 become -2, -4 and 1, and the shift itself adds -1. The
  // 01 in its flags keeps -4 but marks it unused. S0 is sorted by distance, so the added -1 comes
  // first.
  EXPECT_THAT(set.st_ref_pic_set[1].S0, ElementsAre(Picture{-1, true}, Picture{-2, true}, Picture{-4, false}));
  EXPECT_THAT(set.st_ref_pic_set[1].S1, ElementsAre(Picture{1, true}));
  EXPECT_THAT(set.lt_ref_pic_poc_lsb_sps, ElementsAre(1, 2, 3));
  EXPECT_EQ(set.vui.sar_height, 3);
  EXPECT_EQ(set.vui.log2_max_mv_length_vertical, 15u);
  EXPECT_THAT(set.range_extension, FieldsAre(false, false, false, false, false, false, true, false, true));
  // Luma has 8 bits and chroma 8 + 2 = 10, so 1000 fits in the last palette entry. The coded 1
  // means two entries for each component.
  EXPECT_THAT(set.scc_extension,
              FieldsAre(true, true, 31, 32, true, 1, PalettePredictor{{1, 2}, {3, 4}, {5, 1000}}, 2, true));
}

TEST(HEVCParser, ReadsEveryBranchOfAPictureParameterSet) {
  const auto set = parsed(HEVCParser::parsePictureParameterSet, richPPS.syntax());
  EXPECT_EQ(set.init_qp_minus26, -2);
  // Four columns and two rows are coded, but the last of each has no size of its own, which leaves
  // three widths and one height.
  EXPECT_THAT(set.column_width_minus1, ElementsAre(4, 5, 6));
  EXPECT_THAT(set.row_height_minus1, ElementsAre(7));
  EXPECT_THAT(set.range_extension, FieldsAre(1, false, true, 0, 1, ElementsAre(1, 3), ElementsAre(-2, -4), 0, 2));
  // The palette is monochrome, so it has one component and no chroma depth. Its depth of 8 + 1 = 9
  // bits is what 300 needs.
  EXPECT_THAT(set.scc_extension,
              FieldsAre(true, true, true, 1, 2, -3, true, 2, true, 1, 0, PalettePredictor{{7, 300}}));
}

// Reads a slice header against the two rich sets, without a NAL unit header: `type` stands in for
// it.
HEVCParser::SliceSegmentHeader richSlice(UnitType type, const std::string& syntax) {
  const auto sps =
      std::make_shared<HEVCParser::SequenceParameters>(parsed(HEVCParser::parseSequenceParameterSet, richSPS.syntax()));
  const auto pps =
      std::make_shared<HEVCParser::PictureParameters>(parsed(HEVCParser::parsePictureParameterSet, richPPS.syntax()));
  const auto bytes = payload(syntax);
  HEVCParser::Reader in(bytes.data(), bytes.data() + bytes.size());
  HEVCParser::SliceSegmentHeader header;
  HEVCParser::parseSliceSegmentHeader(header, in, static_cast<HEVCParser::NALUnitType>(type), {{0, sps}}, {{0, pps}});
  // The syntax has to be used up to the last bit; otherwise the parser took another branch than
  // the one written.
  EXPECT_EQ(in.bits_remaining(), 0u);
  return header;
}

TEST(HEVCParser, ReadsEveryBranchOfASliceSegmentHeader) {
  // Two short-term pictures, two long-term ones and the picture itself make list entries three bits wide.
  const auto b = richSlice(
      trailR,
      "1 ue=0 10 ue=0 1 u4=9 1 u2=0  ue=1 ue=1 u2=1 0 u4=13 1 1 ue=6  1 0 1  1 ue=2 ue=0"
      " 1 u3=4 u3=0 u3=3  1 u3=2  1 1  0  ue=6 se=-1  010 101 se=1 se=2 se=3 se=4 se=5 se=6 se=7 se=8 se=9 se=10  0 0"
      " ue=2 1  se=-5 se=1 se=2 se=3 se=4 se=5 1  1 0 se=2 se=-2 1  ue=2 ue=31 u32=7 u32=4000000000  ue=2 u8=0 u8=9");
  // The first picture comes from the sequence set and has just its index, 1. The second is coded
  // in full, with its lsb, its used flag and an msb cycle of 6.
  EXPECT_THAT(b.long_term_pictures, ElementsAre(FieldsAre(1, 0, false, false, 0), FieldsAre(0, 13, true, true, 6)));
  EXPECT_THAT(b.l0.list_entry, ElementsAre(4, 0, 3));
  // The luma flags 010 come first for the whole list, then the chroma flags 101, and then the
  // values entry by entry. Entry 0 thus has chroma weights alone, with weight and offset
  // alternating for each component.
  EXPECT_THAT(b.l0.weights, ElementsAre(FieldsAre(false, true, 0, 0, ElementsAre(1, 3), ElementsAre(2, 4)),
                                        FieldsAre(true, false, 5, 6, _, _),
                                        FieldsAre(false, true, 0, 0, ElementsAre(7, 9), ElementsAre(8, 10))));
  EXPECT_EQ(b.slice_act_cr_qp_offset, 5);
  // The length is coded as 31 for 32 bits, the widest allowed, and 4000000000 needs them all.
  EXPECT_THAT(b.entry_point_offset_minus1, ElementsAre(7, 4000000000));
  EXPECT_THAT(b.slice_segment_header_extension_data_byte, ElementsAre(0, 9));

  // Its own set, predicted from the first. No filter is on, so no flag says whether they cross slices.
  const std::string plainEnd = " ue=0 0  se=0*6 0  0  ue=0 ue=0";
  const auto p = richSlice(trailR,
                           "1 ue=0 00 ue=1 1 u4=9 0  1 ue=2 0 ue=1 1 1 00 00  ue=0 ue=0  1 0 0  1 ue=1"
                           " 1 u2=2 u2=1  0 ue=1  ue=0 se=0 00 00" +
                               plainEnd);
  // The slice's own set follows the three of the sequence set at index 3. It reaches back 2 + 1
  // sets to set 0 and shifts it by 2: -1 becomes 1 and -3 becomes -1, while the flags 00 drop both
  // 2 and the shift itself.
  EXPECT_THAT(p.sps->st_ref_pic_set.at(3), FieldsAre(ElementsAre(Picture{-1, true}), ElementsAre(Picture{1, true})));
  EXPECT_EQ(p.collocated_ref_idx, 1u);

  // An IDR picture can refer only to itself, which leaves no list to modify.
  EXPECT_THAT(richSlice(idr, "1 0 ue=0 00 ue=1 1  0 0  0  1  ue=0 se=0 0 0" + plainEnd).l0.list_entry, IsEmpty());
}

void expectHEVCRefusals(const std::vector<Refusal>& cases) {
  // A new parser for each case, so that no parameter set survives from the one before.
  expectRefusals([](auto begin, auto end) { HEVCParser().parse(begin, end); }, cases);
}

TEST(HEVCParser, RefusesMalformedAndUnsupportedElements) {
  // 46 01 is a delimiter: the 00 after it has no stop bit, and 11 has one but then a bit set in
  // the padding. A picture set without its sequence set is accepted until a slice uses it. In the
  // extension strings, later unsupported flags are set too, so the message shows that the first
  // one is reported.
  expectHEVCRefusals({
      {{}, "valid HEVC access unit"},
      {annexB({SPS{}, PPS{}}), "valid HEVC access unit"},
      {fromHex("00 00 01 C0"), "valid HEVC NAL"},
      {fromHex("00 00 01 40"), badRead},
      {fromHex("00 00 01 46 01"), badRead},
      {fromHex("00 00 01 44 01 00"), badRead},
      {fromHex("00 00 01 46 01 00"), "valid rbsp_stop_one_bit"},
      {fromHex("00 00 01 46 01 11"), "valid rbsp_alignment_zero_bit"},
      {annexB({SPS{}, idrSlice}), "found picture parameter set for slice"},
      {annexB({PPS{}, idrSlice}), "found sequence parameter set for slice"},
      {annexB({SPS{}, PPS{}, idrSlice + " 0"}), "valid rbsp_stop_one_bit"},
      {annexB({SPS{.extensions = "1 0110 0001"}}), "sps_multilayer_extension_flag not implemented"},
      {annexB({SPS{.extensions = "1 0010 0001"}}), "sps_3d_extension_flag not implemented"},
      {annexB({SPS{.extensions = "1 0000 0001"}}), "sps_extension_4bits not implemented"},
      {annexB({PPS{.extensions = "1 0110 0001"}}), "pps_multilayer_extension_flag not implemented"},
      {annexB({PPS{.extensions = "1 0010 0001"}}), "pps_3d_extension_flag not implemented"},
      {annexB({PPS{.extensions = "1 0000 0001"}}), "pps_extension_4bits not implemented"},
  });
}

TEST(HEVCParser, RefusesIndicesCountsAndWidthsOutOfBounds) {
  const std::string huge = " ue=4000000000 ";
  const std::string more = " 1*200";  // So that running out of data is not the cause.
  const PPS wavefronts = {.tools = "0 0 0 0 0 1"};
  // Starts a trailing picture's first segment, and the extra ones behind the syntax keep the
  // reader supplied.
  const auto withSlice = [&](const SPS& sps, const PPS& pps, const std::string& syntax) {
    return annexB({sps, pps, unit(trailR, "1 ue=0 " + syntax + more)});
  };
  const std::string intra = "ue=2 u4=0 0 ue=0 ue=0 se=0 ";
  // These two are sound but for their counts.
  const auto longTerm = [](int count) {
    // A picture takes six bits: an lsb of 0001, not used, no msb. Below, 32 of them pass and 33
    // don't.
    const auto pictures = field("ue", count) + "000100*" + std::to_string(count);
    return annexB(
        {SPS{.references = "ue=0 1 ue=0 0"}, PPS{}, unit(trailR, "1 ue=0 ue=2 u4=0 0 ue=0 ue=0" + pictures + " se=0")});
  };
  const auto weighted = [](int count) {
    // Two zero flags for each entry mean no weights, so the count is all that can be wrong: 15
    // entries pass, 16 don't.
    const auto weights = field("ue", count - 1) + "ue=0 se=0 00*" + std::to_string(count);
    return annexB(
        {SPS{}, PPS{.tools = "0 1 0 0 0 0"}, unit(trailR, "1 ue=0 ue=1 u4=0 0 ue=0 ue=0 1" + weights + " ue=0 se=0")});
  };
  std::vector<Refusal> cases;
  // Several values sit right at a bound: with three sets, index 3 is one too far, and going back 3
  // + 1 from set 3 ends at -1. Others wrap in 32 bits: 4294967293 + 3 is 0, so that block size
  // would seem to be a plausible 2^6, and 4294967295 + 1 would be a list of 0 entries.
  for (const auto& element : {
           annexB({vps("u6=0 ue=1024 0*1024 0 0")}),
           annexB({vps("u6=0 ue=0 1 u32=1*2 0 ue=1026 1*9000")}),
           annexB({vps("u6=0 ue=0 1 u32=1*2 0 ue=1 ue=0 10 0*24 1 ue=0 ue=4294967295" + more)}),
           annexB({vps("u6=0 0*64 1" + more)}),
           annexB({SPS{.lsbWidth = "ue=28"}}),
           annexB({SPS{.references = "ue=65 11 011*64 0 0"}}),
           annexB({SPS{.references = "ue=1" + huge + "ue=0" + more}}),
           annexB({SPS{.references = "ue=1 ue=0 ue=17 11*17 0 0"}}),
           annexB({SPS{.references = "ue=0 1" + huge + more}}),
           annexB({SPS{.extensions = "1 0001 0000 0 1 ue=0 ue=0 1 ue=60000" + more}}),
           annexB({PPS{.tools = "0 0 0 0 1 0" + huge + "ue=0 0" + more}}),
           annexB({PPS{.extensions = "1 0001 0000 0 0 1 ue=1 1 ue=25" + more}}),
           withSlice({.blockSizes = "ue=4294967293 ue=6"}, {}, intra),
           withSlice({}, {}, "ue=2 u4=0 1"),
           withSlice(richSPS, {}, "ue=2 u4=0 1 u2=3"),
           withSlice(richSPS, {}, "ue=2 u4=0 0 1 ue=3"),
           withSlice(richSPS, {}, "ue=2 u4=0 1 u2=0 ue=1 ue=0 u2=3"),
           withSlice(richSPS, {}, "ue=2 u4=0 1 u2=0 ue=0" + huge),
           withSlice({}, {.tools = "0 1 0 0 0 0"}, "ue=1 u4=0 0 ue=0 ue=0 1 ue=4294967295"),
           longTerm(33),
           weighted(16),
           withSlice({}, wavefronts, intra + huge),
           withSlice({}, wavefronts, intra + "ue=1 ue=32"),
           withSlice({}, {.tail = "0 ue=0 1"}, intra + huge),
       }) {
    cases.push_back({element, badRead});
  }
  // An empty text means that the element must be accepted. These three stay just inside the bounds
  // that cases above exceed by one, so a limit set too tight fails as well.
  cases.push_back({annexB({vps("u6=0 ue=1023 0*1023 0 0"), SPS{}, PPS{}, idrSlice}), ""});
  cases.push_back({longTerm(32), ""});
  cases.push_back({weighted(15), ""});
  expectHEVCRefusals(cases);
}

}  // namespace
}  // namespace qorm::test
