// Builds MP4 boxes as strings of bytes, for what no encoder writes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::test::mp4 {

// Emits the most significant byte first: width is decremented before the shift, and `*` binds
// tighter than `>>`. bigEndian(0x1234, 2) shifts by 8 for 0x12, then by 0 for 0x34. Bits above
// `width` bytes are dropped silently, and a width above 8 would shift by 64 or more, which is
// undefined.
inline std::string bigEndian(std::uint64_t value, int width) {
  std::string bytes;
  while (width-- > 0) bytes += static_cast<char>(value >> 8 * width);
  return bytes;
}

inline std::string u8(std::uint64_t value) { return bigEndian(value, 1); }
inline std::string u16(std::uint64_t value) { return bigEndian(value, 2); }
inline std::string u24(std::uint64_t value) { return bigEndian(value, 3); }
inline std::string u32(std::uint64_t value) { return bigEndian(value, 4); }
inline std::string u64(std::uint64_t value) { return bigEndian(value, 8); }
inline std::string zeros(std::size_t count) { return std::string(count, '\0'); }
inline std::string terminated(const std::string& text) { return text + '\0'; }

inline std::string words(const std::vector<std::uint32_t>& values) {
  std::string bytes;
  for (const std::uint32_t value : values) bytes += u32(value);
  return bytes;
}

// The first letter ends in the top byte, so the code equals the number that a big-endian read of
// the four characters gives. The cast to an unsigned byte stops a letter above 0x7F from being
// sign-extended over the letters before it. With more than four letters the first ones are shifted
// out.
constexpr std::uint32_t fourcc(std::string_view text) {
  std::uint32_t code = 0;
  for (const char letter : text) code = code << 8 | static_cast<std::uint8_t>(letter);
  return code;
}

// The size counts its own 8 header bytes, so an empty payload gives 8. That holds only if `type`
// has exactly four characters, which nothing checks.
inline std::string box(const std::string& type, const std::string& payload = {}) {
  return u32(8 + payload.size()) + type + payload;
}

// Puts the version byte and 24 flag bits ahead of the body, so the header takes 12 bytes in all.
inline std::string fullBox(const std::string& type, const std::string& body = {}, std::uint8_t version = 0,
                           std::uint32_t flags = 0) {
  return box(type, u8(version) + u24(flags) + body);
}

/// A full box of an entry count and entries of `entryWords` words each.
inline std::string table(const std::string& type, std::size_t entryWords, const std::vector<std::uint32_t>& values,
                         std::uint8_t version = 0) {
  // The count is the number of values divided by `entryWords`: six values at three words each
  // announce two entries. Values left over by the division are still written but not counted, so
  // pass whole entries.
  return fullBox(type, u32(values.size() / entryWords) + words(values), version);
}

/// A full box of an entry count and child boxes.
inline std::string list(const std::string& type, const std::vector<std::string>& entries) {
  // Counts strings, not boxes: an element that joins two boxes is announced as one entry.
  std::string body = u32(entries.size());
  for (const std::string& entry : entries) body += entry;
  return fullBox(type, body);
}

/// A uuid box of the maker's family.
inline std::string makerBox(const std::string& type, const std::string& payload = {}) {
  // The four characters of `type` and the three fixed words together form the 16-byte UUID that
  // follows the "uuid" header.
  return box("uuid", type + words({0x21D24FCE, 0xBB88695C, 0xFAC9C740}) + payload);
}

/// A parameter set as a decoder configuration record holds it.
inline std::string nalUnit(const std::string& bytes) { return u16(bytes.size()) + bytes; }

// The leading length includes itself and the fixed fields: 2 + 4 + 2 + 2 = 10 bytes before the
// data.
inline std::string dataUnit(std::uint32_t type, std::uint16_t word1, std::uint16_t word2, const std::string& data) {
  return u16(10 + data.size()) + u32(type) + u16(word1) + u16(word2) + data;
}

/// An MPEG-4 descriptor of fewer than 128 bytes.
inline std::string descriptor(std::uint8_t tag, const std::string& body) { return u8(tag) + u8(body.size()) + body; }

// Both times are zero, and so are the rate, volume, matrix and next track ID that the 80 bytes
// cover. Version 0 keeps the duration at 32 bits.
inline std::string mvhd(std::uint32_t timescale, std::uint32_t duration = 0) {
  return fullBox("mvhd", words({0, 0, timescale, duration}) + zeros(80));
}

// The zeros after the track ID cover duration, layer, volume, matrix and picture size, so a reader
// must get these from elsewhere.
inline std::string tkhd(std::uint32_t trackId) { return fullBox("tkhd", words({0, 0, trackId}) + zeros(68)); }

/// Version 0 has 32-bit times.
inline std::string mdhd(std::uint32_t timescale, std::uint64_t duration, std::uint8_t version = 1) {
  // A version other than 0 selects 64-bit times. In version 0 a duration beyond 32 bits loses its
  // upper half.
  const int width = version == 0 ? 4 : 8;
  const std::string times = zeros(version == 0 ? 8 : 16);  // Of creation and modification.
  return fullBox("mdhd", times + u32(timescale) + bigEndian(duration, width) + zeros(4), version);
}

// `handler` must have four characters. `name` is written as given; wrap it in terminated() where
// the closing zero is wanted.
inline std::string hdlr(const std::string& handler, const std::string& name = {}) {
  return fullBox("hdlr", zeros(4) + handler + zeros(12) + name);
}

/// A sample entry with data reference index 1; `rest` follows that.
inline std::string sampleEntry(const std::string& format, const std::string& rest = {}) {
  return box(format, zeros(6) + u16(1) + rest);
}

inline std::string visualEntry(const std::string& format, const std::string& children = {}, std::uint16_t width = 320,
                               std::uint16_t height = 240) {
  // The fixed part follows the standard's visual sample entry: both resolutions are 72 dpi as
  // 16.16 fixed point (0x480000), with one frame per sample, an empty 32-byte compressor name,
  // depth 24 and -1 as the predefined last field. Child boxes must start right after it.
  return sampleEntry(format, zeros(16) + u16(width) + u16(height) + words({0x480000, 0x480000, 0}) + u16(1) +
                                 zeros(32) + u16(24) + u16(0xFFFF) + children);
}

inline std::string audioEntry(const std::string& format, const std::string& children = {}, std::uint16_t channels = 2,
                              std::uint16_t bits = 16, std::uint16_t rate = 48000) {
  // The sample rate is 16.16 fixed point, so the rate fills the upper half and zero the fraction.
  // A 16-bit rate ends at 65535 Hz.
  return sampleEntry(format, zeros(8) + u16(channels) + u16(bits) + zeros(4) + u16(rate) + u16(0) + children);
}

inline std::string stsz(const std::vector<std::uint32_t>& sizes) {
  // The leading zero says that sizes differ per sample, which is why a table of sizes follows the
  // count.
  return fullBox("stsz", u32(0) + u32(sizes.size()) + words(sizes));
}

inline std::string constantStsz(std::uint32_t size, std::uint32_t count) {
  // A non-zero size holds for all samples, so no table follows. A size of 0 would announce one.
  return fullBox("stsz", words({size, count}));
}

/// The four tables of one chunk of samples that are equally long.
inline std::string oneChunk(const std::vector<std::uint32_t>& sizes, std::uint32_t duration, std::uint32_t offset) {
  // Braces forbid narrowing from size_t, hence the cast. Three samples of duration 40 give the
  // time entry {3, 40} and the chunk entry {1, 3, 1}: from chunk 1 on, three samples each,
  // described by entry 1. `offset` counts from the start of the file.
  const auto count = static_cast<std::uint32_t>(sizes.size());
  return table("stts", 2, {count, duration}) + table("stsc", 3, {1, count, 1}) + stsz(sizes) +
         table("stco", 1, {offset});
}

/// The four tables of a track without samples.
inline std::string noSamples() { return table("stts", 2, {}) + table("stsc", 3, {}) + stsz({}) + table("stco", 1, {}); }

struct Track {
  std::uint32_t id = 1;
  std::string handler = "vide";
  std::uint32_t timescale = 1000;
  std::uint64_t duration = 0;
  std::vector<std::string> entries = {};
  std::string tables = noSamples();  ///< The children of "stbl" after "stsd".
  // Goes in front of "stbl", the place of a media header or data information box.
  std::string inMinf = {};
  // Goes between "tkhd" and "mdia", the place of an edit list.
  std::string inTrak = {};
  std::uint8_t mdhdVersion = 1;
};

// Builds from the inside out, because each box needs its finished payload to know its size.
inline std::string trak(const Track& track) {
  const std::string minf = box("minf", track.inMinf + box("stbl", list("stsd", track.entries) + track.tables));
  return box("trak",
             tkhd(track.id) + track.inTrak +
                 box("mdia", mdhd(track.timescale, track.duration, track.mdhdVersion) + hdlr(track.handler) + minf));
}

/// A movie with a time scale of 1000.
inline std::string moov(const std::string& children) { return box("moov", mvhd(1000) + children); }

// The 1 is the default sample description index, the first entry of "stsd".
inline std::string trex(std::uint32_t trackId, std::uint32_t duration, std::uint32_t size, std::uint32_t flags = 0) {
  return fullBox("trex", words({trackId, 1, duration, size, flags}));
}

// `tfhdFields` must hold just the optional fields that `tfhdFlags` announces, in the standard's
// order; a mismatch makes a reader take one field for another.
inline std::string traf(std::uint32_t trackId, const std::string& children, std::uint32_t tfhdFlags = 0,
                        const std::string& tfhdFields = {}) {
  return box("traf", fullBox("tfhd", u32(trackId) + tfhdFields, 0, tfhdFlags) + children);
}

// Version 1 is what makes the time 64 bits wide.
inline std::string tfdt(std::uint64_t time) { return fullBox("tfdt", u64(time), 1); }

/// `fields` are the optional words and the records that `flags` announce.
inline std::string trun(std::uint32_t count, std::uint32_t flags = 0, const std::vector<std::uint32_t>& fields = {},
                        std::uint8_t version = 0) {
  return fullBox("trun", u32(count) + words(fields), version, flags);
}

struct RandomAccessPoint {
  std::uint64_t time;
  std::uint64_t moofOffset;
  std::uint32_t run = 1;
  std::uint32_t sample = 1;
};

/// An "mfra" box for one track, which ends with its "mfro".
inline std::string mfra(std::uint32_t trackId, const std::vector<RandomAccessPoint>& points) {
  // Three two-bit fields give the byte widths, less one, of the numbers that end each entry: 0, 1
  // and 2 stand for one byte for the track fragment, two for the run and three for the sample.
  // They must agree with u8, u16 and u24 in the loop.
  std::string body = u32(trackId) + u32(0b00'01'10) + u32(points.size());
  for (const auto& point : points) {
    body += u64(point.time) + u64(point.moofOffset) + u8(1) + u16(point.run) + u24(point.sample);
  }
  const std::string tfra = fullBox("tfra", body, 1);
  // "mfro" repeats the size of the whole "mfra", so that a reader can find its start from the end
  // of the file. The 24 is the 8-byte "mfra" header plus the 16 bytes of "mfro": one point makes
  // "tfra" 46 bytes and the size 70.
  return box("mfra", tfra + fullBox("mfro", u32(tfra.size() + 24)));
}

}  // namespace qorm::test::mp4
