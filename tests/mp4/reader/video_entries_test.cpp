#include <optional>
#include <string>
#include <tuple>

#include "mxf/descriptors/picture_codes.hpp"
#include "support/expect.hpp"
#include "walking.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::FieldsAre;

TEST(MP4Walk, TakesAspectAndBitRateFromTheProfileIfTheyFit) {
  const auto profiled = [](std::uint16_t width, std::uint16_t height, std::uint32_t rate, std::uint32_t aspect) {
    const auto record = recordOf(videoProfile(rate, aspect) + movie({videoTrack(avcEntry(77, "", width, height))}));
    return std::tuple(record.aspectRatio.numerator, record.aspectRatio.denominator, record.bitRate);
  };
  EXPECT_THAT(profiled(1440, 1080, 4'294'967, 0x00040003), FieldsAre(16, 9, 4'294'967'000));
  EXPECT_THAT(profiled(64000, 36000, 4'294'968, 0xFFFFFFFF), FieldsAre(16, 9, 0));
  EXPECT_THAT(profiled(65521, 1, 1, 0xFFFF0001), FieldsAre(0, 0, 1000));
  EXPECT_THAT(profiled(1440, 1080, 1, 0x00040000), FieldsAre(5760, 0, 1000));
}

TEST(MP4Walk, ShapesTheAspectByThePixelsWithoutAProfile) {
  const auto aspectOf = [](std::uint16_t width, std::uint16_t height, const std::string& pasp,
                           const std::string& profile = {}) {
    const auto ratio = recordOf(profile + movie({videoTrack(avcEntry(77, "", width, height, pasp))})).aspectRatio;
    return std::pair(ratio.numerator, ratio.denominator);
  };
  const auto pasp = [](std::uint32_t horizontal, std::uint32_t vertical) {
    return box("pasp", words({horizontal, vertical}));
  };
  EXPECT_THAT(aspectOf(1440, 1080, pasp(4, 3)), FieldsAre(16, 9));
  EXPECT_THAT(aspectOf(720, 576, pasp(16, 15)), FieldsAre(4, 3));
  EXPECT_THAT(aspectOf(720, 576, pasp(64, 45)), FieldsAre(16, 9));
  EXPECT_THAT(aspectOf(720, 576, pasp(0, 45)), FieldsAre(5, 4));
  EXPECT_THAT(aspectOf(720, 576, u32(1) + "pasp" + u64(24) + words({16, 15})), FieldsAre(4, 3));
  EXPECT_THAT(aspectOf(720, 576, ""), FieldsAre(5, 4));
  EXPECT_THAT(aspectOf(1440, 1080, pasp(4, 3), videoProfile(1, 0x00010001)), FieldsAre(4, 3));
}

TEST(MP4Walk, LetsALaterEntryReplaceTheCoding) {
  const auto high422 = avcEntry(122, u32(0xFEFAFA00));
  EXPECT_THAT(recordOf(movie({videoTrack(high422)})).subsampling, FieldsAre(2, 1));
  const auto file = movie({trackOf("vide", {high422, avcEntry()}, 25, 1)});
  EXPECT_THAT(recordOf(file).subsampling, FieldsAre(0, 0));
  EXPECT_EQ(recordOf(file).componentDepth, 8u);
  EXPECT_EQ(subDescriptorOf(file)->getLengthSize(), 2);
}

TEST(MP4Walk, GivesProResTheDepthOfItsFamily) {
  const std::tuple<const char*, std::uint16_t, std::uint32_t> cases[] = {
      {"apco", 1, 10}, {"apcs", 2, 10}, {"apcn", 3, 10}, {"apch", 4, 10}, {"ap4h", 5, 12}, {"ap4x", 6, 12},
  };
  for (const auto& [format, profile, depth] : cases) {
    const auto file = walk(movie({videoTrack(visualEntry(format))}));
    EXPECT_EQ(file.masterMetadata->profileAndLevel, profile) << format;
    EXPECT_EQ(findDescriptor<CDCIPictureDescriptor>(*file.preface)->getComponentDepth(), depth) << format;
  }
}

/// A sequence parameter set of H.265 with its NAL unit header: Main, 4:2:0, 1920 x 1080, with a VUI that makes each
/// picture a field (without aspect, overscan, signal type, chroma sites or timing).
std::string fieldsSequenceSet() {
  return textOf(payload("0 u6=33 u6=0 u3=1 u4=0 u3=0 1 u8=1 u32=0 1001 0*44 u8=93 ue=0 ue=1" + field("ue", 1920) +
                        field("ue", 1080) + " 0 ue=0 ue=0 ue=4 1 ue=0*3 ue=0 ue=3 ue=0*4 0 0 0 0 ue=0 0 0 0 " +
                        "1 0 0 0 0 0 1 1 0 0 0 0"));
}

TEST(MP4Walk, DescribesInterlacedPicturesAsTheCodingOrTheFieldBoxTellsThem) {
  // Frames of fields paired by macroblocks; fields or frames, as x264 fakes interlacing.
  const auto interlacedSet = sequenceParameterSet(100, 1, 0, "0 1"), fakeSet = sequenceParameterSet(100, 1, 0, "0 0");
  const auto avc = [&](const std::string& set, const std::string& siblings = {}) {
    return avcEntry(100, "", 1920, 1080, siblings, set);
  };
  const auto proRes = [](const std::string& siblings) { return visualEntry("apch", siblings, 1920, 1080); };
  const auto fiel = [](std::uint16_t fieldsAndDetail) { return box("fiel", u16(fieldsAndDetail)); };
  const auto hevc = [](std::uint16_t height, const std::string& set, const std::string& siblings = {}) {
    return hevcEntry({u8(0x80 | 33) + u16(1) + nalUnit(set)}, 0, 1920, height, siblings);
  };
  struct Case {
    std::string entry;
    std::uint32_t sampledHeight, storedHeight;
    std::optional<std::uint8_t> fieldDominance;  ///< None for progressive pictures.
  };
  const Case cases[] = {
      // ffmpeg's x264 with +ildct+ilme, in MP4 or MOV: fields of which the coding does not say which comes first.
      {avc(interlacedSet), 540, 544, 1},
      {avc(sequenceParameterSet(100, 1, 0)), 1080, 1088, std::nullopt},
      {avc(fakeSet), 1080, 1088, std::nullopt},
      {avc(sequenceParameterSet(100, 1, 0), fiel(0x0209)), 540, 544, 1},
      {avc(interlacedSet, fiel(0x0100)), 540, 544, 1},
      // ffmpeg's ProRes in MOV with setfield=bff and tff: fields woven into the frame; then stored one after the other.
      {proRes(fiel(0x020E)), 540, 540, 2},
      {proRes(fiel(0x0209)), 540, 540, 1},
      {proRes(fiel(0x0206)), 540, 540, 2},
      {proRes(fiel(0x0201)), 540, 540, 1},
      {proRes(fiel(0x0200)), 540, 540, 1},
      {proRes(fiel(0x0100)), 1080, 1080, std::nullopt},
      {proRes(fiel(0x0309)), 1080, 1080, std::nullopt},
      // HEVC coded as fields, a sample each, is described as its samples are: a model of an edit unit a sample holds
      // no fields of their own. The box of ffmpeg's x265 with setfield says that each sample is a frame of two.
      {hevc(1080, fieldsSequenceSet()), 1080, 1088, std::nullopt},
      {hevc(1080, fieldsSequenceSet(), fiel(0x020E)), 540, 544, 2},
  };
  for (const auto& [entry, sampledHeight, storedHeight, fieldDominance] : cases) {
    SCOPED_TRACE(testing::PrintToString(entry));
    const auto file = movie({videoTrack(entry)});
    const auto record = recordOf(file);
    EXPECT_EQ(record.progressive, !fieldDominance);
    EXPECT_THAT(record.sampledSize, FieldsAre(1920, sampledHeight));
    EXPECT_THAT(record.aspectRatio, FieldsAre(16, 9));
    const auto picture = descriptorsOf(file).picture;
    EXPECT_EQ(picture->getFrameLayout(), fieldDominance ? MXFFrameLayouts::separateFields : MXFFrameLayouts::fullFrame);
    EXPECT_THAT(std::pair(picture->getSampledHeight(), picture->getStoredHeight()),
                FieldsAre(sampledHeight, storedHeight));
    EXPECT_EQ(picture->hasFieldDominance() ? std::optional(picture->getFieldDominance()) : std::nullopt,
              fieldDominance);
  }

  // A later entry, and a later picture track, describe the pictures anew.
  const auto bottomFirst = proRes(fiel(0x020E)), progressive = proRes("");
  const auto picture = descriptorsOf(movie({trackOf("vide", {progressive, bottomFirst}, 25, 1)})).picture;
  EXPECT_EQ(picture->getFieldDominance(), 2);
  EXPECT_FALSE(descriptorsOf(movie({videoTrack(bottomFirst), videoTrack(progressive)})).picture->hasFieldDominance());
  EXPECT_TRUE(recordOf(movie({trackOf("vide", {bottomFirst, progressive}, 25, 1)})).progressive);
}

TEST(MP4Walk, TakesTheSampleFormatOfAVCFromItsConfigurationAndItsSequenceSet) {
  // HandBrake's x264 at 10 bits: High 10, 4:2:0, with a VUI and emulation prevention.
  const auto sps =
      textOf(fromHex("67 6E 00 0D A6 CD 94 14 1F B0 16 A0 A0 20 C8 00 00 03 00 08 00 15 F9 00 78 A1 4C B0"));
  const std::tuple<std::uint8_t, std::string, std::string, std::uint32_t, std::uint32_t, std::uint32_t> cases[] = {
      {110, "", sps, 10, 2, 2},
      {122, "", sequenceParameterSet(122, 2, 2), 10, 2, 1},
      {100, "", sequenceParameterSet(100, 1, 0), 8, 2, 2},
      {66, "", sequenceParameterSet(66, 1, 0), 8, 2, 2},
      // The extension that ffmpeg writes for profile 244 is not read.
      {244, u32(0xFFFAFA00), sequenceParameterSet(244, 3, 2), 10, 1, 1},
      // Where the configuration has its extension, that tells them too, within the same bounds.
      {110, u32(0xFDFAFA00), sequenceParameterSet(110, 1, 2), 10, 2, 2},
      {110, u32(0xFEFAFA00), "sps", 10, 2, 1},
      {110, u32(0xFDFFFA00), sequenceParameterSet(110, 1, 2), 10, 2, 2},
      {110, u32(0xFDFFFA00), "sps", 8, 0, 0},
      // A set that cannot be read, or that tells what the model cannot hold, tells nothing.
      {110, "", sps.substr(0, 1), 8, 0, 0},
      {110, "", sps.substr(0, 2), 8, 0, 0},
      {110, "", sps.substr(0, 5), 8, 0, 0},
      {110, "", "sps", 8, 0, 0},
      {110, "", sps.substr(1), 8, 0, 0},
      {110, "", sequenceParameterSet(110, 1, 7), 8, 0, 0},
      {110, "", sequenceParameterSet(110, 4, 2), 8, 0, 0},
  };
  for (const auto& [profile, extension, set, depth, horizontal, vertical] : cases) {
    const auto record = recordOf(movie({videoTrack(avcEntry(profile, extension, 1920, 1080, {}, set))}));
    EXPECT_EQ(record.componentDepth, depth) << +profile << " " << testing::PrintToString(set);
    EXPECT_THAT(record.subsampling, FieldsAre(horizontal, vertical)) << +profile << " " << testing::PrintToString(set);
  }
  // Where both tell them, they must agree.
  const std::pair<std::string, std::string> disagreeing[] = {
      {avcEntry(110, u32(0xFDFAFA00), 1920, 1080, {}, sequenceParameterSet(110, 2, 0)),
       "4:2:0 at 10 bits in the configuration, 4:2:2 at 8 bits in the sequence parameter set"},
      {avcEntry(122, u32(0xFEF8F800), 1920, 1080, {}, sequenceParameterSet(122, 2, 2)),
       "4:2:2 at 8 bits in the configuration, 4:2:2 at 10 bits in the sequence parameter set"},
  };
  for (const auto& [entry, accounts] : disagreeing) {
    EXPECT_EQ(brokenCondition([&, &refused = entry] { walk(movie({videoTrack(refused)})); }),
              "AVC configuration that agrees with its sequence parameter set: " + accounts);
  }
  // Monochrome by the extension is refused before the parameter sets are read, of which this one is empty; so is
  // monochrome by the sequence set, as GStreamer's configuration of x264's grey pictures tells it, and under an
  // extension that tells otherwise.
  for (const auto& monochrome : {avcEntry(100, u32(0xFCF8F800), 1920, 1080, {}, ""),
                                 avcEntry(100, "", 1920, 1080, {}, sequenceParameterSet(100, 0, 0)),
                                 avcEntry(100, u32(0xFDF8F800), 1920, 1080, {}, sequenceParameterSet(100, 0, 0)),
                                 avcEntry(244, u32(0xFCF8F800), 1920, 1080, {}, sequenceParameterSet(244, 0, 2))}) {
    EXPECT_EQ(thrownMessage<std::invalid_argument>([&] { walk(movie({videoTrack(monochrome)})); }),
              "unsupported subsampling");
  }
}

TEST(MP4Walk, JoinsHEVCArraysOfOneType) {
  const auto file =
      movie({videoTrack(hevcEntry({u8(0x80 | 34) + u16(2) + nalUnit("a") + nalUnit("b"),
                                   u8(0x80 | 32) + u16(1) + nalUnit("v"), u8(34) + u16(1) + nalUnit("c")}))});
  EXPECT_EQ(subDescriptorOf(file)->getParameterSets(),
            (MP4ParameterSets{{32, {true, {{'v'}}}}, {34, {false, {{'a'}, {'b'}, {'c'}}}}}));
  EXPECT_EQ(subDescriptorOf(file)->getLengthSize(), 1);
  EXPECT_EQ(recordOf(file).profileAndLevel, 0x0299);
  EXPECT_EQ(recordOf(file).profileConstraint, 0xC000);
  EXPECT_EQ(recordOf(file).tier, 1);
}

}  // namespace
}  // namespace qorm::test::mp4
