/*
 * Builds, as a string in memory, one MP4 file that the client tests share. The small functions
 * return the bytes of boxes or samples, and build() joins them in file order and works out the
 * offsets that depend on that order. fullMovie() runs build() once and gives all callers the same
 * string. Several tables announce more entries than they hold or end in stray bytes, and tests
 * expect exact counts and values from them, so a changed byte here may need a changed number
 * there.
 */
#include "full_movie.hpp"

#include "support/mp4_boxes.hpp"

namespace qorm::test::mp4 {
namespace {

// The low bits carry the values: 0xFF ends in 3 for four-byte NAL lengths, and 0xE2 ends in 2 for
// the two sequence parameter sets that follow.
std::string avcConfiguration() {
  return u32(0x01'64'40'1F) + u16(0xFF'E2) + nalUnit("sps1") + nalUnit("sps-2") + u8(1) + nalUnit("pps") +
         u32(0xFD'F9'FA'01) + nalUnit("ex");
}

std::string hvcC() {
  const std::string header = u16(0x01'22) + u32(0x60000000) + u16(0xB0'01) + u32(0x02030405) + u8(153) + u16(0xF007) +
                             u32(0xFCFDFAFB) + u16(25) + u16(0x0F'03);
  return box("hvcC",
             header + u8(0xA0) + u16(1) + nalUnit("vps") + u8(0x61) + u16(2) + nalUnit("s1") + nalUnit("s22") + u16(0));
}

std::string esds() {
  const std::string config =
      descriptor(4, u16(0x40'17) + u24(0x010203) + words({128000, 96000}) + descriptor(5, "dsi"));
  const std::string optionalFields = u8(0xE0) + u16(7) + u8(3) + "url" + u16(8);
  // The second decoder configuration is 13 zero bytes without a DSI. Tests read "dsi", so the
  // first one has to win.
  return fullBox("esds", descriptor(3, u16(1) + optionalFields + config + descriptor(4, zeros(13))));
}

std::string sinf() {
  const std::string tenc = fullBox("tenc", u24(1) + u8(8) + keyId);
  return box("sinf", box("frma", "avc1") + fullBox("schm", "cenc" + u32(0x10000) + terminated("urn:x"), 0, 1) +
                         box("schi", tenc));
}

std::string dinf() {
  // Tests find no location in the first entry, whose flags are 1, but find "here" in the second,
  // whose flags are 3. The "urn " entry has an empty name and an unterminated location.
  return box("dinf", list("dref", {fullBox("url ", "ignored", 0, 1), fullBox("url ", terminated("here"), 0, 3),
                                   fullBox("urn ", zeros(1) + "there"), box("alis")}));
}

std::string groups() {
  // Version 1 of "sbgp" puts a parameter, 9, before the count; its second run covers no samples.
  // "tele" has a default length of 0, so a length precedes each of its entries: 1, 0 and 2 bytes.
  // "roll" announces five entries and holds one.
  return fullBox("sbgp", "seig" + words({9, 3, 1, 2, 0, 7, 1, 1}), 1) +
         fullBox("sgpd", "seig" + u32(3) + u32(0x000001'10) + keyId + zeros(30)) +
         fullBox("sgpd", "tele" + words({0, 3, 1}) + u8(0x80) + u32(0) + u32(2) + u16(0x7F00), 1) +
         fullBox("sgpd", "roll" + words({2, 5}) + u16(1), 1);
}

std::string auxBoxes(std::uint32_t offset) {
  return fullBox("saiz", "cenc" + u32(5) + u8(0) + u32(3) + u24(0x08'10'18), 0, 1) +
         fullBox("saio", "cenc" + words({5, 1, offset}), 0, 1);
}

std::string mtdt() {
  // The third word announces five managers of three words each, but ten words follow it: three
  // managers and one word over. Tests expect a count of 3.
  const std::string artwork = words({0xA7, 0, 5, 72, 2, 0, 71, 1, 0, 99, 1, 0, 0});
  return box("MTDT", u16(3) + dataUnit(1, 0x95C7, 1, "a long title") + dataUnit(10, 0x55C4, 0, words({1, 0x07FF0102})) +
                         dataUnit(1, 0x2A0E, 0x0101, artwork));
}

std::string movieMetadata() {
  const std::string entries =
      list("stsd", {visualEntry("mp4v", esds()), sampleEntry("encm", sinf()), sampleEntry("what")});
  const std::string mdst = fullBox("MDST", u32(3) + words({1, 2, 3, 0, 0, 4, 5, 6, 0, 0}) + zeros(5));
  // The empty MTSM comes first, which makes the described one number 2. The seven zeros are too
  // few for a box header.
  return makerBox("USMT",
                  mtdt() + box("MTDF", u16(2) + dataUnit(3, 0x95C7, 4, "def") + dataUnit(3, 1, 5, "")) + box("MTSM") +
                      box("MTSM", fullBox("MTHD", words({11, 12, 72, 0, 0})) + dinf() + entries + mdst + zeros(7)));
}

std::string profile() {
  // The 9 written before these entries counts exactly them, so the FPRF appended after them is
  // past the count and tests do not find it. The last PREX has seven bytes where its kind needs
  // two words.
  const std::string entries = fullBox("FPRF", words({1, 0})) + fullBox("VPRF", zeros(40)) +
                              fullBox("VPRF", words({1, 2, 3, 4, 5, 6, 0x70008, 0x9000A, 0xB000C, 0xD000E})) +
                              fullBox("APRF", words({1, 2, 3, 4, 5, 6, 7, 8})) + fullBox("BPRF", words({1, 2, 3})) +
                              fullBox("PPRF", words({4, 5, 6})) + fullBox("PREX", "VPRF" + words({7, 8}) + "more") +
                              fullBox("PREX", "BPRFdata") + fullBox("PREX", "VPRF" + zeros(7));
  return makerBox("PROF", words({0, 9}) + entries + fullBox("FPRF", zeros(8)));
}

std::string meta() {
  // 0x4884 sets the widths: offsets 4 bytes, lengths 8, base offsets 8 and extent indexes 4. The
  // low four bits of 0xFFF1 are the construction method, 1. The nine zeros cannot hold a second
  // item.
  const std::string item =
      u16(5) + u16(0xFFF1) + u16(2) + u64(1ull << 40) + u16(2) + u32(1) + u32(2) + u64(3) + u32(4) + u32(5) + u64(6);
  return fullBox("meta", fullBox("iloc", u16(0x48'84) + u16(3) + item + zeros(9), 1) + hdlr("nrtm", "name") +
                             fullBox("xml ", "<a/>") + fullBox("xml ", "<b/>") + box("idat", "item"));
}

std::string odSample() {
  const std::string object = descriptor(0x11, u16(5 << 6 | 0x1F) + descriptor(0x0F, u16(3)) + descriptor(0x0F, u16(4)) +
                                                  descriptor(0x0A, u8(8)) + descriptor(0x0A, u8(9)));
  // The first update has objects 5 and 6, the second has 5 again, so adding both up would give
  // three objects instead of two. Pointer 8 has a matching IPMP descriptor; pointer 9 has none.
  return descriptor(1, object + descriptor(0x11, u16(6 << 6))) + descriptor(1, object) +
         descriptor(5, descriptor(0x0B, u8(7) + u16(0)) + descriptor(0x0B, u8(8) + u16(0x1234) + "key"));
}

std::string video() {
  const std::string rinf = box("rinf", box("frma", "avc1") + box("schi", fullBox("stvi", words({1, 2, 1}) + "x")));
  // The four samples of 100 must add up to 400, where the fragment starts. The edits are 50 of
  // nothing, then 400 from media time 20.
  return trak({
      .id = 10,
      .duration = 400,
      .entries = {visualEntry("encv", box("avcC", avcConfiguration()) + hvcC() + makerBox("OTHR") +
                                          makerBox("3DDS", "3d") + rinf + sinf() + box("sinf")),
                  visualEntry("hvc1", hvcC() + box("avcC")), visualEntry("mp4v", esds() + box("avcC"))},
      .tables = fullBox("sdtp", u32(0x10'20'30'40) + u8(0)) + oneChunk({10, 20, 30, 40}, 100, 5000) +
                table("ctts", 2, {4, 0xFFFFFFFF}, 1) + table("stss", 1, {1, 3}) + groups() + auxBoxes(7000),
      .inMinf = fullBox("vmhd", words({0x10002, 0x30004}), 0, 1) + fullBox("smhd", zeros(4)) + dinf(),
      .inTrak = box("edts", table("elst", 3, {50, 0xFFFFFFFF, 0x10000, 400, 20, 0x1FFFF})) +
                box("tref", box("hint", u32(1)) + box("cdsc", words({20, 30}) + u16(0))) + fullBox("senc", "", 0, 2) +
                makerBox("USMT", mtdt()),
  });
}

std::string audio() {
  // Digit separators mark the edges of packed fields: "ddts" splits 32 bits into 2, 5, 1, 6, 14, 1
  // and 3. A changed field must keep its width.
  const std::string boxes = box("ddts", words({48000, 2000, 1000}) + u8(24) +
                                            u32(0b10'10011'1'100101'10000000000011'1'101) + u16(0x0F0E) + u8(0)) +
                            box("dac3", u24(0b01'01000'010'111'1'01111'00000)) +
                            box("dec3", u16(640 << 3 | 1) + u16(0b10'10000'01011'110'1) + u16(0b000'0010'100000001)) +
                            box("fcfg", u32(77) + u16(0xAB'80)) + fullBox("srat", u32(96000)) + box("btrt", zeros(12));
  return trak({.id = 20,
               .handler = "soun",
               .entries = {audioEntry("mp4a", esds() + boxes)},
               .tables = noSamples() + groups(),
               .inMinf = fullBox("smhd", u32(0xFF80'0000))});
}

std::string otherTracks(std::uint32_t odOffset) {
  const std::string graphics = words({0x0001'FFFF, 0x0002'0003, 0x0004'0005, 0x0006'0007, 0x0008'0009, 0x0AFFFFFF});
  const std::string strings = terminated("n") + terminated("") + terminated("image/png");
  // The order of the tracks gives their numbers in FullMovieTrack, so a track inserted here would
  // renumber those after it. This track's one sample is the payload of "mdat".
  return trak({.id = 30,
               .handler = "odsm",
               .duration = 9000,
               .entries = {sampleEntry("mp4s", esds())},
               .tables = oneChunk({static_cast<std::uint32_t>(odSample().size())}, 9000, odOffset),
               .inMinf = fullBox("nmhd")}) +
         trak({.id = 40,
               .handler = "GRAP",
               .entries = {sampleEntry("grap", graphics + box("3STP", u8(0x25) + u16(1) + u32(0x20003))),
                           sampleEntry("grap", graphics), sampleEntry("grap", graphics + box("3STP", u8(0x61)))}}) +
         trak({.id = 50,
               .handler = "subt",
               .entries = {sampleEntry("stpp", strings + box("btrt", words({1, 2, 3})))},
               .tables = noSamples() + groups()}) +
         trak({.id = 60,
               .handler = "tmcd",
               .entries = {sampleEntry("tmcd", words({0, 1, 30000, 1001}) + u16(0x1E00) + "tail")}}) +
         trak({.id = 70, .handler = "BKDT", .entries = {sampleEntry("book", zeros(4))}}) +
         trak({.id = 80, .handler = "PKDT", .entries = {sampleEntry("pack", zeros(4))}}) +
         trak({.id = 90, .handler = "meta", .entries = {sampleEntry("rtmd", sinf())}});
}

std::string moof() {
  const std::string subs = fullBox(
      "subs",
      u32(2) + u32(1) + u16(2) + u32(100000) + u16(0x0301) + u32(0) + u32(7) + u16(0x0400) + u32(0) + u32(2) + u16(0),
      1);
  const std::string boxes = tfdt(400) + tfdt(999) + fullBox("trik", u24(0x41'82'C3)) + box("avcn", avcConfiguration()) +
                            fullBox("senc", "", 0, 3) + auxBoxes(16) + groups() + subs;
  // 0x205 announces a data offset (1000), flags for the first sample and a size per sample (5, 6,
  // 7). 0x20002 makes offsets relative to the "moof" and adds a sample description index, 2.
  return box("moof", traf(20, trun(2) + groups()) + traf(50, trun(1) + groups()) +
                         traf(10, boxes + trun(3, 0x205, {1000, 0x02400000, 5, 6, 7}), 0x20002, u32(2)));
}

std::string build() {
  const std::string head = box("ftyp", "isom" + u32(7) + "iso2mp41..") + box("mdat", odSample());
  const std::string iods = fullBox("iods", descriptor(9, "") + descriptor(0x10, u16(3 << 6 | 0x1F) + u32(0x01020304) +
                                                                                    u8(5) + descriptor(0x0E, u32(30))));
  const std::string pssh = fullBox("pssh", "system-id-0-----" + u32(100) + "short") +
                           fullBox("pssh", "system-id-1-----" + u32(2) + zeros(16) + keyId + u32(2) + "abc", 2);
  const std::string mvex = box(
      "mvex", fullBox("mehd", u64(1ull << 33), 1) + trex(10, 100, 9, 0x10000) + trex(20, 100, 4) + trex(50, 100, 1));
  // The sample ends head, so the difference is where it starts: 26 bytes of "ftyp" and an 8-byte
  // header make 34.
  const std::string movie = moov(fullBox("ainf", u32(4) + "apid", 0, 1) + iods + pssh + video() + audio() +
                                 otherTracks(static_cast<std::uint32_t>(head.size() - odSample().size())) +
                                 movieMetadata() + fullBox("meta", hdlr("mdir")) + mvex + box("free", "drm"));
  const std::string book = box("uuid", words({0x508E0CF1, 0x21864CCF, 0xAAB26344, 0xD2498006}) + "book");
  const std::string start = head + fullBox("pdin", words({1, 2, 3, 4}) + u8(0)) +
                            fullBox("bloc", std::string(256, 'b') + std::string(256, 'p') + zeros(512)) + profile() +
                            makerBox("LICI", box("lic1", "x") + box("lic2", "yz")) + makerBox("MTSD", "mtsd") + book +
                            box("uuid", privateUserType + "private") + box("mdri", "mdri") + movie;
  // The random-access entry points at the "moof", which must therefore come straight after start.
  return start + moof() + meta() + mfra(10, {{400, start.size()}});
}

}  // namespace

const std::string& fullMovie() {
  static const std::string file = build();
  return file;
}

}  // namespace qorm::test::mp4
