/*
 * Checks what the library tells of sample entries, the descriptions in a track's "stsd" box of how
 * its samples are coded. Files come from ffmpeg, are built box by box, or are the shared full
 * movie. Tests put a track in use, take a handle to its entries and ask getters by entry number,
 * counted from 1. ZR7_ERR_STATE answers a getter that does not suit the entry or its track,
 * ZR7_ERR_NOT_FOUND a missing entry or box, and ZR7_ERR_FORMAT entries that break the format when
 * the handle is made.
 */
#include "clips.hpp"
#include "full_movie.hpp"

namespace qorm::test::mp4 {
namespace {

// The handle belongs to the client, which closes it with the file, so callers keep a bare pointer.
// It is null if the entries cannot be read.
void* entriesOf(Client& file, std::uint32_t track) {
  return file.use(track).open(zr7_play_init_stsd, zr7_play_fin_stsd, track);
}

TEST(SampleEntries, OfEncodedVideo) {
  Client av(readFile(avClip()));
  void* stsd = entriesOf(av, 1);
  // The two resolutions are 16.16 numbers split into whole and fraction, so 72 dpi is (72, 0).
  EXPECT_THAT(av.get(zr7_play_get_stsd_visual_sample_entry_info, stsd, 1),
              FieldsAre(ZR7_ENTRY_AVC, fourcc("avc1"), 1, 320, 240, FieldsAre(72, 0), FieldsAre(72, 0), 1, _, 24));
  // Bytes come with their reserved bits: 0xFD is six ones and chroma format 1 for 4:2:0, and 0xF8
  // is five ones and a bit depth of 8 + 0. The 1 before them says that these fields are present.
  EXPECT_THAT(av.get(zr7_play_get_stsd_avc1_avcc_info, stsd, 1),
              FieldsAre(1, 100, 0, 13, 0xFF, 1, 1, 1, 0xFD, 0xF8, 0xF8, 0));

  const std::string oneFrame = fourSecondsOfVideo + "-frames:v 1 ";
  Client deep(readFile(clip("422.mp4", oneFrame + "-c:v libx264 -pix_fmt yuv422p10le")));
  // 4:2:2 at ten bits gives chroma format 2 in 0xFE and a depth of 8 + 2 in 0xFA.
  EXPECT_THAT(deep.get(zr7_play_get_stsd_avc1_avcc_info, entriesOf(deep, 1), 1),
              FieldsAre(1, 122, _, _, _, 1, 1, 1, 0xFE, 0xFA, 0xFA, 0));

  Client full(readFile(clip("444.mp4", oneFrame + "-c:v libx264 -pix_fmt yuv444p")));
  stsd = entriesOf(full, 1);
  // Under profile 244 the chroma and depth fields are reported as absent, with zeros, and so a
  // getter that relies on them answers ZR7_ERR_STATE.
  EXPECT_THAT(full.get(zr7_play_get_stsd_avc1_avcc_info, stsd, 1), FieldsAre(1, 244, _, _, _, 1, 1, 0, 0, 0, 0, 0));
  EXPECT_EQ(full.code(zr7_play_get_stsd_avc1_sps_ext_size, stsd, 1, 1), ZR7_ERR_STATE);

  Client hevc(readFile(
      clip("hevc.mp4", oneFrame + "-c:v libx265 -x265-params log-level=none -pix_fmt yuv420p10le -tag:v hvc1")));
  stsd = entriesOf(hevc, 1);
  EXPECT_EQ(hevc.get(zr7_play_get_stsd_visual_sample_entry_info, stsd, 1).kind, ZR7_ENTRY_HEVC);
  // Profile 2 is Main 10, and the level is stored times 30, so 60 is level 2.
  EXPECT_THAT(hevc.get(zr7_play_get_stsd_hvc1_hvcc_info, stsd, 1), FieldsAre(1, 2, _, _, 60, _, _, _, _, 4, 4));
  int array = 0;
  // Arrays come in the order of the file: the parameter sets VPS, SPS and PPS, then SEI messages.
  for (const int type : {32, 33, 34, 39}) {
    EXPECT_EQ(hevc.get(zr7_play_get_stsd_hvc1_array_info, stsd, 1, ++array).nal_unit_type, type);
  }
}

TEST(SampleEntries, GiveTheShapeOfTheirPixels) {
  // The first entry has two "pasp" boxes, of which the first counts. The second has one of four
  // bytes where eight are needed, which is passed over like the missing one of the third entry.
  const auto pictures = Track{.entries = {visualEntry("apch", box("pasp", words({4, 3})) + box("pasp", words({1, 1}))),
                                          visualEntry("apch", box("pasp", u32(1))), visualEntry("apch")}};
  const auto sound = Track{.id = 2, .handler = "soun", .entries = {audioEntry("twos", box("pasp", words({4, 3})))}};
  Client file(moov(trak(pictures) + trak(sound)));
  void* const stsd = entriesOf(file, 1);
  EXPECT_THAT(file.get(zr7_play_get_stsd_visual_pasp_info, stsd, 1), FieldsAre(4, 3));
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_pasp_info, stsd, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_pasp_info, stsd, 3), ZR7_ERR_NOT_FOUND);
  // The sound entry does hold a "pasp", but the getter is for visual entries, so the track decides
  // before any box is looked for.
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_pasp_info, entriesOf(file, 2), 1), ZR7_ERR_STATE);
}

TEST(SampleEntries, TellHowTheirFieldsLie) {
  // ffmpeg writes "fiel" for ProRes in MOV, and for HEVC in MP4 too, but not for AVC.
  const std::string oneFrame = fourSecondsOfVideo + "-frames:v 1 ";
  // The first number is the count of fields in a frame: 2 for interlaced pictures, and 1 for
  // progressive ones, where the detail is 0.
  const std::tuple<std::string, zr7_retcode, std::uint8_t, std::uint8_t> cases[] = {
      {clip("bottom.mov", oneFrame + "-vf setfield=bff -c:v prores_ks -flags +ildct"), ZR7_OK, 2, 14},
      {clip("top.mp4", oneFrame + "-vf setfield=tff -c:v libx265 -x265-params interlace=tff:log-level=none"), ZR7_OK, 2,
       9},
      {clip("frames.mov", oneFrame + "-c:v prores_ks"), ZR7_OK, 1, 0},
      {clip("top.mov", oneFrame + "-vf setfield=tff -c:v libx264 -flags +ildct+ilme"), ZR7_ERR_NOT_FOUND, 0, 0},
  };
  for (const auto& [path, code, fields, detail] : cases) {
    Client file(readFile(path));
    void* const stsd = entriesOf(file, 1);
    EXPECT_EQ(file.code(zr7_play_get_stsd_visual_fiel_info, stsd, 1), code) << path;
    // `get` expects success, so the values are asked for only where the box is there.
    if (code == ZR7_OK) {
      EXPECT_THAT(file.get(zr7_play_get_stsd_visual_fiel_info, stsd, 1), FieldsAre(fields, detail)) << path;
    }
  }

  // The shortest configuration: 0xE0 is three reserved bits and a count of no SPS, and the last
  // byte counts no PPS.
  const auto avcC = box("avcC", u8(1) + u8(77) + u8(0) + u8(40) + u8(0xFF) + u8(0xE0) + u8(0));
  const auto pictures =
      Track{.entries = {visualEntry("avc1", avcC + box("fiel", u16(0x0206)) + box("fiel", u16(0x0100))),
                        visualEntry("apch", box("fiel", u8(2)))}};
  const auto sound = Track{.id = 2, .handler = "soun", .entries = {audioEntry("twos", box("fiel", u16(0x0201)))}};
  Client file(moov(trak(pictures) + trak(sound)));
  void* const stsd = entriesOf(file, 1);
  // The first "fiel" wins over the second: 0x0206 is 2 fields with detail 6.
  EXPECT_THAT(file.get(zr7_play_get_stsd_visual_fiel_info, stsd, 1), FieldsAre(2, 6));
  // This "fiel" has one byte of the two it needs.
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_fiel_info, stsd, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_fiel_info, entriesOf(file, 2), 1), ZR7_ERR_STATE);
}

// A box whose size is 0 would run over the boxes after it, here a "btrt", and so would one whose 64-bit size claims
// more than the entry holds, as where the size word 1 is followed by the bytes after it. A true 64-bit size is read. A
// size too small for the box's own header, in either form, says no more of where it ends than 0 does, and refuses no
// more than 0 does either.
TEST(SampleEntries, PassOverSmallBoxesThatDoNotSayWhereTheyEnd) {
  // Stands after the box under test, as the sibling that a wrong size would swallow.
  const std::string after = box("btrt", words({1, 2, 3}));
  using Entries = std::vector<std::pair<std::string, bool>>;  // The children, and whether the box is found.
  const auto unsized = [&](const std::string& type, const std::string& fields) {
    // With the size word 1 the 64-bit size follows the type, which makes the header 16 bytes long.
    // The true size is therefore 16 + fields.size().
    const auto large = [&](std::uint64_t size) { return u32(1) + type + u64(size) + fields + after; };
    // With `after` behind a size word of 1, its own size 20 and its type "btrt" are read as one
    // 64-bit number, far more than the entry holds. Another size runs just one byte past the end.
    // 8 and 15 are less than the 16-byte header, 7 is less than the 8-byte one, and one entry ends
    // halfway through its 64-bit size.
    return Entries{{box(type, fields) + after, true},
                   {u32(0) + type + after, false},
                   {u32(1) + type + after, false},
                   {large(16 + fields.size()), true},
                   {large(0), false},
                   {large(16 + fields.size() + after.size() + 1), false},
                   {large(8), false},
                   {large(15), false},
                   {u32(1) + type + u32(1), false},
                   {u32(7) + type + fields + after, false}};
  };
  struct Case {
    std::string handler;
    std::string format;
    Entries children;
    std::function<zr7_retcode(Client&, void*)> look;
  };
  // Wraps from the inside out: {"schi", "sinf"} puts the box into "schi" and that into "sinf". The
  // entries are taken by value, so they can be changed in place, and whether the box is found
  // stays as it was.
  const auto within = [](const std::vector<std::string>& parents, Entries entries) {
    for (const std::string& parent : parents) {
      for (auto& [children, found] : entries) children = box(parent, children);
    }
    return entries;
  };
  // Binds a getter to entry 1. Further indexes, such as the number of the "sinf", follow the entry
  // number.
  const auto lookWith = [](auto getter, auto... indexes) {
    return [=](Client& file, void* stsd) { return file.code(getter, stsd, 1, indexes...); };
  };
  // Each row names a getter and the smallest surroundings in which its box is looked for. For
  // "srat", substr(8) drops the header that fullBox made, since `unsized` puts its own in front,
  // and keeps the version and flags.
  const Case cases[] = {
      {"vide", "apch", unsized("pasp", words({4, 3})), lookWith(zr7_play_get_stsd_visual_pasp_info)},
      {"vide", "apch", unsized("fiel", u16(0x0209)), lookWith(zr7_play_get_stsd_visual_fiel_info)},
      {"subt", "stpp", unsized("btrt", words({1, 2, 3})), lookWith(zr7_play_get_stsd_entry_btrt_info)},
      {"soun", "dtsc", unsized("ddts", zeros(20)), lookWith(zr7_play_get_stsd_dts_ddts_info)},
      {"soun", "ac-3", unsized("dac3", u24(0x10'3D'E0)), lookWith(zr7_play_get_stsd_ac3_dac3_info)},
      {"soun", "ec-3", unsized("dec3", zeros(5)), lookWith(zr7_play_get_stsd_ec3_dec3_info)},
      {"soun", "fpcm", unsized("fcfg", zeros(6)), lookWith(zr7_play_get_stsd_fpcm_fcfg_info)},
      {"soun", "mp4a", unsized("srat", fullBox("srat", u32(96000)).substr(8)),
       lookWith(zr7_play_get_stsd_audio_srat_info)},
      {"GRAP", "grap", unsized("3STP", u8(0x65)), lookWith(zr7_play_get_stsd_graphics_3stp_info)},
      {"vide", "encv", within({"sinf"}, unsized("frma", "avc1")), lookWith(zr7_play_get_stsd_sinf_frma_info, 1)},
      {"vide", "encv", within({"sinf"}, unsized("schm", words({0, fourcc("cenc"), 0x10000}))),
       lookWith(zr7_play_get_stsd_sinf_schm_info, 1)},
      {"vide", "encv", within({"schi", "sinf"}, unsized("tenc", words({0, 0x108}) + zeros(16))),
       lookWith(zr7_play_get_stsd_sinf_tenc_info, 1)},
  };
  for (const Case& test : cases) {
    for (const auto& [children, found] : test.children) {
      SCOPED_TRACE(testing::PrintToString(children));
      // Children come after the fixed fields of the entry. For "stpp" three zero bytes are three
      // empty strings, and for "grap" 24 zero bytes fill the fields.
      std::string entry = test.handler == "vide"   ? visualEntry(test.format, children)
                          : test.handler == "soun" ? audioEntry(test.format, children)
                          : test.handler == "subt" ? sampleEntry(test.format, zeros(3) + children)
                                                   : sampleEntry(test.format, zeros(24) + children);
      Client file(moov(trak({.handler = test.handler, .entries = {entry}})));
      void* const stsd = entriesOf(file, 1);
      // A graphics entry is of the 3STP kind only if that box is found, so without it the getter
      // no longer suits the entry.
      const zr7_retcode absent = test.handler == "GRAP" ? ZR7_ERR_STATE : ZR7_ERR_NOT_FOUND;
      EXPECT_EQ(test.look(file, stsd), found ? zr7_retcode{ZR7_OK} : absent);
    }
  }

  // A configuration is read whatever its size says, from after the header that it has.
  const auto avcC = u8(1) + u8(77) + u8(0) + u8(40) + u8(0xFF) + u8(0xE0) + u8(0);
  // The header is 16 bytes long in the second and 8 in the others. If the wrong length were
  // skipped, 77 would not be found in the profile's place.
  for (const auto& children : {u32(0) + "avcC" + avcC, u32(1) + "avcC" + u64(8) + avcC, u32(7) + "avcC" + avcC}) {
    Client file(moov(trak({.entries = {visualEntry("avc1", children)}})));
    EXPECT_EQ(file.get(zr7_play_get_stsd_avc1_avcc_info, entriesOf(file, 1), 1).avc_profile_indication, 77);
  }
}

TEST(SampleEntries, OfEncodedAudioAndTimecode) {
  // The timecode option makes ffmpeg add a third track, which is read last here.
  Client av(readFile(avClip("-timecode 01:00:00:00")));
  void* const stsd = entriesOf(av, 2);
  EXPECT_THAT(av.get(zr7_play_get_stsd_audio_sample_entry_info, stsd, 1),
              FieldsAre(ZR7_ENTRY_AUDIO, fourcc("mp4a"), 1, 0, 2, 16, FieldsAre(48000, 0), 0));
  EXPECT_THAT(av.get(zr7_play_get_stsd_mpeg4_esds_info, stsd, 1), FieldsAre(0x40, 5, 0, _, _, _, 5));
  // Five bytes is the size that the last field above gives, so the buffer comes back full.
  EXPECT_EQ(av.body(5, zr7_play_get_stsd_mpeg4_esds_dsi_body, stsd, 1), u32(0x119056E5) + u8(0));
  // The numbers fit together: 12800 units a second at 512 a frame are 25 frames.
  EXPECT_THAT(av.get(zr7_play_get_stsd_timecode_sample_entry_info, entriesOf(av, 3), 1),
              FieldsAre(ZR7_ENTRY_TIMECODE, fourcc("tmcd"), 1, _, 12800, 512, 25));

  Client ac3(readFile(clip("ac3.mp4", fourSecondsOfAudio + "-c:a ac3 -ac 6 -b:a 448k")));
  // Channel mode 7 is three channels in front and two behind, and the 1 after it adds the
  // low-frequency channel, which makes the six asked for. Rate code 15 is 448 kbit/s.
  EXPECT_THAT(ac3.get(zr7_play_get_stsd_ac3_dac3_info, entriesOf(ac3, 1), 1), FieldsAre(0, 8, 0, 7, 1, 15));
}

TEST(SampleEntries, OfAnEncryptedFile) {
  Client file(
      readFile(avClip("-encryption_scheme cenc-aes-ctr -encryption_key 00112233445566778899aabbccddeeff "
                      "-encryption_kid 000102030405060708090a0b0c0d0e0f")));
  void* const stsd = entriesOf(file, 1);
  // Encryption replaces the entry's format with "encv". The protection scheme is in the "sinf" box
  // asked for below.
  EXPECT_EQ(file.get(zr7_play_get_stsd_visual_sample_entry_info, stsd, 1).format, fourcc("encv"));
  EXPECT_THAT(file.get(zr7_play_get_stsd_sinf_schm_info, stsd, 1, 1), FieldsAre(fourcc("cenc"), 0x10000, 0));
  // Protected, with an initialisation vector of 8 bytes for each sample, and with the key id given
  // to ffmpeg.
  EXPECT_THAT(file.get(zr7_play_get_stsd_sinf_tenc_info, stsd, 1, 1),
              FieldsAre(1, 8, ElementsAre(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15)));

  file.use(2);
  // The search runs from the end because both tracks have a "senc" and the audio track's is the
  // last one. The 4 skips the type.
  const std::uint64_t sencPayload = file.host.file.rfind("senc") + 4;
  // The order goes forward and then back, so an answer must not depend on the sample asked for
  // before.
  for (const std::uint32_t sample : {1u, 189u, 50u}) {
    // The payload starts with 4 bytes of version and flags and 4 of count, then 8 for each sample.
    // Sample 1 is thus at 8 and sample n at 8 + 8 * (n - 1), which is 8 * n.
    EXPECT_THAT(file.get(zr7_play_get_sample_info_by_sampleno, 2, sample, 0).aux,
                FieldsAre(0, ZR7_AUX_INFO, 0, 0, 0, 0, fourcc("cenc"), 0, 8, sencPayload + 8 * sample, 0));
  }
}

TEST(SampleEntries, KeepTheFirstVideoConfigurationOnly) {
  Client file(fullMovie());
  void* const stsd = entriesOf(file, videoTrack);
  // All that follows is read with the track out of use, so the handle must not depend on it.
  ASSERT_EQ(file.code(zr7_play_unuse_track, videoTrack), ZR7_OK);
  EXPECT_EQ(file.get(zr7_play_get_stsd_entry_num, stsd), 3u);

  EXPECT_THAT(file.get(zr7_play_get_stsd_avc1_avcc_info, stsd, 1),
              FieldsAre(1, 100, 0x40, 31, 0xFF, 2, 1, 1, 0xFD, 0xF9, 0xFA, 1));
  EXPECT_EQ(file.get(zr7_play_get_stsd_avc1_sps_size, stsd, 1, 2), 5u);
  // The set is 5 bytes long, and the rest of a larger buffer is cleared.
  EXPECT_EQ(file.body(7, zr7_play_get_stsd_avc1_sps_body, stsd, 1, 2), "sps-2" + zeros(2));
  // A buffer that is too small is left untouched rather than filled in part.
  EXPECT_EQ(file.body(4, zr7_play_get_stsd_avc1_sps_body, stsd, 1, 2), "????");
  EXPECT_EQ(file.body(3, zr7_play_get_stsd_avc1_pps_body, stsd, 1, 1), "pps");
  EXPECT_EQ(file.body(2, zr7_play_get_stsd_avc1_sps_ext_body, stsd, 1, 1), "ex");
  EXPECT_EQ(file.body(2, zr7_play_get_stsd_avc1_3dds_body, stsd, 1), "3d");
  // Entry 1 has a single PPS, so number 2 is not found. The getters below fail differently,
  // because the entry is of another kind.
  EXPECT_EQ(file.code(zr7_play_get_stsd_avc1_pps_size, stsd, 1, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_stsd_hvc1_hvcc_info, stsd, 1), ZR7_ERR_STATE);
  EXPECT_EQ(file.code(zr7_play_get_stsd_mpeg4_esd_size, stsd, 1), ZR7_ERR_STATE);

  EXPECT_THAT(
      file.get(zr7_play_get_stsd_hvc1_hvcc_info, stsd, 2),
      FieldsAre(1, 0x22, 0x60000000, 0xB00102030405, 153, 0xF007, ElementsAre(0xFC, 0xFD, 0xFA, 0xFB), 25, 0x0F, 3, 2));
  // The numbers are the completeness bit, the type of the NAL units and how many there are.
  EXPECT_THAT(file.get(zr7_play_get_stsd_hvc1_array_info, stsd, 2, 1), FieldsAre(1, 32, 1));
  EXPECT_THAT(file.get(zr7_play_get_stsd_hvc1_array_info, stsd, 2, 2), FieldsAre(0, 33, 2));
  // Indexes run from the outside in: entry 2, array 2, unit 2.
  EXPECT_EQ(file.body(3, zr7_play_get_stsd_hvc1_nal_unit_body, stsd, 2, 2, 2), "s22");

  EXPECT_EQ(file.get(zr7_play_get_stsd_visual_sample_entry_info, stsd, 3).kind, ZR7_ENTRY_VISUAL);
  EXPECT_THAT(file.get(zr7_play_get_stsd_mpeg4_esds_info, stsd, 3), FieldsAre(0x40, 5, 1, 0x010203, 128000, 96000, 3));
  EXPECT_EQ(file.get(zr7_play_get_stsd_mpeg4_esd_size, stsd, 3), 48u);
  EXPECT_EQ(file.code(zr7_play_get_stsd_visual_sample_entry_info, stsd, 4), ZR7_ERR_NOT_FOUND);
  // Entry 4 does not exist here either, but the track is not a sound track, and that is checked
  // first.
  EXPECT_EQ(file.code(zr7_play_get_stsd_audio_sample_entry_info, stsd, 4), ZR7_ERR_STATE);
}

TEST(SampleEntries, ListTheirProtectionSchemes) {
  Client file(fullMovie());
  void* const stsd = entriesOf(file, videoTrack);
  EXPECT_EQ(file.get(zr7_play_get_stsd_sinf_num, stsd, 1), 2u);
  EXPECT_EQ(file.get(zr7_play_get_stsd_sinf_frma_info, stsd, 1, 1), fourcc("avc1"));
  // The 6 is the size of the scheme's URI with its terminator: five characters and a zero.
  EXPECT_THAT(file.get(zr7_play_get_stsd_sinf_schm_info, stsd, 1, 1), FieldsAre(fourcc("cenc"), 0x10000, 6));
  EXPECT_EQ(file.body(6, zr7_play_get_stsd_sinf_schm_scheme_uri_body, stsd, 1, 1), terminated("urn:x"));

  const std::uint32_t size = file.get(zr7_play_get_stsd_sinf_size, stsd, 1, 1);
  // The payload starts after the four bytes of the type, and the box 8 bytes before the payload,
  // hence the two offsets and the two sizes below.
  const std::size_t payload = fullMovie().find("sinf") + 4;
  EXPECT_THAT(file.get(zr7_play_get_stsd_sinf_location, stsd, 1, 1), FieldsAre(payload - 8, size + 8, payload, size));
  EXPECT_EQ(file.body(size, zr7_play_get_stsd_sinf_body, stsd, 1, 1), fullMovie().substr(payload, size));
  // The second "sinf" exists, as the count of 2 shows, but has neither of these boxes.
  EXPECT_EQ(file.code(zr7_play_get_stsd_sinf_frma_info, stsd, 1, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_stsd_sinf_tenc_info, stsd, 1, 2), ZR7_ERR_NOT_FOUND);
  EXPECT_EQ(file.code(zr7_play_get_stsd_sinf_num, entriesOf(file, metadataTrack), 1), ZR7_ERR_STATE);
}

TEST(SampleEntries, SplitTheBitsOfAudioBoxes) {
  Client file(fullMovie());
  void* const stsd = entriesOf(file, audioTrack);
  EXPECT_EQ(file.get(zr7_play_get_stsd_audio_sample_entry_info, stsd, 1).has_srat, 1u);
  EXPECT_THAT(file.get(zr7_play_get_stsd_dts_ddts_info, stsd, 1),
              FieldsAre(48000, 2000, 1000, 24, 2, 19, 1, 37, 8195, 1, 5, 0x0F0E));
  EXPECT_THAT(file.get(zr7_play_get_stsd_ac3_dac3_info, stsd, 1), FieldsAre(1, 8, 2, 7, 1, 15));
  // 257 needs all nine bits of the last field, so a reader that took only eight would give 1.
  EXPECT_THAT(file.get(zr7_play_get_stsd_ec3_dec3_info, stsd, 1), FieldsAre(640, 1, 2, 16, 11, 6, 1, 2, 257));
  EXPECT_THAT(file.get(zr7_play_get_stsd_fpcm_fcfg_info, stsd, 1), FieldsAre(77, 0xA, 0xB, 2));
  EXPECT_EQ(file.get(zr7_play_get_stsd_audio_srat_info, stsd, 1).sampling_rate, 96000u);
  // From the start of the type, 4 bytes of type and 28 of fixed audio fields lead to what extends
  // the entry.
  EXPECT_EQ(file.get(zr7_play_get_stsd_entry_extend_info, stsd, 1).offset, fullMovie().find("mp4a") + 32);
  EXPECT_EQ(file.code(zr7_play_get_stsd_entry_btrt_info, stsd, 1), ZR7_ERR_STATE);
}

TEST(SampleEntries, OfTheOtherHandlers) {
  Client file(fullMovie());
  void* stsd = entriesOf(file, graphicsTrack);
  EXPECT_THAT(
      file.get(zr7_play_get_stsd_graphics_sample_entry_info, stsd, 1),
      FieldsAre(ZR7_ENTRY_GRAPHICS_3STP, fourcc("grap"), 1, 1, 2, 3, FieldsAre(4, 5), FieldsAre(6, 7), 8, 9, 10));
  EXPECT_THAT(file.get(zr7_play_get_stsd_graphics_3stp_info, stsd, 1), FieldsAre(1, 5, ElementsAre(1, 2, 3)));
  // Entry 2 is a graphics entry of another kind, so the one after it shows that numbers count all
  // entries and not just those with a 3STP box.
  EXPECT_EQ(file.code(zr7_play_get_stsd_graphics_3stp_info, stsd, 2), ZR7_ERR_STATE);
  EXPECT_THAT(file.get(zr7_play_get_stsd_graphics_3stp_info, stsd, 3), FieldsAre(3, 1, ElementsAre(0, 0, 0)));

  stsd = entriesOf(file, timecodeTrack);
  // 30000 units a second at 1001 a frame are 29.97 frames, which are counted as 30.
  EXPECT_THAT(file.get(zr7_play_get_stsd_timecode_sample_entry_info, stsd, 1),
              FieldsAre(ZR7_ENTRY_TIMECODE, _, 1, 1, 30000, 1001, 30));
  // Bytes after the fixed fields are located rather than parsed.
  EXPECT_THAT(file.get(zr7_play_get_stsd_entry_extend_info, stsd, 1), FieldsAre(fullMovie().find("tail"), 4));

  // This entry and the next three give only a kind, from 4 to 7, the format and the data reference
  // index.
  EXPECT_THAT(file.get(zr7_play_get_stsd_mpeg_sample_entry_info, entriesOf(file, odTrack), 1),
              FieldsAre(4, fourcc("mp4s"), 1));
  EXPECT_THAT(file.get(zr7_play_get_stsd_book_sample_entry_info, entriesOf(file, bookTrack), 1),
              FieldsAre(5, fourcc("book"), 1));
  EXPECT_THAT(file.get(zr7_play_get_stsd_metadata_sample_entry_info, entriesOf(file, metadataTrack), 1),
              FieldsAre(6, fourcc("rtmd"), 1));
  EXPECT_THAT(file.get(zr7_play_get_stsd_packed_data_sample_entry_info, entriesOf(file, packedTrack), 1),
              FieldsAre(7, fourcc("pack"), 1));
}

TEST(SampleEntries, CopySubtitleStringsInOrder) {
  Client file(fullMovie());
  void* const stsd = entriesOf(file, subtitleTrack);
  // The strings take 2, 1 and 10 bytes, each with its terminator, so an empty one still takes 1.
  EXPECT_THAT(file.get(zr7_play_get_stsd_cff_subtitle_sample_entry_info, stsd, 1),
              FieldsAre(ZR7_ENTRY_SUBTITLE, fourcc("stpp"), 1, 2, 1, 10, 1));
  EXPECT_THAT(file.get(zr7_play_get_stsd_entry_btrt_info, stsd, 1), FieldsAre(1, 2, 3));

  // Room for the three buffers side by side: 2 bytes from 0, 2 from 2 and 10 from 4.
  std::string text(14, '?');
  const auto copy = [&](const zr7_play_subtitle_body_info& buffers) {
    return file.code(zr7_play_get_stsd_cff_subtitle_sample_entry_body_info, stsd, 1, &buffers);
  };
  // A size with a null pointer is refused before anything is copied, though the first buffer is
  // good.
  EXPECT_EQ(copy({{2, &text[0]}, {}, {1, nullptr}}), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(text, "??????????????");
  // The third string needs 10 bytes and gets 9. The first has been copied by then and stays, so a
  // failure here can leave part of the output written.
  EXPECT_EQ(copy({{2, &text[0]}, {}, {9, &text[4]}}), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(text, terminated("n") + "????????????");
  // An empty buffer skips its string. The second is one byte larger than its string needs and is
  // cleared to its end.
  EXPECT_EQ(copy({{}, {2, &text[2]}, {10, &text[4]}}), ZR7_OK);
  EXPECT_EQ(text, "n" + zeros(3) + terminated("image/png"));
}

TEST(SampleEntries, ThatBreakTheFormatFailTheHandleButNotTheTrack) {
  // Version 1, profile 66, level 31 and, in the low bits of 0xE1, one SPS, whose length the cases
  // append.
  const std::string avcHeader = u32(0x01'42'00'1F) + u16(0xFF'E1);
  // Many of these end just short of what they announce or need: 69 bytes of the 70 in a visual
  // entry, an SPS of 3 bytes with 2 there, 22 bytes of the 23 that an "hvcC" starts with, and 15
  // of the 16 in a UUID. The last two lack the third string and its terminator.
  const std::pair<std::string, std::string> cases[] = {
      {"vide", sampleEntry("avc1", zeros(69))},
      {"vide", visualEntry("avc1", box("avcC", avcHeader + u16(1) + "s"))},
      {"vide", visualEntry("avc1", box("avcC", avcHeader + u16(3) + "sp"))},
      {"vide", visualEntry("hvc1", box("hvcC", zeros(22)))},
      {"vide", visualEntry("avc1", box("uuid", zeros(15)))},
      {"vide", visualEntry("encv", box("sinf", box("schi", fullBox("tenc", zeros(20), 1))))},
      {"vide", visualEntry("resv", box("rinf", box("schi", fullBox("stvi", words({0, 0, 2}) + "x"))))},
      {"soun", audioEntry("mp4a", fullBox("esds", descriptor(3, u16(1) + u16(0x40'05) + "four")))},
      {"soun", audioEntry("ec-3", box("dec3", zeros(4) + u8(2)))},
      {"GRAP", sampleEntry("grap", zeros(24) + box("3STP", u8(0x20)))},
      {"subt", sampleEntry("stpp", terminated("a") + terminated("b"))},
      {"subt", sampleEntry("stpp", terminated("a") + terminated("b") + "c")},
  };
  for (const auto& [handler, entry] : cases) {
    Client file(moov(trak({.handler = handler, .entries = {entry}})));
    // `use` expects success, so the track itself is accepted and the damage shows only when the
    // handle is made.
    EXPECT_EQ(file.use(1).code(zr7_play_init_stsd, 1), ZR7_ERR_FORMAT) << testing::PrintToString(entry);
  }
}

TEST(SampleEntries, MayBeOfVersion1InASoundTrackOnly) {
  // The code is that of putting the track in use, so a wrong version is refused earlier than the
  // damaged entries above, before any handle is asked for.
  const auto codeFor = [](const std::string& handler) {
    const std::string minf = box("minf", box("stbl", table("stsd", 1, {}, 1)));
    return Client(moov(box("trak", box("mdia", hdlr(handler) + minf)))).code(zr7_play_use_track, 1);
  };
  EXPECT_EQ(codeFor("soun"), ZR7_OK);
  EXPECT_EQ(codeFor("vide"), ZR7_ERR_FORMAT);
}

}  // namespace
}  // namespace qorm::test::mp4
