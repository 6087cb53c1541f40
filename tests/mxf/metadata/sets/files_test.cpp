/*
 * Runs the core factories over clips that ffmpeg wrote: parses their header metadata into a model,
 * checks known values, and codes the model back. The recoded header is compared set by set with
 * the original and also read by ffprobe, ffmpeg and mediainfo. The fixture's `parse` collects
 * reports in a shared recorder, so `findings` and `lengthForms` describe the latest parse.
 */
#include <qorm/mxf/metadata/sets/factories.hpp>

#include "support/clips.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

namespace Keys = MXFStandardKeys;
using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class CoreFiles : public testing::Test {
 protected:
  std::shared_ptr<Preface> parse(const std::string& file) {
    // Without this, the reports of an earlier parse in the same test would be counted again.
    errors->reports.clear();
    return test::parseModel(test::headerMetadataOf(file), factory, errors);
  }

  /// The reports besides the warnings of ffmpeg's shortest-form lengths.
  std::vector<std::string> findings() const {
    // Filters a copy, so `lengthForms` still sees the warnings that are dropped here.
    auto reports = errors->reports;
    std::erase_if(reports, [](const auto& report) { return report.starts_with("warning: non-standard BER"); });
    return reports;
  }

  /// The last word of each report.
  std::string lengthForms() const {
    std::string forms;
    // The space stays in front of the word, which is why the expected strings begin with one.
    for (const auto& report : errors->reports) forms += report.substr(report.rfind(' '));
    return forms;
  }

  const std::string d10 = test::readFile(test::d10Clip());
  MXFFormatMetadataModelFactory factory;
  std::shared_ptr<test::ErrorRecorder> errors = std::make_shared<test::ErrorRecorder>();
};

TEST_F(CoreFiles, D10IsKnownCompletely) {
  const auto preface = parse(d10);
  EXPECT_EQ(lengthForms(), " 0x81 0x01 0x81 0x01 0x81 0x01 0x01 0x01");
  EXPECT_THAT(findings(), IsEmpty());

  EXPECT_EQ(preface->getVersion(), 0x0103);
  EXPECT_EQ(toString(preface->getInstanceUID()), "adab4424-2f25-4dc7-92ff-000b00000000");
  // The `s` suffix keeps the NUL in the literal. The file stores a terminator and the parser hands
  // it on as part of the text.
  EXPECT_EQ(preface->getIdentificationAt(0)->getProductName(), L"OP1a Muxer\0"s);
  const auto storage = preface->getContentStorage();
  ASSERT_EQ(storage->getPackageCount(), 2U);
  const auto track = std::dynamic_pointer_cast<TimelineTrack>(storage->getPackageAt(1)->getTrackAt(2));
  // 25 units at 25 per second make one second of sound.
  EXPECT_EQ(track->getEditRate(), (MXFRational{25, 1}));
  EXPECT_EQ(track->getSegment()->getDuration(), 25);
  EXPECT_EQ(track->getSegment()->getDataDefinition(), Keys::soundDataDefinition);
  EXPECT_EQ(storage->getEssenceContainerDataAt(0)->getBodySID(), 1U);
  EXPECT_EQ(storage->getEssenceContainerDataAt(0)->getIndexSID(), 2U);

  const auto picture = test::findDescriptor<CDCIPictureDescriptor>(*preface);
  // The heights count the lines of one field: 304 stored, 16 more than the 288 displayed. The
  // aspect ratio below covers both fields as stored, 720 / (2 × 304) = 45/38.
  EXPECT_THAT((std::vector{picture->getStoredWidth(), picture->getStoredHeight(), picture->getDisplayHeight(),
                           picture->getComponentDepth(), picture->getHorizontalSubsampling(),
                           picture->getBlackReferenceLevel(), picture->getWhiteReferenceLevel()}),
              ElementsAre(720, 304, 288, 8, 2, 16, 235));
  EXPECT_THAT(picture->getVideoLineMap(), ElementsAre(7, 320));
  EXPECT_EQ(picture->getAspectRatio(), (MXFRational{45, 38}));
  const auto sound = test::findDescriptor<SoundDescriptor>(*preface);
  EXPECT_EQ(sound->getAudioSamplingRate(), (MXFRational{48000, 1}));
  EXPECT_EQ(sound->getQuantizationBits(), 16U);
}

TEST_F(CoreFiles, DVIsKnownCompletely) {
  const auto dv = test::readFile(test::dvClip());
  parse(dv);
  EXPECT_EQ(lengthForms(), " 0x81 0x01 0x81 0x01 0x01");
  EXPECT_THAT(findings(), IsEmpty());
  // Counts the sets without a factory in between. Together with the empty findings this shows that
  // none of the 19 was dropped.
  test::SetRecorder read;
  test::parseMetadata(test::headerMetadataOf(dv), read);
  EXPECT_EQ(read.sets.size(), 19U);
}

TEST_F(CoreFiles, EveryPropertyOfD10IsCodedBackWithItsBytesAndTag) {
  test::SetRecorder read;
  test::parseMetadata(test::headerMetadataOf(d10), read);
  EXPECT_EQ(read.entries.size(), 100U);
  ASSERT_EQ(read.sets.size(), 27U);
  // The last byte of the batch header is the low byte of the item length. The coder writes 16, the
  // size of a label, even for an empty batch, so the expected value is adjusted to that.
  read.sets[0].properties.at(Keys::Preface::dmSchemes.ul).back() = 16;  // ffmpeg's empty batch has item length 0

  test::SetRecorder coded;
  MXFMetadataModelCoder coder(coded, factory);
  const auto preface = parse(d10);
  coder.model({preface});
  // 1450 is a primer pack of 79 entries: 20 bytes of key and length, 8 of batch header and 79 ×
  // 18. The file's own primer has 100.
  EXPECT_EQ(coder.modelSize({preface}, fourByteBERForm), MXFMetadataModelSize(1450, 3366));
  for (const auto& set : read.sets) {
    // Looks for equal properties anywhere, since the coder may write the sets in another order
    // than the file.
    EXPECT_THAT(coded.sets, testing::Contains(testing::Field(&MXFPrimedSet::properties, set.properties))) << set.setKey;
  }
  for (const auto& entry : coded.entries) {
    // Tags from 0x8000 on are allocated anew by the coder and may differ from the file's. Those
    // below are static and have to agree.
    if (entry.localTag < 0x8000) {
      EXPECT_THAT(read.entries, testing::Contains(entry)) << entry.ul;
    }
  }
}

TEST_F(CoreFiles, OtherProgramsReadARecodedHeaderAlike) {
  const auto recoded = test::withModel(d10, parse(d10), factory);
  // The primer pack ends at 1450. The preface has version 0x0103 and is therefore aligned, which
  // puts its key at 1536 and its value 20 bytes later.
  EXPECT_EQ(parse(recoded)->getStartStreampos(), 1536 + 20);
  EXPECT_THAT(errors->reports, IsEmpty());

  const test::ScratchFile file("recoded.mxf", recoded);
  // Both commands run on the recoded file and on the original clip, and their outputs must match:
  // first the streams and tags, then a hash of the copied essence.
  for (const auto& [before, after] : {std::pair{"ffprobe -v error -show_streams -show_entries format_tags ", ""},
                                      {"ffmpeg -v error -i ", " -map 0 -c copy -f md5 -"}}) {
    EXPECT_EQ(test::run(before + file.quoted() + after), test::run(before + test::quote(test::d10Clip()) + after));
  }
  // mediainfo gives the height of the frame, 2 × 288 = 576.
  EXPECT_EQ(test::run("mediainfo '--Inform=Video;%Format% %Width% %Height% %FrameCount%' " + file.quoted()),
            "MPEG Video 720 576 25\n");
}

TEST_F(CoreFiles, UnknownSetsAreDroppedAndTextIsKeptWhole) {
  const auto clip = test::clip("named.mxf",
                               "-f lavfi -i testsrc2=s=352x288:r=25 -f lavfi -i sine=r=48000 -t 0.1 -c:v mpeg2video "
                               "-c:a pcm_s16le -fflags +bitexact -metadata material_package_name='Clip😀'");
  const auto preface = parse(test::readFile(clip));
  // Two sets have keys that no core factory knows. They are reported and dropped, a reference is
  // left without its object, and the descriptor below ends up with no sub-descriptors.
  EXPECT_THAT(findings(),
              ElementsAre(testing::EndsWith("(dark) metadata - 06.0E.2B.34.02.53.01.01.0D.01.01.01.01.01.51.00"),
                          testing::EndsWith("47.00"),
                          "warning: model has dangling references - adab4424-2f25-4dc7-92ff-000e00000000"));
  EXPECT_EQ(test::findDescriptor<MultipleDescriptor>(*preface)->getSubDescriptorCount(), 0U);
  // The emoji lies beyond 16 bits and is stored in UTF-16 as the pair D83D DE00, which has to come
  // back as one character.
  EXPECT_EQ(preface->getContentStorage()->getPackageAt(0)->getName(), L"Clip\U0001F600\0"s);
}

}  // namespace
}  // namespace qorm
