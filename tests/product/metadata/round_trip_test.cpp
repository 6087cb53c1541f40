/*
 * Sends metadata records through the set model and its bytes and back, and expects nothing to be
 * lost or to drift. The fixture holds the one factory used for coding and parsing. Some tests
 * start from records made in memory and compare bytes or facts after each pass. Others start from
 * clips written by FFmpeg: they condense the parsed header to a record, build a new model from it
 * and compare the two models. The last test records which clips cannot be carried over in full.
 */
#include "mxf/structure/essence_containers.hpp"
#include "product/metadata/models.hpp"
#include "support/clips.hpp"
#include "support/error_recorder.hpp"
#include "support/header_metadata.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class RoundTrip : public testing::Test {
 protected:
  std::string code(const RecordPointer& record) { return codeModel(Model(record).preface, factory); }

  // Takes the whole path: record, sets, bytes, parsed sets, record. Any report from the parser
  // fails the test, even if the values come back right.
  RecordPointer throughBytes(const RecordPointer& record) {
    const auto errors = std::make_shared<ErrorRecorder>();
    auto condensed = Model(parseModel(code(record), factory, errors)).condense();
    EXPECT_THAT(errors->reports, ElementsAre());
    return condensed;
  }

  Model modelOf(const std::filesystem::path& file) {
    return Model(parseModel(headerMetadataOf(readFile(file)), factory));
  }

  ModelFactory factory;
};

TEST_F(RoundTrip, SettlesAfterOnePassInEveryFormat) {
  std::vector records{avcIntraRecord(), studioProfileRecord(), wellFilledRecord(0x0506)};
  // Must run before the loop adds further records, while the 0x0506 one is still last.
  records.back()->audioTrackChannelCounts.clear();  // one stereo AAC track
  for (const auto format : describableFormats()) records.push_back(wellFilledRecord(format));
  // Guards the loop below: a list of formats that shrank would otherwise pass with less tested.
  ASSERT_EQ(records.size(), 3U + 38U);
  for (const auto& first : records) {
    SCOPED_TRACE(util::to_hex(first->essenceFormat));
    // Changes the record itself through the shared pointer, so both values are in place before the
    // first pass.
    first->origin = 4;
    first->ancData = true;
    // The first pass may settle fields that the record left open, so first and second are compared
    // by their bytes and a few chosen fields. By the third record all facts must stay as they are.
    const auto second = throughBytes(first);
    const auto third = throughBytes(second);
    EXPECT_EQ(second->essenceFormat, first->essenceFormat);
    EXPECT_EQ(second->audioChannelCount, first->audioChannelCount);
    EXPECT_EQ(second->profileAndLevel, first->profileAndLevel);
    EXPECT_EQ(second->sampledSize, first->sampledSize);
    // Comparing inside the check keeps long binary strings out of a failure message.
    EXPECT_TRUE(code(second) == code(first));
    EXPECT_TRUE(code(third) == code(second));
    EXPECT_EQ(factsOf(*throughBytes(third)), factsOf(*third));
  }
}

/// A record with no value left to derive.
RecordPointer complete(RecordPointer record) {
  record->sourcePackageName = L"Take 1";
  record->storedSize = {2000, 1100};
  record->videoLineMap = {3, 4};
  record->captureGamma = MXFStandardKeys::transferLinear;
  record->bPictureCount = 3;
  record->origin = 5;
  record->ancData = record->dropFrame = true;
  record->luts = {{1}, {2}, {3}, {4},
                  {5}, {6}, {7}, util::Bytes(0x10000, 8)};  // with small ones alone the parser warns
  // Has to come before the next two lines, which write to entries by index and add none: there
  // must be at least three sampling rates and two channel statuses.
  setSound(*record, {2, 1}, 24);
  record->audioSamplingRates[2] = {96000, 1};
  record->aes3ChannelStatus[1].bytes[0] = 0x8D;
  return record;
}

// Adds the fields that AVC and HEVC have in common. The two flags differ, so a mix-up of the
// parameter sets would be seen.
RecordPointer completeNALStream(QormPictureFormat format) {
  auto record = complete(wellFilledRecord(format));
  record->xmlMetadataSchemeByte = 0;
  record->activeSize = {300, 170};
  record->containerDuration = 6;
  record->profileConstraint = 0x20;
  record->sequenceParameterSetFlag = 0x90;
  record->pictureParameterSetFlag = 0xA0;
  return record;
}

TEST_F(RoundTrip, KeepsEveryValueThatAFormatStores) {
  const auto hevc = completeNALStream(QormPictureFormat::HEVC);
  // The numbers from 7 to 13 are each used once, so no field can pass with its neighbour's value.
  hevc->tier = 7;
  hevc->videoParameterSetFlag = 0xB0;
  hevc->ctuSize = 8;
  hevc->tileUniformSpacingFlag = 1;
  hevc->tileColumnsMinus1 = 9;
  hevc->tileRowsMinus1 = 10;
  hevc->tileWidthMinus1 = {11, 12};
  hevc->tileHeightMinus1 = {13};
  const auto mpeg2 = complete(wellFilledRecord(QormPictureFormat::MPEGHD));
  const auto studio = complete(studioProfileRecord());
  studio->rgb = true;
  studio->subsampling = {1, 1};

  // One flag at a time, so that none can stand in for another.
  constexpr std::array flags{&Record::constantB, &Record::closedGOP, &Record::identicalGOP, &Record::singleSequence,
                             &Record::lowDelay};
  for (const auto& record : {hevc, completeNALStream(QormPictureFormat::AVC), mpeg2, studio}) {
    // The order of the flags matters: AVC and HEVC are tried with the first three, MPEG-2 and the
    // studio profile with all five. A flag that every format keeps belongs before singleSequence.
    // The records are told apart by pointer, not by content.
    for (const auto raised : std::span(flags).first(record == mpeg2 || record == studio ? 5 : 3)) {
      // Raises one flag and lowers the other four, so nothing is left over from the turn before.
      for (const auto flag : flags) (*record).*flag = flag == raised;
      EXPECT_EQ(factsOf(*throughBytes(record)), factsOf(*record));
    }
  }
}

TEST_F(RoundTrip, RecoversAVCIntraFromItsLabel) {
  // The values are decimal: 16 is the constraint 0x10.
  EXPECT_THAT(factsOf(*throughBytes(avcIntraRecord())),
              include("bitRate=111820800 profileConstraint=16 maxGOP=1 bPictureCount=0 constantB=1 lowDelay=1 "
                      "closedGOP=1 identicalGOP=1 singleSequence=0"));
}

TEST_F(RoundTrip, CodesTablesAndXMLLast) {
  const auto record = completeNALStream(QormPictureFormat::AVC);
  SetRecorder recorder;
  parseMetadata(code(record), recorder);
  std::vector<KLVKey> keys;
  // Reads the keys in the order of the bytes, which is what this test is about; the content of the
  // sets does not matter here.
  for (const auto& set : std::span(recorder.sets).last(3)) keys.push_back(set.setKey);
  EXPECT_THAT(
      keys, ElementsAre(factory.getSetKey(typeid(BrevanLookControlSubDescriptor)),
                        factory.getSetKey(typeid(TextBasedDMFramework)), factory.getSetKey(typeid(UTF8TextBasedSet))));
  // The hint is a pseudo property, so its key must not appear anywhere in the coded bytes.
  const auto& hint = MXFPseudoPropertyKeys::primedSetOrderHint.bytes;
  EXPECT_THAT(code(record), testing::Not(HasSubstr(std::string(hint.begin(), hint.end()))));

  // Index 5 is the sixth track of the material package. It depends on the tracks that the
  // completed record asks for, so a change to its sound or ancillary data can move it.
  const auto text =
      std::dynamic_pointer_cast<TextBasedDMFramework>(
          firstOf<DMSegment>(*sequenceOf(*Model(record).material, 5), Sequence::components)->getDMFramework())
          ->getTextBasedObject();
  EXPECT_EQ(text->getTextMIMEMediaType(), L"text/xml");
  EXPECT_EQ(text->getTextLanguageCode(), L"und");
}

// Input 0 is the test picture and input 1 the tone, which is why the options of a row can map 1
// twice to get two sound tracks.
std::filesystem::path encode(const std::string& source, const std::string& options) {
  return clip("record.mxf", "-f lavfi -i testsrc2=" + source + " " + toneInput + options);
}

/// What ffmpeg and the builder must describe alike.
Facts pictureFacts(const PictureDescriptor& picture) {
  using P = PictureDescriptor;
  return factsOf(picture, P::essenceContainer, P::pictureEssenceCoding, P::storedWidth, P::storedHeight,
                 P::displayWidth, P::displayHeight, P::videoLineMap);
}

/// As ffprobe shows it.
std::string probeText(const UMID& umid) {
  // Removes the dots between the bytes, as ffprobe prints one unbroken number.
  auto digits = text(umid);
  std::erase(digits, '.');
  return "0x" + digits;
}

TEST_F(RoundTrip, AgreesWithFilesOfAnotherWriter) {
  const std::string hd = "s=1920x1080:r=25";
  const std::string mpeg50 = "-c:v mpeg2video -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -top 1 ";
  const std::string vc3 = "-t 0.4 -c:v dnxhd -pix_fmt yuv422p -b:v 120M -c:a pcm_s24le";
  const struct {
    std::string source, options;
    QormEssenceFormat format;
    std::uint16_t profileAndLevel;
    // Start timecodes are frame counts. 10:00:00:00 at 25 fps is 36,000 × 25 = 900,000.
    // 01:00:00;00 drops two numbers in 54 of its 60 minutes, so 108,000 − 108 = 107,892. In track
    // numbers the second byte counts the elements of a kind and the last one tells them apart, as
    // in 16020300 and 16020301.
    std::string trackNumbers, facts;
  } files[] = {
      {hd, mpeg50 + "-t 1 -bufsize 17825792 -g 12 -bf 2 -flags +ildct+ilme -c:a pcm_s24le -ac 2 -timecode 10:00:00:00",
       0x0203, 0x82, "0 15010500 16010300",
       "progressive=0 sampledSize=1920x540 storedSize=1920x544 videoLineMap=21,584 aspectRatio=16/9 bitRate=50000000 "
       "maxGOP=12 bPictureCount=2 subsampling=2,1 duration=25 startTimecode=900000 tracks=2 quantizationBits=24"},
      {"s=1280x720:r=30000/1001", "-t 1.001 -c:v mpeg2video -c:a pcm_s16le -timecode '01:00:00;00'", 0x0203, 0x46,
       "0 15010500 16010300", "duration=30 startTimecode=107892 dropFrame=1 videoLineMap=26,0 subsampling=2,2"},
      {"s=720x608:r=25",
       mpeg50 + "-t 1 -g 1 -bufsize 2000000 -rc_init_occupancy 2000000 -flags +ildct+low_delay -intra_vlc 1 "
                "-non_linear_quant 1 -qmax 12 -dc 10 -ps 1 -aspect 4:3 -c:a pcm_s24le -ac 4 -f mxf_d10",
       0x0101, 0, "0 5010100 6011000",
       "bitRate=50000000 sampledSize=720x288 storedSize=720x304 videoLineMap=7,320 aspectRatio=4/3 tracks=4"},
      {"s=720x576:r=25", "-t 1 -c:v dvvideo -pix_fmt yuv420p -aspect 4:3 -c:a pcm_s16le -ac 2", 0x0202, 0,
       "0 18010100 16010300 18010100", "bitRate=25000000 sampledSize=720x288 subsampling=2,2 videoLineMap=23,335"},
      {hd, "-t 1 -c:v libx264 -preset fast -pix_fmt yuv420p -c:a pcm_s24le", 0x0206, 0x6428, "0 15010500 16010300",
       "storedSize=1920x1088 bitRate=0 maxGOP=0 decodingDelay=255"},
      {hd,
       "-t 0.4 -c:v libx264 -pix_fmt yuv422p10le -avcintra-class 100 -color_primaries bt709 -color_trc bt709 "
       "-colorspace bt709 -c:a pcm_s24le",
       0x0206, 0x7A29, "0 15010500 16010300", "profileConstraint=16 bitRate=111820800 maxGOP=1 componentDepth=10"},
      {hd, vc3 + " -map 0 -map 1 -map 1", 0x0207, 1237, "0 15010C00 16020300 16020301", "tracks=1,1"},
      {hd, vc3 + " -flags +ildct", 0x0207, 1242, "0 15010C00 16010300", "sampledSize=1920x540"},
      {hd, "-t 0.2 -c:v prores -profile:v 3 -c:a pcm_s24le", 0x0208, 4, "0 15011700 16010300",
       "componentDepth=10 subsampling=2,1"},
  };
  for (const auto& row : files) {
    SCOPED_TRACE(row.options);
    const auto file = encode(row.source, row.options);
    const auto theirs = modelOf(file);
    const auto record = theirs.condense();
    EXPECT_EQ(record->essenceFormat, row.format);
    EXPECT_EQ(record->profileAndLevel, row.profileAndLevel);
    // Adds the facts that all rows share; the space in front keeps them apart from the row's last
    // fact. Version 259 is 0x0103.
    EXPECT_THAT(factsOf(*record), include(row.facts + " version=259 indexSID=2 bodySID=1 origin=0"));

    // ffprobe reads the same file independently, so an error in our own parser cannot hide in both
    // package identifiers.
    const auto tags = run("ffprobe -v error -show_entries format_tags:stream_tags " + quote(file));
    EXPECT_THAT(tags, HasSubstr("material_package_umid=" + probeText(record->materialPackageUID)));
    EXPECT_THAT(tags, HasSubstr("file_package_umid=" + probeText(record->sourcePackageUID)));

    // Builds a second set of descriptors from the condensed record alone, so agreement shows that
    // the record kept what the picture needs.
    const Model ours(record);
    EXPECT_EQ(pictureFacts(*ours.picture), pictureFacts(*theirs.picture));
    EXPECT_EQ(trackNumbersOf(*ours.source), row.trackNumbers);
    // The file's numbers need only be the start of the expected ones: the built package may have
    // further tracks, but after those of the file.
    EXPECT_THAT(row.trackNumbers, testing::StartsWith(trackNumbersOf(*theirs.source)));
  }
}

TEST_F(RoundTrip, HasLimitsWithFilesOfAnotherWriter) {
  // Parsing works; it is the step to a record that fails, because the picture coding label has no
  // known VC3 code.
  const auto dnxhr = modelOf(encode("s=640x360:r=25", "-t 0.04 -c:v dnxhd -pix_fmt yuv422p -profile:v dnxhr_lb"));
  EXPECT_EQ(brokenCondition([&] { dnxhr.condense(); }), "recognized VC3 picture essence coding");

  const auto dv50 = modelOf(encode("s=720x576:r=25", "-t 0.04 -c:v dvvideo -pix_fmt yuv422p")).condense();
  EXPECT_EQ(dv50->bitRate, 50'000'000U);
  // Reading goes further than writing here: 50 Mbit/s comes through into the record, but no
  // container can be chosen for it when the model is built again.
  EXPECT_EQ(brokenCondition([&] { code(dv50); }), "valid DV bit rate");

  // DV-based 25 Mbit/s (SMPTE ST 314) comes back as IEC DV.
  const auto dvBased = modelOf(encode("s=720x480:r=30000/1001", "-t 0.04 -c:v dvvideo -pix_fmt yuv411p"));
  EXPECT_EQ(dvBased.picture->getEssenceContainer()[containerVariantByte], 0x40);
  EXPECT_EQ(Model(dvBased.condense()).picture->getEssenceContainer()[containerVariantByte], 0x01);

  // The null that ends the name in the file stays part of the string. It is added as a character
  // because a literal would end before it.
  EXPECT_EQ(dv50->identification.companyName, std::wstring(L"FFmpeg") + L'\0');

  // 65535 is 0xFFFF, the value of a record in which no format was set, so a clip with sound alone
  // gives no format and no channels.
  EXPECT_THAT(factsOf(*modelOf(soundAtomClip()).condense()), include("essenceFormat=65535 audioChannelCount=0"));
  // A duration of −1 means unknown and is also what a new record starts with.
  EXPECT_EQ(modelOf(streamedMPEG2Clip()).condense()->duration, -1);
}

}  // namespace
}  // namespace qorm::test
