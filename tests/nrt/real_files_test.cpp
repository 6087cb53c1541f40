/*
 * Makes short clips with ffmpeg options, turns the header metadata of each into a non-real-time
 * metadata record and checks the XML written from it. Data runs from the encoded file through
 * recordOf to expectDocument, which looks for fragments of the text and then parses that text and
 * writes it again. The encoder options therefore decide the expected values, and changing one
 * means changing the other.
 */
#include <qorm/mxf/descriptors/factories.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "nrt/client/xml_text.hpp"
#include "support/clips.hpp"
#include "support/expect.hpp"
#include "support/header_metadata.hpp"

namespace qorm {
namespace {

using testing::HasSubstr;

const std::string hdInput = "-f lavfi -i testsrc2=s=1920x1080:r=25 ";

// Sets only the time zone and the master metadata. The zone shows in the dates: a creation time of
// 01:00Z is written as 10:00+09:00.
NonRealTimeMetadata recordOf(const std::filesystem::path& clip) {
  MXFMetadataFactoryRegistry factory{
      makeFactories<MXFFormatMetadataModelFactory, MXFAES3MetadataModelFactory, MXFMPEGMetadataModelFactory>()};
  NonRealTimeMetadata record;
  record.timeZone = "+09:00";
  record.masterMetadata =
      createQormMasterMetadata(test::parseModel(test::headerMetadataOf(test::readFile(clip)), factory));
  return record;
}

/// Checks that the clip's document has all of `fragments`, and that parsing it loses nothing.
void expectDocument(const std::filesystem::path& clip, std::initializer_list<std::string> fragments) {
  const auto xml = test::toXML(recordOf(clip));
  for (const auto& fragment : fragments) EXPECT_THAT(xml, HasSubstr(fragment));
  // Compares texts rather than records, so a value that the parser drops is missing from the
  // second text.
  EXPECT_EQ(test::toXML(test::fromXML(xml)), xml);
}

TEST(NonRealTimeDocument, DescribesMPEG2Files) {
  const auto full =
      test::clip("hd422.mxf",
                 hdInput + test::toneInput +
                     "-t 1 -c:v mpeg2video -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -bufsize 17825792 -g 12 "
                     "-bf 2 -flags +ildct+ilme -top 1 -c:a pcm_s24le -timecode 10:00:00:00");
  const auto umid =
      test::run("ffprobe -v error -show_entries format_tags=material_package_umid -of csv=p=0 " + test::quote(full));
  // The substring skips the 0x in front of the UMID and keeps 64 hex digits, which are 32 bytes,
  // without the line end. Time codes stand in the order frames, seconds, minutes, hours:
  // 10:00:00:00 is 00000010, and frame 24, the last of the 25, is 24000010. The rate 50i counts
  // fields, two for each of the 25 frames.
  expectDocument(full, {"umidRef=\"" + umid.substr(2, 64) + '"',
                        R"(<Duration value="25"/><LtcChangeTable tcFps="25">)"
                        R"(<LtcChange frameCount="0" value="00000010" status="increment"/>)"
                        R"(<LtcChange frameCount="24" value="24000010" status="end"/>)",
                        R"("MPEG2HD50CBR_1920_1080_422P@HL" captureFps="50i" formatFps="50i")",
                        R"(pixel="1920" numOfVerticalLine="1080" aspectRatio="16:9")",
                        R"("1"><AudioRecPort port="MXF" audioCodec="LPCM24" trackDst="CH1" samplingRate="48000"/>)"});

  // The picture has 1440 samples a line but is shown at 16:9, so the aspect ratio cannot come from
  // the stored size alone.
  const auto thin =
      test::clip("hd1440.mxf",
                 "-f lavfi -i testsrc2=s=1440x1080:r=25 -t 0.2 -c:v mpeg2video -pix_fmt yuv420p -b:v 25M -minrate 25M "
                 "-maxrate 25M -bufsize 7340032 -aspect 16:9 -flags +ildct+ilme -top 1 "
                 "-metadata creation_time=2014-01-20T01:00:00Z");
  expectDocument(thin, {"MPEG2HD25CBR_1440_1080_MP@H-14", R"(aspectRatio="16:9")",
                        R"(<CreationDate value="2014-01-20T10:00:00+09:00"/>)"});
  // The bit rate of this clip has no codec name, so writing must stop at that condition instead of
  // naming a codec.
  EXPECT_EQ(test::brokenCondition([] { test::toXML(recordOf(test::mpeg2Clip())); }), "supported MPEG HD bitRate");
}

TEST(NonRealTimeDocument, DescribesIntraOnlyFiles) {
  // With only I-frames at 50 Mbit/s and 25 frames a second, a frame gets 2,000,000 bits, which is
  // the buffer size given here. The height stays at the stored 608 lines, and four channels make
  // CH4 the last track.
  const auto d10 =
      test::clip("d10-4x3.mxf",
                 "-f lavfi -i testsrc2=s=720x608:r=25 " + test::toneInput +
                     "-t 0.2 -c:v mpeg2video -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 "
                     "-rc_init_occupancy 2000000 -g 1 -flags +ildct+low_delay -top 1 -intra_vlc 1 -non_linear_quant 1 "
                     "-qmin 1 -qmax 12 -dc 10 -aspect 4:3 -c:a pcm_s16le -ac 4 -f mxf_d10");
  expectDocument(d10, {"VQR50", R"(pixel="720" numOfVerticalLine="608" aspectRatio="4:3")", R"(numOfChannel="4")",
                       R"(audioCodec="LPCM16" trackDst="CH4")"});
  expectDocument(test::clip("vc3.mxf", hdInput + "-t 0.2 -c:v dnxhd -b:v 120M -pix_fmt yuv422p"),
                 {"VC3_MEDIUM_1920_1080_8"});
  // Profile 3 of the encoder is the HQ one, which the codec name has to show.
  expectDocument(test::clip("prores.mxf", hdInput + "-t 0.2 -c:v prores -profile:v 3 -pix_fmt yuv422p10le"),
                 {"ProRes422_HQ_1920_1080", R"(pixelAspect="1:1")"});
}

}  // namespace
}  // namespace qorm
