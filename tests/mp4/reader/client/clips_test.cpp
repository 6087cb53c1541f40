// Files that ffmpeg wrote.

#include "mp4/box/client/clips.hpp"

#include <numeric>

#include <qorm/mp4/reader/random_reader.hpp>
#include <qorm/mxf/descriptors/mp4_video.hpp>
#include <qorm/mxf/descriptors/mpeg_audio.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "../movies.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;
using testing::Pair;

// These pieces are joined into ffmpeg command lines. The ones that end in a space can be followed
// directly by further options. Two seconds at 25 pictures a second give the 50 pictures that many
// tests count.
const std::string video = "-f lavfi -i testsrc2=s=320x180:r=25:d=2 ";
const std::string audio = "-f lavfi -i sine=r=48000:d=2 ";
const std::string x264 = "-c:v libx264 -pix_fmt yuv420p -g 25 -bf 2 -sc_threshold 0 ";
// Ends without a space on purpose: a test can append ":keyint=1" or the like to the last argument,
// and must otherwise begin what follows with a space.
const std::string x265 = "-c:v libx265 -preset ultrafast -x265-params log-level=none";
const std::string stereoAVC = video + audio + "-ac 2 " + x264;
/// Five frames are enough where only the headers count.
const std::string brief = video + audio + "-ac 2 -t 0.2 ";

// Reads a whole file in its constructor and keeps what the tests look at: the events recorded by
// the base, the reported errors, and the record made from the metadata. A file that the reader
// refuses makes the constructor throw.
struct Clip : Recording {
  explicit Clip(const std::filesystem::path& path) {
    const auto reader = attachTo(createQormMP4RandomReader(openFile(path)));
    // The handler is set before anything is read, so problems met while the metadata is parsed are
    // recorded too. The reader does not own it and ends with the constructor, before the errors
    // do.
    reader->setErrorHandler(unowned(errors));
    reader->initialize(false);
    reader->readMetadata(0);
    reader->readAllEditUnits(1);
    // Has to come after readMetadata, which delivers the preface that the record is made from.
    record = createQormMasterMetadata(metadata.kept.preface());
  }

  template <class T>
  std::shared_ptr<T> descriptor() const {
    return findDescriptor<T>(*metadata.kept.preface());
  }

  // Null when the essence has none, as for ProRes.
  auto subDescriptor() const { return findMP4SubDescriptor(*metadata.kept.preface()); }

  // Needs a file with a picture descriptor, which it uses without a test for null.
  std::string codingLabel() const { return toString(descriptor<PictureDescriptor>()->getPictureEssenceCoding()); }

  ErrorRecorder errors;
  std::shared_ptr<QormMasterMetadata> record;
};

TEST(MP4Clips, AVCWithAAC) {
  const auto path = clip("a.mp4", stereoAVC + "-c:a aac");
  const Clip got(path);
  EXPECT_THAT(got.structure.events,
              ElementsAre("startStructure", "partition header", "endPartition header", "endStructure 0"));
  const MXFPartitionPack pack = got.structure.partitions.at(0).pack;
  EXPECT_THAT(got.structure.partitions[0], FieldsAre(MXFStandardKeys::closedCompleteHeaderPartition, pack, 0));
  EXPECT_THAT(pack, FieldsAre(1, 2, 0, 0, 0, 0, 512, 0, 0, 0, 1, "A9.51.02.42.AC.12.01.02.69.73.6F.6D.F1.BC.11.EE"_ul,
                              got.metadata.kept.preface()->getEssenceContainers()));
  EXPECT_THAT(got.metadata.events, ElementsAre("start", "model", "end"));
  EXPECT_EQ(got.body.events, "start end");

  // The rate stays in the file's own terms, 12800 units a second and 512 a picture, which is 25
  // but is not reduced.
  EXPECT_THAT(got.record->getEditRate(), FieldsAre(12800, 512));
  EXPECT_EQ(got.record->getDuration(), 50);
  // The profile goes into the upper byte and the level into the lower: High is 100, and level 12
  // is 1.2.
  EXPECT_EQ(got.record->getProfileAndLevel(), 100 << 8 | 12);
  const auto picture = got.descriptor<CDCIPictureDescriptor>();
  // H.264 codes whole macroblocks of 16 lines, so 180 lines are stored as 12 * 16 = 192.
  EXPECT_THAT(std::tuple(picture->getSampledWidth(), picture->getSampledHeight(), picture->getStoredWidth(),
                         picture->getStoredHeight(), picture->getComponentDepth()),
              FieldsAre(320, 180, 320, 192, 8));
  EXPECT_THAT(picture->getAspectRatio(), FieldsAre(16, 9));
  EXPECT_THAT(got.record->getSubsampling(), FieldsAre(2, 2));
  EXPECT_THAT(got.codingLabel(), testing::EndsWith("31.40.01"));

  EXPECT_EQ(got.subDescriptor()->getLengthSize(), 4);
  const auto sets = got.subDescriptor()->getParameterSets();
  const auto oneSet = FieldsAre(false, testing::SizeIs(1));
  // The sets of AVC are filed under 33 and 34, the types that HEVC gives its sequence and picture
  // parameter sets, so both codecs are looked up alike.
  ASSERT_THAT(sets, ElementsAre(Pair(33, oneSet), Pair(34, oneSet)));
  const auto stored = [&](std::uint8_t key) {
    return nalUnit({sets.at(key).sets[0].begin(), sets.at(key).sets[0].end()});
  };
  const auto file = readFile(path);
  // After the name "avcC" come five bytes: version, profile, compatibility, level and length size.
  // The next, at + 9, is 0xE1, three set bits and a count of one sequence set. Finding both sets
  // from there on shows that they were kept byte for byte.
  EXPECT_EQ(file.find(u8(0xE1) + stored(33) + u8(1) + stored(34)), file.rfind("avcC") + 9);

  const auto sound = got.descriptor<MPEGAudioDescriptor>();
  EXPECT_EQ(got.record->getAudioTrackCount(), 1u);
  EXPECT_THAT(std::tuple(sound->getChannelCount(), sound->getQuantizationBits(), sound->getAudioSamplingRate()),
              FieldsAre(2, 16, FieldsAre(48000, 1)));
}

TEST(MP4Clips, TimedMetadataXMLAndProfile) {
  const std::string umid = "a basic UMID of thirty-two bytes";
  // A key, a length in BER's long form (0x83 announces three bytes, which hold 4) and a value of
  // four bytes that tells the samples apart.
  const auto setOf = [](std::uint32_t i) { return setKey + u32(0x83000004) + u32(i); };
  std::string samples;
  for (std::uint16_t i = 0; i < 50; ++i) {
    // The frame count runs from 0 to 24 and the seconds go from 3 to 4 after the 25th sample, so
    // the time code moves on by one with each picture.
    samples += realtimeSample(ltc(i % 25, 25, 0, 3U + i / 25U) + realtimeTag(0xF002, umid), setOf(i), 8);
  }
  const ScratchFile data("rt.bin", samples), movie("g.mov");
  // ffmpeg splits the raw data into packets of 96 bytes, so every sample has to come out at that
  // size, or the packets would no longer begin where samples do. The "setts" filter then spaces
  // the packets evenly, 3600 ticks apart.
  run("ffmpeg -v error " + video + audio + "-f data -raw_packet_size 96 -i " + data.quoted() +
      " -map 0 -map 1 -map 2 -ac 2 " + x264 + "-c:a pcm_s16be -c:d copy -tag:d gpmd -bsf:d " +
      "'setts=ts=N*3600:duration=3600' -metadata creation_time=2020-01-02T03:04:05Z -brand mp42 " + movie.quoted());

  const Clip got(movie.path());
  EXPECT_THAT(got.errors.reports, ElementsAre());
  // 01:02:03:00 at 25 frames a second: (3600 + 2 * 60 + 3) * 25 = 93075.
  EXPECT_EQ(got.record->getStartTimecode(), 93075);
  EXPECT_EQ(got.record->getCreationDate(), MXFTimestamp(2020, 1, 2, 3, 4, 5));
  EXPECT_THAT(got.descriptor<AES3AudioDescriptor>()->getAudioSamplingRate(), FieldsAre(48000, 1));
  // Two channels of 16 bits take 4 bytes.
  EXPECT_EQ(got.descriptor<AES3AudioDescriptor>()->getBlockAlign(), 4);
  ASSERT_EQ(got.system.packs.size(), 50u);
  // Each sample yields two sets, which lie side by side: the UMID at 2 * i and the key, length and
  // value at 2 * i + 1.
  ASSERT_EQ(got.system.sets.size(), 100u);
  using Stamp = MXFSDTICPSystemMetadata::Stamp;
  for (std::uint32_t i = 0; i < 50; ++i) {
    EXPECT_THAT(got.system.packs[i],
                FieldsAre(0x5C, 4, 0, i, 0, MXFStandardKeys::multipleWrappings, Stamp{}, testing::_));
    EXPECT_THAT(got.system.sets[2 * i], ElementsAre(Pair(0x83, bytesOf(umid))));
    EXPECT_THAT(got.system.sets[2 * i + 1], ElementsAre(Pair(0x88, bytesOf(setOf(i)))));
  }
  // The digits are decimal ones packed in half bytes, in the order of frames, seconds, minutes and
  // hours: 0x24 is frame 24, not 36.
  EXPECT_EQ(got.system.packs[0].userStamp, (Stamp{0x81, 0x00, 0x03, 0x02, 0x01}));
  EXPECT_EQ(got.system.packs[49].userStamp, (Stamp{0x81, 0x24, 0x04, 0x02, 0x01}));

  // The file is read in full before it is overwritten with itself and two more boxes at its end.
  // The two zeros after the XML must not turn up in the event.
  writeFile(movie.path(), readFile(movie.path()) + xmlBox("<a/>" + zeros(2)) + videoProfile(50000, 0x00040003));
  const Clip extended(movie.path());
  EXPECT_THAT(extended.metadata.events, ElementsAre("start", "model", "xml <a/>", "end"));
  // The box gives thousands of bits a second.
  EXPECT_EQ(extended.record->getBitRate(), 50'000'000u);
  // Its pixel aspect of 4:3 widens the 16:9 picture: 16 * 4 to 9 * 3 is 64:27.
  EXPECT_THAT(extended.record->getAspectRatio(), FieldsAre(64, 27));
}

TEST(MP4Clips, AVCAndHEVCProfiles) {
  // A maxGOP of 1 is expected where each picture is a key picture, and 0 where the file does not
  // say so. Either choice also changes the coding label.
  const struct {
    std::string options;
    int profile, constraint, depth, maxGOP;
    const char* label;
  } cases[] = {
      {x265 + " -pix_fmt yuv420p", 1, 0x4000, 8, 0, "41.10.01"},
      {x265 + " -pix_fmt yuv420p10le", 2, 0x4000, 10, 0, "41.20.01"},
      {x265 + " -pix_fmt yuv422p10le", 4, 0x7420, 10, 0, "42.20.01"},
      {x265 + ":keyint=1 -pix_fmt yuv422p10le", 4, 0x74A0, 10, 1, "45.20.01"},
      {"-c:v libx264 -pix_fmt yuv420p -profile:v baseline", 66, 0xC0, 8, 0, "31.10.01"},
      {"-c:v libx264 -pix_fmt yuv422p10le -g 1", 122, 0x10, 10, 1, "32.30.01"},
  };
  for (const auto& [options, profile, constraint, depth, maxGOP, label] : cases) {
    SCOPED_TRACE(options);
    const auto path = clip("profile.mp4", brief + options);
    const Clip got(path);
    // The encoder picks the level, so it is taken from ffprobe and not written down here.
    const auto level = run("ffprobe -v error -select_streams v -show_entries stream=level -of csv=p=0 " + quote(path));
    EXPECT_THAT(std::tuple(got.record->getProfileAndLevel(), got.record->getProfileConstraint(),
                           got.record->getComponentDepth(), got.record->getMaxGOP()),
                FieldsAre(profile << 8 | std::stoi(level), constraint, depth, maxGOP));
    EXPECT_THAT(got.codingLabel(), testing::EndsWith(label));
    EXPECT_TRUE(got.subDescriptor()->getParameterSets().contains(33));
  }
}

TEST(MP4Clips, AVCWhoseConfigurationTellsOtherwiseThanItsSequenceSet) {
  // ffmpeg ends the "avcC" of x264's profiles from High on with its extension of four bytes, of which the first two
  // hold the chroma format and the luma depth.
  const auto altered = [](const std::string& options, std::uint8_t chromaFormat, std::uint8_t lumaDepth) {
    auto file = readFile(clip("configured.mp4", brief + "-c:v libx264 " + options));
    // The name lies 4 bytes into the box, after the size. Box start plus size is the box's end,
    // and 4 less is where the extension begins.
    const auto box = file.find("avcC") - 4;
    const auto extension = box + util::ByteReader(bytesOf(file.substr(box, 4))).read<std::uint32_t>() - 4;
    // The reserved bits above each field are set, as the format wants: six above the chroma
    // format, where 1 is 4:2:0 and 2 is 4:2:2, and five above the depth, which is stored less 8.
    // So 2 means 10 bits and 7 means 15.
    file[extension] = static_cast<char>(0xFC | chromaFormat);
    file[extension + 1] = static_cast<char>(0xF8 | lumaDepth);
    return file;
  };
  const auto read = [](const std::string& bytes) {
    const ScratchFile file("configured.mp4", bytes);
    return Clip(file.path()).record;
  };
  // A depth of 15 bits, beyond H.264, tells nothing; the sequence parameter set tells 10.
  const auto beyond = read(altered("-pix_fmt yuv420p10le", 1, 7));
  EXPECT_EQ(beyond->getComponentDepth(), 10u);
  EXPECT_THAT(beyond->getSubsampling(), FieldsAre(2, 2));
  EXPECT_EQ(brokenCondition([&] { read(altered("-pix_fmt yuv420p10le", 2, 2)); }),
            "AVC configuration that agrees with its sequence parameter set: 4:2:2 at 10 bits in the configuration, "
            "4:2:0 at 10 bits in the sequence parameter set");
  // The configuration claims 4:2:0 for a picture without colour, and the subsampling is refused
  // all the same.
  EXPECT_EQ(thrownMessage<std::invalid_argument>([&] { read(altered("-pix_fmt gray", 1, 0)); }),
            "unsupported subsampling");
}

TEST(MP4Clips, ProResProfiles) {
  for (int profile = 0; profile <= 5; ++profile) {
    const Clip got(clip("prores.mov", brief + "-c:a pcm_s24be -c:v prores_ks -profile:v " + std::to_string(profile)));
    // The 15th byte of the label tells the ProRes profiles apart, counted from 1 where ffmpeg
    // counts from 0.
    EXPECT_EQ(got.descriptor<PictureDescriptor>()->getPictureEssenceCoding()[14], profile + 1);
    // ProRes keeps the 180 lines as they are, where AVC stores 192.
    EXPECT_THAT(got.record->getStoredSize(), FieldsAre(320, 180));
    // Profiles 4 and 5 are the 4444 ones, described with 12 bits; the others have 10.
    EXPECT_EQ(got.record->getComponentDepth(), profile < 4 ? 10u : 12u);
    EXPECT_EQ(got.record->getQuantizationBits(), 24u);
    EXPECT_FALSE(got.subDescriptor());
  }
}

TEST(MP4Clips, SilentAndFragmented) {
  EXPECT_EQ(Clip(clip("silent.mp4", video + x264)).record->getAudioChannelCount(), 0u);
  const auto durationWith = [](const std::string& flags) {
    // With fragments, the duration must count the pictures of every one of them and not just those
    // that the movie box describes.
    return Clip(clip("fragments.mp4", stereoAVC + "-movflags " + flags)).record->getDuration();
  };
  // The random-access box holds presentation times, which do not move the fragments' own decode times.
  for (const std::string flags : {"frag_keyframe+skip_trailer", "frag_keyframe"})
    EXPECT_EQ(durationWith(flags), 50) << flags;
}

TEST(MP4Clips, ChannelsOfAACFromItsConfiguration) {
  // ffmpeg writes the template count 2 into the sample entry of MP4, whatever the sound.
  const std::string sine = "-f lavfi -i sine=r=48000:d=0.2";
  const std::pair<std::string, std::vector<std::uint32_t>> cases[] = {
      {video + sine + " -t 0.2 " + x264 + "-c:a aac", {1}},
      {video + sine + ",aformat=channel_layouts=5.1 -t 0.2 " + x264 + "-c:a aac", {6}},
      {video + sine + " " + sine + " -map 0 -map 1 -map 2 -t 0.2 " + x264 + "-c:a aac", {1, 1}},
      {brief + x264 + "-c:a aac", {2}},
      // Layouts without a channel configuration of their own, which a program config element gives.
      {video + sine + ",aformat=channel_layouts=quad -t 0.2 " + x264 + "-c:a aac", {4}},
      {video + sine + ",aformat=channel_layouts=6.1 -t 0.2 " + x264 + "-c:a aac", {7}},
  };
  for (const auto& [options, channels] : cases) {
    const Clip got(clip("channels.mp4", options));
    std::vector<std::uint32_t> counts;
    // Counts are compared track by track, since two mono tracks and one stereo track have the same
    // sum.
    for (std::uint32_t i = 0; i < got.record->getAudioTrackCount(); ++i) {
      counts.push_back(got.record->getAudioTrackChannelCount(i));
    }
    EXPECT_EQ(counts, channels) << options;
    EXPECT_EQ(got.record->getAudioChannelCount(), std::reduce(channels.begin(), channels.end())) << options;
  }
}

TEST(MP4Clips, AspectRatiosOfPixelsThatAreNotSquare) {
  // The ratio of width to height times that of the pixel: 1440 / 1080 * 4 / 3 = 16 / 9, and 720 /
  // 576 * 16 / 15 = 4 / 3. Without a pixel ratio, 720 / 576 is 5 / 4.
  const std::tuple<std::string, std::int32_t, std::int32_t> cases[] = {
      {"s=1440x1080 -vf setsar=4/3 " + x264, 16, 9},
      {"s=720x576 -vf setsar=16/15 " + x264, 4, 3},
      {"s=720x576 -vf setsar=64/45 " + x264 + "-f mov", 16, 9},
      {"s=720x576 -vf setsar=64/45 -c:v prores_ks -f mov", 16, 9},
      {"s=720x576 " + x264, 5, 4},
  };
  for (const auto& [options, numerator, denominator] : cases) {
    const Clip got(clip("aspect.mp4", "-f lavfi -i testsrc2=r=25:d=0.2:" + options));
    EXPECT_THAT(got.descriptor<PictureDescriptor>()->getAspectRatio(), FieldsAre(numerator, denominator)) << options;
  }
}

TEST(MP4Clips, PassOverBoxesOfTheSampleEntryWhoseSizesCannotHoldTheirHeaders) {
  // Each in its place, as the 64-bit form with a size of 8: one that runs to the end of the entry takes those after it.
  const auto whole = readFile(clip("colour.mp4", "-f lavfi -i testsrc2=r=25:d=0.2:s=720x576 -vf setsar=16/15 " + x264 +
                                                     "-colorspace bt709 -movflags +write_colr"));
  // The expected ratios show what survives. Damage to "colr" also loses the "pasp" after it, which
  // leaves 5:4, while "btrt" comes after "pasp" and so 4:3 still stands.
  const std::tuple<const char*, std::int32_t, std::int32_t> cases[] = {{"colr", 5, 4}, {"pasp", 5, 4}, {"btrt", 4, 3}};
  for (const auto& [type, numerator, denominator] : cases) {
    auto damaged = whole;
    // Overwrites 16 bytes in place, so no offset in the file moves. The last occurrence of the
    // name is taken, as the same letters could turn up earlier in the media data.
    damaged.replace(whole.rfind(type) - 4, 16, u32(1) + type + u64(8));
    const ScratchFile file("damaged.mp4", damaged);
    const Clip got(file.path());
    EXPECT_THAT(got.descriptor<PictureDescriptor>()->getAspectRatio(), FieldsAre(numerator, denominator)) << type;
  }
}

TEST(MP4Clips, InterlacedAsTheMXFReaderDescribesTheSamePictures) {
  const std::string pal = "-f lavfi -i testsrc2=s=720x576:r=25:d=0.2 ";
  // Gathers all that describes the fields, so a whole layout is compared at once. The dominance is
  // asked for where it is set, and stands as 0 otherwise.
  const auto layoutOf = [](const PictureDescriptor& picture) {
    return std::tuple(picture.getFrameLayout(), picture.getSampledHeight(), picture.getStoredHeight(),
                      picture.hasFieldDominance() ? picture.getFieldDominance() : 0, picture.getVideoLineMap());
  };
  const Recording mxf(openFile(clip("fields.mxf", pal + "-c:v mpeg2video -flags +ildct+ilme -top 1")));
  const auto expected = layoutOf(*findDescriptor<PictureDescriptor>(*mxf.metadata.kept.preface()));
  ASSERT_THAT(expected, FieldsAre(1, 288, 288, 1, ElementsAre(23, 336)));

  const std::tuple<std::string, std::uint8_t> cases[] = {
      // x264 pairs the fields by macroblocks; only a "fiel" box, which ffmpeg writes for ProRes in MOV, tells which
      // comes first.
      {"-c:v libx264 -flags +ildct+ilme -x264-params tff=1", 1},
      {"-c:v libx264 -flags +ildct+ilme -x264-params tff=1 -f mov", 1},
      {"-vf setfield=tff -c:v prores_ks -flags +ildct -f mov", 1},
      {"-vf setfield=bff -c:v prores_ks -flags +ildct -f mov", 2},
      {"-vf setfield=tff " + x265, 1},
  };
  for (const auto& [options, dominance] : cases) {
    const Clip got(clip("fields.mp4", pal + options));
    EXPECT_FALSE(got.record->isProgressive()) << options;
    EXPECT_THAT(got.record->getSampledSize(), FieldsAre(720, 288)) << options;
    // The ratio is that of the full frame, 720 to 576, although the size above is that of one
    // field.
    EXPECT_THAT(got.record->getAspectRatio(), FieldsAre(5, 4)) << options;
    auto layout = expected;
    // The dominance alone may differ from the MXF file, for the case with the bottom field first.
    std::get<3>(layout) = dominance;
    EXPECT_EQ(layoutOf(*got.descriptor<PictureDescriptor>()), layout) << options;
  }

  // Progressive frames coded as x264 fakes interlacing, and HEVC coded as a field a sample, which a model of an edit
  // unit a sample cannot hold as fields.
  for (const auto& options :
       {std::string("-c:v libx264 -x264-params fake-interlaced=1"), "-vf separatefields " + x265 + ":interlace=tff"}) {
    const Clip got(clip("frames.mp4", pal + options));
    // Falling back to frames is the expected result here, not an error.
    EXPECT_TRUE(got.record->isProgressive()) << options;
  }
}

TEST(MP4Clips, InterlacedOf480LinesBeginAtTheLinesOfTheirRaster) {
  // ffmpeg's MXF of the same pictures begins them at lines 20 and 283, where a picture of 486 lines begins.
  const std::string ntsc = "-f lavfi -i testsrc2=s=720x480:r=30000/1001:d=0.2 ";
  for (const auto& options : {std::string("-c:v libx264 -flags +ildct+ilme -x264-params tff=1"),
                              std::string("-c:v prores_ks -flags +ildct -top 1 -f mov"), "-vf setfield=tff " + x265}) {
    const Clip got(clip("fields.mp4", ntsc + options));
    EXPECT_THAT(got.record->getSampledSize(), FieldsAre(720, 240)) << options;
    EXPECT_THAT(got.descriptor<PictureDescriptor>()->getVideoLineMap(), ElementsAre(23, 286)) << options;
  }
}

TEST(MP4Clips, ProgressiveOf240And288LinesKeepTheLineMapOfFrames) {
  // Fields of 480 and 576 lines have as many, but frames never take their line maps: 288 lines keep that of the
  // stored raster of 625 lines, as files written before carry it.
  const std::tuple<std::string, std::uint32_t, std::uint32_t> cases[] = {{"320x240", 42, 0}, {"352x288", 7, 320}};
  for (const auto& [size, first, second] : cases) {
    const Clip got(clip("frames.mp4", "-f lavfi -i testsrc2=s=" + size + ":r=25:d=0.2 " + x264));
    EXPECT_TRUE(got.record->isProgressive()) << size;
    EXPECT_THAT(got.descriptor<PictureDescriptor>()->getVideoLineMap(), ElementsAre(first, second)) << size;
  }
}

TEST(MP4Clips, EditRatesOfTimeScalesThatDoNotHoldTheFrameRate) {
  // At 1000 units a second a picture of 60000/1001 lasts 16.68 units, and at 57600 one of
  // 30000/1001 lasts 1921.92, so the stored durations vary by a unit and the rate has to be found
  // from many of them.
  const std::tuple<std::string, std::int32_t, std::int32_t, std::int64_t> cases[] = {
      {"r=60000/1001:d=2 -video_track_timescale 1000", 60000, 1001, 120},
      {"r=30000/1001:d=2 -frames:v 50 -video_track_timescale 57600", 30000, 1001, 50},
      {"r=30000/1001:d=2", 30000, 1001, 60},
      // A rate typed as a decimal for a named one, on a clip long enough for their grids to part by ticks.
      {"r=30:d=60 -r 29.97 -video_track_timescale 90000", 30000, 1001, 1800},
      {"r=30:d=2 -r 23.976 -video_track_timescale 10000000", 24000, 1001, 50},
  };
  for (const auto& [options, numerator, denominator, duration] : cases) {
    const Clip got(clip("rate.mp4", "-f lavfi -i testsrc2=s=320x180:" + options + " " + x264));
    EXPECT_THAT(got.record->getEditRate(), FieldsAre(numerator, denominator)) << options;
    EXPECT_EQ(got.record->getDuration(), duration) << options;
  }

  // The everyday remux of Matroska, whose times are whole milliseconds, at a time scale of 16000.
  const std::tuple<std::string, std::int32_t, std::int32_t, std::int64_t> remuxed[] = {
      {"r=24000/1001:d=3", 24000, 1001, 72},
      {"r=30000/1001:d=3", 30000, 1001, 90},
      {"r=15:d=2", 15, 1, 30},
      {"r=12:d=2", 12, 1, 24},
  };
  for (const auto& [options, numerator, denominator, duration] : remuxed) {
    const auto matroska = clip("rate.mkv", "-f lavfi -i testsrc2=s=320x180:" + options + " " + x264);
    const Clip got(clip("remux.mp4", "-i " + quote(matroska) + " -c copy"));
    EXPECT_THAT(got.record->getEditRate(), FieldsAre(numerator, denominator)) << options;
    EXPECT_EQ(got.record->getDuration(), duration) << options;
  }
}

// Their "mdhd" durations end before or after the "moov" samples; with sound, ffmpeg lengthens the first picture to the
// start of the sound.
TEST(MP4Clips, FragmentedCountEveryPictureAtTheRateOfMostOfThem) {
  const std::string sound = "-f lavfi -i sine=r=44100:d=2 -c:a aac ";
  // 12800/512 and 25/1 are the same rate, but the terms are compared, so the form that each file
  // leads to matters.
  const std::tuple<std::string, std::int32_t, std::int32_t, std::int64_t> cases[] = {
      {"r=60000/1001:d=3 " + x264 + "-g 30 -video_track_timescale 1000 -movflags frag_keyframe", 60000, 1001, 180},
      {"r=60000/1001:d=3 " + x264 + "-video_track_timescale 1000 -movflags frag_every_frame", 60000, 1001, 180},
      {"r=24000/1001:d=5 " + x265 + ":keyint=24 -movflags frag_keyframe", 24000, 1001, 120},
      {"r=25:d=2 " + x264 + "-movflags frag_keyframe -frag_duration 300000 -min_frag_duration 200000", 12800, 512, 50},
      {"r=30000/1001:d=2 " + sound + x264 + "-bf 0 -movflags frag_keyframe+separate_moof", 30000, 1001, 60},
      {"r=25:d=2 " + sound + x264 + "-bf 0 -movflags frag_every_frame+separate_moof", 25, 1, 50},
  };
  for (const auto& [options, numerator, denominator, duration] : cases) {
    const Clip got(clip("fragmented.mp4", "-f lavfi -i testsrc2=s=160x120:" + options));
    EXPECT_THAT(got.record->getEditRate(), FieldsAre(numerator, denominator)) << options;
    EXPECT_EQ(got.record->getDuration(), duration) << options;
    EXPECT_THAT(got.errors.reports, ElementsAre()) << options;
  }
}

TEST(MP4Clips, CutShortAreRefusedOrReported) {
  const std::string whole = readFile(clip("a.mp4", stereoAVC + "-c:a aac"));
  const std::size_t moov = whole.rfind("moov") - 4;
  // The cuts below are meant to fall inside "moov". Were anything after it, they would remove that
  // first.
  ASSERT_EQ(whole.substr(moov, 4), u32(whole.size() - moov)) << "moov ends the file";

  // What an ordinary client sees: an exception, or a model that comes with reports.
  const auto read = [](const std::string& bytes) {
    const auto reader = createQormMP4RandomReader(streamOf(bytes));
    ErrorRecorder errors;
    reader->setErrorHandler(unowned(errors));
    try {
      reader->readMetadata(0);
    } catch (const std::exception&) {
      return std::string("refused");
    }
    return errors.reports.empty() ? std::string("silent") : errors.reports.front();
  };
  EXPECT_EQ(read(whole), "silent");
  const std::size_t lastTrak = whole.rfind("trak") - 4;
  EXPECT_EQ(read(whole.substr(0, lastTrak)),
            "error: MP4 box \"moov\" cut short by " + std::to_string(whole.size() - lastTrak) + " bytes");
  std::string longTrak = whole;
  // The size of the whole file is more than is left after the track's start, so the track must run
  // past its end.
  longTrak.replace(whole.find("trak", moov) - 4, 4, u32(whole.size()));
  EXPECT_THAT(read(longTrak), testing::StartsWith("error: MP4 box \"trak\" cut short by "));
  // Tries every length that keeps at least one byte of "moov" and loses at least one. A cut inside
  // its size or its name counts as well.
  for (std::size_t size = moov + 1; size < whole.size(); ++size) {
    ASSERT_NE(read(whole.substr(0, size)), "silent") << "cut at " << size;
  }
}

TEST(MP4Clips, ReportEveryTrackWhoseMediaWasCutAway) {
  constexpr const char* handlers[] = {"vide", "soun"};
  // In both layouts a description precedes the media it belongs to, so a file cut inside its media
  // can still be opened.
  for (const std::string flags : {"faststart", "frag_keyframe"}) {
    SCOPED_TRACE(flags);
    const auto path = clip("cut.mp4", stereoAVC + "-c:a aac -movflags " + flags);
    const auto whole = readFile(path);
    std::vector<std::vector<Packet>> tracks;
    for (std::uint32_t track = 1; track <= std::size(handlers); ++track) tracks.push_back(probePackets(path, track));

    // A cut inside an "mdat" leaves the boxes that describe its samples, and none of those after it.
    for (std::size_t at = 0, size = 0; at < whole.size(); at += size) {
      size = util::ByteReader(bytesOf(whole.substr(at, 4))).read<std::uint32_t>();
      if (whole.substr(at + 4, 4) != "mdat") continue;
      // In a fragmented file, the samples of later fragments are described behind the cut. They
      // are unknown to the reader and must not count as missing.
      const auto known = [&](const Packet& packet) { return packet.position < at + size; };
      // Just after the header, where all of this box's media is gone, then in the middle, then one
      // byte before the end.
      for (const auto cut : {at + 8, at + size / 2, at + size - 1}) {
        const auto lost = [&](const Packet& packet) {
          // What a packet keeps is the distance from its start to the cut, between 0 and its size.
          // For 300 bytes at 1000 and a cut at 1100, 100 are kept and 200 lost; at 1200 all 300
          // are lost. The inner minimum keeps the unsigned subtraction from wrapping.
          return known(packet) ? packet.size - std::min(packet.size, cut - std::min(cut, packet.position)) : 0;
        };
        std::vector<std::string> expected;
        for (std::size_t track = 0; track < tracks.size(); ++track) {
          const auto missing =
              std::transform_reduce(tracks[track].begin(), tracks[track].end(), std::uint64_t{0}, std::plus<>(), lost);
          // A track that lost nothing must not be reported.
          if (missing == 0) continue;
          expected.push_back("error: MP4 track " + std::to_string(track + 1) + " (\"" + handlers[track] +
                             "\") cut short by " + std::to_string(missing) + " bytes");
        }
        // Guards the test itself: a cut that costs no track anything would compare two empty
        // lists.
        ASSERT_FALSE(expected.empty()) << cut;
        const ScratchFile file("cut.mp4", whole.substr(0, cut));
        const Clip got(file.path());
        EXPECT_EQ(got.errors.reports, expected) << cut;
        // A picture cut in part counts as lost, so the duration covers just the pictures that are
        // there in full.
        const auto held = [&](const Packet& packet) { return known(packet) && lost(packet) == 0; };
        EXPECT_EQ(got.record->getDuration(), std::count_if(tracks[0].begin(), tracks[0].end(), held))
            << "a picture cut away is not described";
        EXPECT_THAT(got.record->getEditRate(), FieldsAre(12800, 512)) << cut;
      }
    }
    // The uncut file, as proof that the reports come from the cuts.
    EXPECT_THAT(Clip(path).errors.reports, ElementsAre());
  }
}

TEST(MP4Clips, Refusals) {
  const std::string key = "00112233445566778899aabbccddeeff";
  const std::string encrypted = "-encryption_scheme cenc-aes-ctr -encryption_key " + key + " -encryption_kid " + key;
  const std::pair<std::string, const char*> cases[] = {
      {"-vn", "supported essence format"},
      {"-c:v mpeg4", "supported essence format"},
      {"-c:v mjpeg", "supported essence format"},
      {x264 + "-c:a pcm_s16le -f mov", "unsupported audio box type"},
      {x264 + "-c:a pcm_s16be -ar 96000 -f mov", "unsupported audio box type"},
      {x264 + "-c:a ac3", "unsupported audio box type"},
      {x264 + "-c:a eac3", "unsupported audio box type"},
      // The picture track comes first but where it is mapped after the sound, whose "enca" is refused alike.
      {x264 + encrypted, "pictures that are not encrypted"},
      {x264 + "-an " + encrypted, "pictures that are not encrypted"},
      {x265 + " -tag:v hvc1 -an " + encrypted, "pictures that are not encrypted"},
      {x264 + "-c:a aac -map 1:a -map 0:v " + encrypted, "unsupported audio box type"},
      {x264 + "-c:a libmp3lame", "unsupported audio box type"},
      {x264 + "-movflags frag_keyframe+empty_moov", "zr7_play_get_mediatime_by_sampleno succeeded"},
  };
  // Each refusal is matched by its condition, so a file that is refused for some other reason
  // fails the test.
  for (const auto& [options, condition] : cases) {
    const auto path = clip("refused.mp4", brief + options);
    // The braces matter: Clip(path); as a statement would declare a new variable called path
    // instead of making a Clip from the one outside.
    EXPECT_EQ(brokenCondition([&] { Clip{path}; }), condition) << options;
  }
  for (const auto& encoder : {x264, x265}) {
    const auto path = clip("grey.mp4", brief + encoder + " -pix_fmt gray");
    // Pictures without colour are refused by another type of exception than the cases above, alike
    // for both codecs.
    EXPECT_EQ(thrownMessage<std::invalid_argument>([&] { Clip{path}; }), "unsupported subsampling");
  }
}

}  // namespace
}  // namespace qorm::test::mp4
