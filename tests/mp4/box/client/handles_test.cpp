/*
 * Tests the client calls that work through a handle: edit lists, references, meta boxes, box
 * searches and object descriptor samples. A test puts a file in a Client, calls use() for a track
 * whose data it needs, gets a handle from open(), which takes the init and the fin call, and
 * passes it on to get(), body() or code(), the last for an error code. Opening an edit list or an
 * object descriptor sample before use() has to fail with ZR7_ERR_STATE. Expected numbers for
 * fullMovie() follow from its bytes, so the two change together.
 */
#include "client.hpp"
#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

// An entry of a version 1 edit list, 20 bytes long, at normal speed.
std::string wideEdit(std::uint64_t duration, std::uint64_t mediaTime) {
  return u64(duration) + u64(mediaTime) + u32(0x10000);
}

TEST(EditList, MapsMovieTimeToMediaTime) {
  Client file(fullMovie());
  EXPECT_EQ(file.code(zr7_play_init_elst, videoTrack), ZR7_ERR_STATE);
  file.use(videoTrack).use(audioTrack);
  EXPECT_EQ(file.code(zr7_play_init_elst, audioTrack), ZR7_ERR_NOT_FOUND);
  void* const elst = file.open(zr7_play_init_elst, zr7_play_fin_elst, videoTrack);
  EXPECT_THAT(file.get(zr7_play_get_elst_entry_info, elst, 1), FieldsAre(50, -1, FieldsAre(1, 0)));
  EXPECT_THAT(file.get(zr7_play_get_elst_entry_info, elst, 2), FieldsAre(400, 20, FieldsAre(1, -1)));

  // The edits cover movie times 0 to 50 (empty) and 50 to 450 (media from 20). With inclusive 1 a
  // time belongs to the edit that starts there, so 50 gives 20; with 0 it belongs to the edit that
  // ends there, so 50 is still empty and 450 gives 20 + 400 = 420. Past the last edit, or without
  // a list, the time comes back unchanged.
  const auto mediaTime = [&](void* edits, int inclusive, int time) {
    return file.get(zr7_play_get_mediatime_by_movietime, videoTrack, edits, inclusive, time);
  };
  EXPECT_THAT(mediaTime(elst, 1, 49), FieldsAre(1, 0));
  EXPECT_THAT(mediaTime(elst, 0, 50), FieldsAre(1, 0));
  EXPECT_THAT(mediaTime(elst, 1, 50), FieldsAre(0, 20));
  EXPECT_THAT(mediaTime(elst, 0, 450), FieldsAre(0, 420));
  EXPECT_THAT(mediaTime(elst, 1, 450), FieldsAre(0, 450));
  EXPECT_THAT(mediaTime(nullptr, 1, 49), FieldsAre(0, 49));
  // With inclusive 0 no edit ends at time 0, so nothing matches.
  EXPECT_EQ(file.code(zr7_play_get_mediatime_by_movietime, videoTrack, elst, 0, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_mediatime_by_movietime, audioTrack, elst, 1, 0), ZR7_ERR_ARGUMENT);
}

TEST(EditList, DoesNotWrapPast64Bits) {
  // Three edits are announced, but the ten zeros are half an entry, so two count. Media time runs
  // twice as fast as movie time: 150 is 50 into the second edit, which gives 7 + 50 * 2 = 107. The
  // large time is UINT64_MAX / 2 into that edit; doubled it still fits 64 bits, and only adding 7
  // overflows. The movie's duration overflows in the sum of the two edits.
  const std::string edits = u32(3) + wideEdit(100, 0) + wideEdit(UINT64_MAX, 7) + zeros(10);
  Client file(moov(trak({.timescale = 2000, .inTrak = box("edts", fullBox("elst", edits, 1))})));
  void* const elst = file.use(1).open(zr7_play_init_elst, zr7_play_fin_elst, 1);
  EXPECT_EQ(file.get(zr7_play_get_elst_entry_num, elst), 2u);
  EXPECT_THAT(file.get(zr7_play_get_mediatime_by_movietime, 1, elst, 1, 150), FieldsAre(0, 107));
  EXPECT_EQ(file.code(zr7_play_get_mediatime_by_movietime, 1, elst, 1, UINT64_MAX / 2 + 100), ZR7_ERR_OVERFLOW);
  EXPECT_EQ(file.code(zr7_play_get_movie_duration, 0), ZR7_ERR_OVERFLOW);
}

// A muxer that writes "moov" before it knows how long the media are gives the last edit a duration of 0, as ffmpeg does
// to skip the delay of B-frames or the priming of sound. That edit lasts to the end of the media.
TEST(EditList, WhoseLastEditHasNoDurationLastsToTheEndOfTheMedia) {
  const auto edited = [](const std::vector<std::uint32_t>& edits) {
    return Track{.timescale = 12800,
                 .duration = 51200,
                 .tables = oneChunk({1, 1, 1, 1}, 12800, 0),
                 .inTrak = box("edts", table("elst", 3, edits))};
  };
  struct Case {
    std::vector<std::uint32_t> edits;
    std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint64_t>> movieToMedia;  // With the empty-edit flag.
    std::uint64_t movieDuration;
  };
  // Movie time has 1000 units a second and the media 12800, so 500 becomes 6400, plus 1024 is
  // 7424. The open edit lasts (51200 - 1024) / 12.8 = 3920, and a later time still maps through
  // it: 10'000 gives 128'000 + 1024. In the last two cases the edit of 0 adds nothing; 499 gives
  // 6387.2, rounded down, and 500 is past the edits and is only scaled.
  const Case cases[] = {
      {{0, 1024, 0x10000}, {{0, 0, 1024}, {500, 0, 7424}, {3920, 0, 51200}, {10'000, 0, 129'024}}, 3920},
      {{1000, 0xFFFFFFFF, 0x10000, 0, 1024, 0x10000}, {{999, 1, 0}, {1000, 0, 1024}, {1500, 0, 7424}}, 4920},
      // Only the last edit lasts so, and only an edit of media.
      {{0, 1024, 0x10000, 500, 0, 0x10000}, {{0, 0, 0}, {499, 0, 6387}, {500, 0, 6400}}, 500},
      {{500, 0, 0x10000, 0, 0xFFFFFFFF, 0x10000}, {{499, 0, 6387}, {500, 0, 6400}}, 500},
  };
  for (const auto& [edits, movieToMedia, movieDuration] : cases) {
    SCOPED_TRACE(testing::PrintToString(edits));
    Client file(moov(trak(edited(edits))));
    void* const elst = file.use(1).open(zr7_play_init_elst, zr7_play_fin_elst, 1);
    for (const auto& [movieTime, empty, mediaTime] : movieToMedia) {
      EXPECT_THAT(file.get(zr7_play_get_mediatime_by_movietime, 1, elst, 1, movieTime), FieldsAre(empty, mediaTime))
          << movieTime;
    }
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 0), movieDuration);
  }

  // With fragments, the edit shows them too; so does it in composition mode, where it starts the random-access times.
  const std::string movie = moov(trak(edited({0, 1024, 0x10000})) + box("mvex", trex(1, 12800, 3)));
  // The fragment adds two samples of 12800, so the edit lasts (76800 - 1024) / 12.8 = 5920. The
  // random-access time is the fragment's start, 51200, plus the 1024 that the edit skips. Both
  // modes must find the fragment's second sample, at 64000.
  const std::string fragmented = movie + box("moof", traf(1, trun(2))) + mfra(1, {{1024 + 51200, movie.size()}});
  for (const std::uint32_t compositionMode : {0u, 1u}) {
    Client file(fragmented, {0, 0, 0, 0, compositionMode});
    EXPECT_EQ(file.get(zr7_play_get_movie_duration, 1), 5920u) << compositionMode;
    EXPECT_THAT(file.use(1).get(zr7_play_get_sample_info_by_mediatime, 1, 51200 + 12800, 1, 0), FieldsAre(64000, _));
  }
}

TEST(References, ToTracksAndData) {
  Client file(fullMovie());
  void* const tref = file.use(videoTrack).open(zr7_play_init_tref, zr7_play_fin_tref, videoTrack, fourcc("cdsc"));
  EXPECT_EQ(file.get(zr7_play_get_tref_entry_num, tref), 2u);
  EXPECT_EQ(file.get(zr7_play_get_tref_entry_info, tref, 2), 30u);
  EXPECT_EQ(file.code(zr7_play_init_tref, videoTrack, fourcc("tmcd")), ZR7_ERR_NOT_FOUND);

  void* const dref = file.open(zr7_play_init_dref, zr7_play_fin_dref, videoTrack);
  EXPECT_EQ(file.get(zr7_play_get_dref_entry_num, dref), 4u);
  // The sizes of name and location are 0 for an entry without either. For "urn " the location's
  // size is 6, not 5, because the answer includes a terminator that the file lacks.
  EXPECT_THAT(file.get(zr7_play_get_dref_entry_info, dref, 1), FieldsAre(fourcc("url "), 0, 0));
  EXPECT_THAT(file.get(zr7_play_get_dref_entry_info, dref, 3), FieldsAre(fourcc("urn "), 1, 6));
  EXPECT_EQ(file.body(5, zr7_play_get_dref_location_body, dref, 2), terminated("here"));
  EXPECT_EQ(file.body(6, zr7_play_get_dref_location_body, dref, 3), terminated("there"));
  EXPECT_EQ(file.body(1, zr7_play_get_dref_name_body, dref, 3), zeros(1));
  char buffer[8];
  EXPECT_EQ(file.code(zr7_play_get_dref_location_body, dref, 1, 8, buffer), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_dref_location_body, dref, 2, 4, buffer), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.code(zr7_play_get_dref_location_body, dref, 4, 8, buffer), ZR7_ERR_STATE);
  EXPECT_EQ(file.code(zr7_play_get_dref_name_body, dref, 2, 8, buffer), ZR7_ERR_STATE);
}

TEST(MetaBox, IsFoundEvenBeyondTheFirstFragment) {
  Client file(fullMovie());
  void* const meta = file.open(zr7_play_init_meta, zr7_play_fin_meta, ZR7_CONTAINER_FILE);
  // Positions come from the first match of find(), so these short texts must not occur earlier in
  // fullMovie().
  EXPECT_THAT(file.get(zr7_play_get_meta_hdlr_info, meta), FieldsAre(fourcc("nrtm"), fullMovie().find("name"), 4));
  EXPECT_THAT(file.get(zr7_play_get_meta_xml_info, meta), FieldsAre(fullMovie().find("<a/>"), 4));
  EXPECT_THAT(file.get(zr7_play_get_meta_idat_info, meta), FieldsAre(_, 12, fullMovie().find("item"), 4));
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_info, meta), FieldsAre(1, 4, 8, 8, 4, 1));
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_item_info, meta, 1), FieldsAre(5, 1, 2, 1ull << 40, 2));
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_extent_info, meta, 1, 2), FieldsAre(4, 5, 6));
  EXPECT_EQ(file.code(zr7_play_get_meta_iloc_extent_info, meta, 1, 3), ZR7_ERR_NOT_FOUND);

  void* const inMovie = file.open(zr7_play_init_meta, zr7_play_fin_meta, ZR7_CONTAINER_MOVIE);
  EXPECT_EQ(file.get(zr7_play_get_meta_hdlr_info, inMovie).handler_type, fourcc("mdir"));
  EXPECT_EQ(file.code(zr7_play_get_meta_xml_info, inMovie), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_init_meta, 3), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(Client(moov("")).code(zr7_play_init_meta, ZR7_CONTAINER_FILE), ZR7_ERR_NOT_FOUND);
  // The first has an "iloc" version that is refused; the second claims offsets of 2 bytes, where
  // the format allows 0, 4 or 8.
  for (const std::string& iloc : {fullBox("iloc", zeros(4), 2), fullBox("iloc", u32(0x2000'0000))}) {
    EXPECT_EQ(Client(fullBox("meta", iloc)).code(zr7_play_init_meta, ZR7_CONTAINER_FILE), ZR7_ERR_FORMAT);
  }
  // The search refuses a box after the first fragment whose size cannot hold its header, which the model's reading
  // takes for the end of the file.
  EXPECT_EQ(Client(box("moof") + u32(7) + "moof" + zeros(8)).code(zr7_play_init_meta, ZR7_CONTAINER_FILE),
            ZR7_ERR_FORMAT);
}

TEST(MetaBox, CountsExtentsThatTakeNoBytesWithoutStoringThem) {
  std::string items;
  // Each item takes six bytes and claims 65535 extents of zero width, so 6000 bytes describe
  // 65,535,000 extents, and memory for them would be far out of proportion to the file. The F in
  // 0x000F is where version 1 keeps the index size; this box is version 0, so 0 is expected.
  for (std::uint32_t id = 1; id <= 1000; ++id) items += u16(id) + u16(0) + u16(65535);
  Client file(fullBox("meta", fullBox("iloc", u16(0x000F) + u16(1000) + items)), {1 << 18, 0, 0, 0, 0});
  void* const meta = file.open(zr7_play_init_meta, zr7_play_fin_meta, ZR7_CONTAINER_FILE);
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_info, meta), FieldsAre(0, 0, 0, 0, 0, 1000));
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_item_info, meta, 1000), FieldsAre(1000, 0, 0, 0, 65535));
  EXPECT_THAT(file.get(zr7_play_get_meta_iloc_extent_info, meta, 1000, 65535), FieldsAre(0, 0, 0));
}

TEST(BoxSearch, ListsOneLevelOfARange) {
  // A maker's box has a 24-byte header, so the boxes start at 0, 25, 33, 57 and 81. The expected
  // fields are type, offset, size, data offset and data size.
  Client file(makerBox("USMT", "a") + box("free") + box("uuid", privateUserType) + makerBox("OTHR") + makerBox("USMT"));
  const std::size_t size = file.host.file.size();
  void* const boxes = file.open(zr7_play_init_box_search, zr7_play_fin_box_search, 0, size);
  EXPECT_EQ(file.get(zr7_play_get_box_search_num, boxes), 5u);
  EXPECT_THAT(file.get(zr7_play_get_box_search_info, boxes, 1), FieldsAre(fourcc("uuid"), 0, 25, 24, 1));
  EXPECT_THAT(file.get(zr7_play_get_box_search_info, boxes, 2), FieldsAre(fourcc("free"), 25, 8, 33, 0));
  EXPECT_EQ(file.code(zr7_play_init_box_search, 0, 7), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.code(zr7_play_init_box_search, 25, UINT64_MAX), ZR7_ERR_IO);

  void* const all = file.open(zr7_play_init_uuid, zr7_play_fin_uuid, 0, size, UINT64_MAX);
  EXPECT_EQ(file.get(zr7_play_get_uuid_num, all), 3u);
  // The search starts at the second maker's box, passes over OTHR and finds the USMT at 81, which
  // is number 3. Starting at 3 therefore misses OTHR.
  EXPECT_THAT(file.get(zr7_play_search_uuid_info, all, 2, fourcc("USMT")),
              FieldsAre(3, FieldsAre(fourcc("USMT"), 81, 24, 105, 0)));
  EXPECT_EQ(file.code(zr7_play_search_uuid_info, all, 3, fourcc("OTHR")), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_search_uuid_info, all, 1, 0), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.get(zr7_play_get_uuid_num, file.open(zr7_play_init_uuid, zr7_play_fin_uuid, 0, size, fourcc("OTHR"))),
            1u);
  // One byte less than the header of a "uuid" box is refused, just as 7 is for a plain box above.
  EXPECT_EQ(file.code(zr7_play_init_uuid, 0, 23, UINT64_MAX), ZR7_ERR_ARGUMENT);

  void* const others = file.open(zr7_play_init_uuid_priv, zr7_play_fin_uuid_priv, 0, size);
  EXPECT_EQ(file.get(zr7_play_get_uuid_priv_num, others), 1u);
  const auto info = file.get(zr7_play_get_uuid_priv_info, others, 1);
  EXPECT_EQ(textOf(info.user_type), privateUserType);
  EXPECT_THAT(file.get(zr7_play_search_uuid_priv_info, others, 1, info.user_type),
              FieldsAre(1, FieldsAre(33, 24, 57, 0, _)));
}

TEST(ObjectDescriptors, ComeFromTheFirstUpdatesOfASample) {
  Client file(fullMovie());
  EXPECT_EQ(file.code(zr7_play_init_od_sample, odTrack, 1), ZR7_ERR_STATE);
  EXPECT_EQ(file.use(odTrack).code(zr7_play_init_od_sample, odTrack, 2), ZR7_ERR_NOT_FOUND);
  void* const sample = file.open(zr7_play_init_od_sample, zr7_play_fin_od_sample, odTrack, 1);
  EXPECT_EQ(file.get(zr7_play_get_od_sample_mp4_od_num, sample), 2u);
  // Object 5 refers first to stream 3 and has two IPMP pointers. Object 6 has no references, so
  // asking for number 2 finds nothing, although the count includes it.
  EXPECT_THAT(file.get(zr7_play_get_od_sample_mp4_od_info, sample, 1), FieldsAre(5, 3, 2));
  EXPECT_EQ(file.code(zr7_play_get_od_sample_mp4_od_info, sample, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.get(zr7_play_get_od_sample_ipmp_descr_ptr_info, sample, 1, 2), 9);
  EXPECT_EQ(file.get(zr7_play_get_od_sample_ipmp_descr_num, sample), 2u);
  // Pointer 1 holds ID 8, which leads to the second IPMP descriptor with its three bytes of data.
  // Pointer 2 holds 9, which no descriptor has.
  EXPECT_THAT(file.get(zr7_play_get_od_sample_od_info, sample, 1, 1), FieldsAre(FieldsAre(8, 0x1234, 3), 2));
  EXPECT_EQ(file.code(zr7_play_get_od_sample_od_info, sample, 1, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.body(3, zr7_play_get_od_sample_ipmp_descr_data_body, sample, 2), "key");
}

TEST(ObjectDescriptors, AreNotAllocatedForASampleThatPassesTheEndOfTheFile) {
  // The size comes from the file's own table, so it has to be checked against the end of the file
  // before memory is asked for.
  Client file(moov(trak({.handler = "odsm", .tables = oneChunk({0xF0000000}, 1, 8)})));
  EXPECT_EQ(file.use(1).code(zr7_play_init_od_sample, 1, 1), ZR7_ERR_IO);
  EXPECT_LT(file.host.largestAllocation, 4096u);
}

}  // namespace
}  // namespace qorm::test::mp4
