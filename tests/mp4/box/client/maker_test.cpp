/*
 * Tests the client calls for the maker's own boxes: profiles, licences, data units, definitions
 * and metadata sample descriptions, and the effect of a data unit on the movie's duration.
 * Expected values for fullMovie() follow from the bytes it writes; where a box has to be absent or
 * malformed, a test builds a small file in place. Indexes count from 1, and track 0 stands for the
 * movie itself.
 */
#include "client.hpp"
#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

TEST(MakerBoxes, ProfileAndLicence) {
  Client file(fullMovie());
  // The counts are for FPRF, VPRF, APRF, BPRF, PPRF and PREX. They add up to the 9 that the box
  // announces, which leaves out the FPRF written after them.
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_entry_num), FieldsAre(1, 2, 1, 1, 1, 3));
  EXPECT_EQ(file.get(zr7_play_get_uuid_prof_fprf_info, 1).word1, 1u);
  EXPECT_EQ(file.code(zr7_play_get_uuid_prof_fprf_info, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_vprf_info, 2),
              FieldsAre(1, 2, 3, 4, 5, 6, FieldsAre(7, 8), FieldsAre(9, 10), FieldsAre(11, 12), FieldsAre(13, 14)));
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_aprf_info, 1), FieldsAre(1, 2, 3, 4, 5, 6, 7, 8));
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_bprf_info, 1), FieldsAre(1, 2, 3));
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_pprf_info, 1), FieldsAre(4, 5, 6));
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_prex_info, 1), FieldsAre(fourcc("VPRF"), 7, 8, 4));
  EXPECT_THAT(file.get(zr7_play_get_uuid_prof_prex_info, 2), FieldsAre(fourcc("BPRF"), 0, 0, 4));
  EXPECT_EQ(file.code(zr7_play_get_uuid_prof_prex_info, 3), ZR7_ERR_FORMAT);
  // The data has four bytes, so the "?" in the fifth place does not come from the file: the call
  // must leave the rest of the buffer alone.
  EXPECT_EQ(file.body(5, zr7_play_get_uuid_prof_prex_profile_extension_data_body, 1), "more?");
  char buffer[3];
  EXPECT_EQ(file.code(zr7_play_get_uuid_prof_prex_profile_extension_data_body, 1, 3, buffer), ZR7_ERR_MEMORY);
  EXPECT_EQ(Client("").code(zr7_play_get_uuid_prof_entry_num), ZR7_ERR_NOT_FOUND);

  EXPECT_EQ(file.get(zr7_play_get_uuid_lici_entry_num), 2u);
  const std::size_t type = fullMovie().find("lic2");
  // find() gives the position of the type, so the box starts 4 bytes before it and its data 4
  // bytes after it.
  EXPECT_THAT(file.get(zr7_play_get_uuid_lici_entry_info, 2), FieldsAre(fourcc("lic2"), type - 4, 10, type + 4, 2));
}

TEST(MakerBoxes, DataUnitsAnswerAlikeLoadedOrNot) {
  // The movie and the video track carry the same mtdt(), so one set of expected values serves
  // both. The number of reads is noted after open(): with a threshold of 0 the calls must go back
  // to the file, and with 1000 they must not.
  for (const auto& [track, threshold] : {std::pair(0, 0), std::pair(1, 1000)}) {
    Client file(fullMovie());
    void* const mtdt = file.open(zr7_play_init_mtdt, zr7_play_fin_mtdt, track, threshold);
    const std::uint64_t reads = file.host.reads;
    EXPECT_EQ(file.get(zr7_play_get_mtdt_unit_num, mtdt), 3u);
    EXPECT_THAT(file.get(zr7_play_get_mtdt_unit_info, mtdt, 1), FieldsAre(1, 1, 0x15C7, 1, 12));
    EXPECT_EQ(file.body(13, zr7_play_get_mtdt_unit_body, mtdt, 1), terminated("a long title"));
    // UINT32_MAX matches anything, and the search starts at unit 2, so it passes over the title,
    // which has the same type.
    EXPECT_THAT(file.get(zr7_play_search_mtdt_unit_info, mtdt, 2, 1, UINT32_MAX, UINT32_MAX),
                FieldsAre(3, FieldsAre(1, 0, 0x2A0E, 0x0101, 52)));
    // Unit 1 has 0x15C7 and unit 3 has 0x0101, but no single unit has both.
    EXPECT_EQ(file.code(zr7_play_search_mtdt_unit_info, mtdt, 1, 1, 0x15C7, 0x0101), ZR7_ERR_NOT_FOUND);
    EXPECT_THAT(file.get(zr7_play_get_mtdt_track_property_info, mtdt),
                FieldsAre(2, FieldsAre(10, 0, 0x55C4, 0, 8), FieldsAre(1, 7, 0x0102)));
    EXPECT_THAT(file.get(zr7_play_get_mtdt_artwork_info, mtdt, 3), FieldsAre(0xA7, 3));
    EXPECT_THAT(file.get(zr7_play_get_mtdt_artwork_manager_info, mtdt, 3, 2), FieldsAre(71, 1));
    EXPECT_EQ(file.code(zr7_play_get_mtdt_artwork_manager_info, mtdt, 3, 4), ZR7_ERR_NOT_FOUND);
    EXPECT_EQ(file.code(zr7_play_get_mtdt_artwork_info, mtdt, 1), ZR7_ERR_ARGUMENT);
    EXPECT_EQ(file.host.reads > reads, threshold == 0);
  }
  EXPECT_EQ(Client(fullMovie()).code(zr7_play_init_mtdt, audioTrack, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(Client(moov(makerBox("USMT", box("MTDT", u16(1) + zeros(10))))).code(zr7_play_init_mtdt, 0, 0),
            ZR7_ERR_FORMAT);
}

TEST(MakerBoxes, LoadedDataIsHandedOutWithoutMoreMemory) {
  Client file(fullMovie());
  void* const mtdt = file.open(zr7_play_init_mtdt, zr7_play_fin_mtdt, 0, 100);
  // Taken after open(), so that memory used for loading does not count.
  const std::uint64_t allocations = file.host.allocations;
  EXPECT_EQ(file.body(13, zr7_play_get_mtdt_unit_body, mtdt, 1), terminated("a long title"));
  EXPECT_EQ(file.host.allocations, allocations);
}

TEST(MakerBoxes, Definitions) {
  Client file(fullMovie());
  void* const mtdf = file.open(zr7_play_init_mtdf, zr7_play_fin_mtdf, 0);
  EXPECT_EQ(file.get(zr7_play_get_mtdf_def_num, mtdf), 2u);
  EXPECT_THAT(file.get(zr7_play_get_mtdf_def_info, mtdf, 1), FieldsAre(3, 0x15C7, 4, 3));
  EXPECT_EQ(file.body(3, zr7_play_get_mtdf_def_body, mtdf, 1), "def");
  EXPECT_THAT(file.get(zr7_play_search_mtdf_def_info, mtdf, 1, 3, UINT32_MAX, 5), FieldsAre(2, FieldsAre(3, 1, 5, 0)));
  EXPECT_EQ(file.code(zr7_play_init_mtdf, videoTrack), ZR7_ERR_NOT_FOUND);
}

TEST(MakerBoxes, MetadataSampleDescriptions) {
  Client file(fullMovie());
  void* const mtsm = file.open(zr7_play_init_mtsm, zr7_play_fin_mtsm);
  EXPECT_EQ(file.get(zr7_play_get_mtsm_num, mtsm), 2u);
  EXPECT_EQ(file.code(zr7_play_get_mtsm_mthd_info, mtsm, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_mtsm_dref_entry_num, mtsm, 1), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_get_mtsm_mthd_info, mtsm, 2), FieldsAre(11, 12, 72));
  EXPECT_EQ(file.body(5, zr7_play_get_mtsm_dref_location_body, mtsm, 2, 2), terminated("here"));

  std::uint32_t entry = 0;
  // The types of "mp4v", "encm" and the unknown "what", in the order of the entries.
  for (const std::uint32_t type : {1u, 5u, 0u}) {
    EXPECT_EQ(file.get(zr7_play_get_mtsm_stsd_entry_type, mtsm, 2, ++entry), type);
  }
  EXPECT_EQ(file.get(zr7_play_get_mtsm_stsd_visual_sample_entry_info, mtsm, 2, 1).width, 320);
  EXPECT_EQ(file.body(3, zr7_play_get_mtsm_mpeg4_esds_dsi_body, mtsm, 2, 1), "dsi");
  EXPECT_THAT(file.get(zr7_play_get_mtsm_stsd_metadata_sample_entry_info, mtsm, 2, 2),
              FieldsAre(ZR7_ENTRY_METADATA, fourcc("encm"), 1));
  EXPECT_EQ(file.get(zr7_play_get_mtsm_stsd_sinf_frma_info, mtsm, 2, 2, 1), fourcc("avc1"));
  EXPECT_EQ(file.code(zr7_play_get_mtsm_stsd_sinf_num, mtsm, 2, 3), ZR7_ERR_STATE);

  EXPECT_EQ(file.get(zr7_play_get_mtsm_mdst_entry_num, mtsm, 2), 2u);
  void* const mtdt = file.open(zr7_play_init_mtdt, zr7_play_fin_mtdt, 0, 0);
  // Manager 1 of the artwork holds 72 and 2: the MTHD of the second MTSM has 72 as well, and its
  // second MDST entry is 4, 5, 6. Manager 2 holds 71, which no MTHD has.
  EXPECT_THAT(file.get(zr7_play_get_mtsm_mdst_entry_info_by_mtdt, mtdt, 3, 1, mtsm), FieldsAre(2, FieldsAre(4, 5, 6)));
  EXPECT_EQ(file.code(zr7_play_get_mtsm_mdst_entry_info_by_mtdt, mtdt, 3, 2, mtsm), ZR7_ERR_NOT_FOUND);

  Client without(moov(makerBox("USMT")));
  EXPECT_EQ(without.get(zr7_play_get_mtsm_num, without.open(zr7_play_init_mtsm, zr7_play_fin_mtsm)), 0u);
  EXPECT_EQ(Client(moov("")).code(zr7_play_init_mtsm), ZR7_ERR_NOT_FOUND);
}

TEST(MovieDuration, SkipsTracksThatTheTrackPropertyExcludesEvenAfterALongUnit) {
  // The title stands before the unit of type 10, so a reader has to step over it to reach the
  // value.
  const auto property = [](std::uint32_t value) {
    return makerBox("USMT", box("MTDT", u16(2) + dataUnit(1, 0, 0, "a title of some length") +
                                            dataUnit(10, 0, 0, words({value, 0, 0}))));
  };
  // Track 1, with property 2, and the "odsm" track must not count, or the results would be 9000 or
  // 8000. Track 3 lasts 1000 / 500 = 2 seconds, which is 2000. The sound track has property 2 as
  // well, yet the 3000 can only come from its edits, 2900 + 100.
  Client file(moov(trak({.duration = 9000, .inTrak = property(2)}) + trak({.handler = "odsm", .duration = 8000}) +
                   trak({.timescale = 500, .duration = 1000, .inTrak = property(1)}) +
                   trak({.handler = "soun",
                         .duration = 100,
                         .inTrak = property(2) + box("edts", table("elst", 3, {2900, 0xFFFFFFFF, 0, 100, 0, 0}))})));
  file.use(3);
  EXPECT_EQ(file.get(zr7_play_get_movie_media_duration, 1), 2000u);
  EXPECT_EQ(file.get(zr7_play_get_movie_duration, 1), 3000u);
  // Working out the durations looks at tracks that are not in use, and must not leave them in use:
  // track 4 is still refused.
  EXPECT_EQ(file.code(zr7_play_get_sample_num, 3), ZR7_OK);
  EXPECT_EQ(file.code(zr7_play_get_sample_num, 4), ZR7_ERR_STATE);
}

}  // namespace
}  // namespace qorm::test::mp4
