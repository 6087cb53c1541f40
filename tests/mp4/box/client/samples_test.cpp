#include <numeric>
#include <random>

#include "clips.hpp"
#include "full_movie.hpp"

extern "C" zr7_retcode sum_sample_sizes(const char* path, std::uint32_t track, std::uint64_t* total);

namespace qorm::test::mp4 {
namespace {

std::filesystem::path longClip() {
  return clip("long.mp4",
              "-f lavfi -i testsrc2=s=32x32:r=100:d=600 -c:v libx264 -preset ultrafast -pix_fmt yuv420p -g 3 "
              "-sc_threshold 0 -bf 0");
}

/// The numbers from 1 to `count` forward, backward, and up to 1000 of them shuffled.
std::vector<std::uint32_t> inEveryOrder(std::size_t count) {
  std::vector<std::uint32_t> numbers(count);
  std::iota(numbers.begin(), numbers.end(), 1);
  std::vector<std::uint32_t> order = numbers;
  order.insert(order.end(), numbers.rbegin(), numbers.rend());
  std::shuffle(numbers.begin(), numbers.end(), std::mt19937(1));
  numbers.resize(std::min<std::size_t>(count, 1000));
  order.insert(order.end(), numbers.begin(), numbers.end());
  return order;
}

void expectSamples(Client& file, std::uint32_t track, const std::vector<Packet>& packets) {
  ASSERT_EQ(file.use(track).get(zr7_play_get_sample_num, track), packets.size());
  for (const std::uint32_t number : inEveryOrder(packets.size())) {
    const auto [time, duration] = file.get(zr7_play_get_mediatime_by_sampleno, track, number);
    const auto sample = file.get(zr7_play_get_sample_info_by_sampleno, track, number, 0);
    ASSERT_EQ(packetOf(time, sample), packets[number - 1]) << "sample " << number;
    ASSERT_EQ(sample.duration, duration);
  }
}

Client trackOf(const std::string& tables, std::uint64_t duration = 1000) {
  return Client(moov(trak({.duration = duration, .tables = tables})));
}

zr7_retcode sampleCode(const std::string& tables, std::uint32_t sample, bool withChunk = false) {
  return trackOf(tables).use(1).code(zr7_play_get_sample_info_by_sampleno, 1, sample, withChunk);
}

TEST(Samples, EqualFfprobesInAnyOrderAndUnderASmallCap) {
  for (const auto& path : {avClip(), avClip("-movflags negative_cts_offsets")}) {
    for (const std::uint32_t track : {1u, 2u}) {
      const std::vector<Packet> packets = probePackets(path, track);
      EXPECT_EQ(packets.size(), track == 1 ? 100u : 189u);
      for (const zr7_play_init_opt& options : {zr7_play_init_opt{}, cachesOf(track == 1 ? 1800 : 3400)}) {
        Client file(readFile(path), options);
        expectSamples(file, track, packets);
      }
    }
  }
}

TEST(Samples, AreReadByAClientInC) {
  std::uint64_t expected = 0;
  for (const Packet& packet : probePackets(avClip(), 2)) expected += packet.size;
  std::uint64_t total = 0;
  EXPECT_EQ(sum_sample_sizes(avClip().c_str(), 2, &total), ZR7_OK);
  EXPECT_EQ(total, expected);
}

TEST(Samples, HaveTimesCountedFromTheStartWhateverTheMediaHeaderSays) {
  Client cut(readFile(clip("cut.mp4", "-i " + quote(avClip()) + " -frames:v 27 -an -c copy")));
  EXPECT_EQ(cut.get(zr7_play_get_mdhd_info, 1).duration, 14848u);
  EXPECT_THAT(cut.use(1).get(zr7_play_get_mediatime_by_sampleno, 1, 27), FieldsAre(13312, 512));
  EXPECT_EQ(cut.get(zr7_play_calc_track_media_duration, 1, 0), 13824u);

  Client gap(readFile(
      clip("gap.mp4", fourSecondsOfVideo + "-vf \"select='eq(n,0)+gte(n,20)'\" -fps_mode vfr " + withBFrames)));
  EXPECT_THAT(gap.use(1).get(zr7_play_get_mediatime_by_sampleno, 1, 81), FieldsAre(60416, 512));

  // Its media header ends before the last sample does, which its edit still shows. Lookups by time reach every sample
  // that the table lists, as the track's duration does, until the client says where the samples end.
  EXPECT_EQ(gap.get(zr7_play_get_mdhd_info, 1).duration, 51200u);
  EXPECT_EQ(gap.get(zr7_play_get_track_media_duration, 1, 0), 60928u);
  EXPECT_THAT(gap.get(zr7_play_get_sampleno_by_mediatime, 1, 60416, 1), FieldsAre(0, 81, 60416));
  EXPECT_EQ(gap.get(zr7_play_search_sync_sample_by_mediatime, 1, 60927, 1, 0), 57856u);
  EXPECT_EQ(gap.code(zr7_play_get_sampleno_by_mediatime, 1, 60928, 1), ZR7_ERR_NOT_FOUND);
  const zr7_play_track_duration_ctrl bound{1, 51200};
  EXPECT_EQ(gap.code(zr7_play_cache_ctrl, ZR7_CACHE_CTRL_TRACK_DURATION, &bound), ZR7_OK);
  EXPECT_THAT(gap.get(zr7_play_get_sampleno_by_mediatime, 1, 51199, 1), FieldsAre(_, 62, 50688));
  EXPECT_EQ(gap.code(zr7_play_get_sampleno_by_mediatime, 1, 51200, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(gap.code(zr7_play_search_sync_sample_by_mediatime, 1, 60927, 1, 0), ZR7_ERR_NOT_FOUND);
}

TEST(Samples, InTablesLargerThanTheCache) {
  Client file(readFile(longClip()));
  EXPECT_THAT(file.use(1).get(zr7_play_search_sync_sample_by_sampleno, 1, 60000, 0), FieldsAre(59998, _));
  EXPECT_EQ(file.code(zr7_play_search_sync_sample_by_sampleno, 1, 59998, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_search_sync_sample_by_sampleno, 1, 1, 1), FieldsAre(4, _));
  expectSamples(file, 1, probePackets(longClip(), 1));
}

TEST(Samples, InOrderCostOneReadOfEachTable) {
  constexpr std::uint32_t count = 50'000;
  const std::string aux = fullBox("saio", "cenc" + words({0, 1, 0}), 0, 1) +
                          fullBox("saiz", "cenc" + u32(0) + u8(0) + u32(count) + std::string(count, '\2'), 0, 1);
  for (const std::uint32_t withChunk : {0u, 1u}) {
    Client file = trackOf(oneChunk(std::vector<std::uint32_t>(count, 3), 1, 0) + aux);
    file.use(1).get(zr7_play_get_sample_info_by_sampleno, 1, 1, withChunk);
    const std::uint64_t allocations = file.host.allocations;
    for (std::uint32_t before = 0; before < count; ++before) {
      const auto sample = file.get(zr7_play_get_sample_info_by_sampleno, 1, before + 1, withChunk);
      ASSERT_EQ(sample.offset, 3 * before);
      ASSERT_EQ(sample.aux.aux_info_offset, 2 * before);
      ASSERT_EQ(sample.chunk_rest_size + sample.aux.chunk_rest_aux_size, withChunk * 5 * (count - before));
    }
    EXPECT_LT(file.host.bytesRead, (1 + withChunk) * file.host.file.size() + 2000);
    EXPECT_EQ(file.host.allocations, allocations);
  }
}

// Every table has many runs, some of them empty, and is checked against plain sums.
TEST(Samples, InIrregularTablesMatchAModel) {
  struct Sample {
    std::uint64_t time, offset, chunkEnd;
    std::uint32_t duration, size, compositionOffset, description, chunkLast;
    bool sync;
  };
  std::mt19937 random(7);
  const auto upTo = [&](std::uint32_t most) { return static_cast<std::uint32_t>(random() % (most + 1)); };
  std::vector<Sample> samples;
  std::vector<std::uint32_t> stts, ctts, stsc, sizes, offsets, stss;
  for (std::uint32_t run = 1; run <= 1200; ++run) {
    const std::uint32_t perChunk = 1 + upTo(2);
    stsc.insert(stsc.end(), {static_cast<std::uint32_t>(offsets.size() + 1), perChunk, run});
    for (std::uint32_t chunks = run == 1200 ? 1 : upTo(2); chunks > 0; --chunks) {
      std::uint64_t offset = offsets.emplace_back(upTo(1 << 30));
      const auto last = static_cast<std::uint32_t>(samples.size() + perChunk);
      while (samples.size() < last) {
        samples.push_back({0, offset, 0, 0, sizes.emplace_back(upTo(999)), 0, run, last, upTo(2) == 0});
        offset += sizes.back();
        if (samples.back().sync) stss.push_back(static_cast<std::uint32_t>(samples.size()));
      }
      for (std::uint32_t i = last - perChunk; i < last; ++i) samples[i].chunkEnd = offset;
    }
  }
  for (const auto& [runs, field] :
       {std::pair(&stts, &Sample::duration), std::pair(&ctts, &Sample::compositionOffset)}) {
    for (std::size_t done = 0; done < samples.size();) {
      const std::uint32_t length = upTo(3);
      runs->insert(runs->end(), {length, 1 + upTo(99)});
      for (std::uint32_t i = 0; i < length && done < samples.size(); ++i) samples[done++].*field = runs->back();
    }
  }
  std::uint64_t end = 0;
  for (Sample& sample : samples) sample.time = std::exchange(end, end + sample.duration);
  const std::string tables = table("stts", 2, stts) + table("ctts", 2, ctts) + table("stsc", 3, stsc) + stsz(sizes) +
                             table("stco", 1, offsets) + table("stss", 1, stss);

  for (const std::uint64_t cache : {1800u, 10'000u, 1'000'000u}) {
    Client file(moov(trak({.duration = end, .tables = tables})), cachesOf(cache));
    file.use(1);
    for (const std::uint32_t number : inEveryOrder(samples.size())) {
      const Sample& sample = samples[number - 1];
      const Sample& last = samples[sample.chunkLast - 1];
      ASSERT_THAT(file.get(zr7_play_get_sample_info_by_mediatime, 1, sample.time + sample.duration, 0, 1),
                  FieldsAre(sample.time,
                            FieldsAre(sample.size, sample.offset, sample.duration, sample.sync, 0,
                                      sample.compositionOffset, 0, sample.description, sample.chunkEnd - sample.offset,
                                      last.time + last.duration - sample.time, sample.chunkLast - number + 1, _)))
          << "sample " << number << " with " << cache;
      if (const auto next = std::upper_bound(stss.begin(), stss.end(), number); next != stss.end()) {
        ASSERT_EQ(file.get(zr7_play_search_sync_sample_by_mediatime, 1, sample.time, 1, 1), samples[*next - 1].time);
      }
      if (const auto next = std::lower_bound(stss.begin(), stss.end(), number); next != stss.begin()) {
        ASSERT_THAT(file.get(zr7_play_search_sync_sample_by_sampleno, 1, number, 0),
                    FieldsAre(next[-1], samples[next[-1] - 1].time));
      }
    }
  }
}

TEST(Samples, CarryDependenciesAndAuxiliaryInformation) {
  Client file(fullMovie());
  file.use(videoTrack);
  EXPECT_THAT(file.get(zr7_play_get_sample_info_by_sampleno, videoTrack, 2, 1),
              FieldsAre(20, 5010, 100, 0, 0x20, 0xFFFFFFFF, 1, 1, 90, 300, 3,
                        FieldsAre(0, ZR7_AUX_INFO | ZR7_AUX_SENC, 0, 0, 2, 1, fourcc("cenc"), 5, 16, 7008, 40)));
  EXPECT_THAT(file.get(zr7_play_get_sample_info_by_sampleno, videoTrack, 4, 0),
              FieldsAre(40, 5060, _, _, _, _, _, _, 0, 0, 0, FieldsAre(_, _, _, _, _, _, _, _, 0, 7048, 0)));
  EXPECT_EQ(file.code(zr7_play_get_sample_info_by_sampleno, videoTrack, 5, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_get_sampleno_by_mediatime, videoTrack, 200, 1), FieldsAre(1, 3, 200));
  EXPECT_THAT(file.get(zr7_play_get_sampleno_by_mediatime, videoTrack, 200, 0), FieldsAre(0, 2, 100));
  EXPECT_EQ(file.code(zr7_play_get_sampleno_by_mediatime, videoTrack, 0, 0), ZR7_ERR_ARGUMENT);
}

TEST(Samples, PairTheFirstAuxiliaryBoxesThatAgree) {
  const std::string chunks =
      table("stts", 2, {4, 1}) + table("stsc", 3, {1, 2, 1}) + constantStsz(1, 4) + table("stco", 1, {0, 0});
  const std::string saio = table("saio", 1, {100, 200});
  const auto saiz = [](const std::string& type, std::uint8_t size) {
    return fullBox("saiz", type + u32(0) + u8(size) + u32(4), 0, 1);
  };
  const auto auxOfLast = [&](const std::string& boxes) {
    Client file(moov(trak({.entries = {visualEntry("avc1")}, .tables = chunks + boxes})));
    return file.use(1).get(zr7_play_get_sample_info_by_sampleno, 1, 4, 0).aux;
  };
  EXPECT_THAT(auxOfLast(saio + saiz("cenc", 1) + saiz("avc1", 5)),
              FieldsAre(0, ZR7_AUX_INFO, 0, 0, 0, 1, fourcc("avc1"), 0, 5, 205, 0));
  EXPECT_EQ(auxOfLast(saiz("cenc", 1) + saiz("avc1", 5) + saio).flags, 0u);
  EXPECT_EQ(useCode({.entries = {visualEntry("avc1")}, .tables = noSamples() + saio}), ZR7_ERR_FORMAT);

  const std::string atTheEnd = fullBox("saio", "cenc" + words({0, 1}) + u64(UINT64_MAX), 1, 1) + saiz("cenc", 1);
  EXPECT_EQ(sampleCode(chunks + atTheEnd, 1), ZR7_OK);
  EXPECT_EQ(sampleCode(chunks + atTheEnd, 2), ZR7_ERR_OVERFLOW);
}

TEST(Samples, InCompactAndWideTables) {
  const auto stz2 = [](std::uint8_t bits, const std::string& fields) {
    return fullBox("stz2", u32(bits) + u32(1000) + fields);
  };
  const std::string rest = table("stts", 2, {1000, 1}) + table("stsc", 3, {1, 1000, 1}) +
                           fullBox("co64", u32(1) + u64(1ull << 40)) + table("stco", 1, {0});
  for (const std::string& sizes :
       {stz2(4, u16(0x1234)), stz2(8, u32(0x01020304)), stz2(16, words({0x10002, 0x30004}) + u8(0)),
        fullBox("stsz", words({0, 1000, 1, 2, 3, 4}))}) {
    Client file = trackOf(sizes + rest);
    EXPECT_EQ(file.use(1).get(zr7_play_get_sample_num, 1), 4u);
    const auto sample = file.get(zr7_play_get_sample_info_by_sampleno, 1, 4, 0);
    EXPECT_EQ(sample.size, 4u);
    EXPECT_EQ(sample.offset, (1ull << 40) + 6);
  }
  EXPECT_EQ(useCode({.tables = stz2(12, "")}), ZR7_ERR_FORMAT);

  std::string nibbles;
  for (std::uint32_t i = 0; i < 500; ++i) nibbles += u8(2 * i % 15 << 4 | (2 * i + 1) % 15);
  Client small(moov(trak({.tables = stz2(4, nibbles) + rest})), cachesOf(1800));
  small.use(1);
  for (const std::uint32_t number : inEveryOrder(1000)) {
    ASSERT_EQ(small.get(zr7_play_get_sample_info_by_sampleno, 1, number, 0).size, (number - 1) % 15);
  }
}

TEST(Samples, InRunsThatPass32Bits) {
  const std::string tables = table("stts", 2, {1, 5, UINT32_MAX, 7}) + table("ctts", 2, {1, 1, UINT32_MAX, 2}) +
                             table("stsc", 3, {1, 0x80000000, 1}) + constantStsz(1, UINT32_MAX) +
                             table("stco", 1, {0, 10});
  Client file = trackOf(tables, UINT64_MAX);
  EXPECT_THAT(file.use(1).get(zr7_play_get_sample_info_by_sampleno, 1, UINT32_MAX, 0),
              FieldsAre(1, 0x7FFFFFFEu + 10, 7, 1, 0, 2, _, _, _, _, _, _));
  EXPECT_EQ(file.code(zr7_play_get_sample_info_by_sampleno, 1, UINT32_MAX, 1), ZR7_ERR_FORMAT);
  EXPECT_EQ(file.code(zr7_play_search_sync_sample_by_sampleno, 1, UINT32_MAX, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_sampleno_by_mediatime, 1, 7ull * UINT32_MAX, 1), ZR7_ERR_OVERFLOW);

  const std::string longest =
      table("stts", 2, {UINT32_MAX - 1, UINT32_MAX, UINT32_MAX, UINT32_MAX}) + constantStsz(1, UINT32_MAX);
  EXPECT_EQ(trackOf(longest).use(1).code(zr7_play_calc_track_media_duration, 1, 0), ZR7_ERR_OVERFLOW);
  const std::string lastBytes = fullBox("co64", u32(1) + u64(UINT64_MAX)) + oneChunk({1, 1}, 1, 0);
  EXPECT_EQ(sampleCode(lastBytes, 2), ZR7_ERR_OVERFLOW);
}

TEST(Samples, InTablesThatDisagree) {
  const std::string sound = oneChunk({1, 1, 1, 1}, 10, 0);
  const std::pair<std::string, zr7_retcode> cases[] = {
      {stsz({1, 1, 1, 1}), ZR7_ERR_FORMAT},
      {table("stts", 2, {4, 10}) + stsz({1, 1, 1, 1}), ZR7_ERR_FORMAT},
      {table("stts", 2, {1, 10}) + sound, ZR7_ERR_NOT_FOUND},
      {table("ctts", 2, {}) + sound, ZR7_ERR_NOT_FOUND},
      {fullBox("sdtp", zeros(3)) + sound, ZR7_ERR_FORMAT},
      {table("stsc", 3, {0, 4, 1}) + sound, ZR7_ERR_FORMAT},
      {table("stsc", 3, {2, 4, 1}) + sound, ZR7_ERR_FORMAT},
      {table("stsc", 3, {1, 1, 1}) + sound, ZR7_ERR_NOT_FOUND},
      {table("stsc", 3, {1, 2, 1, 3, 1, 1, 2, 1, 1}) + table("stco", 1, {0, 0, 0}) + sound, ZR7_ERR_FORMAT},
      // A run that is passed or landed in must hold a sample in each of its chunks, which count from 1.
      {table("stsc", 3, {1, 0, 1, 2, 1, 1}) + table("stco", 1, {0, 0, 0, 0, 0}) + sound, ZR7_ERR_FORMAT},
      {table("stsc", 3, {1, 1, 1, 2, 0, 1}) + table("stco", 1, {0, 0, 0}) + sound, ZR7_ERR_FORMAT},
      {table("stsc", 3, {0, 1, 1, 1, 3, 1}) + table("stco", 1, {0, 0}) + sound, ZR7_ERR_FORMAT},
  };
  for (const auto& test : cases) EXPECT_EQ(sampleCode(test.first, 2), test.second) << &test - cases;
}

TEST(SyncSamples, AreAllWithoutATableAndNoneWithAnEmptyOne) {
  Client all = trackOf(oneChunk({1, 1, 1}, 10, 0), 30);
  all.use(1);
  EXPECT_THAT(all.get(zr7_play_search_sync_sample_by_sampleno, 1, 2, 1), FieldsAre(3, 20));
  EXPECT_THAT(all.get(zr7_play_search_sync_sample_by_sampleno, 1, 2, 0), FieldsAre(1, 0));
  EXPECT_EQ(all.code(zr7_play_search_sync_sample_by_sampleno, 1, 1, 0), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(all.code(zr7_play_search_sync_sample_by_sampleno, 1, 3, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(all.code(zr7_play_search_sync_sample_by_mediatime, 1, 0, 1, 0), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(all.code(zr7_play_search_sync_sample_by_mediatime, 1, 5, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(all.code(zr7_play_search_sync_sample_by_mediatime, 1, 30, 1, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(all.get(zr7_play_search_sync_sample_by_mediatime, 1, 30, 0, 0), 10u);

  Client none = trackOf(oneChunk({1, 1, 1}, 10, 0) + table("stss", 1, {}));
  EXPECT_EQ(none.use(1).get(zr7_play_get_sample_info_by_sampleno, 1, 1, 0).is_sync, 0u);
  EXPECT_EQ(none.code(zr7_play_search_sync_sample_by_sampleno, 1, 1, 1), ZR7_ERR_NOT_FOUND);
}

TEST(SampleGroups, AnswerForTheCurrentSample) {
  Client file(fullMovie());
  file.use(videoTrack).use(bookTrack);
  EXPECT_EQ(file.get(zr7_play_get_sbgp_num, videoTrack), 1u);
  EXPECT_THAT(file.get(zr7_play_get_sbgp_info, videoTrack, 1), FieldsAre(1, fourcc("seig"), 9, 0));
  const auto groupOf = [&](int sample) {
    file.get(zr7_play_get_sample_info_by_sampleno, videoTrack, sample, 0);
    return file.call(zr7_play_get_sbgp_info, videoTrack, 1);
  };
  EXPECT_EQ(groupOf(3).first, ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(groupOf(2), FieldsAre(ZR7_OK, FieldsAre(FieldsAre(1, _, 9, 1))));
  EXPECT_THAT(groupOf(1), FieldsAre(ZR7_OK, FieldsAre(FieldsAre(1, _, 9, 2))));
  EXPECT_EQ(file.code(zr7_play_get_sbgp_info, videoTrack, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_sbgp_info, bookTrack, 1), ZR7_ERR_ARGUMENT);
  file.get(zr7_play_get_sample_info_by_mediatime, videoTrack, 400, 1, 0);
  EXPECT_EQ(file.code(zr7_play_get_sbgp_info, videoTrack, 1), ZR7_ERR_STATE);
}

TEST(SampleGroups, DescribeEncryptionAndTemporalLevels) {
  Client file(fullMovie());
  file.use(videoTrack).use(audioTrack);
  EXPECT_THAT(file.get(zr7_play_get_sgpd_info, videoTrack, 1), FieldsAre(0, fourcc("seig"), 0, 2, _, 50));
  EXPECT_THAT(file.get(zr7_play_get_sgpd_info, videoTrack, 3),
              FieldsAre(1, fourcc("roll"), 2, 5, fullMovie().find("roll") + 12, 2));
  const auto seig = file.get(zr7_play_get_visual_sample_group_entry_info, videoTrack, 1, 1);
  EXPECT_THAT(seig, FieldsAre(fourcc("seig"), 1, 16, _, 0));
  EXPECT_EQ(textOf(seig.kid), keyId);
  EXPECT_THAT(file.get(zr7_play_get_audio_sample_group_entry_info, audioTrack, 2, 1),
              FieldsAre(fourcc("tele"), 0, 0, _, 1));
  EXPECT_THAT(file.get(zr7_play_get_audio_sample_group_entry_info, audioTrack, 2, 3),
              FieldsAre(fourcc("tele"), 0, 0, _, 0));
  EXPECT_EQ(file.code(zr7_play_get_audio_sample_group_entry_info, audioTrack, 2, 2), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.code(zr7_play_get_audio_sample_group_entry_info, audioTrack, 1, 3), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_audio_sample_group_entry_info, audioTrack, 3, 1), ZR7_ERR_STATE);
  EXPECT_EQ(file.code(zr7_play_get_audio_sample_group_entry_info, videoTrack, 1, 1), ZR7_ERR_STATE);

  Client hostile = trackOf(fullBox("sgpd", "seig" + words({19, UINT32_MAX}) + zeros(19), 1));
  EXPECT_EQ(hostile.use(1).get(zr7_play_get_sgpd_info, 1, 1).entry_count, 1u);
  EXPECT_EQ(hostile.code(zr7_play_get_visual_sample_group_entry_info, 1, 1, 1), ZR7_ERR_FORMAT);
  EXPECT_LT(hostile.host.largestAllocation, 4096u);
}

}  // namespace
}  // namespace qorm::test::mp4
