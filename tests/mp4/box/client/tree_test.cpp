/*
 * Builds small files, mostly in memory from helpers such as box(), moov() and trak(), opens each
 * through a Client and compares what the zr7_play getters report with values worked out from the
 * bytes. The opened file's status is a set of box flags; get() yields a value, code() a return
 * code and call() both. Details below a track are refused until use() has named that track, so
 * tests chain use() before such calls. The last tests cover date and time scale arithmetic.
 */
#include <regex>

#include "clips.hpp"
#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

// Cuts the payload out of the bytes that the host serves, so a reported location is checked by the
// content it points at and not by a number alone.
std::string payloadOf(const Client& file, const zr7_play_box_location& box) {
  return file.host.file.substr(box.payload_offset, box.payload_size);
}

TEST(BoxTree, ReadsTheHeadersOfAnOrdinaryFile) {
  Client file(readFile(avClip("-metadata creation_time=2020-01-02T03:04:05Z -metadata:s:v language=eng")));
  EXPECT_EQ(file.status, 0x50u);
  EXPECT_EQ(file.get(zr7_play_get_ftyp_info).major_brand, fourcc("isom"));
  ASSERT_EQ(file.get(zr7_play_get_compatible_brand_num), 4u);
  std::string brands;
  for (int i = 1; i <= 4; ++i) brands += u32(file.get(zr7_play_get_compatible_brand, i));
  EXPECT_EQ(brands, "isomiso2avc1mp41");

  // The unit matrix: its first two diagonal terms are 16.16 fixed point, where 0x10000 is 1, and
  // the last is 2.30, where 0x40000000 is 1.
  const auto identity = ElementsAre(0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x40000000);
  // 3660779045 is the creation time given to ffmpeg, counted in seconds from 1904. At 1000 units a
  // second, the duration of 4000 is four seconds.
  EXPECT_THAT(file.get(zr7_play_get_mvhd_info),
              FieldsAre(3660779045, 3660779045, 1000, 4000, FieldsAre(1, 0), FieldsAre(1, 0), identity, 3));
  EXPECT_THAT(file.get(zr7_play_get_tkhd_info, 1), FieldsAre(3, 3660779045, _, 1, 4000, 0, 0, FieldsAre(0, 0), identity,
                                                             FieldsAre(320, 0), FieldsAre(240, 0)));
  // The language packs three letters of five bits, each counted from 1 for "a": e, n, g are 5, 14,
  // 7, and 5 << 10 | 14 << 5 | 7 is 0x15C7.
  EXPECT_THAT(file.get(zr7_play_get_mdhd_info, 1), FieldsAre(3660779045, _, 12800, 51200, 0x15C7));
  // 193024 is four seconds at 48000, or 192000, and 1024 samples more, which the edit list checked
  // below passes over.
  EXPECT_THAT(file.get(zr7_play_get_mdhd_info, 2), FieldsAre(_, _, 48000, 193024, _));
  for (const std::uint32_t track : {1u, 2u}) {
    void* const edits = file.use(track).open(zr7_play_init_elst, zr7_play_fin_elst, track);
    EXPECT_EQ(file.get(zr7_play_get_elst_entry_num, edits), 1u);
    // The edit's duration is in the movie's time scale, its start of 1024 in the track's own: 0.08
    // seconds at 12800, but about 0.02 at 48000.
    EXPECT_THAT(file.get(zr7_play_get_elst_entry_info, edits, 1), FieldsAre(4000, 1024, FieldsAre(1, 0)));
  }
  EXPECT_EQ(file.code(zr7_play_init_meta, ZR7_CONTAINER_MOVIE), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_trex_info, 1), ZR7_ERR_NOT_FOUND);
  // A fragmented file keeps the two bits of 0x50 and adds three more.
  EXPECT_EQ(Client(readFile(avClip("-movflags frag_keyframe+empty_moov"))).status, 0x5Eu);
}

// Takes mediainfo's trace as an independent witness of where boxes lie. Its "File header" line
// comes first and stands for "moov", so the counter is 0 there and then runs through the track
// numbers.
TEST(BoxTree, LocatesBoxesWhereMediainfoDoes) {
  Client file(readFile(avClip()));
  const std::string trace = run("mediainfo --Details=1 " + quote(avClip()));
  const std::regex line(R"(([0-9A-F]+) +(File header|Track) \((\d+) bytes\))");
  std::uint32_t track = 0;
  for (std::sregex_iterator match(trace.begin(), trace.end(), line), end; match != end; ++match, ++track) {
    const auto box = track == 0 ? file.get(zr7_play_get_moov_location) : file.get(zr7_play_get_trak_location, track);
    // The trace gives offsets in hexadecimal but sizes in decimal, and the payload is expected 8
    // bytes in, after a header with a 32-bit size.
    const std::uint64_t offset = std::stoull((*match)[1], nullptr, 16);
    const std::uint64_t size = std::stoull((*match)[3]);
    EXPECT_THAT(box, FieldsAre(offset, size, offset + 8, size - 8));
  }
  // One movie and two tracks. Without this count, a trace that the expression no longer matches
  // would pass with nothing compared.
  EXPECT_EQ(track, 3u);
}

TEST(BoxTree, FramesBoxesByTheirSizes) {
  const auto mdri = [](const std::string& bytes) { return Client(bytes).get(zr7_play_get_mdri_location); };
  // A size of 0 runs to the end of the file: after the 8 bytes of "free", 4 + 4 + 5 make 13 bytes,
  // of which 5 are payload.
  EXPECT_THAT(mdri(box("free") + u32(0) + "mdri12345"), FieldsAre(8, 13, 16, 5));
  // A size of 1000 is cut down to the 13 bytes that are there.
  EXPECT_THAT(mdri(u32(1000) + "mdri12345"), FieldsAre(0, 13, 8, 5));
  // A size of 1 moves the real size into the 64 bits after the type, so the header takes 16 bytes
  // and leaves no payload. The first "mdri" wins over the second, and seven bytes at the end, too
  // few for a header, do no harm.
  EXPECT_THAT(mdri(u32(1) + "mdri" + u64(16) + box("mdri", "second") + zeros(7)), FieldsAre(0, 16, 16, 0));
  EXPECT_EQ(Client("short").status, 0u);
  EXPECT_EQ(Client(moov(box("free") + box("skip")) + moov(box("free")) + makerBox("USMT", "unread!!!")).status,
            ZR7_BOX_MOOV);
}

TEST(BoxTree, RefusesAFileThatBreaksTheFormat) {
  // Most cases miss a limit narrowly: a size of 5 cannot hold a header of 8 bytes, nor 15 one of
  // 16; a "uuid" needs 16 bytes of type; a "mvhd" of version 1 takes 108 bytes after its version
  // and flags, so 107 fail. The first "pssh" claims two key IDs, 32 bytes, where 20 are left; the
  // second lacks one byte of the 16 + 4 for an ID and the data size.
  const std::string files[] = {
      u32(5) + "free",
      u32(1) + "free" + zeros(7),
      u32(1) + "free" + u64(15),
      moov(box("trak", box("mdia", u32(3) + "any "))),
      box("uuid", zeros(15)),
      moov(box("uuid", zeros(15))),
      fullBox("bloc", zeros(1023)),
      fullBox("meta", "", 1),
      box("moov", fullBox("mvhd", zeros(107), 1)),
      box("moov", fullBox("mvhd", zeros(108), 2)),
      moov(box("trak", box("mdia", fullBox("mdhd", zeros(18))))),
      moov(fullBox("pssh", zeros(16) + u32(2) + zeros(20), 1)),
      moov(fullBox("pssh", zeros(16) + u32(1) + zeros(19), 1)),
      moov(makerBox("USMT", box("MTDT", "1"))),
      moov(box("mvex", trex(1, 0, 0))),
  };
  // The loop variable must stay a reference into the array, as the subtraction of addresses gives
  // the index of the failing case.
  for (const std::string& file : files) EXPECT_EQ(openCode(file), ZR7_ERR_FORMAT) << &file - files;

  // An "mfro" or "mfra" that cannot be framed, one that leads to no "mfra", or an "mfra" whose "tfra" breaks the
  // format, is none: the fragments are walked instead. Sizes of 0 to 7 cannot hold a box's header; 16 and 24 frame the
  // "mfro" and the "moof".
  const auto index = mfra(1, {});
  // An empty "moof" takes 8 bytes and a "mfro" with its size 16, so 16 counted back from the end
  // reaches the "mfro" itself and 24 the "moof". In the last case 8 + 24 + 16 is the true 48, and
  // the version of the "tfra" is what fails.
  const std::string unindexed[] = {
      box("moof") + fullBox("mfro", u32(16), 1),
      box("moof") + fullBox("mfro", u32(0)),
      box("moof") + fullBox("mfro", u32(7)),
      box("moof") + fullBox("mfro", u32(24)),
      box("moof") + fullBox("mfro", ""),
      box("moof") + u32(7) + index.substr(4),
      box("moof") + index.substr(0, 4) + "free" + index.substr(8),
      box("moof") + box("mfra", fullBox("tfra", words({1, 0, 0}), 2) + fullBox("mfro", u32(48))),
  };
  for (const std::string& file : unindexed) {
    EXPECT_EQ(Client(file).status, ZR7_BOX_MOOF) << &file - unindexed;
  }
  // An "mfra" that the "mfro" frames, of whatever size, is read as far as it goes, as it always was.
  const std::string indexed[] = {
      box("moof") + index,
      box("moof") + u32(12) + index.substr(4),
      box("moof") + u32(1) + index.substr(4),
  };
  for (const std::string& file : indexed) {
    EXPECT_EQ(Client(file).status, ZR7_BOX_MOOF | ZR7_BOX_MFRA) << &file - indexed;
  }
  // A "uuid" without its type is accepted here though a short one is refused above: once the
  // wanted maker box is found, the boxes after it are not checked.
  EXPECT_EQ(openCode(moov(makerBox("USMT") + box("uuid"))), ZR7_OK);
}

// The search for type names yields the place 4 bytes into a box, hence each "- 4" to reach its
// size. A box counts as cut short by the bytes that its size claims beyond the end of what
// encloses it.
TEST(BoxTree, TellsTheFirstBoxOfTheMovieThatIsCutShort) {
  const Track sound{.handler = "soun", .tables = oneChunk({1}, 1, 0)};
  const std::string movie = moov(trak({}) + trak(sound));
  const std::size_t lastTrak = movie.rfind("trak") - 4;
  const std::size_t firstTrak = movie.find("trak") - 4;
  std::string longTrak = movie;
  // The true distance from this track to the end of the file, plus 9, so 9 bytes are missing.
  longTrak.replace(firstTrak, 4, u32(movie.size() - firstTrak + 9));
  std::string longTable = movie;
  // An "stco" with one offset takes 8 + 4 + 4 + 4 = 20 bytes; claiming 23 leaves it 3 short.
  longTable.replace(movie.rfind("stco") - 4, 4, u32(20 + 3));

  const auto clamped = [](const std::string& file, std::uint32_t tracksInUse = 0) {
    Client opened(file);
    for (std::uint32_t track = 1; track <= tracksInUse; ++track) opened.use(track);
    return opened.call(zr7_play_get_clamped_box);
  };
  EXPECT_EQ(clamped(movie, 2).first, ZR7_ERR_NOT_FOUND);
  // A "moov" of size 0 ends with the file and so lacks nothing.
  EXPECT_EQ(clamped(u32(0) + movie.substr(4), 2).first, ZR7_ERR_NOT_FOUND);
  // An "mdat" that lacks 3 of its 5 bytes is outside the movie and is not told.
  EXPECT_EQ(clamped(movie + box("mdat", "12345").substr(0, 10), 2).first, ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(clamped(movie.substr(0, lastTrak)),
              FieldsAre(ZR7_OK, FieldsAre(fourcc("moov"), movie.size() - lastTrak)));
  EXPECT_THAT(clamped(longTrak), FieldsAre(ZR7_OK, FieldsAre(fourcc("trak"), 9)));
  // The damaged table belongs to the second track, so it shows up once that track is in use and
  // not before.
  EXPECT_EQ(clamped(longTable, 1).first, ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(clamped(longTable, 2), FieldsAre(ZR7_OK, FieldsAre(fourcc("stco"), 3)));
  // Passed over in the search for the one child of its kind that is wanted.
  const std::string longFree = u32(8 + 3) + "free";
  EXPECT_THAT(clamped(moov(trak({.inTrak = box("edts", longFree)})), 1),
              FieldsAre(ZR7_OK, FieldsAre(fourcc("free"), 3)));

  // The first in the file, whichever track was put in use first.
  std::string twoLongTables = moov(trak(sound) + trak(sound));
  twoLongTables.replace(twoLongTables.find("stco") - 4, 4, u32(20 + 5));
  twoLongTables.replace(twoLongTables.rfind("stco") - 4, 4, u32(20 + 3));
  Client file(twoLongTables);
  // Track 2 lacks 3 bytes and is used first, yet the 5 of track 1 are told, since its table lies
  // earlier.
  EXPECT_THAT(file.use(2).use(1).call(zr7_play_get_clamped_box), FieldsAre(ZR7_OK, FieldsAre(fourcc("stco"), 5)));
}

TEST(BoxTree, StopsAtTheFirstFragmentUnlessAskedForTheWholeFile) {
  EXPECT_EQ(Client(fullMovie(), wholeFile()).status, 0x7FFFFu);
  // The subtraction clears one flag, which works because 0x7FFFF has it set.
  EXPECT_EQ(Client(fullMovie()).status, 0x7FFFFu - ZR7_BOX_FILE_META);

  // A "mfro" with a 64-bit size: 16 bytes of header and 8 of payload are the 24 it states, and
  // with the 8 of the "mfra" header they make the 32 that it gives as the size of the "mfra".
  const std::string largeMfro = u32(1) + "mfro" + u64(24) + words({0, 32});
  EXPECT_EQ(Client(box("moof") + box("mfra", largeMfro)).status, ZR7_BOX_MOOF | ZR7_BOX_MFRA);
  // Without a "mfro" at the end, the "mfra" is found by walking past the fragment, which happens
  // when the whole file is asked for.
  EXPECT_EQ(Client(box("moof") + box("mfra") + zeros(4)).status, ZR7_BOX_MOOF);
  EXPECT_EQ(Client(box("moof") + box("mfra") + zeros(4), wholeFile()).status, ZR7_BOX_MOOF | ZR7_BOX_MFRA);

  // The second read is the probe for "mfro", which cannot fail the call.
  EXPECT_EQ(Client(Host{box("moof") + mfra(1, {}), Host::Fault::read, 1}, {}).status, ZR7_BOX_MOOF);
}

TEST(BoxTree, ReadsOnlyTheBytesThatItUses) {
  const Client file(box("moov", u32(0) + "mvhd" + zeros(1 << 20)));
  EXPECT_EQ(file.opened, ZR7_OK);
  // The "mvhd" of size 0 claims over a million bytes; fewer than 200 read shows that a payload is
  // not loaded whole.
  EXPECT_LT(file.host.bytesRead, 200u);
}

TEST(BoxTree, SearchesALongListOfBrandsInFewReads) {
  // After 8 bytes of major brand and version come 99,999 brands, the wanted one last. Under 200
  // reads means that they are fetched many at a time.
  Client file(box("ftyp", zeros(400'000) + "last"));
  EXPECT_EQ(file.get(zr7_play_is_compatible_brand, fourcc("last")), 1u);
  EXPECT_LT(file.host.reads, 200u);
}

TEST(HeaderBoxes, OfTheFile) {
  Client file(fullMovie());
  EXPECT_THAT(file.get(zr7_play_get_ftyp_info), FieldsAre(fourcc("isom"), 7));
  EXPECT_EQ(file.get(zr7_play_is_compatible_brand, fourcc("mp41")), 1u);
  // The major brand does not count as a compatible one unless the list repeats it, and a brand
  // that is missing from a list gives 0, not an error.
  EXPECT_EQ(file.get(zr7_play_is_compatible_brand, fourcc("isom")), 0u);
  EXPECT_EQ(file.code(zr7_play_get_compatible_brand, 3), ZR7_ERR_NOT_FOUND);
  // Eight bytes hold the major brand and version with an empty list, so a search finds nothing;
  // seven break the format.
  EXPECT_EQ(Client(box("ftyp", zeros(8))).code(zr7_play_is_compatible_brand, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(Client(box("ftyp", zeros(7))).code(zr7_play_get_compatible_brand_num), ZR7_ERR_FORMAT);

  EXPECT_EQ(file.get(zr7_play_get_pdin_entry_num), 2u);
  EXPECT_THAT(file.get(zr7_play_get_pdin_entry_info, 2), FieldsAre(3, 4));
  EXPECT_EQ(file.code(zr7_play_get_pdin_entry_info, 3), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_get_bloc_info), FieldsAre(testing::Each('b'), testing::Each('p')));
  EXPECT_EQ(payloadOf(file, file.get(zr7_play_get_mdri_location)), "mdri");
  EXPECT_EQ(payloadOf(file, file.get(zr7_play_get_uuid_mtsd_location)), "mtsd");
  EXPECT_EQ(payloadOf(file, file.get(zr7_play_get_uuid_book_location)), "book");
  EXPECT_EQ(payloadOf(file, file.get(zr7_play_get_drm_free_location)), "drm");
}

TEST(HeaderBoxes, OfTheMovie) {
  Client file(fullMovie());
  EXPECT_THAT(file.get(zr7_play_get_ainf_info), FieldsAre(1, 4, fullMovie().find("apid"), 4));
  EXPECT_EQ(file.get(zr7_play_get_mehd_info).fragment_duration, 1ull << 33);
  EXPECT_THAT(file.get(zr7_play_get_trex_info, videoTrack), FieldsAre(10, 1, 100, 9, 0x10000));
  EXPECT_THAT(file.get(zr7_play_get_iods_info), FieldsAre(3, 1, 1, 2, 3, 4, 5, 30));
  const auto iodsCode = [](const std::string& body) {
    return Client(moov(fullBox("iods", body))).code(zr7_play_get_iods_info);
  };
  // Bit 5 of the 16 bits says that a URL follows in place of the profile levels, so 0x3F is
  // refused. 0x1F has it clear, but no track descriptor (0x0E) follows the levels.
  EXPECT_EQ(iodsCode(descriptor(0x10, u16(0x1F) + zeros(5))), ZR7_ERR_FORMAT);
  EXPECT_EQ(iodsCode(descriptor(0x10, u16(0x3F) + zeros(5) + descriptor(0x0E, u32(1)))), ZR7_ERR_FORMAT);
  // A length may spread over four bytes, each but the last with its top bit set: 0x8080800D is 13,
  // the 7 bytes of the body and the 6 of the inner descriptor. A fifth byte is refused.
  EXPECT_EQ(iodsCode(u8(0x10) + u32(0x8080800D) + zeros(7) + descriptor(0x0E, u32(1))), ZR7_OK);
  EXPECT_EQ(iodsCode(u8(0x10) + u32(0x80808080) + u8(0x0D) + zeros(7) + descriptor(0x0E, u32(1))), ZR7_ERR_FORMAT);

  EXPECT_EQ(file.get(zr7_play_get_pssh_num), 2u);
  const std::size_t first = fullMovie().find("system-id-0");
  // The system ID lies 12 bytes into the box. Its 16 bytes and a size of 4 put the data at + 20,
  // and 12 + 20 + 5 make the whole box 37. The second box also holds a count and two key IDs: 16 +
  // 4 + 32 + 4 = 56.
  EXPECT_THAT(file.get(zr7_play_get_pssh_info, 1), FieldsAre(0, _, 0, first + 20, 5, first - 12, 37));
  const auto second = file.get(zr7_play_get_pssh_info, 2);
  EXPECT_THAT(second, FieldsAre(2, _, 2, fullMovie().find("system-id-1") + 56, 2, _, _));
  EXPECT_EQ(textOf(second.system_id), "system-id-1-----");
  std::uint8_t kid[16];
  EXPECT_EQ(file.code(zr7_play_get_pssh_kid_info, 2, 2, kid), ZR7_OK);
  EXPECT_EQ(textOf(kid), keyId);
  EXPECT_EQ(file.code(zr7_play_get_pssh_kid_info, 1, 1, kid), ZR7_ERR_NOT_FOUND);
}

TEST(HeaderBoxes, OfTracks) {
  Client file(fullMovie());
  EXPECT_EQ(file.get(zr7_play_get_track_num), 9u);
  // Tracks are addressed by their place, counted from 1, not by the ID that the file gives them.
  EXPECT_EQ(file.get(zr7_play_get_track_index_by_track_id, 30), 3u);
  EXPECT_EQ(file.code(zr7_play_get_track_index_by_track_id, 0), ZR7_ERR_NOT_FOUND);
  EXPECT_THAT(file.get(zr7_play_get_hdlr_info, audioTrack),
              FieldsAre(fourcc("soun"), fullMovie().find("soun") + 16, 0));
  EXPECT_EQ(file.code(zr7_play_get_tkhd_info, 0), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(file.code(zr7_play_get_tkhd_info, 10), ZR7_ERR_NOT_FOUND);

  EXPECT_EQ(file.code(zr7_play_get_vmhd_info, videoTrack), ZR7_ERR_STATE);
  file.use(videoTrack).use(audioTrack).use(odTrack).use(bookTrack);
  EXPECT_THAT(file.get(zr7_play_get_vmhd_info, videoTrack), FieldsAre(1, ElementsAre(2, 3, 4)));
  EXPECT_EQ(file.code(zr7_play_get_smhd_info, videoTrack), ZR7_ERR_NOT_FOUND);
  // Fixed point in 8.8: -1 + 0x80 / 256 is a balance of -0.5.
  EXPECT_THAT(file.get(zr7_play_get_smhd_info, audioTrack).balance, FieldsAre(-1, 0x80));
  EXPECT_EQ(file.get(zr7_play_get_media_header_type, odTrack), fourcc("nmhd"));
  EXPECT_EQ(file.code(zr7_play_get_media_header_type, bookTrack), ZR7_ERR_NOT_FOUND);

  // A "tkhd" of version 1, whose times need more than 32 bits. 0x40005 packs layer 4 and group 5,
  // 0x0180 is a volume of 1.5, and 0x07808000 a width of 1920.5.
  const std::string wide = u64(1ull << 40) + u64(2) + words({3, 0}) + u64(1ull << 41) + zeros(8) +
                           words({0x40005, 0x01800000}) + zeros(36) + words({0x07808000, 0});
  EXPECT_THAT(Client(moov(box("trak", fullBox("tkhd", wide, 1, 7)))).get(zr7_play_get_tkhd_info, 1),
              FieldsAre(7, 1ull << 40, 2, 3, 1ull << 41, 4, 5, FieldsAre(1, 0x80), _, FieldsAre(1920, 0x8000), _));
}

TEST(HeaderBoxes, FindATrackAndItsFragmentDefaultsByItsID) {
  // Tracks numbered 1, 2, 3 in order, as in most files, or not: in another order, with a gap, or with an ID twice, of
  // which the first is found. The defaults of each "trex" entry tell which of them was found.
  struct Case {
    std::vector<std::uint32_t> tracks;
    std::vector<std::uint32_t> trex;
    std::vector<std::pair<std::uint32_t, zr7_retcode>> notFound;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> indexById;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> trexDurationByTrack;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {{0, ZR7_ERR_NOT_FOUND}, {4, ZR7_ERR_NOT_FOUND}}, {{1, 1}, {3, 3}}, {{1, 100}, {3, 102}}},
      {{2, 1, 3}, {1, 2, 3}, {{4, ZR7_ERR_NOT_FOUND}}, {{1, 2}, {2, 1}, {3, 3}}, {{1, 101}, {2, 100}}},
      {{1, 1, 2}, {1, 1, 2}, {{3, ZR7_ERR_NOT_FOUND}}, {{1, 1}, {2, 3}}, {{2, 100}, {3, 102}}},
      {{1, 3}, {3, 1}, {{2, ZR7_ERR_NOT_FOUND}}, {{3, 2}}, {{1, 101}, {2, 100}}},
      {{1, 2}, {1}, {}, {{2, 2}}, {{1, 100}}},
  };
  for (const Case& test : cases) {
    std::string traks;
    for (const std::uint32_t id : test.tracks) traks += trak({.id = id});
    std::string extends;
    // The duration 100 + i names the place of the entry: for tracks 2, 1, 3 and entries 1, 2, 3,
    // the first track has ID 2 and so gets 101.
    for (std::uint32_t i = 0; i < test.trex.size(); ++i) extends += trex(test.trex[i], 100 + i, 1);
    Client file(moov(traks + box("mvex", extends)));
    for (const auto& [id, code] : test.notFound) {
      EXPECT_EQ(file.code(zr7_play_get_track_index_by_track_id, id), code) << id;
    }
    for (const auto& [id, index] : test.indexById) EXPECT_EQ(file.get(zr7_play_get_track_index_by_track_id, id), index);
    for (const auto& [track, duration] : test.trexDurationByTrack) {
      EXPECT_EQ(file.get(zr7_play_get_trex_info, track).default_sample_duration, duration) << track;
    }
  }
  EXPECT_EQ(
      Client(moov(trak({.id = 1}) + trak({.id = 2}) + box("mvex", trex(1, 100, 1)))).code(zr7_play_get_trex_info, 2),
      ZR7_ERR_NOT_FOUND);
}

TEST(Dates, ConvertBothWays) {
  const Client file("");
  // 1904 is a leap year, hence 366 days to 1905. The last case adds 400 Gregorian years, 146,097
  // days of 86,400 seconds, which lead to the same date.
  const std::pair<std::uint64_t, zr7_com_date> cases[] = {
      {0, {1904, 1, 1, 0, 0, 0}},
      {86400 * 366, {1905, 1, 1, 0, 0, 0}},
      {2'082'844'800, {1970, 1, 1, 0, 0, 0}},
      {3'034'713'599, {2000, 2, 29, 23, 59, 59}},
      {3'660'779'045, {2020, 1, 2, 3, 4, 5}},
      {3'660'779'045 + 12'622'780'800, {2420, 1, 2, 3, 4, 5}},
  };
  zr7_com_date date{};
  std::uint64_t seconds = 0;
  for (const auto& [time, expected] : cases) {
    ASSERT_EQ(zr7_com_convert_time_to_date(file.com, time, &date), ZR7_OK);
    EXPECT_EQ(std::memcmp(&date, &expected, sizeof date), 0) << time;
    ASSERT_EQ(zr7_com_convert_date_to_time(file.com, &expected, &seconds), ZR7_OK);
    EXPECT_EQ(seconds, time);
  }

  // Second 60 is accepted and equals the first second of the year 65536, which no longer fits the
  // 16-bit year; one second less is the last that converts back.
  date = {65535, 12, 31, 23, 59, 60};
  ASSERT_EQ(zr7_com_convert_date_to_time(file.com, &date, &seconds), ZR7_OK);
  EXPECT_EQ(zr7_com_convert_time_to_date(file.com, seconds - 1, &date), ZR7_OK);
  EXPECT_EQ(zr7_com_convert_time_to_date(file.com, seconds, &date), ZR7_ERR_OVERFLOW);
  for (const zr7_com_date wrong : {zr7_com_date{2100, 2, 29, 0, 0, 0},
                                   {1903, 1, 1, 0, 0, 0},
                                   {2000, 13, 1, 0, 0, 0},
                                   {2000, 1, 0, 0, 0, 0},
                                   {2000, 1, 1, 24, 0, 0},
                                   {2000, 1, 1, 0, 0, 61}}) {
    EXPECT_EQ(zr7_com_convert_date_to_time(file.com, &wrong, &seconds), ZR7_ERR_ARGUMENT);
  }
}

TEST(TimeScales, ConvertExactlyAndTruncate) {
  std::uint64_t result = 0;
  EXPECT_EQ(zr7_com_convert_timescale(1001, 30000, 44100, &result), ZR7_OK);
  // 1001 * 44100 / 30000 is 1471.47, cut to 1471.
  EXPECT_EQ(result, 1471u);
  // The product needs 96 bits, so it must not wrap before the division brings it back into 64.
  EXPECT_EQ(zr7_com_convert_timescale(UINT64_MAX, UINT32_MAX, UINT32_MAX, &result), ZR7_OK);
  EXPECT_EQ(result, UINT64_MAX);
  EXPECT_EQ(zr7_com_convert_timescale(UINT64_MAX, 1, 2, &result), ZR7_ERR_OVERFLOW);
  EXPECT_EQ(zr7_com_convert_timescale(1, 0, 1, &result), ZR7_ERR_ARGUMENT);
}

TEST(TimeScales, OfZeroBreakTheFormatWhereverOneIsNeeded) {
  const Track track{.timescale = 0, .duration = 20, .tables = oneChunk({1, 1}, 10, 0)};
  const std::string edited =
      trak({.duration = 20, .tables = track.tables, .inTrak = box("edts", table("elst", 3, {5, 0, 0x10000}))});
  // In turn: a track with a time scale of 0, a movie header with one, and a movie without a
  // header. The edit lasts 5 units from media time 0 at normal speed.
  for (const std::string& file : {moov(trak(track)), box("moov", mvhd(0) + edited), box("moov", edited)}) {
    Client movie(file);
    EXPECT_EQ(movie.use(1).code(zr7_play_get_mediatime_by_movietime, 1, nullptr, 1, 10), ZR7_ERR_FORMAT);
    EXPECT_EQ(movie.code(zr7_play_get_movie_media_duration, 0), ZR7_ERR_FORMAT);
    void* const edits = movie.open(zr7_play_init_elst, zr7_play_fin_elst, 1);
    // The first file has no edit list to open.
    if (edits) {
      EXPECT_EQ(movie.code(zr7_play_get_mediatime_by_movietime, 1, edits, 1, 1), ZR7_ERR_FORMAT);
    }
  }
  // Edits are in the movie's time scale, and say how long a track is without a media header.
  EXPECT_EQ(Client(box("moov", mvhd(0) + edited)).get(zr7_play_get_movie_duration, 0), 5u);
  // Without edits, the duration has to come from the media header, whose time scale is 0.
  EXPECT_EQ(Client(moov(trak(track))).code(zr7_play_get_movie_duration, 0), ZR7_ERR_FORMAT);
}

}  // namespace
}  // namespace qorm::test::mp4
