/*
 * Checks the rules that derive labels, levels, sizes and rates from a metadata record against
 * literal values. One helper turns a rule's result into a string, either the end of a label or the
 * text of the condition that the input breaks, so accepted and refused inputs can share a table.
 * Another builds a record and fills in the fields that a case does not name. Several tests also
 * feed a result to the inverse rule and expect the first input back. The tests share constants and
 * helpers but no state.
 */
#include <limits>

#include "product/metadata/codec_rules.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "support/expect.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

using namespace MXFPictureSizes;
using namespace MXFSubsamplings;
using namespace MXFSupportedEditRates;
using test::brokenCondition;

constexpr auto int32Max = std::numeric_limits<std::int32_t>::max();

/// The last three bytes of the label that `rule` gives, or the condition that it breaks.
template <class Rule>
std::string outcome(Rule rule) {
  std::string tail;
  // A label prints as 16 pairs of digits with dots between them, so 13 × 3 = 39 characters stand
  // before byte 13. If the rule breaks a condition, the assignment never happens and the tail
  // stays empty; the result is then the condition alone.
  const auto condition = brokenCondition([&] { tail = toString(rule()).substr(39); });
  return tail + condition;
}

// The default bit rate of 0 does for formats whose label does not depend on it. A format that
// needs one, such as 0x0101 at 25 fps, then breaks its bit rate condition.
QormDefaultMetadata record(QormEssenceFormat format, MXFRational editRate, std::uint32_t bitRate = 0) {
  QormDefaultMetadata metadata;
  metadata.essenceFormat = format;
  metadata.editRate = editRate;
  metadata.bitRate = bitRate;
  metadata.profileAndLevel = 0x14;
  metadata.sampledSize = size720x288;
  metadata.subsampling = chroma422;
  return metadata;
}

TEST(MasterMetadata, StartsWithNothingGiven) {
  QormDefaultMetadata fields;
  const QormMasterMetadata& metadata = fields;
  EXPECT_EQ(metadata.getEssenceFormat(), 0xFFFFU);
  EXPECT_EQ(metadata.getDuration(), -1);
  EXPECT_EQ(metadata.getCreationDate(), MXFTimestamp::zero());
  EXPECT_EQ(metadata.getSourcePackageUID().bytes, util::Bytes(32));
  EXPECT_EQ(metadata.getIdentification().productUID, MXFUID::zero());

  // The getters are called through the reference bound above, so they must show changes made to
  // the fields after it was bound.
  fields.audioTrackChannelCounts = {2, 1};
  fields.audioSamplingRates = {{96000, 1}};
  EXPECT_EQ(metadata.getAudioTrackCount(), 2U);
  EXPECT_EQ(metadata.getAudioTrackChannelCount(1), 1U);
  // An index past the end gives a neutral value instead of a failure: 0 channels here, the rate
  // 0/1 and a default channel status below.
  EXPECT_EQ(metadata.getAudioTrackChannelCount(0xFFFFFFFF), 0U);
  EXPECT_EQ(metadata.getAudioSamplingRate(0), (MXFRational{96000, 1}));
  EXPECT_EQ(metadata.getAudioSamplingRate(1), (MXFRational{0, 1}));
  EXPECT_EQ(metadata.getAES3ChannelStatus(0).bytes, (AES3ChannelStatusData::Array{1}));
}

TEST(ContainerRules, PickThePictureContainerAndRecogniseIt) {
  // Rows with two faults fix the order of the checks: 0x0101 at 24 fps also has bit rate 0, yet
  // the edit rate is what gets reported. The row with 50/2 shows that an edit rate need not be in
  // lowest terms.
  const std::pair<QormDefaultMetadata, std::string> cases[] = {
      {record(0x0101, fps29_97, 40'000'000), "01.04.01"},
      {record(0x0101, fps24), "valid D-10 edit rate"},
      {record(0x0101, fps25), "valid D-10 bit rate"},
      {record(0x0202, {50, 2}, 25'000'000), "02.02.01"},
      {record(0x0202, fps25, 50'000'000), "valid DV bit rate"},
      {record(0x0203, fps60), "04.60.01"},
      {record(0x0203, fps48), "valid edit rate"},
      {record(0x0304, fps23_98), "04.61.07"},
      {record(0x0304, {0, 0}), "valid KM-Proxy edit rate"},
      {record(0x0205, fps120), "01.01.00"},
      {record(0x0206, fps120), "10.60.01"},
      {record(0x0207, fps25), "11.01.00"},
      {record(0x0208, fps25), "1C.01.00"},
      {record(0x0209, fps25), "05.01.05"},
      {record(0x0209, fps30), "05.7F.03"},
      {record(0x020A, fps25), "02.01.00"},
      {record(0x020B, fps25), "20.60.01"},
      {record(0x020C, fps25), "valid essence format"},
  };
  for (const auto& row : cases) {
    // The inner check runs just for rows that yield a container, since a broken condition leaves
    // the lambda before it. It makes sure that the label alone leads back to the picture format.
    EXPECT_EQ(outcome([&] {
                const auto container = getEssenceContainerForFormat(row.first);
                EXPECT_EQ(findPictureFormat(container), getPictureFormat(row.first.essenceFormat));
                return container;
              }),
              row.second);
  }
  // Relies on the first row being a D-10 one. Its label ends in 01.04.01, and the changed copies
  // show which bytes count: a new byte 15 leaves the D-10 rate at 40 Mbit/s, while byte 14 selects
  // the DV rate.
  const auto d10 = getEssenceContainerForFormat(cases[0].first);
  EXPECT_EQ(getD10BitRate(d10.with(15, 0x7F)), 40'000'000U);
  EXPECT_EQ(getDVBitRate(d10.with(13, 2).with(14, 0x51)), 50'000'000U);
  EXPECT_EQ(brokenCondition([&] { getDVBitRate(d10.with(13, 2).with(14, 0x3F)); }), "defined DV bit rate");
}

TEST(ContainerRules, ListEveryContainerOfTheFile) {
  // The third column holds byte 13 of each listed container, in order and with a space after each;
  // the fourth is the outcome for the system container. The two rules are separate: 0x0304 lists
  // 7F but has no system container, and 0x0306 has 7F.01.00 without listing it.
  const std::tuple<QormEssenceFormat, bool, std::string, std::string> cases[] = {
      {0x0101, false, "01 ", "01.01.01"},
      {0x0304, false, "04 0A 7F ", "valid essence format"},
      {0x0306, false, "10 ", "7F.01.00"},
      {0x050B, true, "20 17 0E 7F ", "7F.01.00"},
  };
  for (const auto& [format, anc, mappings, system] : cases) {
    auto metadata = record(format, fps25, 50'000'000);
    metadata.audioChannelCount = 8;
    metadata.ancData = anc;
    std::string listed;
    for (const auto& container : getEssenceContainersForFormat(metadata)) listed += util::to_hex(container[13]) + ' ';
    EXPECT_EQ(listed, mappings);
    EXPECT_EQ(outcome([&] { return getSystemEssenceContainerForFormat(metadata); }), system);
  }
  // Without the eight audio channels set above, the list for 0x0206 has a single entry, equal to
  // the system container.
  EXPECT_EQ(getEssenceContainersForFormat(record(0x0206, fps25)),
            std::vector{getSystemEssenceContainerForFormat(record(0x0206, fps25))});
}

TEST(MPEGRules, FindTheLowestLevel) {
  // An interlaced size gives the height of one field, so 1920x540 is the same load as 1920x1080.
  // The pair marks the limit of level 40 for profile 100: one bit per second above 25,000,000
  // moves it to 41.
  EXPECT_EQ(getAVCLevel(100, size1920x1080, true, fps25, 25'000'000, {}), 40);
  EXPECT_EQ(getAVCLevel(100, size1920x540, false, fps25, 25'000'001, {}), 41);
  EXPECT_EQ(getAVCLevel(100, size3840x2160, true, fps59_94, 1, {}), 52);
  // Tests the limit on the width alone. 448 pixels are 28 macroblocks, and 28² = 784 stays within
  // 8 × 99 = 792 for level 10; 449 pixels round up to 29, and 841 is too much.
  EXPECT_EQ(getAVCLevel(66, {448, 16}, true, fps25, 1, {}), 10);
  EXPECT_EQ(getAVCLevel(66, {449, 16}, true, fps25, 1, {}), 11);
  // 0 means that no level fits. A larger picture at a higher rate got 52 above, so it is the edit
  // rate that is refused here, not the load.
  EXPECT_EQ(getAVCLevel(100, size1920x1080, true, fps47_95, 1, {}), 0);
  // Doubling this field height in 32 bits would wrap to 0 and make the picture look tiny.
  EXPECT_EQ(getAVCLevel(100, {0xFFFFFFFF, 0x80000000}, false, fps25, 1, {}), 0);

  EXPECT_EQ(getMPEG4SStPProfileAndLevel(size1920x540, false, chroma422, 10, fps29_97, 450'000'000), 0xE2);
  EXPECT_EQ(getMPEG4SStPProfileAndLevel(size1920x1080, true, chroma444, 12, fps24, 720'000'000), 0xE3);
  EXPECT_EQ(getMPEG4SStPProfileAndLevel(size1920x1080, true, chroma422, 10, fps50, 750'000'000), 0xE4);
  // 65536 × 65537 wraps to 65536 in 32 bits, which would pass for a small picture; the expected 0
  // demands a wider product.
  EXPECT_EQ(getMPEG4SStPProfileAndLevel({0x10000, 0x10001}, true, chroma422, 10, fps25, 1), 0);
}

TEST(MPEGRules, TranslateAVCCodingsBothWays) {
  const struct {
    std::uint16_t profileAndLevel, constraint;
    QormPictureSize size;
    MXFRational editRate;
    std::uint32_t bitRate;
    const char* coding;
  } cases[] = {
      {0x6428, 0x20, size1920x1080, fps25, 20'000'000, "31.40.01"},
      {0x7A29, 0x00, size1920x1080, fps25, 111'820'800, "31.60.01"},
      {0x7A29, 0x10, size1920x1080, fps25, 111'820'800, "32.31.04"},
      {0x7A2A, 0x10, size1920x1080, fps59_94, 222'167'040, "32.31.03"},
      {0x7A32, 0x10, size1920x1080, fps59_94, 222'167'039, "32.30.01"},
      {0x7A29, 0x10, size1920x540, fps29_97, 226'344'960, "32.32.01"},
      {0x6E20, 0x10, size960x720, fps50, 54'067'200, "32.21.09"},
      {0x6E29, 0x10, size1920x1080, fps25, 111'820'800, "32.20.01"},  // class 100 is not of this profile
      {0x2C28, 0x10, size1920x1080, fps25, 20'000'000, "32.50.01"},
  };
  for (const auto& row : cases) {
    // 540 is the one field height in the table; the other rows hold whole frames.
    const bool progressive = row.size.height != 540;
    // The level is not passed in, only the profile, so it has to be derived again on the way back.
    // The two rows at 59.94 fps with profile 0x7A thus differ in bit rate alone, and one bit per
    // second less loses the class label 32.31.03 for the general 32.30.01.
    const auto& coding = getAVCPictureEssenceCoding(getProfile(row.profileAndLevel), row.constraint, row.size,
                                                    progressive, row.editRate, row.bitRate);
    EXPECT_THAT(toString(coding), testing::EndsWith(row.coding));
    // A coding that fixes its bit rate must supply it, so the call starts from 0: 32.31.04 has to
    // bring back 111,820,800. For other codings the label says nothing about the rate, and the
    // row's own value goes in.
    std::uint32_t bitRate = getAVCIntraBitRate(coding, row.editRate) == 0 ? row.bitRate : 0;
    std::uint16_t profileAndLevel = 0, constraint = 0;
    getAVCProfileAndLevel(coding, row.size, progressive, row.editRate, bitRate, profileAndLevel, constraint);
    EXPECT_EQ(std::tie(profileAndLevel, constraint, bitRate),
              std::tie(row.profileAndLevel, row.constraint, row.bitRate));
  }
  // Too large, negative, zero, without a denominator, and two negatives whose quotient is huge:
  // both functions must answer 0. The coding in the second check is found at 25 fps, so its 0
  // comes from the edit rate.
  for (const MXFRational editRate : {MXFRational{int32Max, 1}, {-25, 1}, {0, 1}, {25, 0}, {-int32Max + 1, -1}}) {
    EXPECT_EQ(getAVCIntraClass(editRate, 111'820'800, size1920x1080, true), 0);
    EXPECT_EQ(getAVCIntraBitRate(*findAVCIntraCoding(100, size1920x1080, true, fps25), editRate), 0U);
  }
}

TEST(MPEGRules, NameMPEGAndHEVCCodings) {
  EXPECT_EQ(outcome([] { return getMPEGPictureEssenceCoding(false, 0x82, false); }), "04.03.00");
  EXPECT_EQ(outcome([] { return getMPEGPictureEssenceCoding(false, 0x46, true); }), "05.03.01");
  EXPECT_EQ(outcome([] { return getMPEGPictureEssenceCoding(false, 0x85, true); }),
            "recognized MPEGHD profileAndLevel");
  EXPECT_EQ(outcome([] { return getMPEGPictureEssenceCoding(true, 0xEB, false); }), "20.10.05");
  // 1556 lines would be 97.25 macroblock rows of 16, so the height grows to 98 rows.
  EXPECT_EQ(getMPEGHDStoredHeight(1556), 1568U);
  // The second argument decides here: the same subsampling has a known siting for 0x0103 but gives
  // 255 for 0x0102.
  EXPECT_EQ(getColourSiting(chroma420, 0x0102), 255);
  EXPECT_EQ(getColourSiting(chroma420, 0x0103), 6);

  const auto* refused = "recognized HEVC profile constraints for picture essence coding";
  // A single bit can change the label: 0x1280 is 0x1200 with 0x0080 added, and 41 becomes 44. No
  // constraints at all are refused, not mapped to a default.
  const std::pair<std::uint16_t, const char*> cases[] = {
      {0x1200, "41.20.01"}, {0x1280, "44.20.01"}, {0x3420, "42.20.01"}, {0x3880, "46.10.01"}, {0x2400, "42.30.01"},
      {0x0080, "46.50.01"}, {0x0000, refused},    {0x0C00, refused},    {0x1010, refused},
  };
  for (const auto& row : cases)
    EXPECT_EQ(outcome([&] { return getHEVCPictureEssenceCoding(4, row.first); }), row.second);
}

TEST(CodecRules, SpellEachCodeInItsLabel) {
  // Counts the codes that survive the way to a label and back. An unknown code leaves its lambda
  // early, and the condition is ignored, so without the total below a code dropped from a table
  // would go unnoticed.
  unsigned known = 0;
  for (std::uint16_t code = 1; code < 0x1000; ++code) {
    brokenCondition([&] {
      const auto& label = getBrevanRawPictureEssenceCoding(code);
      EXPECT_EQ(label[13] << 8 | label[14] << 4 | label[15], code);
      known += getBrevanRawProfileAndLevel(label) == code;
    });
    brokenCondition([&] {
      const auto& label = getRZTAPictureEssenceCoding(code);
      // The first two digits change places here: 0x654 puts 5 in byte 13, 6 in byte 14 and 4 in
      // byte 15.
      EXPECT_EQ(label[14] << 8 | label[13] << 4 | label[15], code);
      known += getRZTAProfileAndLevel(label) == code;
    });
    brokenCondition([&] {
      // The byte holds the distance from 1234, so 1237 is stored as 3.
      EXPECT_EQ(getVC3PictureEssenceCoding(code)[13] + 1234, code);
      known += getVC3ProfileAndLevel(getVC3PictureEssenceCoding(code)) == code;
    });
    brokenCondition([&] { known += getProResProfileAndLevel(getProResPictureEssenceCoding(code)) == code; });
  }
  // One term for each family in the order of the loop. A code added to a table has to be added
  // here too.
  EXPECT_EQ(known, 10U + 7 + 15 + 6);
  EXPECT_EQ(getBrevanRawPictureEssenceCoding(0), getBrevanRawPictureEssenceCoding(0x321));
}

TEST(CodecRules, DeriveSizes) {
  EXPECT_EQ(getBrevanRawStoredWidth(3840, 0x321), 4160U);
  EXPECT_EQ(getBrevanRawStoredHeight(1080, 0x421), 1096U);
  // This code adds 16 to both width and height. 0x661 below is refused for another reason than an
  // unsupported size: the display size does not settle the stored one.
  EXPECT_EQ(getRZTAStoredSize(0x654, size1920x1080), (QormPictureSize{1936, 1096}));
  EXPECT_EQ(brokenCondition([] { getRZTAStoredSize(0x654, size4096x2160); }), "supported 7305 display size");
  EXPECT_EQ(brokenCondition([] { getRZTAStoredSize(0x661, size3840x2160); }),
            "R-ZTA display size unambiguously maps to stored size");
  // Compares encoded bytes, so numerator and denominator must both match, not just the quotient.
  // 6048 and 2534 share the factor 14, which leaves 432/181. A denominator of 0, as for the 16:9
  // size below, stands for no ratio.
  EXPECT_EQ(util::encode(getRawAspectRatio({6048, 2534})), util::encode(MXFRational{432, 181}));
  EXPECT_EQ(getRawAspectRatio({4992, 2808}).denominator, 0);
  EXPECT_EQ(getVC3StoredWidth(1920, 1244), 1440U);
  EXPECT_EQ(brokenCondition([] { getVC3StoredWidth(1440, 1244); }), "recognized VC3 displayWidth");
}

TEST(PictureRules, GiveFixedValuesAndDefaults) {
  // The frame is larger than the active lines: 875,520 is 608 lines of 1440 bytes, not 576. With
  // 10 bits, six pixels take 16 bytes, so a line has 1920 and 983,040 makes 512 lines, not 486.
  EXPECT_EQ(getUncompressedFrameByteCount(size720x288, chroma422, false, 8), 875520U);
  EXPECT_EQ(getUncompressedFrameByteCount(size720x243, chroma422, false, 10), 983040U);
  EXPECT_EQ(getKMProxyDecoderConfiguration(fps25, {32, 18}), test::fromHex("000001040000012005 10400668582120 A31F"));
  EXPECT_EQ(brokenCondition([] {
              getKMProxyDecoderConfiguration(fps25, {0, 0});
            }),
            "valid combination of editRate and aspectRatio");
  EXPECT_EQ(getDefaultAspectRatio(size2048x1080, true), (MXFRational{256, 135}));
  EXPECT_EQ(getDefaultAspectRatio(size1920x1080, false).denominator, 0);

  EXPECT_EQ(getColourRange(10), 897U);
  EXPECT_EQ(getComponentMaxReferenceLevel(10, false), 940U);
  EXPECT_EQ(getComponentMaxReferenceLevel(12, true), 3960U);
  // The full 32-bit range, a case where a plain shift of a 32-bit one by the depth would have no
  // defined result.
  EXPECT_EQ(getComponentMaxReferenceLevel(32, true), 0xFFFFFFFFU);
  for (const auto depth : {7U, 33U}) {
    EXPECT_EQ(brokenCondition([&] { getComponentMinReferenceLevel(depth, true); }), "recognized componentDepth");
  }
}

TEST(Rates, ConvertToBytes) {
  // The rate code sits above the lowest bit, which marks a rate divided by 1.001: 24 fps is 1 × 2
  // = 2, and 59.94 is 6 × 2 + 1 = 13. A rate without a code gives 0.
  EXPECT_EQ(getContentPackageRate({48, 2}), 2);
  EXPECT_EQ(getContentPackageRate(fps59_94), 13);
  EXPECT_EQ(getContentPackageRate({15, 1}), 0);
  // Equals 450,000,000 / 30 / 8, so the nominal 30 counts; dividing by 30000/1001 would give
  // 1,876,875.
  EXPECT_EQ(getEditUnitByteCountForBitRate(fps29_97, 450'000'000), 1'875'000U);
  EXPECT_EQ(brokenCondition([] { getEditUnitByteCountForBitRate({0, 1}, 1); }), "non-zero edit rate numerator");
  // 0x0304 gives 8000 even when the rate passed in is 0/1, while 0x0506 hands back the rate it is
  // given and refuses an empty one.
  EXPECT_EQ(getDefaultAudioSamplingRate(0x0304, {0, 1}), (MXFRational{8000, 1}));
  EXPECT_EQ(getDefaultAudioSamplingRate(0x0506, {44100, 1}), (MXFRational{44100, 1}));
  EXPECT_EQ(brokenCondition([] { getDefaultAudioSamplingRate(0x0506, {}); }), "valid essence format");
}

}  // namespace
}  // namespace qorm
