#include <numeric>
#include <random>

#include "clips.hpp"
#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

constexpr std::uint32_t notSync = 0x10000;

std::filesystem::path fragmentedClip(const std::string& flags) {
  return clip("fragmented.mp4",
              "-f lavfi -i testsrc2=s=320x180:r=25:d=2 " + withBFrames + "-movflags frag_keyframe" + flags);
}

/// A movie of two tracks without samples, whose fragments default to a duration of 10 and 3 bytes.
std::string emptyMovie(std::uint32_t flags = 0, const Track& first = {}) {
  return moov(trak(first) + trak({.id = 2}) + box("mvex", trex(1, 10, 3, flags) + trex(2, 10, 3, flags)));
}

std::string moof(const std::string& children) { return box("moof", traf(1, children)); }

auto sampleAt(Client& file, std::uint64_t time, bool withChunk = false) {
  return file.get(zr7_play_get_sample_info_by_mediatime, 1, time, 1, withChunk);
}

zr7_retcode codeAt(const std::string& bytes, std::uint64_t time, const zr7_play_init_opt& options = {}) {
  return Client(bytes, options).use(1).code(zr7_play_get_sample_info_by_mediatime, 1, time, 1, 0);
}

/// The sync sample that a search from `time` finds, or UINT64_MAX for none.
std::uint64_t syncFrom(Client& file, std::uint64_t time, bool forward) {
  const auto [code, found] = file.call(zr7_play_search_sync_sample_by_mediatime, 1, time, 1, forward);
  return code == ZR7_OK ? std::get<0>(found) : UINT64_MAX;
}

/// The same, searched in a new context.
std::uint64_t syncFrom(const std::string& bytes, std::uint64_t time, bool forward) {
  Client file(bytes);
  return syncFrom(file.use(1), time, forward);
}

auto isAt(std::uint64_t time, std::uint64_t offset) {
  return FieldsAre(time, testing::Field(&zr7_play_sample_info::offset, offset));
}

// With a random-access box, whose times are those of presentation, a lookup may start at any of its entries.
TEST(Fragments, EqualFfprobesPacketsInEitherOrder) {
  const std::pair<std::string, std::uint32_t> cases[] = {{"+empty_moov+default_base_moof+skip_trailer", 0},
                                                         {"+skip_trailer", 25},
                                                         {"", 25},
                                                         {"+empty_moov", 0},
                                                         {"+empty_moov+negative_cts_offsets", 0}};
  for (const auto& [flags, inMoov] : cases) {
    SCOPED_TRACE(flags);
    std::vector<Packet> packets = probePackets(fragmentedClip(flags), 1);
    ASSERT_EQ(packets.size(), 50u);
    if (flags.find("negative") != std::string::npos) {
      // ffprobe delays every presentation time by the largest negative offset.
      const std::int64_t delay = packets[0].pts;
      for (Packet& packet : packets) packet.pts -= delay;
    }
    Client file(readFile(fragmentedClip(flags)));
    EXPECT_EQ(file.use(1).get(zr7_play_get_sample_num, 1), inMoov);
    std::vector<std::uint64_t> times;
    std::uint64_t next = 0;
    for (const Packet& packet : packets) {
      const auto [time, sample] = sampleAt(file, next);
      ASSERT_EQ(packetOf(time, sample), packet) << next;
      times.push_back(time);
      next += sample.duration;
    }
    EXPECT_EQ(file.code(zr7_play_get_sample_info_by_mediatime, 1, next, 1, 0), ZR7_ERR_NOT_FOUND);
    for (std::size_t i = packets.size(); i-- > 0;) {
      ASSERT_EQ(packetOf(times[i], std::get<1>(sampleAt(file, times[i]))), packets[i]) << times[i];
    }
    EXPECT_EQ(file.get(zr7_play_get_track_media_duration, 1, 1), 25600u);
    EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 0, 1, 1), 12800u);
    EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 25599, 1, 0), 12800u);
    EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 12800, 1, 0), 0u);
  }
}

// Each fragment holds a sync sample presented 25 after it is decoded and two samples of 10 before it is presented, as
// an encoder with B-frames writes them. The last holds the sync sample alone, so its presentation time lies past the
// end.
TEST(Fragments, AnswerAlikeInAnyOrderWhateverTheirEntriesHold) {
  // The entries are delayed by 25 where they hold presentation times, by 0 where they hold decode times, and by -10
  // where they lie before the decode times, as ffmpeg writes them for sound whose presentation starts earlier. Without
  // decode times of their own, the fragments start where the samples before them end, as ffprobe has it.
  for (const bool withDecodeTimes : {true, false}) {
    for (const std::int64_t entryDelay : {25, 0, -10}) {
      for (const std::uint32_t compositionMode : {0u, 1u}) {
        SCOPED_TRACE(testing::Message() << withDecodeTimes << " " << entryDelay << " " << compositionMode);
        std::string bytes = emptyMovie(notSync);
        std::vector<RandomAccessPoint> points;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
        for (std::uint64_t start = 0; start <= 90; start += 30) {
          const std::uint32_t count = start == 90 ? 1 : 3;
          points.push_back(
              {static_cast<std::uint64_t>(std::max<std::int64_t>(0, static_cast<std::int64_t>(start) + entryDelay)),
               bytes.size()});
          for (std::uint64_t i = 0; i < count; ++i) samples.emplace_back(start + 10 * i, bytes.size() + 3 * i);
          const std::vector<std::uint32_t> fields{0, 25, 0, 5};
          bytes += moof((withDecodeTimes ? tfdt(start) : "") +
                        trun(count, 0x804, {fields.begin(), fields.begin() + 1 + count}));
        }
        bytes += mfra(1, points);
        const zr7_play_init_opt options{0, 0, 0, 0, compositionMode};
        for (const auto& [time, offset] : samples) {
          Client first(bytes, options);
          ASSERT_THAT(sampleAt(first.use(1), time + 5), isAt(time, offset)) << time;
        }
        EXPECT_EQ(Client(bytes, options).use(1).get(zr7_play_calc_track_media_duration, 1, 1), 100u);

        Client file(bytes, options);
        file.use(1);
        std::vector<std::size_t> order(samples.size());
        std::iota(order.begin(), order.end(), 0);
        std::vector<std::size_t> orders = order;
        orders.insert(orders.end(), order.rbegin(), order.rend());
        std::shuffle(order.begin(), order.end(), std::mt19937(5));
        orders.insert(orders.end(), order.begin(), order.end());
        for (const std::size_t i : orders) {
          const auto [time, offset] = samples[i];
          ASSERT_THAT(sampleAt(file, time + 5), isAt(time, offset)) << i;
        }
        EXPECT_EQ(file.get(zr7_play_calc_track_media_duration, 1, 1), 100u);
        EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 35, 1, 0), 0u);
        EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 75, 1, 0), 60u);
        EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 0, 1, 1), 30u);
      }
    }
  }
}

// An entry whose offset holds no "moof" with a fragment of its track is passed over, as if it were not there. GStreamer
// writes a last entry with the offset 0.
TEST(Fragments, PassOverEntriesThatLeadNowhere) {
  std::string bytes = emptyMovie();
  std::vector<RandomAccessPoint> points;
  for (const std::uint64_t start : {0u, 30u, 60u}) {
    points.push_back({start, bytes.size()});
    bytes += moof(tfdt(start) + trun(3));
  }
  const std::uint64_t otherTrack = bytes.size();
  bytes += box("moof", traf(2, trun(1)));
  const std::uint64_t notABox = bytes.size() + 8;
  bytes += box("mdat", u32(3) + "data");
  for (const std::uint64_t nowhere : {std::uint64_t{0}, otherTrack, points[1].moofOffset + 8, notABox, UINT64_MAX}) {
    SCOPED_TRACE(nowhere);
    std::vector<RandomAccessPoint> withNowhere = points;
    withNowhere.push_back({80, nowhere});
    const std::string file = bytes + mfra(1, withNowhere);
    for (std::uint64_t time = 0; time < 90; time += 10) {
      Client first(file);
      ASSERT_THAT(sampleAt(first.use(1), time + 5), isAt(time, points[time / 30].moofOffset + time % 30 / 10 * 3))
          << time;
    }
    EXPECT_EQ(Client(file).use(1).get(zr7_play_calc_track_media_duration, 1, 1), 90u);
    EXPECT_EQ(Client(file).get(zr7_play_get_movie_media_duration, 1), 90u);
  }
}

// A "moof" that the end of the file cuts short has lost its media: no lookup finds its samples, whether a walk
// reaches it, the look ahead of the fragment before it or a random-access entry, and the durations end before it.
TEST(Fragments, CutShortByTheEndOfTheFileAreNotFoundHoweverReached) {
  std::string bytes = emptyMovie();
  const std::vector<RandomAccessPoint> points{{0, bytes.size()}, {20, bytes.size() + moof(tfdt(0) + trun(2)).size()}};
  bytes += moof(tfdt(0) + trun(2)) + moof(tfdt(20) + trun(2));
  // The second "moof" claims what follows it, the "mfra" too, and 7 bytes more.
  const auto cut = [&](const std::string& file) {
    return std::string(file).replace(points[1].moofOffset, 4, u32(file.size() - points[1].moofOffset + 7));
  };
  for (const std::string& file : {cut(bytes), cut(bytes + mfra(1, points))}) {
    for (const std::uint64_t first : {5u, 25u}) {
      SCOPED_TRACE(testing::Message() << file.size() << " " << first);
      Client lookups(file);
      EXPECT_EQ(lookups.use(1).code(zr7_play_get_sample_info_by_mediatime, 1, first, 1, 0),
                first < 20 ? ZR7_OK : ZR7_ERR_NOT_FOUND);
      EXPECT_EQ(lookups.code(zr7_play_get_sample_info_by_mediatime, 1, 25, 1, 0), ZR7_ERR_NOT_FOUND);
      EXPECT_EQ(lookups.get(zr7_play_calc_track_media_duration, 1, 1), 20u);
      EXPECT_THAT(lookups.call(zr7_play_get_clamped_box), FieldsAre(ZR7_OK, FieldsAre(fourcc("moof"), 7)));
    }
    EXPECT_EQ(Client(file).use(1).get(zr7_play_calc_track_media_duration, 1, 1), 20u);
    EXPECT_EQ(Client(file).get(zr7_play_get_movie_media_duration, 1), 20u);
  }
}

// A header's duration of all ones, in the width of its version, is unknown: then the "moov" samples end where their
// durations do. The fragments may start later, as those of a live stream do.
TEST(Fragments, FollowAMovieOfUnknownDuration) {
  struct Case {
    std::uint8_t version;
    std::uint64_t duration;
    std::uint32_t moovSamples;
    std::uint64_t fragmentStart;
  };
  const Case cases[] = {{1, UINT64_MAX, 0, 0}, {0, UINT32_MAX, 0, 0},  {0, UINT32_MAX, 0, 126'000},
                        {1, 0, 0, 126'000},    {1, UINT64_MAX, 3, 30}, {0, UINT32_MAX, 3, 126'000}};
  for (const auto& [version, duration, moovSamples, fragmentStart] : cases) {
    SCOPED_TRACE(testing::Message() << int{version} << " " << moovSamples << " " << fragmentStart);
    const std::string tables =
        moovSamples == 0 ? noSamples() : oneChunk(std::vector<std::uint32_t>(moovSamples, 1), 10, 0);
    std::string bytes = emptyMovie(0, {.duration = duration, .tables = tables, .mdhdVersion = version});
    if (version == 0) bytes.replace(bytes.find(mvhd(1000)), mvhd(0).size(), mvhd(1000, UINT32_MAX));
    bytes += moof(tfdt(fragmentStart) + trun(2)) + moof(trun(3));
    std::vector<std::uint64_t> times;
    for (std::uint64_t i = 0; i < moovSamples; ++i) times.push_back(10 * i);
    for (std::uint64_t i = 0; i < 5; ++i) times.push_back(fragmentStart + 10 * i);
    for (const std::uint64_t time : times) {
      Client first(bytes);
      ASSERT_THAT(sampleAt(first.use(1), time + 5), FieldsAre(time, _)) << time;
    }
    const std::uint64_t end = fragmentStart + 50;
    EXPECT_EQ(Client(bytes).use(1).get(zr7_play_calc_track_media_duration, 1, 1), end);
    EXPECT_EQ(Client(bytes).get(zr7_play_get_movie_media_duration, 1), end);
    EXPECT_EQ(Client(bytes).get(zr7_play_get_movie_duration, 1), end);
    EXPECT_EQ(Client(bytes).get(zr7_play_get_movie_media_duration, 0), 10 * moovSamples);
    EXPECT_EQ(Client(bytes).get(zr7_play_get_movie_duration, 0), 10 * moovSamples);
  }
  // The 32-bit "unknown" in a version 1 box is a duration like any other.
  Client known(emptyMovie(0, {.duration = UINT32_MAX}) + moof(trun(2)));
  EXPECT_EQ(known.use(1).code(zr7_play_get_sample_info_by_mediatime, 1, 5, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(known.get(zr7_play_get_movie_media_duration, 0), UINT32_MAX);
}

// A sample that lasts 0 holds no time, as VLC's mp4frag muxer writes the last frame of AC-3 sound: no lookup by time
// finds it, and the sample before it counts it in the rest of its run. Here it is the only sync sample after the first.
TEST(Fragments, FindNoSampleThatLastsNoTime) {
  for (const bool indexed : {false, true}) {
    std::string bytes = emptyMovie(notSync);
    const std::uint64_t start = bytes.size();
    bytes += moof(trun(3, 0x500, {10, 0, 10, notSync, 0, 0}));
    if (indexed) bytes += mfra(1, {{0, start}});
    Client file(bytes);
    file.use(1);
    EXPECT_THAT(sampleAt(file, 15, true), FieldsAre(10, FieldsAre(3, start + 3, 10, 0, _, _, _, _, 6, 10, 2, _)));
    EXPECT_EQ(file.code(zr7_play_get_sample_info_by_mediatime, 1, 20, 1, 0), ZR7_ERR_NOT_FOUND);
    EXPECT_EQ(syncFrom(file, 15, true), UINT64_MAX);
    EXPECT_EQ(syncFrom(file, 20, false), UINT64_MAX);
    EXPECT_EQ(syncFrom(file, 19, false), 0u);
    EXPECT_EQ(file.get(zr7_play_calc_track_media_duration, 1, 1), 20u);
  }
  // Among the "moov" samples it has a number, by which the sync searches go.
  const std::string tables =
      table("stts", 2, {2, 10, 1, 0}) + table("stsc", 3, {1, 3, 1}) + stsz({3, 3, 3}) + table("stco", 1, {0});
  Client movie(moov(trak({.tables = tables})));
  EXPECT_EQ(movie.use(1).code(zr7_play_get_sample_info_by_mediatime, 1, 20, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(syncFrom(movie, 15, true), 20u);
}

TEST(Fragments, TakeWhatTheRunLeavesOutFromTheHeaders) {
  const std::string defaults = words({20, 5, notSync});
  const std::string second = trun(2, 0xF04, {0x0AB00000, 7, 100, notSync, 0xFFFFFFFE, 8, 200, notSync, 4}, 1);
  const std::string other = traf(2, trun(1, 0x201, {500, 50}) + trun(2, 0x1, {100}) + trun(1, 0x200, {4}));
  Client file(emptyMovie() + box("moof", other + traf(1, trun(2) + second, 0x38, defaults) + traf(1, trun(9))) +
              moof(trun(1)));
  const std::uint64_t start = emptyMovie().size();
  const std::uint64_t data = start + 100 + 6 + 4;
  file.use(1);
  EXPECT_THAT(sampleAt(file, 39, true), FieldsAre(20, FieldsAre(5, data + 5, 20, 0, 0, 0, 0, 1, 5, 20, 1,
                                                                FieldsAre(start + 8, 0, _, _, _, _, _, _, _, _, _))));
  EXPECT_THAT(sampleAt(file, 40, true),
              FieldsAre(40, FieldsAre(100, data + 10, 7, 1, 0xAB, 0xFFFFFFFE, 1, 1, 300, 15, 2, _)));
  EXPECT_THAT(sampleAt(file, 47), FieldsAre(47, FieldsAre(200, data + 110, 8, 0, 0, 4, 1, 1, 0, 0, 0, _)));
  EXPECT_THAT(sampleAt(file, 55), isAt(55, file.host.file.rfind("moof") - 4));
  EXPECT_THAT(sampleAt(file, 0), isAt(0, data));
}

TEST(Fragments, KeepTheTimeAcrossThoseWithoutSamplesOfTheTrack) {
  const std::string bytes = emptyMovie() + moof(trun(2)) + box("moof", traf(2, trun(5))) + moof("") + moof(trun(1)) +
                            moof(tfdt(100)) + moof(trun(1));
  Client file(bytes);
  EXPECT_THAT(sampleAt(file.use(1), 25), FieldsAre(20, _));
  EXPECT_THAT(sampleAt(file, 105), FieldsAre(100, _));
  EXPECT_EQ(file.code(zr7_play_get_sample_info_by_mediatime, 1, 30, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.get(zr7_play_calc_track_media_duration, 1, 1), 110u);
}

// Between fragments a gap may lie, as ffmpeg leaves after sound runs that last no time; a fragment may also start a
// tick before the one before it ends, as mux.js writes them. Each starts with a sync sample.
TEST(Fragments, AreFollowedAcrossGapsBetweenThem) {
  std::string bytes = emptyMovie(notSync);
  std::vector<RandomAccessPoint> points;
  for (const auto& [start, count] : {std::pair{0u, 3u}, {31u, 2u}, {50u, 2u}, {100u, 1u}}) {
    points.push_back({start, bytes.size()});
    bytes += moof(tfdt(start) + trun(count, 0x4, {0}));
  }
  const std::pair<std::uint64_t, std::uint64_t> samples[] = {{5, 0},   {15, 10}, {25, 20}, {36, 31},
                                                             {46, 41}, {55, 50}, {65, 60}, {105, 100}};
  // The sync samples after and before the sample at a time.
  const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> syncs[] = {
      {25, 31, 0}, {36, 50, 0}, {46, 50, 31}, {55, 100, 31}, {65, 100, 50}, {105, UINT64_MAX, 50}};
  for (const std::string& file : {bytes, bytes + mfra(1, points)}) {
    Client ordered(file);
    ordered.use(1);
    for (const auto& [time, start] : samples) {
      Client first(file);
      EXPECT_THAT(sampleAt(first.use(1), time), FieldsAre(start, _)) << time;
      EXPECT_THAT(sampleAt(ordered, time), FieldsAre(start, _)) << time;
    }
    // From a time in a gap, the first sync sample that starts after it, and the last that starts before it.
    const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> fromGaps[] = {
        {30, 31, 0}, {70, 100, 50}, {99, 100, 50}};
    for (const auto& [gap, after, before] : fromGaps) {
      EXPECT_EQ(ordered.code(zr7_play_get_sample_info_by_mediatime, 1, gap, 1, 0), ZR7_ERR_NOT_FOUND) << gap;
      EXPECT_EQ(syncFrom(file, gap, true), after) << gap;
      EXPECT_EQ(syncFrom(file, gap, false), before) << gap;
      EXPECT_EQ(syncFrom(ordered, gap, true), after) << gap;
      EXPECT_EQ(syncFrom(ordered, gap, false), before) << gap;
    }
    for (const auto& [time, after, before] : syncs) {
      const auto [code, found] = ordered.call(zr7_play_search_sync_sample_by_mediatime, 1, time, 1, 1);
      EXPECT_EQ(code == ZR7_OK ? std::get<0>(found) : UINT64_MAX, after) << time;
      EXPECT_EQ(ordered.get(zr7_play_search_sync_sample_by_mediatime, 1, time, 1, 0), before) << time;
      Client first(file);
      EXPECT_EQ(first.use(1).get(zr7_play_search_sync_sample_by_mediatime, 1, time, 1, 0), before) << time;
    }
    EXPECT_EQ(Client(file).use(1).get(zr7_play_calc_track_media_duration, 1, 1), 110u);
    EXPECT_EQ(ordered.get(zr7_play_calc_track_media_duration, 1, 1), 110u);
    EXPECT_EQ(Client(file).get(zr7_play_get_movie_media_duration, 1), 110u);
  }
}

// ffmpeg's fragmented files without an empty "moov" give an "mdhd" duration that may end before or after the "moov"
// samples, while the first fragment's "tfdt" is where they end. Each fragment starts with its only sync sample; so does
// "moov".
TEST(Fragments, TakeOverWhereTheMovieSamplesEnd) {
  const auto fileWith = [](std::uint64_t headerDuration, bool decodeTimes) {
    const std::string tables = oneChunk({1, 1, 1}, 10, 0) + table("stss", 1, {1});
    std::string bytes = emptyMovie(notSync, {.duration = headerDuration, .tables = tables});
    for (const std::uint64_t start : {30u, 60u}) bytes += moof((decodeTimes ? tfdt(start) : "") + trun(3, 0x4, {0}));
    return bytes;
  };
  for (const std::uint64_t headerDuration : {20u, 30u, 40u}) {
    SCOPED_TRACE(headerDuration);
    const std::string bytes = fileWith(headerDuration, true);
    Client ordered(bytes);
    ordered.use(1);
    for (std::uint64_t start = 0; start < 90; start += 10) {
      Client first(bytes);
      EXPECT_THAT(sampleAt(first.use(1), start + 5), FieldsAre(start, _)) << start;
      EXPECT_THAT(sampleAt(ordered, start + 9), FieldsAre(start, _)) << start;
    }
    // The sync samples after and before the sample at a time, searched from a new context and after the others.
    const std::tuple<std::uint64_t, std::uint64_t, std::uint64_t> syncs[] = {
        {1, 30, UINT64_MAX}, {25, 30, 0}, {35, 60, 0}, {45, 60, 30}, {65, UINT64_MAX, 30}};
    for (const auto& [time, after, before] : syncs) {
      EXPECT_EQ(syncFrom(bytes, time, true), after) << time;
      EXPECT_EQ(syncFrom(bytes, time, false), before) << time;
      EXPECT_EQ(syncFrom(ordered, time, true), after) << time;
      EXPECT_EQ(syncFrom(ordered, time, false), before) << time;
    }
    EXPECT_EQ(ordered.get(zr7_play_calc_track_media_duration, 1, 1), 90u);

    // An end that the client sets bounds the "moov" samples, whatever the fragments say.
    const zr7_play_track_duration_ctrl end{1, 20};
    EXPECT_EQ(ordered.code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TRACK_DURATION, &end), ZR7_OK);
    EXPECT_EQ(ordered.code(zr7_play_get_sample_info_by_mediatime, 1, 25, 1, 0), ZR7_ERR_NOT_FOUND);
    EXPECT_THAT(sampleAt(ordered, 35), FieldsAre(30, _));
  }

  // Without a "tfdt" the first fragment starts where the "mdhd" says: after a gap, or over the last "moov" sample,
  // which answers up to its end.
  Client later(fileWith(40, false));
  EXPECT_EQ(later.use(1).code(zr7_play_get_sample_info_by_mediatime, 1, 35, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(sampleAt(later, 45), FieldsAre(40, _));
  EXPECT_EQ(later.get(zr7_play_search_sync_sample_by_mediatime, 1, 25, 1, 1), 40u);
  EXPECT_EQ(later.get(zr7_play_search_sync_sample_by_mediatime, 1, 45, 1, 0), 0u);
  Client earlier(fileWith(20, false));
  EXPECT_THAT(sampleAt(earlier.use(1), 25), FieldsAre(20, testing::Field(&zr7_play_sample_info::offset, 2)));
  EXPECT_THAT(sampleAt(earlier, 35), FieldsAre(30, _));
  EXPECT_EQ(earlier.get(zr7_play_calc_track_media_duration, 1, 1), 80u);
}

// A fragment may start before the one before it ends.
TEST(Fragments, AnswerByTheFileAndTheArgumentsAlone) {
  std::string bytes = emptyMovie(notSync);
  std::vector<RandomAccessPoint> points;
  for (const auto& [start, count] : {std::pair{0u, 3u}, {25u, 3u}, {50u, 2u}, {55u, 3u}, {100u, 1u}, {90u, 2u}}) {
    points.push_back({start, bytes.size()});
    bytes += moof(tfdt(start) + trun(count, 0x4, {0}));
  }
  for (const std::string& file : {bytes, bytes + mfra(1, points)}) {
    std::vector<std::pair<std::uint64_t, int>> questions;
    for (std::uint64_t time = 0; time < 120; ++time) {
      for (const int kind : {0, 1, 2}) questions.emplace_back(time, kind);
    }
    std::shuffle(questions.begin(), questions.end(), std::mt19937(3));
    const auto ask = [](Client& client, std::uint64_t time, int kind) {
      if (kind != 0) return syncFrom(client, time, kind == 1);
      const auto [code, found] = client.call(zr7_play_get_sample_info_by_mediatime, 1, time, 1, 0);
      return code == ZR7_OK ? std::get<0>(found) : UINT64_MAX;
    };
    Client ordered(file);
    ordered.use(1);
    for (const auto& [time, kind] : questions) {
      Client first(file);
      ASSERT_EQ(ask(ordered, time, kind), ask(first.use(1), time, kind)) << time << " " << kind;
    }
  }
}

TEST(Fragments, ThatBreakTheFormatOrPass64Bits) {
  const std::string lastByte = u64(UINT64_MAX);
  const std::pair<std::string, zr7_retcode> cases[] = {
      {box("moof", box("traf", trun(1))), ZR7_ERR_FORMAT},
      {box("moof", traf(3, trun(1))), ZR7_ERR_FORMAT},
      {box("moof", traf(1, trun(1), 0x1, u32(0))), ZR7_ERR_FORMAT},
      {moof(fullBox("tfdt", u64(0), 2) + trun(1)), ZR7_ERR_FORMAT},
      {moof(trun(1, 0, {}, 2)), ZR7_ERR_FORMAT},
      {moof(trun(1, 0x205, {0}) + box("free", zeros(32))), ZR7_ERR_FORMAT},
      {moof(fullBox("trun") + box("free", zeros(32))), ZR7_ERR_FORMAT},
      {moof(trun(1, 0, {0})), ZR7_ERR_IO},
      {moof(trun(1, 0x1, {0x80000000})), ZR7_ERR_OVERFLOW},
      {box("moof", traf(1, trun(1), 0x1, lastByte)), ZR7_ERR_OVERFLOW},
      {box("moof", traf(2, trun(1, 0x200, {1}), 0x1, lastByte) + traf(1, trun(1))), ZR7_ERR_OVERFLOW},
      {box("moof", traf(1, trun(UINT32_MAX) + trun(1, 0x100, {1}), 0x8, u32(0))), ZR7_ERR_OVERFLOW},
      {moof(trun(1)) + mfra(1, {{0, emptyMovie().size(), 2}}), ZR7_ERR_FORMAT},
      {moof(trun(2)) + mfra(1, {{0, emptyMovie().size(), 1, 3}}), ZR7_ERR_FORMAT},
  };
  for (const auto& test : cases) EXPECT_EQ(codeAt(emptyMovie() + test.first, 0), test.second) << &test - cases;
  EXPECT_EQ(codeAt(emptyMovie() + moof(tfdt(UINT64_MAX - 5) + trun(1)), UINT64_MAX - 1), ZR7_ERR_OVERFLOW);
  // An entry does not time its fragment.
  EXPECT_EQ(codeAt(emptyMovie() + moof(trun(1)) + mfra(1, {{UINT64_MAX - 5, emptyMovie().size()}}), UINT64_MAX - 1),
            ZR7_ERR_NOT_FOUND);
}

TEST(Fragments, OfBillionsOfDefaultSamplesAreNotSteppedThrough) {
  constexpr std::uint64_t end = 10ull * UINT32_MAX;
  Client file(emptyMovie(notSync) + moof(trun(UINT32_MAX, 0x4, {0})) + moof(trun(1, 0x4, {0})));
  EXPECT_EQ(file.use(1).get(zr7_play_calc_track_media_duration, 1, 1), end + 10);
  EXPECT_THAT(sampleAt(file, end - 1), isAt(end - 10, emptyMovie().size() + 3ull * (UINT32_MAX - 1)));
  EXPECT_EQ(std::get<1>(sampleAt(file, 10, true)).chunk_rest_count, UINT32_MAX - 1);
  EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, 0, 1, 1), end);
  EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, end, 1, 0), 0u);
}

// Runs larger than the budget, and more runs than it holds, with and without an index that is thinned.
TEST(Fragments, MatchAModelInAnyOrderAndBudget) {
  struct Sample {
    std::uint64_t time, offset;
    std::size_t runEnd;
    std::uint32_t duration, size;
    bool sync;
  };
  std::mt19937 random(3);
  const auto upTo = [&](std::uint32_t most) { return static_cast<std::uint32_t>(random() % (most + 1)); };
  std::vector<Sample> samples;
  std::vector<RandomAccessPoint> points;
  std::string bytes = emptyMovie();
  std::uint64_t time = 0;
  for (int fragment = 0; fragment < 40; ++fragment) {
    std::string runs;
    std::uint64_t offset = bytes.size();
    for (std::uint32_t run = 1, count = fragment == 9 ? 60 : 1 + upTo(1); run <= count; ++run) {
      const std::uint32_t length = fragment == 5 && run == 1 ? 2500 : upTo(6);
      std::vector<std::uint32_t> records;
      for (std::uint32_t i = 1; i <= length; ++i) {
        const Sample sample{time, offset, samples.size() + length - i, 1 + upTo(9), upTo(99), upTo(12) == 0};
        if (sample.sync) points.push_back({time, bytes.size(), run, i});
        records.insert(records.end(), {sample.duration, sample.size, sample.sync ? 0 : notSync});
        time += sample.duration;
        offset += sample.size;
        samples.push_back(sample);
      }
      runs += trun(length, 0x700, records);
    }
    bytes += moof(runs) + box("mdat");
  }
  std::shuffle(points.begin(), points.end(), random);

  std::vector<std::size_t> order(samples.size());
  std::iota(order.begin(), order.end(), 0);
  for (int i = 0; i < 300; ++i) order.push_back(upTo(static_cast<std::uint32_t>(samples.size() - 1)));
  const auto isSync = [](const Sample& sample) { return sample.sync; };
  for (const std::string& index : {std::string(), mfra(1, points)}) {
    for (const zr7_play_init_opt& options : {zr7_play_init_opt{}, cachesOf(10'000)}) {
      Client file(bytes + index, options);
      EXPECT_EQ(file.use(1).get(zr7_play_calc_track_media_duration, 1, 1), time);
      for (const std::size_t i : order) {
        const Sample& sample = samples[i];
        const Sample& last = samples[sample.runEnd];
        ASSERT_THAT(
            sampleAt(file, sample.time + sample.duration - 1, true),
            FieldsAre(sample.time, FieldsAre(sample.size, sample.offset, sample.duration, sample.sync, 0, 0, 0, 1,
                                             last.offset + last.size - sample.offset,
                                             last.time + last.duration - sample.time, sample.runEnd - i + 1, _)))
            << i;
        if (i % 7 != 1) continue;
        const auto after = std::find_if(samples.begin() + static_cast<std::ptrdiff_t>(i) + 1, samples.end(), isSync);
        const auto before = std::find_if(samples.rend() - static_cast<std::ptrdiff_t>(i), samples.rend(), isSync);
        const auto search = [&](bool forward) {
          const auto [code, found] = file.call(zr7_play_search_sync_sample_by_mediatime, 1, sample.time, 1, forward);
          return code == ZR7_ERR_NOT_FOUND ? time : std::get<0>(found);
        };
        ASSERT_EQ(search(true), after == samples.end() ? time : after->time) << i;
        ASSERT_EQ(search(false), before == samples.rend() ? time : before->time) << i;
      }
    }
  }
}

TEST(Fragments, AreNotWalkedAgainForEachStep) {
  constexpr std::uint32_t count = 500;
  std::string bytes = emptyMovie(notSync) + moof(trun(1, 0x4, {0}));
  std::vector<RandomAccessPoint> points;
  for (std::uint32_t i = 1; i < count; ++i) {
    points.push_back({10 * i, bytes.size()});
    bytes += moof(trun(1));
  }
  Client plain(bytes);
  EXPECT_EQ(plain.use(1).get(zr7_play_search_sync_sample_by_mediatime, 1, 10 * count, 0, 0), 0u);
  EXPECT_LT(plain.host.reads, 20 * count);

  // Fragments without decode times of their own are timed by the samples before them. A lookup walks those that it
  // must once, and later ones start at the entries that it passed.
  Client indexed(bytes + mfra(1, points));
  const auto readsFor = [&](std::uint64_t sample) {
    const std::uint64_t reads = indexed.host.reads;
    EXPECT_THAT(sampleAt(indexed, 10 * sample + 5), isAt(10 * sample, points[sample - 1].moofOffset)) << sample;
    return indexed.host.reads - reads;
  };
  indexed.use(1);
  EXPECT_LT(readsFor(400), 10 * 400u);
  EXPECT_LT(readsFor(200), 20u);
  EXPECT_LT(readsFor(450), 10 * 50u);
  EXPECT_LT(readsFor(401), 20u);

  // Fragments with their own decode times and gaps between them, whose entries lie before those times: a time in a
  // gap is not looked for from every earlier entry.
  std::string gaps = emptyMovie(notSync);
  std::vector<RandomAccessPoint> early;
  for (std::uint32_t i = 0; i < count; ++i) {
    early.push_back({i == 0 ? 0 : 20 * i - 5, gaps.size()});
    gaps += moof(tfdt(20 * i) + trun(1, 0x4, {0}));
  }
  for (const std::uint32_t compositionMode : {0u, 1u}) {
    Client gapped(gaps + mfra(1, early), {0, 0, 0, 0, compositionMode});
    const std::uint64_t before = gapped.use(1).host.reads;
    EXPECT_EQ(gapped.code(zr7_play_get_sample_info_by_mediatime, 1, 20 * 400 - 3, 1, 0), ZR7_ERR_NOT_FOUND);
    EXPECT_LT(gapped.host.reads - before, 40u) << compositionMode;
    EXPECT_THAT(sampleAt(gapped, 20 * 400 + 5), isAt(20 * 400, early[400].moofOffset));
  }

  // In composition mode, the sync sample's offset makes the entry of the fragment after a time seem to lie before it.
  for (const bool withDecodeTimes : {true, false}) {
    std::string presented = emptyMovie(notSync);
    std::vector<RandomAccessPoint> decoded;
    for (std::uint64_t i = 0; i < count; ++i) {
      decoded.push_back({10 * i, presented.size()});
      presented += moof((withDecodeTimes ? tfdt(10 * i) : "") + trun(1, 0x804, {0, 10}));
    }
    Client backwards(presented + mfra(1, decoded), {0, 0, 0, 0, 1});
    backwards.use(1);
    for (std::uint64_t i = count; i-- > 0;) {
      ASSERT_THAT(sampleAt(backwards, 10 * i + 5), isAt(10 * i, decoded[i].moofOffset));
    }
    EXPECT_LT(backwards.host.reads, 40 * count) << withDecodeTimes;
  }

  // Lookups in the order of their times read each fragment once, besides looking at where the next one starts.
  std::string timed = emptyMovie(notSync);
  for (std::uint32_t i = 0; i < count; ++i) timed += moof(tfdt(10 * i) + trun(1, 0x4, {0}));
  Client ordered(timed);
  const std::uint64_t opened = ordered.use(1).host.reads;
  for (std::uint32_t i = 0; i < count; ++i) ASSERT_THAT(sampleAt(ordered, 10 * i + 5), FieldsAre(10 * i, _)) << i;
  EXPECT_LT(ordered.host.reads - opened, 16 * count);

  Client oneEntry(bytes + mfra(1, {{0, emptyMovie().size()}}));
  EXPECT_EQ(oneEntry.use(1).get(zr7_play_search_sync_sample_by_mediatime, 1, 10 * count, 0, 0), 0u);
  EXPECT_LT(oneEntry.host.reads, 20 * count);

  Client large(emptyMovie() + moof(trun(30'000, 0x200, std::vector<std::uint32_t>(30'000, 2))));
  large.use(1);
  for (std::uint32_t i = 0; i < 30'000; ++i) {
    ASSERT_EQ(std::get<1>(sampleAt(large, 10 * i, true)).chunk_rest_size, 2 * (30'000 - i));
  }
  EXPECT_LT(large.host.bytesRead, 2 * large.host.file.size());
}

// Without a random-access index, a walk remembers where the fragments that it passes lie and when they start, as many
// as the budget holds, and a later lookup walks from the nearest. With an index whose entries the fragments' own times
// must correct, the walk of the duration corrects every entry that it passes.
TEST(Fragments, PassedByAWalkAreRememberedWithinTheBudget) {
  constexpr std::uint32_t count = 500;
  for (const bool withDecodeTimes : {true, false}) {
    std::string bytes = emptyMovie();
    std::vector<RandomAccessPoint> points;
    for (std::uint32_t i = 0; i < count; ++i) {
      points.push_back({30 * i, bytes.size()});
      bytes += moof((withDecodeTimes ? tfdt(30 * i) : "") + trun(3)) + box("mdat");
    }
    std::vector<std::uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(9));
    // A budget that holds every fragment, and one that holds some 20 of them.
    for (const auto& [options, readsEach] : {std::pair{zr7_play_init_opt{}, 20u}, {cachesOf(4000), 400u}}) {
      SCOPED_TRACE(testing::Message() << withDecodeTimes << " " << readsEach);
      Client file(bytes, options);
      EXPECT_EQ(file.use(1).get(zr7_play_calc_track_media_duration, 1, 1), 30 * count);
      const std::uint64_t before = file.host.reads;
      for (const std::uint32_t i : order) {
        ASSERT_THAT(sampleAt(file, 30 * i + 15), isAt(30 * i + 10, points[i].moofOffset + 3)) << i;
      }
      EXPECT_LT(file.host.reads - before, readsEach * count);
    }
    Client indexed(bytes + mfra(1, points));
    EXPECT_EQ(indexed.use(1).get(zr7_play_calc_track_media_duration, 1, 1), 30 * count);
    EXPECT_THAT(sampleAt(indexed, 30 * count - 5), isAt(30 * count - 10, points.back().moofOffset + 6));
    EXPECT_LT(indexed.host.reads, 15 * count);
  }

  // What is remembered takes memory as fragments are passed, not as much as a large budget would pay for.
  Client few(emptyMovie() + moof(tfdt(0) + trun(3)) + moof(tfdt(30) + trun(3)), cachesOf(10'000'000));
  const std::uint64_t before = few.use(1).memory().pool2_used;
  EXPECT_EQ(few.get(zr7_play_calc_track_media_duration, 1, 1), 60u);
  EXPECT_LT(few.memory().pool2_used - before, 10'000u);
}

// Fragments whose times go back are not remembered: a walk to a time then goes on as it would without a memory.
TEST(Fragments, WhoseTimesGoBackAnswerAsIfNoneWereRemembered) {
  std::string bytes = emptyMovie();
  for (const std::uint32_t start : {0u, 100u, 50u, 150u, 120u, 200u}) bytes += moof(tfdt(start) + trun(3));
  Client walked(bytes);
  EXPECT_EQ(walked.use(1).get(zr7_play_calc_track_media_duration, 1, 1), 230u);
  for (const std::uint64_t time : {5u, 105u, 55u, 155u, 125u, 205u, 60u, 130u, 35u}) {
    Client fresh(bytes);
    const auto expected = fresh.use(1).call(zr7_play_get_sample_info_by_mediatime, 1, time, 1, 0);
    const auto found = walked.call(zr7_play_get_sample_info_by_mediatime, 1, time, 1, 0);
    EXPECT_EQ(std::get<0>(found), std::get<0>(expected)) << time;
    if (std::get<0>(expected) == ZR7_OK) {
      EXPECT_EQ(std::get<0>(std::get<1>(found)), std::get<0>(std::get<1>(expected))) << time;
    }
  }
}

TEST(Fragments, LargerThanTheBudgetAreNotReadAgainForEachStepBack) {
  constexpr std::uint32_t count = 5000;
  std::string manyRuns;
  for (std::uint32_t i = 0; i < count; ++i) manyRuns += trun(1);
  for (const std::string& runs : {manyRuns, trun(count, 0x200, std::vector<std::uint32_t>(count, 2))}) {
    Client file(emptyMovie(notSync) + moof(trun(2) + trun(1, 0x4, {0}) + runs), cachesOf(4000));
    EXPECT_EQ(file.use(1).get(zr7_play_search_sync_sample_by_mediatime, 1, 10 * count, 1, 0), 20u);
    EXPECT_LT(file.host.bytesRead, 3 * file.host.file.size());
  }
}

TEST(Fragments, SearchForSyncSamplesAcrossTheEndOfTheMovie) {
  Client file(fullMovie());
  file.use(videoTrack);
  EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, videoTrack, 200, 1, 1), 400u);
  EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, videoTrack, 650, 1, 0), 400u);
  EXPECT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, videoTrack, 450, 1, 0), 200u);
  EXPECT_EQ(file.code(zr7_play_search_sync_sample_by_mediatime, videoTrack, 400, 1, 1), ZR7_ERR_NOT_FOUND);

  Client none(emptyMovie(notSync) + moof(trun(3)));
  EXPECT_EQ(none.use(1).code(zr7_play_search_sync_sample_by_mediatime, 1, 25, 1, 0), ZR7_ERR_NOT_FOUND);
}

TEST(Fragments, InCompositionModeTakeRandomAccessTimesForPresentationTimes) {
  zr7_play_init_opt composition{};
  composition.composition_mode = 1;
  // The fragments start at the decode times 0 and 20, and their first samples are presented 2 and 15 later.
  const auto fileWith = [](const std::string& edits, std::uint64_t shift) {
    const std::string movie = emptyMovie(notSync, {.inTrak = edits});
    const std::string first = moof(trun(2, 0x804, {0, 2, 0}));
    return movie + first + moof(trun(2, 0x804, {0, 15, 0})) +
           mfra(1, {{2 + shift, movie.size()}, {35 + shift, movie.size() + first.size()}});
  };
  const auto edits = [](const std::vector<std::uint32_t>& values) { return box("edts", table("elst", 3, values)); };
  for (const std::string& bytes : {fileWith("", 0), fileWith(edits({1000, 0xFFFFFFFF, 0, 0, 200, 0}), 1200)}) {
    Client file(bytes, composition);
    file.use(1);
    for (const std::uint64_t time : {35u, 5u, 25u, 0u, 15u, 39u}) {
      EXPECT_THAT(sampleAt(file, time), FieldsAre(time / 10 * 10, _));
    }
    EXPECT_EQ(file.get(zr7_play_calc_track_media_duration, 1, 1), 40u);
  }
  EXPECT_EQ(codeAt(fileWith(edits({0, 1, 0, 0, 1, 0}), 0), 0, composition), ZR7_ERR_STATE);
  EXPECT_EQ(codeAt(fileWith(edits({5, 1, 0}), 0), 0, composition), ZR7_ERR_STATE);
  const std::string wrapping = u32(2) + u64(UINT64_MAX) + u64(UINT64_MAX) + u32(0) + u64(0) + u64(1) + u32(0);
  EXPECT_EQ(codeAt(fileWith(box("edts", fullBox("elst", wrapping, 1)), 0), 0, composition), ZR7_ERR_OVERFLOW);
  // Edits count in the movie's time scale, so neither a movie nor a track without a time scale can place them; an edit
  // list without edits places nothing and needs no scale.
  const auto unscaled = [](const std::string& inTrak, std::uint32_t movieScale, std::uint32_t trackScale) {
    std::string movie = emptyMovie(notSync, {.timescale = trackScale, .inTrak = inTrak});
    movie.replace(movie.find(mvhd(1000)), mvhd(0).size(), mvhd(movieScale));
    return movie + moof(trun(2, 0x804, {0, 2, 0})) + mfra(1, {{2, movie.size()}});
  };
  const std::string placing = edits({1000, 0xFFFFFFFF, 0, 0, 0, 0});
  EXPECT_EQ(codeAt(unscaled(placing, 1000, 0), 0, composition), ZR7_ERR_FORMAT);
  EXPECT_EQ(codeAt(unscaled(placing, 0, 1000), 0, composition), ZR7_ERR_FORMAT);
  EXPECT_EQ(codeAt(unscaled(edits({}), 0, 0), 0, composition), ZR7_OK);
}

TEST(Fragments, InCompositionModeFallBackToTheEntryBefore) {
  // After a sync sample with an offset of 15, the entry at 22 seems to start at 7, but its sample is decoded at 20.
  const std::string first = moof(trun(2, 0x804, {0, 15, 0}));
  const std::size_t start = emptyMovie().size();
  Client file(emptyMovie(notSync) + first + moof(trun(2, 0x804, {0, 2, 0})) +
                  mfra(1, {{15, start}, {22, start + first.size()}}),
              {0, 0, 0, 0, 1});
  EXPECT_THAT(sampleAt(file.use(1), 0), FieldsAre(0, _));
  file.use(2);
  EXPECT_THAT(sampleAt(file, 12), isAt(10, start + 3));
}

// ffmpeg's entries hold decode times, which its edit list's offset takes below 0 for the first fragment.
TEST(Fragments, InCompositionModeFindTheFragmentsBeforeTheFirstEntry) {
  std::string bytes = emptyMovie(notSync, {.inTrak = box("edts", table("elst", 3, {0, 5, 0x10000}))});
  std::vector<RandomAccessPoint> points;
  for (const std::uint64_t start : {0u, 30u}) {
    points.push_back({start, bytes.size()});
    bytes += moof(tfdt(start) + trun(3, 0x804, {0, 10, 0, 0}));
  }
  bytes += mfra(1, points);
  for (std::uint64_t time = 0; time < 60; time += 10) {
    Client first(bytes, {0, 0, 0, 0, 1});
    ASSERT_THAT(sampleAt(first.use(1), time + 5), isAt(time, points[time / 30].moofOffset + time % 30 / 10 * 3))
        << time;
  }
}

// Fragments without decode times of their own count from where the client says that the "moov" samples end, also
// after a lookup has timed them.
TEST(Fragments, WithoutDecodeTimesFollowTheEndOfTheMovieThatTheClientSets) {
  std::string bytes = emptyMovie(0, {.duration = 30, .tables = oneChunk({1, 1, 1}, 10, 0)});
  std::vector<RandomAccessPoint> points;
  for (const std::uint64_t start : {30u, 40u, 50u}) {
    points.push_back({start, bytes.size()});
    bytes += moof(trun(1));
  }
  for (const std::string& file : {bytes, bytes + mfra(1, points)}) {
    Client client(file);
    EXPECT_THAT(sampleAt(client.use(1), 45), isAt(40, points[1].moofOffset));
    EXPECT_EQ(client.get(zr7_play_get_movie_media_duration, 1), 60u);
    EXPECT_EQ(client.get(zr7_play_get_movie_duration, 1), 60u);
    const zr7_play_track_duration_ctrl later{1, 50};
    EXPECT_EQ(client.code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TRACK_DURATION, &later), ZR7_OK);
    // The durations that counted from the old end are worked out again.
    EXPECT_EQ(client.get(zr7_play_get_track_media_duration, 1, 1), 80u);
    EXPECT_EQ(client.get(zr7_play_get_movie_media_duration, 1), 80u);
    EXPECT_EQ(client.get(zr7_play_get_movie_duration, 1), 80u);
    EXPECT_EQ(client.get(zr7_play_get_movie_duration, 0), 30u);
    EXPECT_THAT(sampleAt(client, 65), isAt(60, points[1].moofOffset));
    EXPECT_THAT(sampleAt(client, 55), isAt(50, points[0].moofOffset));
    EXPECT_EQ(client.code(zr7_play_get_sample_info_by_mediatime, 1, 85, 1, 0), ZR7_ERR_NOT_FOUND);
  }
}

TEST(FragmentDurations, IncludeTheMovieSamplesWhenNoEntryIsHeld) {
  const std::string movie = emptyMovie(0, {.duration = 30, .tables = oneChunk({1, 1, 1}, 10, 0)});
  Client file(movie + moof(trun(2)) + mfra(1, {{30, movie.size()}}));
  zr7_play_tfra_rate_ctrl rate{101};
  EXPECT_EQ(file.code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TFRA_RATE, &rate), ZR7_ERR_ARGUMENT);
  rate = {0};
  EXPECT_EQ(file.code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TFRA_RATE, &rate), ZR7_OK);
  EXPECT_EQ(file.use(1).get(zr7_play_calc_track_media_duration, 1, 1), 50u);
  EXPECT_EQ(file.code(zr7_play_unuse_track, 1), ZR7_OK);
  EXPECT_EQ(file.get(zr7_play_get_track_media_duration, 1, 0), 30u);
  EXPECT_EQ(file.code(zr7_play_calc_track_media_duration, 1, 0), ZR7_ERR_STATE);
  EXPECT_EQ(Client(moov("")).code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TFRA_RATE, &rate), ZR7_ERR_STATE);
}

// From an entry, the duration with fragments needs nothing of the "moov" samples, not even their durations, without
// which no lookup by time answers.
TEST(FragmentDurations, FromAnEntryNeedNoDurationsOfTheMovieSamples) {
  const std::string rest = table("stsc", 3, {1, 3, 1}) + stsz({1, 1, 1}) + table("stco", 1, {0});
  for (const std::string& tables : {rest, table("stts", 2, {1, 10}) + rest}) {
    const std::string movie = emptyMovie(0, {.duration = 30, .tables = tables});
    Client file(movie + moof(tfdt(30) + trun(2)) + mfra(1, {{30, movie.size()}}));
    EXPECT_EQ(file.use(1).get(zr7_play_calc_track_media_duration, 1, 1), 50u);
    const zr7_retcode refused = file.code(zr7_play_calc_track_media_duration, 1, 0);
    EXPECT_NE(refused, ZR7_OK);
    EXPECT_EQ(file.code(zr7_play_get_sample_info_by_mediatime, 1, 30, 1, 0), refused);
  }
}

TEST(FragmentDurations, OfTheMovieCoverTracksInUseOrNot) {
  const Track edited{
      .duration = 30, .tables = oneChunk({1, 1, 1}, 10, 0), .inTrak = box("edts", table("elst", 3, {100, 0, 0}))};
  for (const std::uint32_t inUse : {1u, 2u}) {
    Client file(emptyMovie(0, edited) + box("moof", traf(1, trun(4)) + traf(2, trun(2))));
    file.use(inUse);
    EXPECT_EQ(file.get(zr7_play_get_movie_media_duration, 1), 70u);
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 1), 100u);  // The edit shows the fragments too.
    EXPECT_EQ(file.get(zr7_play_get_movie_media_duration, 0), 30u);
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 0), 100u);
    EXPECT_EQ(file.code(zr7_play_unuse_track, inUse), ZR7_OK);
    EXPECT_EQ(file.code(zr7_play_unuse_track, 3 - inUse), ZR7_ERR_STATE);
  }
  EXPECT_EQ(Client(fullMovie()).get(zr7_play_get_movie_duration, 1), 1ull << 33);
}

// A segmenter keeps the edit list of its source, which already shows the media that the fragments hold, and lists no
// samples in "moov".
TEST(FragmentDurations, OfTheMovieCountWhatTheEditsShowOnce) {
  const Track edited{.inTrak = box("edts", table("elst", 3, {100, 10, 0x10000}))};
  for (const auto& [samples, duration] : {std::pair{11u, 100u}, {10u, 100u}, {15u, 140u}}) {
    Client file(emptyMovie(0, edited) + box("moof", traf(1, trun(samples)) + traf(2, trun(3))));
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 1), duration) << samples;
    EXPECT_EQ(file.get(zr7_play_get_movie_media_duration, 1), 10 * samples);
  }

  // A last edit without a duration shows the media up to where composition offsets put their end: the reordering delay
  // that such an edit skips moves the last pictures that far past their decode times, as ffmpeg writes them for DASH.
  const Track delayed{.inTrak = box("edts", table("elst", 3, {0, 20, 0x10000}))};
  for (const auto& [run, duration] : {std::pair{trun(4, 0x800, {20, 30, 0, 10}), 30u}, {trun(4), 20u}}) {
    Client file(emptyMovie(0, delayed) + box("moof", traf(1, run) + traf(2, trun(1))));
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 1), duration) << duration;
    EXPECT_EQ(file.get(zr7_play_get_movie_media_duration, 1), 40u);
  }
}

// A track ends where its samples do, converted to the movie's time scale once: the sound of ffmpeg's fragmented files
// ends neither its "moov" samples nor its fragments on a whole millisecond. A writer may give an "mdhd" duration that
// ends before the samples, as mp4-muxer does for sound.
TEST(FragmentDurations, ConvertTheEndOfEachTrackOnce) {
  const auto sound = [](std::uint64_t headerDuration, std::uint32_t sampleDuration) {
    return Track{
        .handler = "soun", .timescale = 48000, .duration = headerDuration, .tables = oneChunk({1}, sampleDuration, 0)};
  };
  Client fragmented(moov(trak(sound(48896, 48896)) + box("mvex", trex(1, 1024, 3))) + moof(trun(143)));
  EXPECT_EQ(fragmented.get(zr7_play_get_movie_duration, 1), 4069u);
  EXPECT_EQ(fragmented.get(zr7_play_get_movie_media_duration, 1), 4069u);

  for (const std::uint32_t mode : {0u, 1u}) {
    Client cutShort(moov(trak(sound(145104, 145968))));
    EXPECT_EQ(cutShort.get(zr7_play_get_movie_duration, mode), 3041u);
    EXPECT_EQ(cutShort.get(zr7_play_get_movie_media_duration, mode), 3041u);
    EXPECT_EQ(cutShort.use(1).get(zr7_play_calc_track_media_duration, 1, mode), 145968u);
    Client longer(moov(trak(sound(145968, 145104))));
    EXPECT_EQ(longer.get(zr7_play_get_movie_duration, mode), 3041u);
    EXPECT_EQ(longer.get(zr7_play_get_movie_media_duration, mode), 3041u);
  }
}

TEST(FragmentBoxes, AnswerForTheCurrentSample) {
  Client file(fullMovie());
  file.use(videoTrack).use(audioTrack);
  EXPECT_EQ(file.code(zr7_play_get_moof_sbgp_num, videoTrack), ZR7_ERR_STATE);
  const std::uint64_t start = fullMovie().find("moof") - 4;
  EXPECT_THAT(sampleAt(file, 500, true),
              FieldsAre(500, FieldsAre(6, start + 1005, 100, 0, 0, 0, 0, 2, 13, 200, 2,
                                       FieldsAre(start + 8, 7, 2, 2, 3, 1, fourcc("cenc"), 5, 16, start + 24, 40))));
  EXPECT_THAT(file.get(zr7_play_get_moof_sbgp_info, videoTrack, 1), FieldsAre(1, fourcc("seig"), 9, 1));
  EXPECT_EQ(file.get(zr7_play_get_moof_sgpd_num, videoTrack), 3u);
  EXPECT_EQ(file.get(zr7_play_get_moof_visual_sample_group_entry_info, videoTrack, 1, 1).iv_size, 16);

  EXPECT_EQ(file.get(zr7_play_get_moof_subs_info, videoTrack), 2u);
  EXPECT_THAT(file.get(zr7_play_get_moof_subs_entry_info, videoTrack, 2), FieldsAre(2, 0));
  EXPECT_THAT(file.get(zr7_play_get_moof_subs_subsample_info, videoTrack, 1, 1), FieldsAre(100000, 3, 1));
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_subsample_info, videoTrack, 1, 3), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_subsample_info, videoTrack, 2, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_entry_info, videoTrack, 3), ZR7_ERR_NOT_FOUND);

  EXPECT_EQ(file.get(zr7_play_get_moof_avcn_info, videoTrack).sps_count, 2u);
  EXPECT_EQ(file.body(3, zr7_play_get_moof_avcn_pps_body, videoTrack, 1), "pps");
  file.get(zr7_play_get_sample_info_by_mediatime, audioTrack, 0, 1, 0);
  EXPECT_EQ(file.code(zr7_play_get_moof_avcn_info, audioTrack), ZR7_ERR_STATE);
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_info, audioTrack), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_entry_info, audioTrack, 1), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_subsample_info, audioTrack, 1, 1), ZR7_ERR_ARGUMENT);
}

TEST(FragmentBoxes, LoseTheCurrentSampleWithItsRun) {
  Client file(fullMovie());
  file.use(videoTrack);
  for (const std::uint64_t elsewhere : {0u, 700u}) {
    sampleAt(file, 400);
    EXPECT_EQ(file.code(zr7_play_get_moof_sbgp_info, videoTrack, 1), ZR7_OK);
    file.call(zr7_play_get_sample_info_by_mediatime, videoTrack, elsewhere, 1, 0);
    EXPECT_EQ(file.code(zr7_play_get_moof_sbgp_info, videoTrack, 1), ZR7_ERR_STATE);
    EXPECT_EQ(file.code(zr7_play_get_moof_subs_info, videoTrack), ZR7_ERR_STATE);
  }
}

TEST(FragmentBoxes, FindEverySubSampleOfALongEntry) {
  std::string entry = u32(1) + u16(300);
  for (std::uint32_t size = 1; size <= 300; ++size) entry += u16(size) + zeros(6);
  Client file(emptyMovie() + moof(fullBox("subs", u32(3) + entry + entry + u32(0)) + trun(2)));
  sampleAt(file.use(1), 0);
  for (const std::uint32_t number : {1u, 300u, 51u, 50u, 2u}) {
    for (const int entryNumber : {2, 1}) {
      EXPECT_EQ(file.get(zr7_play_get_moof_subs_subsample_info, 1, entryNumber, number).subsample_size, number);
    }
  }
  EXPECT_THAT(file.get(zr7_play_get_moof_subs_entry_info, 1, 2), FieldsAre(1, 300));
  EXPECT_EQ(file.code(zr7_play_get_moof_subs_entry_info, 1, 3), ZR7_ERR_FORMAT);
}

TEST(FragmentBudgets, TakeATrackOnlyWhereItsFragmentsCanBeLookedUp) {
  std::vector<std::uint32_t> records;
  for (std::uint32_t i = 0; i < 10; ++i) records.insert(records.end(), {10, 3, 0, 0});
  const auto run = trun(10, 0xF00, records);
  const auto bytes = emptyMovie() + box("moof", traf(1, run) + traf(2, run));
  int bothTaken = 0;
  for (std::uint64_t total = 1000; total <= 20'000; total += 50) {
    Client file(bytes, {total, 50, 0, 0, 0});
    if (file.opened != ZR7_OK) continue;
    std::uint32_t taken = 0;
    while (taken < 2 && file.code(zr7_play_use_track, taken + 1) == ZR7_OK) ++taken;
    bothTaken += taken == 2;
    for (std::uint32_t track = 1; track <= taken; ++track) {
      EXPECT_EQ(file.code(zr7_play_get_sample_info_by_mediatime, track, 15, 1, 0), ZR7_OK) << total << " " << track;
    }
  }
  EXPECT_GT(bothTaken, 100);
}

TEST(FragmentBoxes, PairAnUntypedBoxByTheSampleEntryAndChargeTheBudget) {
  const auto fileWith = [](const std::string& type) {
    const std::string aux = table("saio", 1, {100, 200}) + fullBox("saiz", type + u32(0) + u8(8) + u32(4), 0, 1);
    return emptyMovie(0, {.entries = {visualEntry("avc1")}}) +
           box("moof", traf(1, aux + trun(2) + trun(2), 0x1, u64(5000)));
  };
  Client paired(fileWith("avc1"));
  EXPECT_THAT(std::get<1>(sampleAt(paired.use(1), 30)).aux,
              FieldsAre(_, ZR7_AUX_INFO, 0, 0, 0, 1, fourcc("avc1"), 0, 8, 5208, 0));
  Client unpaired(fileWith("cenc"));
  EXPECT_EQ(std::get<1>(sampleAt(unpaired.use(1), 30)).aux.flags, 0u);
  EXPECT_EQ(codeAt(fileWith("avc1"), 0, cachesOf(4000)), ZR7_ERR_MEMORY);
}

}  // namespace
}  // namespace qorm::test::mp4
