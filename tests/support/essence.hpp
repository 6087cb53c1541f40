#pragma once

// Sources whose pictures suit the records of records.hpp.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "support/driving.hpp"
#include "support/elementary_streams.hpp"
#include "support/records.hpp"

namespace qorm::test {

/// GOPs of twelve pictures with two B pictures between the others, for x264 and x265.
inline constexpr auto regularGOPs = "keyint=12:min-keyint=12:scenecut=0:bframes=2:b-adapt=0:b-pyramid=0";

/// The record's picture as ffmpeg encodes it, at 25 frames a second; nothing if it has no such encoder.
inline std::optional<std::filesystem::path> encodedStream(const QormDefaultMetadata& record, int pictures) {
  using enum QormPictureFormat;
  switch (getPictureFormat(record.essenceFormat)) {
    case D10:
      return videoStream("video.m2v", "720x608", pictures,
                         "-c:v mpeg2video -pix_fmt yuv422p -g 1 -b:v 50M -minrate 50M -maxrate 50M -bufsize 2000000 "
                         "-rc_init_occupancy 2000000 -flags +ildct+low_delay -top 1 -intra_vlc 1 -non_linear_quant 1 "
                         "-qmin 1 -qmax 12 -dc 10 -ps 1");
    case DV: return videoStream("video.dv", "720x576", pictures, "-c:v dvvideo -pix_fmt yuv420p");
    case MPEGHD:
      if (record.mpeg4SStP) return std::nullopt;
      return videoStream("video.m2v", "1280x720", pictures,
                         "-c:v mpeg2video -pix_fmt yuv422p -g 12 -bf 2 -sc_threshold 1000000000 -q:v 31");
    case AVC:
      if (record.maxGOP != 1) return avcStream(pictures, regularGOPs);
      return videoStream("video.h264", "1920x1080", pictures, "-c:v libx264 -pix_fmt yuv422p10 -avcintra-class 100");
    case HEVC: return hevcStream(pictures, std::string(regularGOPs) + ":open-gop=0:repeat-headers=1");
    case VC3: return videoStream("video.dnxhd", "1920x1080", pictures, "-c:v dnxhd -pix_fmt yuv422p -b:v 36M");
    // These two need a container to be read again.
    case ProRes:
      return videoStream("video.mov", "1280x720", pictures, "-c:v prores_ks -profile:v 0 -pix_fmt yuv422p10");
    case Uncompressed: return videoStream("video.mov", "720x608", pictures, "-c:v v210");
    default: return std::nullopt;
  }
}

inline Frames packetsOf(const std::filesystem::path& stream) {
  if (stream.extension() != ".mov") return accessUnits(stream);
  Frames packets;
  for (const auto& packet : extractPictures(stream)) packets.emplace_back(packet.begin(), packet.end());
  return packets;
}

/// A source for the whole of the record's duration. Formats without an encoder get noise, which nothing parses.
inline std::shared_ptr<FrameSource> sourceFor(const std::shared_ptr<QormDefaultMetadata>& record) {
  const auto stream = encodedStream(*record, static_cast<int>(record->duration));
  return std::make_shared<FrameSource>(record, stream ? packetsOf(*stream) : Frames{noise(5000, 1), noise(4000, 2)});
}

}  // namespace qorm::test
