/*
 * Checks how names of video codecs are read into the format fields of a clip and written back from
 * them. Constructing a Clip reads a name at a given frame rate, setVideoLayout() supplies the
 * picture size, and formatVideoCodec() then has to return the same name. Other tests cover further
 * accepted spellings, names and field values that are refused, the subsampling and line map that
 * follow from a layout, nominal bit rates, and the way formatRZTACodec() words the picture area.
 */
#include "nrt/codec_names/video_codec.hpp"
#include "nrt/values/clip_values.hpp"
#include "nrt/video_layout.hpp"
#include "support/expect.hpp"

namespace qorm::nrt {
namespace {

using test::brokenCondition;

struct Clip : NonRealTimeMetadata {
  // masterMetadata and master point to one clip, so a test can change it even through a const
  // Clip. Rate and scan are set before the name is read, because the bit rate found for a name can
  // depend on them.
  Clip(std::string_view name, std::string_view fps) {
    masterMetadata = master;
    master->editRate = readFormatFps(fps);
    master->progressive = readProgressive(fps);
    readVideoCodec(name, *master, *this);
  }

  std::shared_ptr<QormDefaultMetadata> master = std::make_shared<QormDefaultMetadata>();
};

TEST(CodecNames, AreReadAndWrittenAlike) {
  // A bitRate or depth of 0 is one that reading leaves unset. In the AVC rows the low byte of
  // profileAndLevel is ten times the level, so L41 is 41 or 0x29 and L4 is 40 or 0x28. In the HEVC
  // rows it is thirty times the level, so L61 is 183 or 0xB7. AVC100CBG at 59.94i counts as 30
  // pictures of 3,702,784 bits, which makes 111,083,520.
  const struct {
    const char *name, *fps;
    QormPictureSize frame;
    QormEssenceFormat format;
    std::uint16_t profileAndLevel;
    std::uint32_t bitRate, depth;
  } cases[] = {
      {"VQR30", "59.94i", {720, 512}, 0x0101, 0, 30'000'000, 8},
      {"VQR50", "50i", {720, 608}, 0x0101, 0, 50'000'000, 8},
      {"DV25DATA_411", "59.94i", {720, 480}, 0x0202, 0, 25'000'000, 8},
      {"DV25DATA_420", "50i", {720, 576}, 0x0202, 0, 25'000'000, 8},
      {"KM-SubStream", "25p", {352, 288}, 0x0304, 0, 1'536'000, 0},
      {"SD_10", "59.94i", {720, 486}, 0x0009, 0, 235'929'600, 10},
      {"MPEG2HD25CBR_1440_1080_MP@H-14", "50i", {1440, 1080}, 0x0203, 0x46, 25'000'000, 8},
      {"MPEG2HD8.75_1440_540_MP@HL", "50p", {1440, 540}, 0x0203, 0x44, 8'750'000, 8},
      {"MPEG4SStP_Lite_1920_1080_422", "24p", {1920, 1080}, 0x0203, 0xE2, 180'000'000, 10},
      {"MPEG4SStP_SQ_1280_720_422", "59.94p", {1280, 720}, 0x0203, 0xE2, 450'000'000, 10},
      {"MPEG4SStP_HQ_1920_1080_444RGB12", "25p", {1920, 1080}, 0x0203, 0xE3, 750'000'000, 12},
      {"MPEG4SStP_SQ_1920_1080_444XYZ", "24p", {1920, 1080}, 0x0203, 0xE3, 360'000'000, 12},
      {"M83RAWHFRSQ_4096_2160", "120p", {4096, 2160}, 0x0205, 0x322, 0, 0},
      {"M71RAWLite_3840_2160", "25p", {3840, 2160}, 0x0205, 0x431, 0, 0},
      {"M71_R-ZTA_ST_4096_2160", "25p", {4096, 2160}, 0x020A, 0x561, 0, 0},
      {"VC3_MEDIUM_1920_1080_8", "50i", {1920, 1080}, 0x0207, 1242, 0, 8},
      {"VC3_HIGH_1920_1080_RGB10", "25p", {1920, 1080}, 0x0207, 1256, 0, 10},
      {"ProRes4444_XQ_3840_2160", "25p", {3840, 2160}, 0x0208, 6, 0, 10},
      {"AVC100CBG_1920_1080_H422IP@L41", "59.94i", {1920, 1080}, 0x0206, 0x7A29, 111'083'520, 0},
      {"AVC50CBG_960_720_H10IP@L32", "50p", {960, 720}, 0x0206, 0x6E20, 54'067'200, 0},
      {"AVCCBG_1920_1080_HIP@L4", "25p", {1920, 1080}, 0x0206, 0x6428, 0, 0},
      {"AVC_3840_2160_H422IP@L51", "59.94p", {3840, 2160}, 0x0206, 0x7A33, 600'145'920, 0},
      {"AVC_5120_2160_H422IP@L52", "25p", {5120, 2160}, 0x0206, 0x7A34, 0, 0},
      {"AVC480_4096_2160_H422IP@L52", "25p", {4096, 2160}, 0x0206, 0x7A34, 399'974'400, 0},
      {"AVC35_1920_1080_H422P@L41", "50i", {1920, 1080}, 0x0206, 0x7A29, 34'996'224, 0},
      {"AVC280_3840_2160_H422P@L52", "50p", {3840, 2160}, 0x0206, 0x7A34, 280'000'000, 0},
      {"AVC400_4096_2160_H422P@L52", "59.94p", {4096, 2160}, 0x0206, 0x7A34, 400'000'000, 0},
      {"AVC_Proxy_1280_720_MP@L31", "25p", {1280, 720}, 0x0206, 0x4D1F, 0, 0},
      {"HEVCHQ_7680_4320_M42210IP@L61MT", "59.94p", {7680, 4320}, 0x020B, 0x04B7, 2'639'831'040, 0},
      {"HEVC_7680_4320_M42210IP@L6MT", "25p", {7680, 4320}, 0x020B, 0x04B4, 0, 0},
      {"HEVC520_7680_4320_M42210P@L61HT", "25p", {7680, 4320}, 0x020B, 0x04B7, 519'995'392, 0},
      {"HEVC_Proxy_1920_1080_M10P@L41MT", "25p", {1920, 1080}, 0x020B, 0x027B, 0, 0},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const Clip clip(row.name, row.fps);
    auto& master = *clip.master;
    // Names such as VQR30 say nothing of the picture size, so the layout has to supply it before
    // the clip is complete.
    setVideoLayout(master, row.frame.width, row.frame.height);
    EXPECT_EQ(std::tie(master.essenceFormat, master.profileAndLevel, master.bitRate, master.componentDepth),
              std::tie(row.format, row.profileAndLevel, row.bitRate, row.depth));
    EXPECT_EQ(formatVideoCodec(clip), row.name);
    EXPECT_EQ(getVerticalLineCount(master), row.frame.height);
  }
}

TEST(CodecNames, AreReadInFormsThatAreNotWritten) {
  EXPECT_EQ(Clip("SD-10", "50i").master->essenceFormat, 0x0009U);
  EXPECT_EQ(Clip("R-ZTA_I_LT_MM_", "25p").master->profileAndLevel, 0x664);
  EXPECT_EQ(Clip("KVC7305_XT_MM", "25p").master->profileAndLevel, 0x751);
  // At 50i the size is that of one field, 540 lines, and the width becomes 1920 although the name
  // says 1440.
  EXPECT_EQ(Clip("VC3_MEDIUM_1440_1080_8", "50i").master->sampledSize, (QormPictureSize{1920, 540}));
  // The rate is 3,702,784 bits a picture, times 25. For the two combinations below no rate is
  // found, and reading leaves 0 without refusing the name.
  EXPECT_EQ(Clip("AVC100_1920_1080_H422IP@L41", "25p").master->bitRate, 25 * 3'702'784U);
  EXPECT_EQ(Clip("AVC50CBG_1440_1080_H10IP@L42", "50p").master->bitRate, 0U);
  EXPECT_EQ(Clip("HEVCHQ_7680_4320_M42210IP@L62MT", "100p").master->bitRate, 0U);
}

TEST(CodecNames, AreRefusedWhenMalformed) {
  // The names are read at 25p, and that matters: VC3_MEDIUM_1440_1080_8 is refused here but
  // accepted at 50i. L9 fails as a UInt8 because thirty times 9 is 270, above 255.
  const std::pair<const char*, const char*> cases[] = {
      {"VQR30X", "valid videoCodec"},
      {"KM-SubStream2", "valid videoCodec"},
      {"MPEG2HD40_1920_1080_MP@HL", "supported MPEG HD bitRate"},
      {"MPEG2HD35", "supported MPEG2ProfileAndLevel"},
      {"MPEG4SStP_HQ_1920_1080_420", "supported MPEG-4 SStP subsampling/chroma"},
      {"MPEG4SStP_HQ_1920_1080_444RGB12b", "valid UInt32"},
      {"M83RAW_HQ", "valid BrevanRawProfileAndLevel"},
      {"M71_R-ZTA_LT", "valid R-ZTAProfileAndLevel"},
      {"VC3_MEDIUM_1440_1080_8", "valid VC3 codec string"},
      {"ProRes422_HQ", "valid ProResProfileAndLevel"},
      {"AVC@_", "valid AVCProfileAndLevel"},
      {"AVC_@L4", "supported AVC profile"},
      {"AVC100_1920_HP@L41", "valid AVC video codec"},
      {"AVC_1920_1080_HP@L100", "valid UInt8"},
      {"HEVC_3840_2160_MP@L9MT", "valid UInt8"},
      {"HEVC_3840_2160_MP@L5", "supported HEVC profile tier"},
  };
  for (const auto& row : cases) EXPECT_EQ(brokenCondition([&] { Clip(row.first, "25p"); }), row.second) << row.first;
  // A name that stops right after the at sign ends in a standard exception and not in a broken
  // condition, so it cannot be a row of the table.
  EXPECT_THROW(Clip("AVC100_1920_1080_HP@", "25p"), std::out_of_range);
}

TEST(CodecNames, AreRefusedForCodingsThatHaveNone) {
  using Master = QormDefaultMetadata;
  const auto* sstp = "MPEG4SStP_HQ_1920_1080_422";
  const auto* hevc = "HEVC_1920_1080_M42210P@L4MT";
  // Each clip is read from a good name and laid out at 1920 x 1080 before it is spoiled. One
  // DV25DATA row changes nothing, as DV has no subsampling for that size. 0x4228 keeps the low
  // byte of L4 and changes only the profile, as 0x0378 does for HEVC.
  const struct {
    const char* name;
    void (*spoil)(Master&);
    const char* condition;
  } cases[] = {
      {"VQR50", [](Master& m) { m.essenceFormat = 0x020C; }, "valid essence format"},
      {"VQR50", [](Master& m) { m.bitRate = 45'000'000; }, "valid D-10 bitRate"},
      {"DV25DATA", [](Master& m) { m.bitRate *= 2; }, "valid DV bitRate"},
      {"DV25DATA", [](Master&) {}, "valid DV subsampling"},
      {"MPEG2HD35_MP@HL", [](Master& m) { m.profileAndLevel = 0x48; }, "supported MPEG HD profileAndLevel"},
      {sstp, [](Master& m) { m.sampledSize.height = 1556; }, "supported MPEG-4 SStP displaySize"},
      {sstp, [](Master& m) { m.sampledSize.height = 720, m.bitRate /= 2; }, "supported MPEG-4 SStP bitRate/editRate"},
      {sstp, [](Master& m) { m.rgb = true; }, "valid SStP subsampling/chroma"},
      {"M71RAWHQ", [](Master& m) { m.profileAndLevel = 0x451; }, "valid BrevanRawProfileAndLevel"},
      {"R-ZTA_G_ST_", [](Master& m) { m.profileAndLevel = 0xA61; }, "valid R-ZTAProfileAndLevel"},
      {"VC3_LOW_1920_1080_8", [](Master& m) { m.profileAndLevel = 0; }, "valid VC3 codec string"},
      {"ProRes422_1920_1080", [](Master& m) { m.profileAndLevel = 7; }, "recognised ProRes profile and level"},
      {"AVC_1920_1080_HP@L4", [](Master& m) { m.profileAndLevel = 0x4228; }, "valid AVC profile"},
      {hevc, [](Master& m) { m.profileAndLevel = 0x0378; }, "valid HEVC profile"},
      {hevc, [](Master& m) { m.profileConstraint = 0x3400; },
       "valid HEVC FormatRangeExtension profile constraint flags"},
      {hevc, [](Master& m) { m.tier = 2; }, "valid HEVC tier"},
  };
  for (const auto& row : cases) {
    const Clip clip(row.name, "25p");
    setVideoLayout(*clip.master, 1920, 1080);
    row.spoil(*clip.master);
    EXPECT_EQ(brokenCondition([&] { formatVideoCodec(clip); }), row.condition) << row.name;
  }
}

TEST(VideoLayout, ImpliesSubsamplingAndLineMap) {
  // For DV the subsampling follows the picture and not the name: DV25DATA_411 with 576 lines gives
  // {2, 2}, and DV25DATA_420 with 480 lines gives {4, 1}. Progressive pictures have no second
  // field, so the second number of their line map is 0.
  const struct {
    const char *name, *fps;
    QormPictureSize frame;
    QormSubsampling subsampling;
    QormVideoLineMap lineMap;
  } cases[] = {
      {"VQR50", "50i", {720, 608}, {2, 1}, {7, 320}},
      {"VQR50", "59.94i", {720, 512}, {2, 1}, {7, 270}},
      {"DV25DATA_411", "50i", {720, 576}, {2, 2}, {23, 335}},
      {"DV25DATA_420", "59.94i", {720, 480}, {4, 1}, {23, 285}},
      {"MPEG2HD50_422P@HL", "50i", {1920, 1080}, {2, 1}, {}},
      {"MPEG2HD35_MP@HL", "50p", {1280, 720}, {2, 2}, {26, 0}},
      {"MPEG2HD35_MP@HL", "50p", {1440, 540}, {2, 2}, {42, 0}},
      {"M83RAWSQ", "25p", {4096, 2160}, {}, {42, 0}},
      {"R-ZTA_G_ST_", "25p", {4096, 2160}, {}, {}},
  };
  for (const auto& row : cases) {
    const Clip clip(row.name, row.fps);
    setVideoLayout(*clip.master, row.frame.width, row.frame.height);
    EXPECT_EQ(clip.master->subsampling, row.subsampling) << row.name;
    EXPECT_EQ(clip.master->videoLineMap, row.lineMap) << row.name;
  }
}

TEST(CodecNames, TakeNominalBitRatesOnRequest) {
  Clip clip("AVC_3840_2160_H422IP@L51", "25p");
  // Class 480 is named for 30 pictures a second, so at 25 it comes to 480 * 25 / 30 = 400 Mbit/s.
  // 401 is not its exact rate, so the name has no number until decimalBitRate admits an
  // approximate match.
  clip.master->bitRate = 401'000'000;
  EXPECT_THAT(formatVideoCodec(clip), testing::StartsWith("AVC_"));
  clip.decimalBitRate = true;
  EXPECT_THAT(formatVideoCodec(clip), testing::StartsWith("AVC480_"));
  clip.master->bitRate = 140'000'000;
  // Without the constraint the clip no longer counts as intra-only, and the number is simply the
  // rate in Mbit/s, 140 here.
  clip.master->profileConstraint = 0;
  EXPECT_THAT(formatVideoCodec(clip), testing::StartsWith("AVC140_"));
}

TEST(CodecNames, TellRZTASensorAreas) {
  // Some pairs of sampled and stored size have a short form such as 4K_4:3; the other rows get
  // plain numbers, even 5000_0. The ending 2x goes with an aspect twice that of the samples:
  // 4096/3024 is 256/189, and the row has 512/189. The row after it states the same ratio as
  // 1024/378, with another variant, and its name has no 2x.
  const struct {
    QormPictureSize sampled, stored;
    std::uint16_t code;
    MXFRational aspect;
    std::uint32_t variant;
    const char* name;
  } cases[] = {
      {{4096, 3024}, {4128, 3048}, 0x561, {}, 0, "M71_R-ZTA_ST_4K_4:3"},
      {{4096, 3024}, {4128, 3048}, 0x661, {512, 189}, 0, "M71_R-ZTA_LT_4K_4:3_2x"},
      {{4096, 3024}, {4128, 3048}, 0x561, {1024, 378}, 28, "R-ZTA_I_ST_4K_4:3"},
      {{1920, 1080}, {1936, 1096}, 0x764, {}, 0, "KVC7305_XT_MM_1920_1080"},
      {{5792, 3056}, {5800, 3100}, 0x861, {}, 26, "R-ZTA_H_C1_5.8K_17:9"},
      {{7680, 4320}, {}, 0x961, {}, 12, "R-ZTA_G_C2_7680_4320"},
      {{5000, 0}, {}, 0x561, {}, 12, "R-ZTA_G_ST_5000_0"},
  };
  for (const auto& row : cases) {
    QormDefaultMetadata master;
    master.sampledSize = row.sampled;
    master.storedSize = row.stored;
    master.profileAndLevel = row.code;
    master.aspectRatio = row.aspect;
    EXPECT_EQ(formatRZTACodec(master, row.variant), row.name);
  }
}

}  // namespace
}  // namespace qorm::nrt
