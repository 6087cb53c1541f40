#include "mp4/reader/walk.hpp"

#include <fstream>

#include <qorm/product/validation/diagnostics.hpp>

#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/media.hpp"
#include "walking.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;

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

  // Nor on their durations, which tell the model nothing: where each sample has an entry of its own, the walk reads
  // the time-to-sample table twice, for the track's duration and for that of the chunk, and does not walk it again.
  constexpr std::uint32_t count = 100'000;
  std::vector<std::uint32_t> alternating;
  for (std::uint32_t i = 0; i < count; ++i) alternating.insert(alternating.end(), {1, 1023 + i % 2 * 2});
  const auto bytesRead = [](const std::string& durations) {
    auto track = audioTrack("twos");
    track.tables = durations + table("stsc", 3, {1, count, 1}) + constantStsz(4, count) + table("stco", 1, {8});
    WatchedStream file(movie({videoTrack(), track}));
    InputLocator locator;
    walkMP4File(file, nullptr, locator);
    return file.bytesRead;
  };
  const auto stts = table("stts", 2, alternating);
  EXPECT_LT(bytesRead(stts) - bytesRead(table("stts", 2, {count, 1024})), 5 * std::ssize(stts) / 2);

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
std::string withFragments(std::size_t count, std::vector<RandomAccessPoint>* points = nullptr,
                          Track video = videoTrack()) {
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

/// Two pictures in "moov" and one in each of `count` fragments, as ffmpeg writes them, with two samples of each of
/// `sounds` sound tracks in "moov" and one of each in every fragment, and no "mfra". A "roll" sample group of each
/// sound track takes its share of the caches, as that of ffmpeg's AAC does. Each "mdat" holds `padding` bytes after
/// its samples.
std::string withSoundFragments(std::uint32_t sounds, std::size_t count, std::size_t padding = 0) {
  auto video = videoTrack();
  video.duration = 2000;
  std::vector<Track> tracks{video};
  std::string defaults = trex(1, 1000, 3);
  for (std::uint32_t id = 2; id <= sounds + 1; ++id) {
    auto sound = audioTrack("twos", 1);
    sound.tables += fullBox("sbgp", u32(fourcc("roll")) + words({1, 2, 1}));
    tracks.push_back(sound);
    defaults += trex(id, 1, 4);
  }
  auto file = moov(traks(tracks) + box("mvex", defaults));
  constexpr std::uint32_t baseIsMoof = 0x20000;
  const auto moof = [&](std::size_t i, std::uint32_t data) {
    std::string trafs = traf(1, tfdt(2000 + 1000 * i) + trun(1, 0x1, {data}), baseIsMoof);
    for (std::uint32_t id = 2; id <= sounds + 1; ++id) {
      trafs += traf(id, tfdt(2 + i) + trun(1, 0x1, {data + 3 + 4 * (id - 2)}), baseIsMoof);
    }
    return box("moof", trafs);
  };
  for (std::size_t i = 0; i < count; ++i) {
    file += moof(i, static_cast<std::uint32_t>(moof(i, 0).size() + 8)) +
            box("mdat", "abc" + std::string(4 * sounds + padding, 's'));
  }
  return file;
}

TEST(MP4Walk, ReadsEachTrackFragmentOnceHoweverManyTracksThereAre) {
  std::vector<int> reads;
  for (const std::uint32_t sounds : {1U, 16U}) {
    // Fragments further apart than the reader's window of the stream cost a read each time a walk visits one.
    WatchedStream file(withSoundFragments(sounds, 100, 20'000));
    InputLocator locator;
    const auto contents = walkMP4File(file, nullptr, locator);
    EXPECT_EQ(contents.masterMetadata->duration, 102);
    EXPECT_EQ(contents.masterMetadata->audioChannelCount, sounds);
    reads.push_back(file.reads);
  }
  EXPECT_LT(reads[1], 2 * reads[0]) << reads[0] << " " << reads[1];
}

TEST(MP4Walk, RefusesTheDamagedBoxesOfASoundTrackFragmentAsThoseOfPictures) {
  // The "tfdt" of the sound track fragment of the second fragment made a box of a version that is not known, of the
  // same size. Only where the samples start is needed of sound, but its boxes are read as those of pictures are.
  for (const char* type : {"subs", "sbgp", "tfdt"}) {
    auto file = withSoundFragments(1, 3);
    const auto secondMoof = file.find("moof", file.find("moof") + 8);
    const auto at = file.find("tfdt", file.find("tfhd", file.find("tfhd", secondMoof) + 8));
    file.replace(at, 5, std::string(type) + '\x7F');
    EXPECT_EQ(brokenCondition([&] { walk(file); }), "visitSampleStretches succeeded") << type;
  }
}

TEST(MP4Walk, ReadsAsManyTracksInFragmentsAsTheCachesHoldAndNamesTheLimit) {
  // As many as without fragments, where the caches keep no random-access entries: ffmpeg's 64 sound tracks are read.
  for (const std::uint32_t sounds : {47U, 64U, 68U}) {
    EXPECT_EQ(recordOf(withSoundFragments(sounds, 3)).audioChannelCount, sounds);
    std::vector<Track> tracks{videoTrack()};
    tracks.insert(tracks.end(), sounds, audioTrack("twos", 1));
    EXPECT_EQ(recordOf(movie(tracks)).audioChannelCount, sounds);
  }

  // More are refused before a fragment is read, whose track fragment header of an unknown version would be refused.
  const std::pair<std::uint32_t, const char*> cases[] = {
      {68, "visitSampleStretches succeeded"},
      {69, "tracks that the 128 KiB of the MP4 library's caches hold: track 70 of 70 does not fit"},
      {80, "tracks that the 128 KiB of the MP4 library's caches hold: track 70 of 81 does not fit"},
  };
  for (const auto& [sounds, condition] : cases) {
    auto file = withSoundFragments(sounds, 3);
    file[file.find("tfhd") + 4] = 1;
    EXPECT_EQ(brokenCondition([&] { walk(file); }), condition);
  }
}

TEST(MP4Walk, ReportsEveryTrackWhoseSamplesLiePastTheEndAndCountsNoneOfThemAsAPicture) {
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
  // Five pictures of 40 bytes in one chunk.
  const auto inOneChunk = [](std::uint32_t offset) {
    auto video = videoTrack();
    video.tables = oneChunk(std::vector<std::uint32_t>(5, 40), 1000, offset);
    return movie({video});
  };
  const auto chunk =
      inOneChunk(static_cast<std::uint32_t>(inOneChunk(0).size() + 8)) + box("mdat", std::string(200, 'm'));
  // The same, but its chunk holds one picture, so that the others have no place, as GStreamer's mp4mux with its
  // samples a chunk set to 1 leaves them.
  const auto inOnePlace = [](std::uint32_t offset) {
    auto video = videoTrack();
    video.tables = table("stts", 2, {5, 1000}) + table("stsc", 3, {1, 1, 1}) + stsz(std::vector<std::uint32_t>(5, 40)) +
                   table("stco", 1, {offset});
    return movie({video});
  };
  const auto placed =
      inOnePlace(static_cast<std::uint32_t>(inOnePlace(0).size() + 8)) + box("mdat", std::string(200, 'm'));
  // Its chunk far past the end, where the sums of its samples' sizes leave 64 bits in "co64", and not in "stco".
  const auto farAway = [](const std::string& offsets) {
    auto video = videoTrack();
    video.tables =
        table("stts", 2, {5, 1000}) + table("stsc", 3, {1, 5, 1}) + stsz(std::vector<std::uint32_t>(5, 40)) + offsets;
    return movie({video}) + box("mdat", std::string(200, 'm'));
  };
  // Of two more fragments, the first holds three pictures in a run, of which the second claims 256 MiB, far past the
  // end, as ffprobe tells it: "Truncating packet of size 268435456". The third follows it, further past.
  const auto fragment = [](const std::vector<std::uint32_t>& sizes, const std::string& data) {
    const auto moof = [&](std::uint32_t offset) {
      std::vector<std::uint32_t> fields{offset};
      fields.insert(fields.end(), sizes.begin(), sizes.end());
      return box("moof", traf(1, trun(static_cast<std::uint32_t>(sizes.size()), 0x201, fields)));
    };
    return moof(static_cast<std::uint32_t>(moof(0).size() + 8)) + box("mdat", data);
  };
  const auto claiming = withFragments(1) + fragment({3, 1U << 28, 3}, "abcdef") + fragment({3}, "xyz");
  const auto claimed = claiming.size() - claiming.rfind("def");
  // A first fragment of 2^32 - 1 pictures of a byte each, which no file of this size holds: those past its end cost
  // nothing each.
  const auto declaringAll = [](std::uint32_t data) {
    return box("moof", traf(1, trun(~0U, 0x1, {data}), 0x10, u32(1))) + box("mdat", "abc");
  };
  auto video = videoTrack();
  video.duration = 2000;
  const auto declaring = moov(traks({video}) + box("mvex", trex(1, 1000, 3))) +
                         declaringAll(static_cast<std::uint32_t>(declaringAll(0).size() - 3));
  constexpr std::uint32_t held = 3;

  // Fragments whose runs have no place in the file: a data offset that leads before its start, as -0x7FFFFFFF does,
  // and a run that goes on from it; a base data offset from which the sums leave the 64-bit range. Of pictures, and of
  // sound, whose runs are read for their sizes alone.
  const auto lostRuns = [](std::uint32_t track) {
    return box("moof", traf(track, trun(2, 0x1, {0x8000'0001}) + trun(1))) +
           box("moof", traf(track, trun(2), 0x1, u64(~3ULL))) + box("mdat", "abcdef");
  };
  auto sound = audioTrack("twos");
  sound.duration = 2;
  const auto lostPictures = moov(traks({video}) + box("mvex", trex(1, 1000, 3))) + lostRuns(1);
  const auto lostSound = moov(traks({video, sound}) + box("mvex", trex(1, 1000, 3) + trex(2, 1, 3))) + lostRuns(2);

  // A "moof" whose second track fragment of the pictures, far past the end, is not read, as lookups do not read it;
  // that of the sound after it is, and its sample lies past the end.
  const auto twoOfATrack = [](std::uint32_t data) {
    const auto far = trun(2, 0x1, {0x7FFF'FFFF});
    return box("moof", traf(1, trun(1, 0x1, {data})) + traf(1, far) + traf(2, far)) + box("mdat", "abc");
  };
  const auto twice = moov(traks({video, sound}) + box("mvex", trex(1, 1000, 3) + trex(2, 1, 3))) +
                     twoOfATrack(static_cast<std::uint32_t>(twoOfATrack(0).size() - 3));

  const auto cutShort = [](const char* track, std::uint64_t bytes) {
    return "error: MP4 track " + std::string(track) + " cut short by " + std::to_string(bytes) + " bytes";
  };
  struct Case {
    std::string file;
    std::vector<std::string> reports;
    std::int64_t duration;
  };
  const Case cases[] = {
      {whole, {}, 2},
      {whole.substr(0, whole.size() - 30), {cutShort("2 (\"soun\")", 30)}, 2},
      {whole.substr(0, whole.size() - 130), {cutShort("1 (\"vide\")", 30), cutShort("2 (\"soun\")", 100)}, 1},
      {whole.substr(0, head - 8), {cutShort("1 (\"vide\")", 200), cutShort("2 (\"soun\")", 100)}, 0},
      {chunk.substr(0, chunk.size() - 70), {cutShort("1 (\"vide\")", 70)}, 3},
      {placed, {cutShort("1 (\"vide\")", 160)}, 1},
      {farAway(table("stco", 1, {~1U})), {cutShort("1 (\"vide\")", 200)}, 0},
      {farAway(table("co64", 2, {~0U, ~7U})), {cutShort("1 (\"vide\")", 200)}, 0},
      {withFragments(1), {}, 4},
      {withFragments(1).substr(0, withFragments(1).size() - 4), {cutShort("1 (\"vide\")", 4)}, 2},
      {claiming, {cutShort("1 (\"vide\")", (1U << 28) + 3 - claimed)}, 6},
      {declaring, {cutShort("1 (\"vide\")", ~0U - held)}, 2 + held},
      {lostPictures, {cutShort("1 (\"vide\")", 15)}, 2},
      {lostSound, {cutShort("2 (\"soun\")", 15)}, 2},
      {twice, {cutShort("2 (\"soun\")", 6)}, 3},
  };
  for (const auto& [file, reports, duration] : cases) {
    ErrorRecorder errors;
    const auto record = *walk(file, &errors).masterMetadata;
    EXPECT_EQ(record.duration, duration) << file.size();
    EXPECT_THAT(record.editRate, FieldsAre(25000, 1000)) << "those gone last as long as the others";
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
  ErrorRecorder gappedErrors;
  EXPECT_EQ(walk(gapped + mfra(1, points), &gappedErrors).masterMetadata->duration, 4) << "nor the gap";
  EXPECT_EQ(gappedErrors.reports, std::vector{cutShort("1 (\"vide\")", 6)});

  // Of a whole file, the cut check and the count of pictures walk the fragments once, looking up one sample a run.
  points.clear();
  const auto indexed = withFragments(200, &points);
  WatchedStream many(indexed + mfra(1, points));
  InputLocator locator;
  EXPECT_EQ(walkMP4File(many, nullptr, locator).masterMetadata->duration, 402);
  EXPECT_LT(many.reads, 4000) << "a look-up of each run for the cut check reads some 2,900 times more";
}

TEST(MP4Walk, AddsUpTheSizesOfASoundRunThatEndsPastTheFile) {
  auto video = videoTrack();
  video.duration = 2000;
  auto sound = audioTrack("twos");
  sound.duration = 2;
  const auto head = moov(traks({video, sound}) + box("mvex", trex(1, 1000, 3) + trex(2, 1, 3)));
  // Sizes with every byte at its largest, alone or between others, in runs of every length about the blocks of four
  // sizes that are added up at once, the 64 blocks after which their bytes are weighed, and the 1000 sizes read at a
  // time; in records of sizes alone, and in records with other fields before and after the size.
  struct Layout {
    std::uint32_t flags;
    std::vector<std::uint32_t> before;
    std::vector<std::uint32_t> after;
  };
  const Layout layouts[] = {{0x201, {}, {}}, {0x301, {1}, {}}, {0x601, {}, {0x10000}}, {0xF01, {1}, {0x10000, 7}}};
  for (const Layout& layout : layouts) {
    for (const std::uint32_t count : {1U, 3U, 4U, 5U, 255U, 256U, 257U, 259U, 260U, 999U, 1000U, 1001U, 2500U}) {
      for (const bool largestAlone : {false, true}) {
        const auto sizeOf = [&](std::uint32_t i) {
          return largestAlone || i % 2 == 0 ? ~0U : 0x0102'0304U * (i % 97 + 1);
        };
        std::vector<std::uint32_t> records;
        std::uint64_t sum = 0;
        for (std::uint32_t i = 0; i < count; ++i) {
          records.insert(records.end(), layout.before.begin(), layout.before.end());
          records.push_back(sizeOf(i));
          records.insert(records.end(), layout.after.begin(), layout.after.end());
          sum += sizeOf(i);
        }
        const auto moof = [&](std::uint32_t data) {
          std::vector<std::uint32_t> fields{data};
          fields.insert(fields.end(), records.begin(), records.end());
          return box("moof", traf(2, trun(count, layout.flags, fields)));
        };
        const auto file = head + moof(static_cast<std::uint32_t>(moof(0).size() + 8)) + box("mdat", "abc");
        ErrorRecorder errors;
        walk(file, &errors);
        EXPECT_EQ(errors.reports,
                  std::vector{"error: MP4 track 2 (\"soun\") cut short by " + std::to_string(sum - 3) + " bytes"})
            << count << " records of flags " << layout.flags;
      }
    }
  }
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

  // A cut within the 8 bytes after the last "moof" leaves it whole, and its two runs of a picture each, which take
  // the default size of 3 bytes, start past the end.
  for (std::size_t cut = end; cut < end + 8; ++cut) {
    ErrorRecorder errors;
    EXPECT_EQ(walk(whole.substr(0, cut), &errors).masterMetadata->duration, 4) << cut;
    EXPECT_THAT(errors.reports, ElementsAre("error: MP4 track 1 (\"vide\") cut short by 6 bytes")) << cut;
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

TEST(MP4Walk, LosesOfADamagedOptionalBoxNoMoreThanItself) {
  // Two pictures in "moov" and two in each of four fragments.
  std::vector<RandomAccessPoint> points;
  const auto fragmented = withFragments(4, &points);

  // An "mfro" that frames no "mfra" at the end is none: the fragments are walked.
  for (const std::uint32_t size : {0U, 7U, 8U, 16U, ~0U}) {
    auto file = fragmented + mfra(1, points);
    file.replace(file.size() - 4, 4, u32(size));
    EXPECT_EQ(recordOf(file).duration, 10) << size;
  }

  // A box at the top level whose size cannot hold its header ends the file there, as a cut does.
  const auto third = points[2].moofOffset;
  const std::pair<std::string, bool> headers[] = {
      {u32(7) + "moof", false}, {u32(3) + "moof", true}, {u32(1) + "moof" + u64(15), false}};
  for (const auto& [header, indexed] : headers) {
    auto file = fragmented;
    file.replace(third, header.size(), header);
    if (indexed) file += mfra(1, points);
    ErrorRecorder errors;
    EXPECT_EQ(walk(file, &errors).masterMetadata->duration, 6) << header.size() << indexed;
    EXPECT_THAT(errors.reports,
                ElementsAre("error: MP4 box \"moof\" cut short by " + std::to_string(file.size() - third) + " bytes"));
    EXPECT_THAT(errors.ids, ElementsAre(QormDiagnosticIds::MediaDataCutShort));
  }

  // A track fragment of a track that the movie lacks is passed over, and told.
  for (const std::uint32_t id : {0U, 77U, ~0U}) {
    auto file = fragmented;
    file.replace(file.find("tfhd", points[1].moofOffset) + 8, 4, u32(id));
    ErrorRecorder errors;
    EXPECT_EQ(walk(file, &errors).masterMetadata->duration, 8) << id;
    EXPECT_THAT(errors.reports, ElementsAre("error: MP4 track fragments of a track that the movie lacks passed over: "
                                            "1, the first in the \"moof\" at byte " +
                                            std::to_string(points[1].moofOffset)));
    EXPECT_THAT(errors.ids, ElementsAre(QormDiagnosticIds::StrayTrackFragment));
  }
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

  // Pictures of "moov" whose time-to-sample table ends short of them, before fragments found from their index: where
  // their chunks fail too, the look-up of their samples is what is refused.
  auto unplaced = videoTrack();
  for (const auto& chunks : {table("stsc", 3, {1, 0, 1}) + table("stco", 1, {8}),
                             table("stsc", 3, {1, 2, 1}) + table("stco", 1, {}), table("stsc", 3, {1, 2, 1})}) {
    unplaced.tables = table("stts", 2, {1, 1000}) + constantStsz(1, 2) + chunks;
    std::vector<RandomAccessPoint> points;
    const auto fragmented = withFragments(3, &points, unplaced);
    EXPECT_EQ(brokenCondition([&] { walk(fragmented + mfra(1, points)); }),
              "zr7_play_get_sample_info_by_sampleno succeeded");
  }

  // A rate is reduced where its terms would not fit 31 bits; the last picture track keeps a rate on average too slow
  // for a rational of 31-bit terms to hold.
  const std::pair<Track, const char*> tooFine[] = {
      {trackOf("vide", {avcEntry()}, 1U << 31, 1), "a picture rate that the model can hold"},
      {trackOf("vide", {avcEntry()}, 1, 1U << 31), "a picture rate that the model can hold"},
      {pictures(1, {1, 0x7FFF'FFFF, 2, ~0U}), "a picture rate that the model can hold"},
      {audioTrack("mp4a", 2, 1U << 31), "a sampling rate that the model can hold"},
  };
  for (const auto& [track, condition] : tooFine) {
    EXPECT_EQ(brokenCondition([&, &refused = track] { walk(movie({refused})); }), condition);
  }
  const auto reduced =
      recordOf(movie({trackOf("vide", {avcEntry()}, 1U << 31, 512), audioTrack("twos", 2, 1U << 31, 4096)}));
  EXPECT_THAT(reduced.editRate, FieldsAre(4194304, 1));
  EXPECT_THAT(reduced.audioSamplingRates, Each(FieldsAre(524288, 1)));
  // Its samples last longer than the model can count, but it counts them, at their mean rate: a picture, then a
  // fragment of 2^32 - 2 that hold no bytes, so that a file of this size holds them all.
  auto first = trackOf("vide", {avcEntry()}, 25000, 1);
  first.tables = oneChunk({1}, 1, 8);
  first.duration = 1;
  const auto endless = moov(traks({first}) + box("mvex", trex(1, ~0U, 0))) + box("moof", traf(1, trun(~1U, 0x1, {0})));
  const auto record = recordOf(endless);
  EXPECT_EQ(record.duration, 0xFFFF'FFFF);
  EXPECT_THAT(record.editRate, FieldsAre(1, 171'782));
}

}  // namespace
}  // namespace qorm::test::mp4
