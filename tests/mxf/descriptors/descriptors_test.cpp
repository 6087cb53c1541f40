/*
 * Checks that descriptors keep their properties when they are coded and parsed, and that the
 * default picture descriptors match those in real files. Clips are made, their header metadata is
 * parsed into a model through a registry of factories, and the descriptors found there are
 * compared with known values. Other tests build a descriptor by hand and look at its coded bytes
 * by local tag. Models that cannot be coded, and labels that have no defaults, must break a named
 * condition.
 */
#include <qorm/mxf/descriptors/factories.hpp>

#include "mxf/descriptors/default_descriptors.hpp"
#include "mxf/descriptors/mpeg_labels.hpp"
#include "support/clips.hpp"
#include "support/factory_round_trip.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

using test::brokenCondition;
using test::fromHex;
using testing::ElementsAre;

class Descriptors : public testing::Test {
 protected:
  std::shared_ptr<Preface> parse(const std::filesystem::path& clip) {
    return test::parseModel(test::headerMetadataOf(test::readFile(clip)), factory);
  }

  /// The coded properties of `object` by local tag.
  std::map<std::uint16_t, util::Bytes> codedByTag(const std::shared_ptr<MetadataRoot>& object) {
    // The recorder gets the primer entries and the sets, with `object` as the first set. The
    // primer also covers the sets that `object` refers to, so a tag used by one of those alone
    // appears here with an empty value.
    test::SetRecorder out;
    MXFMetadataModelCoder(out, factory).model({object});
    std::map<std::uint16_t, util::Bytes> values;
    for (const auto& [tag, label] : out.entries) values[tag] = out.sets.at(0).properties[label];
    return values;
  }

  // The format factory has to stay first in this list, because EverySetRoundTrips leaves out the
  // first one.
  MXFMetadataFactoryRegistry factory{
      makeFactories<MXFFormatMetadataModelFactory, MXFAES3MetadataModelFactory, MXFMPEGMetadataModelFactory,
                    MXFVBIANCMetadataModelFactory, MXFBrevanTQWLModelFactory, MXFBrevanTQWLPrivateModelFactory,
                    MP4BrevanMetadataModelFactory>()};
};

// Puts what the default descriptors must share with a real file into one tuple, so that a single
// comparison covers it. Properties left out here, such as the colour siting, may differ.
auto geometry(const CDCIPictureDescriptor& d) {
  return std::tuple(d.getSampleRate(), d.getStoredWidth(), d.getStoredHeight(), d.getDisplayHeight(),
                    d.getDisplayYOffset(), d.getVideoLineMap(), d.getPictureEssenceCoding(), d.getComponentDepth(),
                    d.getHorizontalSubsampling(), d.getVerticalSubsampling());
}

TEST_F(Descriptors, EverySetRoundTrips) {
  MXFFormatMetadataModelFactory targets;
  // The first factory is skipped, and one of its type serves as `targets` instead. The cast is to
  // a reference, so a family of another type throws rather than being passed over.
  for (const auto& family : std::span(factory.getFactories()).subspan(1)) {
    test::expectEverySetRoundTrips(dynamic_cast<MXFMetadataModelFactory&>(*family), targets);
  }
}

TEST_F(Descriptors, MPEGPropertiesAreFoundByLabelAndSurviveRecoding) {
  const auto preface = parse(test::op1aClip());
  const auto video = test::findDescriptor<MPEGVideoDescriptor>(*preface);
  EXPECT_EQ(video->getBitRate(), 5'000'000U);
  EXPECT_EQ(video->getProfileAndLevel(), 0x48);
  EXPECT_EQ(video->getMaxGOP(), 12);
  EXPECT_EQ(video->getBPictureCount(), 2);
  EXPECT_FALSE(video->getLowDelay() || video->getClosedGOP());
  EXPECT_EQ(video->getPictureEssenceCoding(), MXFMPEGLabels::mpeg2MainMainLongGOP);

  // Puts the parsed model back into the file. Equal frame digests show that the recoded header
  // still describes the same essence.
  const test::ScratchFile recoded("recoded.mxf", test::withModel(test::readFile(test::op1aClip()), preface, factory));
  EXPECT_EQ(test::frameDigests(recoded.path()), test::frameDigests(test::op1aClip()));
}

TEST_F(Descriptors, AVCAndPCMAreDescribed) {
  const auto preface = parse(test::avcClip());
  const auto picture = test::findDescriptor<CDCIPictureDescriptor>(*preface);
  EXPECT_EQ(picture->getPictureEssenceCoding(), MXFMPEGLabels::avcHigh);
  EXPECT_TRUE(MXFMPEGLabels::avcFamily.matches(picture->getPictureEssenceCoding()));
  const auto avc = std::dynamic_pointer_cast<AVCVideoSubDescriptor>(picture->getGenericSubDescriptorAt(0));
  EXPECT_THAT((std::vector{avc->getProfile(), avc->getLevel(), avc->getDecodingDelay()}), ElementsAre(100, 30, 0xFF));

  const auto aes3 = test::findDescriptor<AES3AudioDescriptor>(*preface);
  EXPECT_EQ(aes3->getBlockAlign(), 6);
  // Bytes per second are the block size times the sample rate: 6 * 48000 = 288000 here, and 2 *
  // 48000 = 96000 for the wave descriptor below.
  EXPECT_EQ(aes3->getAverageBytesPerSecond(), 288000U);
  EXPECT_FALSE(aes3->hasFixedChannelStatusData());

  const auto wave = test::findDescriptor<WaveAudioDescriptor>(*parse(test::soundAtomClip()));
  EXPECT_EQ(wave->getBlockAlign(), 2);
  EXPECT_EQ(wave->getAverageBytesPerSecond(), 96000U);
}

TEST_F(Descriptors, StaticTagsFrom8000hAreKeptAndMayCollide) {
  const auto hevc = HEVCVideoSubDescriptor::create();
  hevc->setProfileConstraint(0x8000);
  hevc->setTileWidthMinus1({959, 959});
  const auto coded = codedByTag(hevc);
  EXPECT_EQ(coded.at(0x800A), fromHex("8000"));
  // Not set above, but coded all the same, with a value of zero.
  EXPECT_EQ(coded.at(0x800C), fromHex("00"));
  // An array is coded as its element count, the element size and then the elements: two of 2
  // bytes, with 959 as 03BF.
  EXPECT_EQ(coded.at(0x8019), fromHex("00000002 00000002 03BF 03BF"));

  const auto video = MPEGVideoDescriptor::create();
  const auto mpeg4 = MPEG4VideoSubDescriptor::create();
  video->addGenericSubDescriptor(mpeg4);
  video->setBitRate(50'000'000);
  // 50,000,000 is 0x02FAF080. The sub-descriptor has no bit rate yet, so nothing else claims tag
  // 0x8008.
  EXPECT_EQ(codedByTag(video).at(0x8008), fromHex("02FAF080"));
  // Now both descriptors need tag 0x8008 for properties with different labels. A primer maps a tag
  // to one label, so the model cannot be coded.
  mpeg4->setBitRate(1);
  EXPECT_EQ(brokenCondition([&] { codedByTag(video); }), "consistent primer entry");
}

TEST_F(Descriptors, ALookUpTableMayExceedTwoByteLengths) {
  const auto look = BrevanLookControlSubDescriptor::create();
  // A two-byte length ends at 65,535, so 100,000 bytes survive only if the set is coded with
  // longer lengths.
  look->setLUTData3({util::Bytes(100'000, 7)});
  test::SetRecorder read;
  test::parseMetadata(test::codeModel(look, factory), read);
  const auto parsed = std::dynamic_pointer_cast<BrevanLookControlSubDescriptor>(factory.parse(read.sets.at(0)).first);
  EXPECT_TRUE(parsed->getLUTData3() == look->getLUTData3());
  // Byte 5 of a set key tells how tags and lengths are coded. The factory refuses its own key with
  // another form there, since it would misread the lengths.
  EXPECT_FALSE(factory.canParse(read.sets[0].setKey.with(5, 0x53)));
}

TEST_F(Descriptors, MP4ParameterSetsAreCodedButNeverWrittenAsMXF) {
  // Listed as 34, 33 but coded in ascending order, 0x21 before 0x22. After the type and the flag
  // come the number of units and, for each unit, its byte count, an element size of 1 and the
  // bytes.
  const MP4ParameterSets sets{{34, {true, {{0x68}}}}, {33, {false, {{0x67, 0x42}}}}};
  const auto bytes = fromHex("00000002  21 00 00000001 00000002 00000001 6742  22 01 00000001 00000001 00000001 68");
  EXPECT_EQ(util::encode(sets), bytes);
  EXPECT_EQ(util::decode<MP4ParameterSets>(bytes), sets);
  // Each input has a count of 0xFFFFFFFF at another level: parameter sets, units, then bytes of a
  // unit. Decoding must stop where the input ends.
  for (const auto* hostile : {"FFFFFFFF", "00000001 21 00 FFFFFFFF", "00000001 21 00 00000001 FFFFFFFF 00000001"}) {
    EXPECT_EQ(brokenCondition([&] { util::decode<MP4ParameterSets>(fromHex(hostile)); }), "successful get()");
  }
  EXPECT_EQ(brokenCondition([&] { test::codeModel(MP4VideoSubDescriptor::create(), factory); }), "valid local set key");
}

TEST_F(Descriptors, DefaultsAgreeWithRealFiles) {
  const auto d10 = test::findDescriptor<CDCIPictureDescriptor>(*parse(test::d10Clip()));
  EXPECT_EQ(geometry(*createD10PictureDescriptor(d10->getEssenceContainer())), geometry(*d10));

  // The pixel formats differ in chroma subsampling, which `geometry` includes, so a default chosen
  // for the wrong label shows up.
  for (const std::string format : {"yuv420p", "yuv411p", "yuv422p"}) {
    const auto clip =
        test::clip("dv.mxf", "-f lavfi -i testsrc2=s=720x576:r=25 -frames:v 1 -c:v dvvideo -pix_fmt " + format);
    const auto dv = test::findDescriptor<CDCIPictureDescriptor>(*parse(clip));
    EXPECT_EQ(geometry(*createDVPictureDescriptor(dv->getEssenceContainer(), 0x0103)), geometry(*dv)) << format;
  }
}

TEST(DefaultDescriptors, FollowTheLineStandardAndRefuseOtherLabels) {
  constexpr auto d10 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.01.06.7F"_ul;
  constexpr auto dv = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.02.02.01"_ul;
  // This label is for 525 lines, hence 30000/1001. The display offset and height add up to the
  // stored height: 13 + 243 = 256.
  EXPECT_EQ(geometry(*createD10PictureDescriptor(d10)),
            std::tuple(MXFRational{30000, 1001}, 720U, 256U, 243U, 13, std::vector{7, 270},
                       "06.0E.2B.34.04.01.01.01.04.01.02.02.01.02.01.06"_ul, 8U, 2U, 1U));
  // The same label gives another colour siting for 0x0102 than for 0x0103.
  EXPECT_EQ(createDVPictureDescriptor(dv, 0x0102)->getColourSiting(), 0xFF);
  EXPECT_EQ(createDVPictureDescriptor(dv, 0x0103)->getColourSiting(), 5);
  const auto lines525 = createDVPictureDescriptor(dv.with(14, 0x40), 0x0103);
  EXPECT_EQ(lines525->getColourSiting(), 0);
  EXPECT_THAT(lines525->getVideoLineMap(), ElementsAre(23, 285));

  EXPECT_EQ(brokenCondition([&] { createD10PictureDescriptor(dv); }), "valid D-10 essence container");
  EXPECT_EQ(brokenCondition([&] { createDVPictureDescriptor(d10, 0); }), "valid DV essence container");
  // Passes as a DV label, unlike the D-10 one above, but has no defaults, so a different condition
  // breaks.
  EXPECT_EQ(brokenCondition([&] { createDVPictureDescriptor(dv.with(14, 0x60), 0); }),
            "supported DV essence container");
}

}  // namespace
}  // namespace qorm
