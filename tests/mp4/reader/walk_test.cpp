#include "mp4/reader/walk.hpp"

#include <fstream>

#include <boost/numeric/conversion/cast.hpp>

#include <qorm/product/validation/diagnostics.hpp>

#include "movies.hpp"
#include "mxf/descriptors/picture_codes.hpp"
#include "mxf/dm/packages.hpp"
#include "product/driver/bitstream/syntax_writer.hpp"
#include "product/metadata/rates.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/media.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::ElementsAre;
using testing::FieldsAre;

MP4FileContents walk(const std::string& file, ErrorHandler* errors = nullptr) {
  std::istringstream stream(file);
  InputLocator locator;
  return walkMP4File(stream, errors, locator);
}

std::string movie(const std::vector<Track>& tracks) { return moov(traks(tracks)); }
QormDefaultMetadata recordOf(const std::string& file) { return *walk(file).masterMetadata; }

EssenceDescriptors descriptorsOf(const std::string& file) {
  return collectEssenceDescriptors(findFileSourcePackage(*walk(file).preface->getContentStorage()));
}

std::shared_ptr<MP4VideoSubDescriptor> subDescriptorOf(const std::string& file) {
  return findMP4SubDescriptor(*walk(file).preface);
}

/// Main 10, high tier, level 5.1; `siblings` follow the "hvcC" box.
std::string hevcEntry(const std::vector<std::string>& arrays, std::size_t missingArrays = 0, std::uint16_t width = 320,
                      std::uint16_t height = 240, const std::string& siblings = {}) {
  auto hvcC = u8(1) + u8(0x22) + u32(0) + u8(0xB0) + zeros(5) + u8(153) + u16(0xF000) + u32(0xFCFDFAFA) + u16(0) +
              u8(0x0C) + u8(arrays.size() + missingArrays);
  for (const auto& array : arrays) hvcC += array;
  return visualEntry("hvc1", box("hvcC", hvcC) + siblings, width, height);
}

Track audioTrack(const std::string& format, std::uint16_t channels = 2, std::uint32_t rate = 48000,
                 std::uint32_t delta = 1) {
  return trackOf("soun", {audioEntry(format, "", channels)}, rate, delta);
}

TEST(MP4Walk, DescribesASilentClipWithoutABrand) {
  const auto file = walk(movie({videoTrack()}));
  const auto& record = *file.masterMetadata;
  EXPECT_EQ(file.preface->getOperationalPattern().bytes, KLVKey::Array{});
  EXPECT_EQ(record.essenceFormat, 0x0206u);
  EXPECT_EQ(record.audioChannelCount, 0u);
  EXPECT_THAT(record.editRate, FieldsAre(25000, 1000));
  EXPECT_THAT(record.storedSize, FieldsAre(1920, 1088));
  EXPECT_EQ(record.duration, 2);
  EXPECT_EQ(record.indexSID, 2u);
  EXPECT_EQ(record.sequenceParameterSetFlag, 0x30);
  EXPECT_EQ(record.pictureParameterSetFlag, 0x20);
  EXPECT_TRUE(record.progressive);

  auto sizeless = movie({videoTrack(avcEntry(77, "", 0, 0))});
  sizeless.replace(sizeless.find("mdia") - 12, 8, u32(720 << 16) + u32(480 << 16));  // the end of "tkhd"
  EXPECT_THAT(recordOf(sizeless).sampledSize, FieldsAre(720, 480));
}

TEST(MP4Walk, ConvertsEveryCreationTime) {
  const std::pair<std::uint64_t, MXFTimestamp> cases[] = {
      {0, MXFTimestamp::zero()},          {61, {1904, 1, 1, 0, 1, 1}},   {2'082'844'800, {1970, 1, 1, 0, 0, 0}},
      {1ULL << 40, MXFTimestamp::zero()}, {~0ULL, MXFTimestamp::zero()},
  };
  for (const auto& [time, date] : cases) {
    const auto header = fullBox("mvhd", u64(time) + u64(0) + u32(1000) + u64(0) + zeros(80), 1);
    EXPECT_EQ(recordOf(box("moov", header + traks({videoTrack()}))).creationDate, date) << time;
  }
}

TEST(MP4Walk, GivesEachSoundTrackItsOwnRate) {
  const auto file = movie({audioTrack("twos", 2, 44100), videoTrack(), audioTrack("ipcm", 1, 64000, 2)});
  const auto sounds = descriptorsOf(file).sounds;
  ASSERT_EQ(sounds.size(), 2u);
  EXPECT_THAT(sounds[0]->getAudioSamplingRate(), FieldsAre(44100, 1));
  EXPECT_THAT(sounds[1]->getAudioSamplingRate(), FieldsAre(64000, 2));
  EXPECT_THAT(recordOf(file).audioTrackChannelCounts, ElementsAre(2, 1));

  // PCM whose first sample lasts no time, as in a track that starts with an empty edit of its samples.
  const Track late{.handler = "soun",
                   .timescale = 64000,
                   .entries = {audioEntry("ipcm", "", 1)},
                   .tables = table("stts", 2, {1, 0, 3, 2}) + table("stsc", 3, {1, 4, 1}) + constantStsz(1, 4) +
                             table("stco", 1, {8})};
  EXPECT_THAT(descriptorsOf(movie({videoTrack(), late})).sounds.at(0)->getAudioSamplingRate(), FieldsAre(64000, 2));
  // A picture track without samples keeps no rate, but the last picture track gives it.
  EXPECT_THAT(recordOf(movie({Track{.entries = {avcEntry()}}, videoTrack()})).editRate, FieldsAre(25000, 1000));

  EXPECT_EQ(recordOf(movie({videoTrack(), audioTrack("in24")})).quantizationBits, 24u);
  EXPECT_EQ(recordOf(movie({videoTrack(), audioTrack("fpcm")})).essenceFormat, 0x0606u);
}

/// An "mp4a" entry of two channels whose elementary stream descriptor names `objectType` and holds `config`.
std::string aacEntry(const std::string& config, std::uint8_t objectType = 0x40) {
  const auto specific = config.empty() ? std::string() : descriptor(5, config);
  const auto decoderConfig = descriptor(4, u8(objectType) + u8(0x15) + u24(0) + u32(0) + u32(0) + specific);
  return audioEntry("mp4a", fullBox("esds", descriptor(3, u16(1) + u8(0) + decoderConfig + descriptor(6, u8(2)))));
}

/// An AudioSpecificConfig: AAC LC at 48 kHz with `channelConfiguration`, and the bits that the walk does not read.
std::string audioSpecificConfig(std::uint32_t channelConfiguration) {
  return u16(2 << 11 | 3 << 7 | channelConfiguration << 3);
}

/// The bytes of `bits`, a text of 0s, 1s and spaces, with 0s to fill the last byte.
std::string packBits(std::string_view bits) {
  std::string bytes;
  int count = 0;
  for (const char bit : bits) {
    if (bit == ' ') continue;
    if (count++ % 8 == 0) bytes += '\0';
    bytes.back() = static_cast<char>(bytes.back() | (bit == '1') << (8 - count % 8) % 8);
  }
  return bytes;
}

/// A program config element (ISO/IEC 14496-3) without mixdowns, whose elements follow after its counts.
std::string programConfig(const std::string& counts, const std::string& elements) {
  return "0000 01 0011 " + counts + " 000 0000 0 0 0 " + elements + " 0000 0000";
}

TEST(MP4Walk, CountsTheChannelsOfAACByItsConfiguration) {
  const auto escaped = u32(31U << 27 | 10U << 21 | 15U << 17 | 44100U >> 7) + u8((44100 & 0x7F) << 1) + u8(1 << 5);
  const std::pair<std::string, std::uint32_t> cases[] = {
      {aacEntry(audioSpecificConfig(1)), 1},
      {aacEntry(audioSpecificConfig(6)), 6},
      {aacEntry(audioSpecificConfig(7)), 8},
      {aacEntry(audioSpecificConfig(11)), 7},
      {aacEntry(audioSpecificConfig(13)), 24},
      {aacEntry(escaped), 1},
      {aacEntry(audioSpecificConfig(1), 0x67), 1},
      // Parametric stereo over a mono core at 24 kHz, with the core's object type and the rate of its output.
      {aacEntry(u32(0xEB09'8800)), 2},
      // Channel configuration 0: a program config element lists the elements. ffmpeg's quad, then its 2.1.
      {aacEntry(packBits("00010 0011 0000 000 " + programConfig("0001 0000 0001 00", "1 0000 1 0001"))), 4},
      {aacEntry(packBits("00010 0011 0000 000 " + programConfig("0001 0000 0000 01", "1 0000 0000"))), 3},
      // With a core coder's delay, mixdowns, and each kind of element; then under spectral band replication.
      {aacEntry(packBits("00010 0011 0000 0 1 00000000000001 0 0000 01 0011 0010 0001 0001 01 000 0000 1 0001 0 "
                         "1 10 1  0 0000 1 0001  1 0010  0 0011  0011")),
       7},
      {aacEntry(packBits("00101 0110 0000 0011 00010 000 " + programConfig("0001 0000 0001 00", "1 0000 1 0001"))), 4},
      // The decoder configuration, or the count, is not given: the entry's own count stands.
      {aacEntry(packBits("00010 0011 0000 000 " + programConfig("0001 0000 0001 00", "1 0000").substr(0, 40))), 2},
      {aacEntry(packBits("01000 0011 0000 000 " + programConfig("0001 0000 0001 00", "1 0000 1 0001"))), 2},
      {aacEntry(audioSpecificConfig(0)), 2},
      {aacEntry(audioSpecificConfig(9)), 2},
      {aacEntry(escaped.substr(0, 4)), 2},
      {aacEntry(""), 2},
      {audioEntry("mp4a"), 2},
  };
  for (const auto& [entry, channels] : cases) {
    const auto record = recordOf(movie({videoTrack(), trackOf("soun", {entry}, 48000, 1024)}));
    EXPECT_EQ(record.audioChannelCount, channels);
    EXPECT_THAT(record.audioTrackChannelCounts, ElementsAre(channels));
    EXPECT_EQ(record.audioSamplingRates, std::vector(channels, MXFRational{48000, 1}));
  }

  const auto mono = trackOf("soun", {aacEntry(audioSpecificConfig(1))}, 48000, 1024);
  EXPECT_THAT(recordOf(movie({videoTrack(), mono, mono})).audioTrackChannelCounts, ElementsAre(1, 1));
  EXPECT_EQ(brokenCondition([&] {
              walk(movie({videoTrack(), trackOf("soun", {aacEntry(u8(0xFF), 0x6B)}, 48000, 1152)}));
            }),
            "unsupported audio box type");
}

TEST(MP4Walk, TakesTheRateOfAnEmptySoundTrackFromItsTimeScale) {
  const Track empty{.handler = "soun", .timescale = 32000, .entries = {audioEntry("twos", "", 1)}};
  for (const auto& other : {audioTrack("twos", 2, 44100), audioTrack("mp4a")}) {
    EXPECT_THAT(descriptorsOf(movie({videoTrack(), other, empty})).sounds.at(1)->getAudioSamplingRate(),
                FieldsAre(32000, 1));
    EXPECT_THAT(descriptorsOf(movie({videoTrack(), empty, other})).sounds.at(0)->getAudioSamplingRate(),
                FieldsAre(32000, 1));
  }
}

TEST(MP4Walk, SpendsNothingOnEachSoundSample) {
  auto sound = audioTrack("twos");
  sound.tables =
      table("stts", 2, {~0U, 1}) + table("stsc", 3, {1, ~0U, 1}) + constantStsz(4, ~0U) + table("stco", 1, {8});
  EXPECT_EQ(recordOf(movie({videoTrack(), sound})).audioChannelCount, 2u);

  sound.handler = "meta";
  EXPECT_EQ(brokenCondition([&] {
              walk(movie({videoTrack(), sound}));
            }),
            "zr7_play_get_sample_info_by_sampleno succeeded");
}

/// A picture track whose samples keep the time-to-sample runs `runs`: their counts and deltas.
Track pictures(std::uint32_t timescale, const std::vector<std::uint32_t>& runs) {
  std::uint32_t count = 0;
  for (std::size_t i = 0; i < runs.size(); i += 2) count += runs[i];
  const auto tables =
      table("stts", 2, runs) + table("stsc", 3, {1, count, 1}) + constantStsz(1, count) + table("stco", 1, {8});
  return {.handler = "vide", .timescale = timescale, .entries = {avcEntry()}, .tables = tables};
}

TEST(MP4Walk, CountsEverySampleAndTakesTheRateOfTheirDurations) {
  // Every sample is an edit unit, a last one of 0 or cut short too, and those that the sizes list are all there are.
  auto longerTimes = pictures(12800, {50, 512});
  longerTimes.tables.replace(longerTimes.tables.find("stts") + 8, 12, u32(1) + u32(55) + u32(512));
  const std::tuple<Track, std::int32_t, std::int32_t, std::int64_t> cases[] = {
      {pictures(12800, {99, 512, 1, 0}), 12800, 512, 100},
      {pictures(57600, {24, 1922, 1, 1920}), 57600, 1922, 25},
      {pictures(57600, {24, 1922, 1, 5000}), 57600, 1922, 25},
      {pictures(12800, {49, 512, 1, ~0U}), 12800, 512, 50},
      {longerTimes, 12800, 512, 50},
      {pictures(16000, {1, 1072, 1, 1056, 2, 1072, 1, 1056, 2, 1072, 1, 1056, 2, 1072, 2, 1056}), 15, 1, 12},
      {pictures(90000, {1, 0, 248, 3600}), 25, 1, 249},
  };
  for (const auto& [track, numerator, denominator, duration] : cases) {
    const auto record = recordOf(movie({track}));
    EXPECT_THAT(record.editRate, FieldsAre(numerator, denominator));
    EXPECT_EQ(record.duration, duration);
  }

  // Two pictures in "moov", and six in a fragment that starts long after them.
  auto video = videoTrack();
  video.duration = 2000;
  const auto head = moov(traks({video}) + box("mvex", trex(1, 1000, 3)));
  const auto moof = [](std::uint32_t data) { return box("moof", traf(1, tfdt(102'000) + trun(6, 0x1, {data}))); };
  const auto late = head + moof(static_cast<std::uint32_t>(moof(0).size() + 8)) + box("mdat", std::string(18, 'f'));
  const auto record = recordOf(late);
  EXPECT_EQ(record.duration, 8);
  EXPECT_THAT(record.editRate, FieldsAre(25, 1));

  // Two pictures in "moov" that last no time, and six in a fragment after them.
  auto still = videoTrack();
  still.tables = oneChunk({1, 1}, 0, 8);
  const auto stillHead = moov(traks({still}) + box("mvex", trex(1, 1000, 3)));
  const auto stillMoof = [](std::uint32_t data) { return box("moof", traf(1, trun(6, 0x1, {data}))); };
  const auto after =
      stillHead + stillMoof(static_cast<std::uint32_t>(stillMoof(0).size() + 8)) + box("mdat", std::string(18, 'f'));
  const auto stillRecord = recordOf(after);
  EXPECT_EQ(stillRecord.duration, 8);
  EXPECT_THAT(stillRecord.editRate, FieldsAre(25, 1));
}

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

/// A sequence parameter set of 320 x 240 pictures, NAL unit header first. The profiles from 100 on tell the chroma
/// format and the depth of both components, as 8 + `depthMinus8`. `frameCoding` gives frame_mbs_only_flag and, where
/// that is 0, mb_adaptive_frame_field_flag.
std::string sequenceParameterSet(std::uint8_t profile, std::uint32_t chromaFormat, std::uint32_t depthMinus8,
                                 const std::string& frameCoding = "1") {
  auto syntax = "0 11 00111" + field("u8", profile) + "u8=0 u8=13 ue=0";
  if (profile >= 100) {
    syntax += field("ue", chromaFormat) + (chromaFormat == 3 ? "0" : "") + field("ue", depthMinus8) +
              field("ue", depthMinus8) + "0 0";
  }
  // Frame numbers of 4 bits, picture order by them, one reference frame, 20 x 15 macroblocks of frames or 20 x 15
  // pairs of them with `frameCoding`, no VUI.
  return textOf(payload(syntax + " ue=0 ue=2 ue=1 0 ue=19 ue=14 " + frameCoding + " 1 0 0"));
}

/// A sequence parameter set of H.265 with its NAL unit header: Main, 4:2:0, of `width` x `height` in blocks of 8,
/// with `vui`.
std::string hevcSequenceSet(std::uint32_t width, std::uint32_t height, const std::string& vui) {
  return textOf(payload("0 u6=33 u6=0 u3=1 u4=0 u3=0 1 u8=1 u32=0 1001 0*44 u8=93 ue=0 ue=1" + field("ue", width) +
                        field("ue", height) + " 0 ue=0 ue=0 ue=4 1 ue=0*3 ue=0 ue=3 ue=0*4 0 0 0 0 ue=0 0 0 0 " + vui +
                        " 0"));
}

TEST(MP4Walk, DescribesInterlacedPicturesAsTheCodingOrTheFieldBoxTellsThem) {
  // Frames of fields paired by macroblocks; fields or frames, as x264 fakes interlacing; frames only.
  const auto interlacedSet = sequenceParameterSet(100, 1, 0, "0 1"), fakeSet = sequenceParameterSet(100, 1, 0, "0 0");
  const auto avc = [&](const std::string& set, const std::string& siblings = {}) {
    return avcEntry(100, "", 1920, 1080, siblings, set);
  };
  const auto proRes = [](const std::string& siblings) { return visualEntry("apch", siblings, 1920, 1080); };
  const auto fiel = [](std::uint16_t fieldsAndDetail) { return box("fiel", u16(fieldsAndDetail)); };
  // The VUI without aspect, overscan, signal type, chroma sites or timing: fields or frames, and pic_struct.
  const auto fields = "1 0 0 0 0 0 1 1 0 0 0";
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
      {hevc(1080, hevcSequenceSet(1920, 1080, fields)), 1080, 1088, std::nullopt},
      {hevc(1080, hevcSequenceSet(1920, 1080, fields), fiel(0x020E)), 540, 544, 2},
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

TEST(MP4Walk, TakesTheSampleFormatOfAVCFromItsSequenceSetWhereTheConfigurationLeavesItOut) {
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
      // Where the configuration has its extension, that tells them.
      {110, u32(0xFDFAFA00), sequenceParameterSet(110, 2, 0), 10, 2, 2},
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
  // Monochrome by the extension is refused before the parameter sets are read, of which this one is empty; so is
  // monochrome by the sequence set, as GStreamer's configuration of x264's grey pictures tells it.
  for (const auto& monochrome : {avcEntry(100, u32(0xFCF8F800), 1920, 1080, {}, ""),
                                 avcEntry(100, "", 1920, 1080, {}, sequenceParameterSet(100, 0, 0)),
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

TEST(MP4Walk, ListsTheLastTimedMetadataTrack) {
  const auto listing = [](std::uint32_t firstDelta) {
    return Track{.handler = "meta",
                 .tables = table("stts", 2, {1, firstDelta, 1, 40}) + table("ctts", 2, {2, 90}) +
                           table("stsc", 3, {1, 1, 1}) + stsz({0, 5}) + table("stco", 1, {0, 70})};
  };
  ErrorRecorder errors;
  EXPECT_THAT(walk(movie({listing(0), videoTrack(), listing(40)}), &errors).editUnits,
              ElementsAre(FieldsAre(0, 0, 40, 2), FieldsAre(70, 5, 40, 2)));
  EXPECT_EQ(errors.streamsStarted, 0) << "the first sample is empty";
  // Composition offsets count in the durations of the first sample that lasts.
  EXPECT_THAT(walk(movie({videoTrack(), listing(0)})).editUnits,
              ElementsAre(FieldsAre(0, 0, 0, 2), FieldsAre(70, 5, 40, 2)));
  EXPECT_THAT(walk(movie({videoTrack(), listing(40), {.handler = "meta"}})).editUnits, ElementsAre());
}

TEST(MP4Walk, CountsTheStartTimecodeAtTheEditRate) {
  ErrorRecorder errors;
  const auto sample = realtimeSample(ltc(5, 60, 0x01), setKey + u8(0));
  const auto record = walk(withSamples({sample}, trackOf("vide", {avcEntry()}, 60000, 1001)), &errors).masterMetadata;
  EXPECT_TRUE(record->dropFrame);
  EXPECT_EQ(record->startTimecode, 3723 * 60 + 5 - (62 - 6) * 4);
  EXPECT_THAT(errors.reports, ElementsAre());
  EXPECT_EQ(errors.streamsEnded, 1);
}

TEST(MP4Walk, LooksForXMLInTheMovieOnlyWithoutAFileLevelMeta) {
  const auto inMovie = moov(traks({videoTrack()}) + xmlBox("<m/>"));
  EXPECT_EQ(walk(inMovie).nrtXmlOffset, inMovie.find("<m/>"));
  EXPECT_EQ(walk(inMovie + xmlBox("<file/>")).nrtXmlSize, 7u);
  ErrorRecorder errors;
  EXPECT_EQ(walk(inMovie + fullBox("meta", hdlr("nrtm")), &errors).nrtXmlSize, 0u);
  EXPECT_THAT(errors.reports, ElementsAre());
}

TEST(MP4Walk, GoesOnWithoutXMLThatIsTooLarge) {
  const std::uint64_t size = (1ULL << 32) + 4;
  const auto head = movie({videoTrack()}) + u32(1) + "meta" + u64(size + 40) + u32(0) +  //
                    u32(1) + "xml " + u64(size + 20) + u32(0);
  const ScratchFile file("sparse.mp4", head);
  std::filesystem::resize_file(file.path(), head.size() + size);
  std::ifstream stream(file.path(), std::ios::binary);
  ErrorRecorder errors;
  InputLocator locator;
  EXPECT_EQ(walkMP4File(stream, &errors, locator).nrtXmlSize, 0u);
  EXPECT_THAT(errors.reports, ElementsAre("error: error getting NRT XML info"));
  EXPECT_THAT(errors.ids, ElementsAre(QormDiagnosticIds::NRTMetadataInfo));
}

TEST(MP4Walk, ReportsTheFirstBoxOfTheMovieThatIsCutShort) {
  const auto whole = movie({videoTrack(), audioTrack("twos")});
  const auto lastTrak = whole.rfind("trak") - 4;
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {whole, {}},
      {whole.substr(0, lastTrak),
       {"error: MP4 box \"moov\" cut short by " + std::to_string(whole.size() - lastTrak) + " bytes"}},
      {moov(traks({videoTrack()}) + u32(100) + std::string("\1\2\3\4", 4)),
       {"error: MP4 box 0x01020304 cut short by 92 bytes"}},
  };
  for (const auto& [file, reports] : cases) {
    ErrorRecorder errors;
    const auto record = *walk(file, &errors).masterMetadata;
    EXPECT_EQ(record.audioChannelCount, file == whole ? 2u : 0u);
    EXPECT_EQ(errors.reports, reports);
    EXPECT_EQ(errors.ids, std::vector(reports.size(), QormDiagnosticIds::MovieBoxCutShort));
  }
}

/// Two pictures in "moov", and two of 3 bytes in each fragment, each in a run of its own, in the "mdat" that follows.
/// Each fragment gives its decode time, as the fragments of every common writer do.
std::string withFragments(std::size_t count, std::vector<RandomAccessPoint>* points = nullptr) {
  auto video = videoTrack();
  video.duration = 2000;
  auto file = moov(traks({video}) + box("mvex", trex(1, 1000, 3)));
  const auto moof = [](std::uint64_t time, std::uint32_t data) {
    return box("moof", traf(1, tfdt(time) + trun(1, 0x1, {data}) + trun(1, 0x1, {data + 3})));
  };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint64_t time = 2000 * (i + 1);
    if (points) points->push_back({time, file.size()});
    file += moof(time, static_cast<std::uint32_t>(moof(time, 0).size() + 8)) + box("mdat", "abcdef");
  }
  return file;
}

TEST(MP4Walk, CountsThePicturesOfFragmentsBetweenGaps) {
  // Where frames were dropped, the fragment of a single picture between two gaps lasts less than the gap before it,
  // however long that is.
  const std::pair<std::vector<std::uint64_t>, std::int64_t> cases[] = {{{6100, 8100}, 6},
                                                                       {{84'000, 204'000, 404'000}, 7}};
  for (const auto& [times, duration] : cases) {
    std::vector<RandomAccessPoint> points;
    auto dropped = withFragments(1, &points);
    for (const std::uint64_t time : times) {
      points.push_back({time, dropped.size()});
      const auto late = [&](std::uint32_t data) { return box("moof", traf(1, tfdt(time) + trun(1, 0x1, {data}))); };
      dropped += late(static_cast<std::uint32_t>(late(0).size() + 8)) + box("mdat", "xyz");
    }
    const auto record = recordOf(dropped + mfra(1, points));
    EXPECT_EQ(record.duration, duration);
    EXPECT_THAT(record.editRate, FieldsAre(25, 1));
  }
}

/// Two pictures in "moov", and one in each of `count` fragments, whose decode times are moved on by the fragments
/// before them times `shift`, while their random-access entries keep the times before the move. Each "mdat" holds
/// `padding` bytes after its picture.
std::string withMovedFragments(std::size_t count, std::uint64_t shift, std::size_t padding = 0) {
  auto video = videoTrack();
  video.duration = 2000;
  auto file = moov(traks({video}) + box("mvex", trex(1, 1000, 3)));
  std::vector<RandomAccessPoint> points;
  for (std::size_t i = 0; i < count; ++i) {
    points.push_back({2000 + 1000 * i, file.size()});
    const auto moof = [&](std::uint32_t data) {
      return box("moof", traf(1, tfdt(2000 + (1000 + shift) * i) + trun(1, 0x1, {data})));
    };
    file += moof(static_cast<std::uint32_t>(moof(0).size() + 8)) + box("mdat", "abc" + std::string(padding, 'm'));
  }
  return file + mfra(1, points);
}

TEST(MP4Walk, CountsThePicturesOfFragmentsInOneWalk) {
  std::vector<int> reads;
  for (const std::size_t count : {100U, 400U}) {
    // Fragments further apart than the reader's window of the stream cost a read each time a walk visits one.
    WatchedStream file(withMovedFragments(count, 1000, 20'000));
    InputLocator locator;
    EXPECT_EQ(walkMP4File(file, nullptr, locator).masterMetadata->duration, static_cast<std::int64_t>(count + 2));
    reads.push_back(file.reads);
  }
  EXPECT_LT(reads[1], 5 * reads[0]) << reads[0] << " " << reads[1];
}

TEST(MP4Walk, ReportsTheFirstTrackWhoseSamplesLiePastTheEnd) {
  // The "mdat" that ends the file holds two pictures of 100 bytes and two sounds of 50.
  const auto withMediaAt = [](std::uint32_t offset) {
    auto video = videoTrack();
    video.tables = oneChunk({100, 100}, 1000, offset);
    auto sound = audioTrack("twos");
    sound.tables = oneChunk({50, 50}, 1, offset + 200);
    return movie({video, sound});
  };
  const auto head = static_cast<std::uint32_t>(withMediaAt(0).size() + 8);
  const auto whole = withMediaAt(head) + box("mdat", std::string(300, 'm'));

  const auto fragments = withFragments(1);

  const auto cutShort = [](const char* track, std::uint64_t bytes) {
    return std::vector<std::string>{"error: MP4 track " + std::string(track) + " cut short by " +
                                    std::to_string(bytes) + " bytes"};
  };
  const std::pair<std::string, std::vector<std::string>> cases[] = {
      {whole, {}},
      {whole.substr(0, whole.size() - 30), cutShort("2 (\"soun\")", 30)},
      {whole.substr(0, whole.size() - 130), cutShort("1 (\"vide\")", 30)},
      {whole.substr(0, head - 8), cutShort("1 (\"vide\")", 200)},
      {fragments, {}},
      {fragments.substr(0, fragments.size() - 4), cutShort("1 (\"vide\")", 4)},
  };
  for (const auto& [file, reports] : cases) {
    ErrorRecorder errors;
    EXPECT_EQ(walk(file, &errors).masterMetadata->duration, file.find("moof") == std::string::npos ? 2 : 4);
    EXPECT_EQ(errors.reports, reports) << file.size();
    EXPECT_EQ(errors.ids, std::vector(reports.size(), QormDiagnosticIds::MediaDataCutShort));
  }

  // Past a gap between fragments, the two last ones have their samples past the end; each is counted.
  std::vector<RandomAccessPoint> points;
  auto gapped = withFragments(1, &points);
  for (const std::uint64_t time : {6000U, 7000U}) {
    points.push_back({time, gapped.size()});
    const auto late = [&](std::uint32_t data) { return box("moof", traf(1, tfdt(time) + trun(1, 0x1, {data}))); };
    gapped += late(static_cast<std::uint32_t>(late(0).size() + 1000));
  }
  gapped += box("mdat", "xyz");
  ErrorRecorder errors;
  EXPECT_EQ(walk(gapped + mfra(1, points), &errors).masterMetadata->duration, 6) << "the gap holds no edit units";
  EXPECT_EQ(errors.reports, cutShort("1 (\"vide\")", 6));

  // Of a whole file, the cut check looks up a single sample of the fragments; the count of pictures looks up one a run.
  points.clear();
  const auto indexed = withFragments(200, &points);
  WatchedStream many(indexed + mfra(1, points));
  InputLocator locator;
  EXPECT_EQ(walkMP4File(many, nullptr, locator).masterMetadata->duration, 402);
  EXPECT_LT(many.reads, 4000) << "a look-up of each run for the cut check reads some 2,900 times more";
}

TEST(MP4Walk, ReportsAFragmentWhoseMoofTheEndCutsShort) {
  const auto whole = withFragments(2);
  const auto last = whole.rfind("moof") - 4;
  const auto end = whole.rfind("mdat") - 4;
  // A last box of no more than its header is not one.
  for (const std::size_t cut : {last + 1, last + 8}) EXPECT_EQ(walk(whole.substr(0, cut)).masterMetadata->duration, 4);
  for (std::size_t cut = last + 9; cut < end; ++cut) {
    ErrorRecorder errors;
    EXPECT_EQ(walk(whole.substr(0, cut), &errors).masterMetadata->duration, 4) << cut;
    EXPECT_THAT(errors.reports,
                ElementsAre("error: MP4 box \"moof\" cut short by " + std::to_string(end - cut) + " bytes"))
        << cut;
    EXPECT_THAT(errors.ids, ElementsAre(QormDiagnosticIds::MediaDataCutShort));
  }

  // The "mfra" that ends the file lies inside the "moof" that claims it: its entry leads to a fragment without media.
  std::vector<RandomAccessPoint> points;
  auto indexed = withFragments(2, &points);
  indexed += mfra(1, points);
  indexed.replace(last, 4, u32(indexed.size() - last + 7));
  ErrorRecorder errors;
  EXPECT_EQ(walk(indexed, &errors).masterMetadata->duration, 4);
  EXPECT_THAT(errors.reports, ElementsAre("error: MP4 box \"moof\" cut short by 7 bytes"));
}

/// `entry` made one of `format` whose samples are protected by common encryption, with a "sinf" box that names its
/// own format, or without one.
std::string encrypted(const std::string& entry, const std::string& format = "encv", bool withScheme = true) {
  const auto scheme = box("sinf", box("frma", entry.substr(4, 4)) + fullBox("schm", "cenc" + u32(0x10000)));
  return box(format, entry.substr(8) + (withScheme ? scheme : ""));
}

TEST(MP4Walk, NamesWhatItRefuses) {
  auto shortTable = audioTrack("twos");  // Its second chunk claims a sample too many.
  shortTable.tables =
      table("stts", 2, {5, 1}) + table("stsc", 3, {1, 3, 1}) + constantStsz(4, 5) + table("stco", 1, {8, 20});
  const auto proRes = videoTrack(visualEntry("apch"));
  auto chunkWithoutSamples = videoTrack();
  chunkWithoutSamples.tables = table("stts", 2, {2, 1000}) + table("stsc", 3, {1, 0, 1, 2, 1, 1}) + constantStsz(1, 2) +
                               table("stco", 1, {8, 8, 9});
  const auto withoutTime = [](Track track, bool edited) {
    track.timescale = 0;
    if (edited) track.inTrak = box("edts", table("elst", 3, {80, 0, 0x10000}));
    return track;
  };
  const std::pair<std::string, const char*> cases[] = {
      {box("ftyp", "mp42" + zeros(4)), "supported essence format"},
      {u32(3) + "moov", "initialise succeeded"},
      {withSamples({realtimeSample("")}, audioTrack("twos")), "valid essence format"},
      {movie({videoTrack(), shortTable}), "zr7_play_get_sample_info_by_sampleno succeeded"},
      {movie({videoTrack(), proRes}), "zr7_play_get_stsd_avc1_avcc_info succeeded"},
      {movie({videoTrack(hevcEntry({})), proRes}), "zr7_play_get_stsd_hvc1_hvcc_info succeeded"},
      {movie({videoTrack(hevcEntry({}, 1))}), "zr7_play_get_stsd_hvc1_array_info succeeded"},
      {movie({videoTrack(hevcEntry({u8(33) + u16(1) + nalUnit("")}))}),
       "zr7_play_get_stsd_hvc1_nal_unit_body succeeded"},
      {makerBox("PROF", zeros(8)) + movie({videoTrack()}), "zr7_play_get_uuid_prof_vprf_info succeeded"},
      {movie({audioTrack("twos", 0xFFFF), audioTrack("twos")}), "valid audioChannels count"},
      {movie({chunkWithoutSamples}), "zr7_play_get_sample_info_by_sampleno succeeded"},
      {movie({withoutTime(videoTrack(), false)}), "zr7_play_get_movie_duration succeeded"},
      {movie({withoutTime(videoTrack(), true)}), "zr7_play_get_mdhd_info succeeded"},
      {movie({videoTrack(), withoutTime(audioTrack("twos"), true)}), "zr7_play_get_mdhd_info succeeded"},
      {movie({pictures(1000, {3, 0})}), "picture samples that last"},
      {movie({videoTrack(encrypted(avcEntry()))}), "pictures that are not encrypted"},
      {movie({videoTrack(encrypted(hevcEntry({})))}), "pictures that are not encrypted"},
      {movie({videoTrack(encrypted(visualEntry("apch")))}), "pictures that are not encrypted"},
      {movie({videoTrack(encrypted(avcEntry(), "drmi"))}), "pictures that are not encrypted"},
      {movie({videoTrack(encrypted(avcEntry(), "encv", false))}), "pictures that are not encrypted"},
      {movie({videoTrack(), Track{.entries = {avcEntry()}}}), "picture samples that last"},
  };
  for (const auto& [file, condition] : cases) {
    EXPECT_EQ(brokenCondition([&, bytes = file] { walk(bytes); }), condition);
  }

  auto endless = videoTrack();
  endless.tables =
      table("stts", 2, {1, 1, ~1U, ~0U}) + table("stsc", 3, {1, ~0U, 1}) + constantStsz(1, ~0U) + table("stco", 1, {8});
  // The last of them keeps a rate on average too slow for a rational of 31-bit terms to hold.
  for (const auto& track : {trackOf("vide", {avcEntry()}, 1U << 31, 1), trackOf("vide", {avcEntry()}, 1, 1U << 31),
                            audioTrack("mp4a", 2, 1U << 31), pictures(1, {1, 0x7FFF'FFFF, 2, ~0U})}) {
    EXPECT_THROW(walk(movie({track})), boost::numeric::positive_overflow);
  }
  // Its samples last longer than the model can count, but it counts them, at their mean rate.
  const auto record = recordOf(movie({endless}));
  EXPECT_EQ(record.duration, 0xFFFF'FFFF);
  EXPECT_THAT(record.editRate, FieldsAre(1, 171'782));
}

}  // namespace
}  // namespace qorm::test::mp4
