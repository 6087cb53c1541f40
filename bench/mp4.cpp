#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>

#include <qorm/mp4/reader/random_reader.hpp>
#include <qorm/mp4/zr7.h>

#include "client.hpp"
#include "measuring.hpp"
#include "mp4/reader/movies.hpp"
#include "support/elementary_streams.hpp"
#include "support/mp4_boxes.hpp"

namespace qorm::bench {
namespace {

using namespace test::mp4;
using Size = std::uint64_t;

constexpr std::uint32_t shortTrack = 60'000;
constexpr std::uint32_t longTrack = 600'000;
constexpr Target sameForEachSample{1.5, "ns a sample; in a track of 60,000"};

constexpr int codedPictures = 1000;

std::string picturesInput() {
  return "-i " + test::quote(test::videoStream("pictures.mp4", "32x32", codedPictures, "-c:v libx264 -g 12 -bf 2"));
}

template <class Work>
double nanosecondsEach(std::uint32_t samples, Work work) {
  return milliseconds(work) * 1e6 / samples;
}

std::istream& streamOf(void* file) { return *static_cast<std::istream*>(file); }

zr7_init streamCallbacks() {
  zr7_init init{};
  init.fread = [](void* file, void* buffer, Size count, Size* countRead) {
    auto& in = streamOf(file).read(static_cast<char*>(buffer), static_cast<std::streamsize>(count));
    *countRead = static_cast<Size>(in.gcount());
    in.clear();
    return 0;
  };
  init.fseek = [](void* file, std::int64_t offset, std::uint32_t) { return streamOf(file).seekg(offset) ? 0 : 1; };
  init.fsize = [](void* file, Size* size) {
    *size = static_cast<Size>(streamOf(file).seekg(0, std::ios::end).tellg());
    return 0;
  };
  init.malloc = [](void*, Size size) { return std::malloc(size); };
  init.free = [](void*, void* block) { std::free(block); };
  init.memcmp = [](void*, const void* a, const void* b, Size count) { return std::memcmp(a, b, count); };
  init.memmove = [](void*, void* to, Size, const void* from, Size count) { return std::memmove(to, from, count); };
  init.memcpy = init.memmove;
  init.memset = [](void*, void* block, int value, Size count) { return std::memset(block, value, count); };
  return init;
}

void locateEverySample(std::istream& file, std::uint32_t samples) {
  const auto check = [](zr7_retcode code) { util::assert_true(code == ZR7_OK, "the box library succeeds"); };
  const auto callbacks = streamCallbacks();
  const zr7_play_init_opt options{};
  void *com = nullptr, *play = nullptr;
  std::uint32_t boxes = 0;
  check(zr7_com_init(&callbacks, &com));
  check(zr7_play_init(com, &file, &options, &play, &boxes));
  check(zr7_play_use_track(play, 1));
  zr7_play_sample_info info;
  for (std::uint32_t n = 1; n <= samples; ++n) check(zr7_play_get_sample_info_by_sampleno(play, 1, n, 1, &info));
  check(zr7_play_fin(play));
  check(zr7_com_fin(com));
}

/// Opens a track of reordered pictures in long chunks through the C interface, and locates each.
Pass locating(std::uint32_t samples, Stream stream) {
  const auto repeats = std::to_string(samples / codedPictures - 1);
  const auto path = test::clip("track.mp4", "-stream_loop " + repeats + " " + picturesInput() + " -c copy");
  return [=] { return nanosecondsEach(samples, [&] { locateEverySample(*openToRead(path, stream), samples); }); };
}

/// A timed-metadata track in which every sample holds a timecode and a UMID.
void writeMetadataMovie(const test::ScratchFile& movie, std::uint32_t samples) {
  const auto tags = u16(0xF001) + u16(16) + zeros(6) + u16(25) + zeros(8) + u16(0xF002) + u16(32) + zeros(32);
  const auto sample = u16(8 + tags.size()) + zeros(6) + tags;
  std::string track;
  for (std::uint32_t i = 0; i < samples; ++i) track += sample;
  const test::ScratchFile data("samples.bin", track);
  test::run("ffmpeg -nostdin -v error " + picturesInput() + " -f data -raw_packet_size " +
            std::to_string(sample.size()) + " -i " + data.quoted() +
            " -map 0 -map 1 -c copy -tag:d gpmd -bsf:d 'setts=ts=N*1800:duration=1800' " + movie.quoted());
}

/// Opens such a track with the random reader, and reads each sample as an edit unit.
Pass reading(std::uint32_t samples, Stream stream) {
  const auto movie = std::make_shared<test::ScratchFile>("track.mov");
  writeMetadataMovie(*movie, samples);
  return [=] {
    return nanosecondsEach(samples, [&] {
      const auto reader = createQormMP4RandomReader(openToRead(movie->path(), stream));
      const auto client = attachClient(*reader);
      reader->readAllEditUnits(0);
      util::assert_true(client->systemItems == samples, "all is read");
    });
  };
}

constexpr int lookups = 200;
constexpr Target sameAsWithAnIndex{3, "us a lookup by time; of the same fragments and a random-access index"};
constexpr Target sameForEachFragment{1.3, "us a lookup by time; of half as many fragments"};
/// Past the fragments that a track's share remembers, a lookup walks from the nearest that it does, which lie further
/// apart the more fragments there are.
constexpr Target inProportionPastTheBudget{2, "us a lookup by time; of half as many fragments, by the default budget"};

/// The same holds for the random-access entries that a track's share keeps: past some 800, those kept lie further
/// apart the more fragments there are.
constexpr Target inProportionPastTheEntries{8, "us a lookup by time; of a sixteenth as many, by the default budget"};

/// A cap that holds a place for each fragment of 20 minutes, and the default, whose 128 KiB remember 818 fragments of
/// a single track in use.
constexpr zr7_play_init_opt largeBudget{1 << 20, 50, 0, 0, 0};
constexpr zr7_play_init_opt defaultBudget{};

/// A second of small pictures and their sound in each fragment, as ffmpeg writes them for streaming, with or without
/// the random-access index at the end.
std::filesystem::path fragmentedMovie(int minutes, bool indexed) {
  const auto seconds = std::to_string(60 * minutes);
  const auto whole = test::clip("whole.mp4", "-f lavfi -i testsrc2=size=64x48:rate=25:duration=" + seconds +
                                                 " -f lavfi -i sine=sample_rate=48000:duration=" + seconds +
                                                 " -c:v libx264 -preset ultrafast -g 25 -c:a aac -b:a 32k");
  const std::string flags = indexed ? "" : "+skip_trailer";
  return test::clip(
      "fragmented.mp4",
      "-i " + test::quote(whole) + " -map 0 -c copy -movflags +frag_keyframe+empty_moov+default_base_moof" + flags);
}

/// Opens a movie through the C interface with the caches of `options`, works out the duration of its pictures with
/// their fragments, as clients do first, and then times lookups of the pictures at random times.
Pass lookingUp(int minutes, bool indexed, Stream stream, const zr7_play_init_opt& options = largeBudget) {
  const auto path = fragmentedMovie(minutes, indexed);
  return [=] {
    const auto check = [](zr7_retcode code) { util::assert_true(code == ZR7_OK, "the box library succeeds"); };
    const auto file = openToRead(path, stream);
    const auto callbacks = streamCallbacks();
    void *com = nullptr, *play = nullptr;
    std::uint32_t boxes = 0;
    std::uint64_t duration = 0;
    check(zr7_com_init(&callbacks, &com));
    check(zr7_play_init(com, file.get(), &options, &play, &boxes));
    check(zr7_play_use_track(play, 1));
    check(zr7_play_calc_track_media_duration(play, 1, ZR7_DURATION_WITH_FRAGMENTS, &duration));
    std::mt19937_64 random(7);
    zr7_play_sample_info info;
    std::uint64_t start = 0;
    const double spent = milliseconds([&] {
      for (int i = 0; i < lookups; ++i) {
        check(zr7_play_get_sample_info_by_mediatime(play, 1, random() % duration, 1, 0, &start, &info));
      }
    });
    check(zr7_play_fin(play));
    check(zr7_com_fin(com));
    return spent * 1e3 / lookups;
  };
}

constexpr Target sameAsThroughTheLibrary{1.5, "ms to open; the durations of the same file through the C interface"};

/// `seconds` of small pictures at `rate`, a key frame each second.
std::filesystem::path smallPictures(std::string_view name, int rate, int seconds) {
  const auto each = std::to_string(rate);
  return test::clip(name, "-f lavfi -i testsrc2=size=64x48:rate=" + each + ":duration=" + std::to_string(seconds) +
                              " -c:v libx264 -preset ultrafast -g " + each);
}

/// Eight minutes of small pictures in a fragment each, as ffmpeg's frag_every_frame writes them: 12,000 fragments of a
/// few small boxes. Without the random-access index, a duration through the C interface walks them all, as the
/// model's count does; with it, the duration starts at the last fragment.
std::filesystem::path everyFrameFragmented() {
  const auto whole = smallPictures("eight-minutes.mp4", 25, 480);
  return test::clip("every-frame.mp4", "-i " + test::quote(whole) + " -c copy -movflags frag_every_frame+skip_trailer");
}

constexpr int twoHoursInMinutes = 120;
constexpr std::uint32_t twoHoursOfSamples = twoHoursInMinutes * 60 * 60;
/// Such a file's durations through the C interface come from its headers alone, while the model's open walks every
/// chunk of its sample tables, as a lookup of each sample does.
constexpr Target underAFifthOfLocatingEach{0.2, "ms to open; each of its samples located through the C interface"};

/// Two hours of small pictures at 60 Hz in one track without fragments, all of one duration.
std::filesystem::path twoHoursAtSixty() {
  const auto minute = smallPictures("minute-at-60.mp4", 60, 60);
  const auto loops = std::to_string(twoHoursInMinutes - 1);
  return test::clip("two-hours-at-60.mp4", "-stream_loop " + loops + " -i " + test::quote(minute) + " -c copy");
}

/// The same two hours at a time scale of 1000, as ffmpeg's `-video_track_timescale 1000` writes them: pictures of 17,
/// 17 and 16 ms in turn, so that 288,001 runs of durations have their rate worked out.
std::filesystem::path twoHoursAtSixtyInMilliseconds() {
  return test::clip("two-hours-at-60-in-ms.mp4",
                    "-i " + test::quote(twoHoursAtSixty()) + " -c copy -video_track_timescale 1000");
}

/// Two hours of pictures whose durations come in runs of one or two have their 288,001 runs walked and their rate
/// worked out, where the same pictures in one run have neither: d23b7a4 took 3.1 times as long.
constexpr Target underFourTimesOneRun{3.7, "ms to open; the same pictures, all of one duration"};

/// An hour of small pictures and `sounds` sound tracks, one or four, fragmented at each key frame, as ffmpeg's
/// `frag_keyframe` writes them with the sound mapped four times: 3,600 fragments of two or five track fragments each.
std::filesystem::path fragmentsOfSounds(int sounds) {
  const auto whole = test::clip("hour-of-four-sounds.mp4",
                                "-f lavfi -i testsrc2=size=64x48:rate=25:duration=3600 -f lavfi -i "
                                "sine=sample_rate=48000:duration=3600 -map 0:v -map 1:a -map 1:a -map 1:a -map 1:a "
                                "-c:v libx264 -preset ultrafast -g 25 -c:a aac -b:a 32k");
  const auto map = sounds == 1 ? std::string(" -map 0:v -map 0:a:0") : std::string(" -map 0");
  return test::clip("fragments-of-" + std::to_string(sounds) + "-sounds.mp4",
                    "-i " + test::quote(whole) + map + " -c copy -movflags frag_keyframe");
}

/// The gone samples of every track come of one walk through the fragments, so that each sound track adds what the
/// sizes of its runs cost, and no walk of its own: d23b7a4, which walked them for none, took 1.7 times as long.
constexpr Target underTwiceOneSound{2, "ms to open; the same hour with one sound track"};

/// 100 s of small pictures and 16 sound tracks in a fragment a picture, as ffmpeg's `-frag_duration 40000` writes them:
/// 2,500 fragments of 17 track fragments each, with the random-access index at the end or, with `+skip_trailer`,
/// without it.
std::filesystem::path fragmentsOfSixteenSounds(bool indexed) {
  std::string maps = " -map 0:v";
  for (int i = 0; i < 16; ++i) maps += " -map 1:a";
  return test::clip(indexed ? "sixteen-sounds-indexed.mp4" : "sixteen-sounds.mp4",
                    "-f lavfi -i testsrc2=size=64x36:rate=25:duration=100 -f lavfi -i "
                    "sine=sample_rate=48000:duration=100" +
                        maps + " -c:v libx264 -g 25 -c:a aac -ac 1 -frag_duration 40000" +
                        (indexed ? "" : " -movflags +skip_trailer"));
}

/// Each track fragment is read once, for every track, in the one walk through the fragments: ed264ee, which walked
/// them again for each track where the index did not lead it to the last, took 15 times as long.
constexpr Target sameAsWithTheIndex{1.5, "ms to open; the same fragments with their random-access index"};

Pass locatingEach(const std::filesystem::path& path, std::uint32_t samples, Stream stream) {
  return [=] { return milliseconds([&] { locateEverySample(*openToRead(path, stream), samples); }); };
}

Pass openingModel(const std::filesystem::path& path, Stream stream) {
  return [=] {
    return milliseconds([&] {
      const auto reader = createQormMP4RandomReader(openToRead(path, stream));
      const auto client = attachClient(*reader);
      reader->readMetadata(QormRandomReader::automaticPartition);
      util::assert_true(client->models == 1, "the model is read");
    });
  };
}

/// The callbacks of docs/mp4.md, over a C stream.
zr7_init cStreamCallbacks() {
  auto init = streamCallbacks();
  init.fread = [](void* file, void* buffer, Size count, Size* countRead) {
    *countRead = std::fread(buffer, 1, count, static_cast<std::FILE*>(file));
    return std::ferror(static_cast<std::FILE*>(file));
  };
  init.fseek = [](void* file, std::int64_t offset, std::uint32_t) {
    return std::fseek(static_cast<std::FILE*>(file), static_cast<long>(offset), SEEK_SET);
  };
  init.fsize = [](void* file, Size* size) {
    auto* stream = static_cast<std::FILE*>(file);
    if (std::fseek(stream, 0, SEEK_END) != 0) return 1;
    *size = static_cast<Size>(std::ftell(stream));
    return 0;
  };
  return init;
}

/// What the model's walk works out of the fragments: the movie's duration, and each track's.
Pass workingOutDurations(const std::filesystem::path& path) {
  return [=] {
    const auto check = [](zr7_retcode code) { util::assert_true(code == ZR7_OK, "the box library succeeds"); };
    return milliseconds([&] {
      const auto callbacks = cStreamCallbacks();
      const zr7_play_init_opt options{};
      std::FILE* const file = std::fopen(path.c_str(), "rb");
      void *com = nullptr, *play = nullptr;
      std::uint32_t boxes = 0, tracks = 0;
      std::uint64_t duration = 0;
      check(zr7_com_init(&callbacks, &com));
      check(zr7_play_init(com, file, &options, &play, &boxes));
      check(zr7_play_get_movie_duration(play, ZR7_DURATION_WITH_FRAGMENTS, &duration));
      check(zr7_play_get_track_num(play, &tracks));
      for (std::uint32_t track = 1; track <= tracks; ++track) {
        check(zr7_play_use_track(play, track));
        check(zr7_play_calc_track_media_duration(play, track, ZR7_DURATION_WITH_FRAGMENTS, &duration));
      }
      check(zr7_play_fin(play));
      check(zr7_com_fin(com));
      std::fclose(file);
    });
  };
}

constexpr std::uint32_t millionSamples = 1'000'000;
/// The pictures' durations are kept in the order of their times, so that the estimate of their rate walks them in
/// runs; a tree of durations would grow with them, and cost more a sample the more they were.
constexpr Target sameForEachDuration{1.15, "ns a sample to open; a third as many durations, all in random order"};

/// A picture track whose `samples` each last a duration of their own, drawn at random from two billion, at 10 MHz.
std::shared_ptr<test::ScratchFile> randomDurations(std::uint32_t samples) {
  std::mt19937 random(7);
  std::uniform_int_distribution<std::uint32_t> duration(1U << 20, 1U << 31);
  std::vector<std::uint32_t> runs;
  runs.reserve(2 * std::size_t{samples});
  for (std::uint32_t i = 0; i < samples; ++i) runs.insert(runs.end(), {1, duration(random)});
  const auto tables =
      table("stts", 2, runs) + table("stsc", 3, {1, samples, 1}) + constantStsz(1, samples) + table("stco", 1, {8});
  const test::mp4::Track track{.timescale = 10'000'000, .entries = {avcEntry()}, .tables = tables};
  return std::make_shared<test::ScratchFile>("random.mp4", moov(trak(track)));
}

Pass openingEach(std::uint32_t samples, Stream stream) {
  const auto movie = randomDurations(samples);
  return [=] { return openingModel(movie->path(), stream)() * 1e6 / samples; };
}

Case scaling(Pass (*everySample)(std::uint32_t, Stream)) {
  return [=](benchmark::State& state, Stream stream) {
    compare(state, everySample(longTrack, stream), everySample(shortTrack, stream), sameForEachSample);
  };
}

const bool added[] = {
    addCase("mp4/locate", 9, scaling(locating)),
    addCase("mp4/read", 9, scaling(reading)),
    addCase("mp4/look-up-without-index", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, lookingUp(20, false, stream), lookingUp(20, true, stream), sameAsWithAnIndex);
            }),
    addCase("mp4/look-up-scaling", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, lookingUp(20, false, stream), lookingUp(10, false, stream), sameForEachFragment);
            }),
    addCase("mp4/look-up-scaling-by-default", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, lookingUp(20, false, stream, defaultBudget), lookingUp(10, false, stream, defaultBudget),
                      inProportionPastTheBudget);
            }),
    addCase("mp4/look-up-scaling-with-index-by-default", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, lookingUp(160, true, stream, defaultBudget), lookingUp(10, true, stream, defaultBudget),
                      inProportionPastTheEntries);
            }),
    addCase("mp4/open-every-frame", 9,
            [](benchmark::State& state, Stream stream) {
              const auto path = everyFrameFragmented();
              compare(state, openingModel(path, stream), workingOutDurations(path), sameAsThroughTheLibrary);
            }),
    addCase("mp4/open-random-durations", 5,
            [](benchmark::State& state, Stream stream) {
              compare(state, openingEach(3 * millionSamples, stream), openingEach(millionSamples, stream),
                      sameForEachDuration);
            }),
    addCase("mp4/open-two-hours", 9,
            [](benchmark::State& state, Stream stream) {
              const auto path = twoHoursAtSixty();
              compare(state, openingModel(path, stream), locatingEach(path, twoHoursOfSamples, stream),
                      underAFifthOfLocatingEach);
            }),
    addCase("mp4/open-two-hours-in-milliseconds", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, openingModel(twoHoursAtSixtyInMilliseconds(), stream),
                      openingModel(twoHoursAtSixty(), stream), underFourTimesOneRun);
            }),
    addCase("mp4/open-fragments-of-four-sounds", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, openingModel(fragmentsOfSounds(4), stream), openingModel(fragmentsOfSounds(1), stream),
                      underTwiceOneSound);
            }),
    addCase("mp4/open-fragments-of-sixteen-sounds-without-index", 9,
            [](benchmark::State& state, Stream stream) {
              compare(state, openingModel(fragmentsOfSixteenSounds(false), stream),
                      openingModel(fragmentsOfSixteenSounds(true), stream), sameAsWithTheIndex);
            }),
};

}  // namespace
}  // namespace qorm::bench
