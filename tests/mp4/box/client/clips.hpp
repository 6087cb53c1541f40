/*
 * Supplies ffmpeg options for test clips and a second opinion on what is in them. probePackets
 * parses what ffprobe prints, packetOf converts the library's sample info, and both give a Packet,
 * so that the two can be compared whole.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "client.hpp"
#include "support/media.hpp"

namespace qorm::test::mp4 {

// These end in a space because options are joined by plain concatenation.
inline const std::string fourSecondsOfVideo = "-f lavfi -i testsrc2=s=320x240:r=25:d=4 ";
inline const std::string fourSecondsOfAudio = "-f lavfi -i sine=r=48000:d=4 ";
// B-frames make decode and presentation order differ. A key frame comes every 25 frames, with none
// added at scene cuts.
inline const std::string withBFrames = "-c:v libx264 -pix_fmt yuv420p -g 25 -bf 2 -sc_threshold 0 ";

/// H.264 video and AAC audio.
inline std::filesystem::path avClip(const std::string& options = {}) {
  return clip("av.mp4", fourSecondsOfVideo + fourSecondsOfAudio + withBFrames + "-c:a aac -ac 2 " + options);
}

struct Packet {
  std::int64_t pts;
  std::int64_t dts;
  std::uint64_t size;
  std::uint64_t position;
  bool key;

  bool operator==(const Packet&) const = default;
};

/// What ffprobe finds in a track, without edits. Decode times are made to start at 0, as they do in the file.
inline std::vector<Packet> probePackets(const std::filesystem::path& path, std::uint32_t track) {
  // Tracks are numbered from 1 and ffprobe's streams from 0.
  std::istringstream lines(run("ffprobe -v error -ignore_editlist 1 -select_streams " + std::to_string(track - 1) +
                               " -show_entries packet=pts,dts,size,pos,flags -of csv=p=0 " + quote(path)));
  std::vector<Packet> packets;
  for (std::string line; std::getline(lines, line);) {
    Packet packet{};
    char comma = 0;
    char flag = 0;
    std::istringstream fields(line);
    fields >> packet.pts >> comma >> packet.dts >> comma >> packet.size >> comma >> packet.position >> comma >> flag;
    packet.key = flag == 'K';
    // A line with a field that is not a number, such as N/A, fails the extraction and is left out.
    if (fields) packets.push_back(packet);
  }
  // Throws if no packet was read.
  const std::int64_t start = packets.at(0).dts;
  for (Packet& packet : packets) packet.dts -= start;
  return packets;
}

inline Packet packetOf(std::uint64_t time, const zr7_play_sample_info& sample) {
  const auto dts = static_cast<std::int64_t>(time);
  // The same 32 bits 0xFFFFFFFF are -1 if signed and 4294967295 if not.
  const std::int64_t offset = sample.composition_offset_signed ? static_cast<std::int32_t>(sample.composition_offset)
                                                               : std::int64_t{sample.composition_offset};
  return {dts + offset, dts, sample.size, sample.offset, sample.is_sync == 1};
}

}  // namespace qorm::test::mp4
