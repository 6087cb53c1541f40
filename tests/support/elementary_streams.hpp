#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "support/media.hpp"

namespace qorm::test {

/// A test pattern at 25 pictures a second, as an elementary stream; the extension of `name` says of which kind.
inline std::filesystem::path videoStream(const std::string& name, const std::string& size, int pictures,
                                         const std::string& options) {
  return clip(name, "-f lavfi -i testsrc2=r=25:s=" + size + " -frames:v " + std::to_string(pictures) + " " + options);
}

inline std::filesystem::path avcStream(int pictures, const std::string& x264Parameters,
                                       const std::string& options = "-pix_fmt yuv420p") {
  return videoStream("video.h264", "320x180", pictures,
                     options + " -c:v libx264 -x264-params log=-1:" + x264Parameters);
}

inline std::filesystem::path hevcStream(int pictures, const std::string& x265Parameters,
                                        const std::string& options = "-pix_fmt yuv420p") {
  return videoStream("video.hevc", "320x180", pictures,
                     options + " -c:v libx265 -x265-params log-level=none:" + x265Parameters);
}

/// The access units of an elementary stream, in coded order.
inline std::vector<std::vector<std::uint8_t>> accessUnits(const std::filesystem::path& stream) {
  const auto bytes = readFile(stream);
  std::vector<std::vector<std::uint8_t>> units;
  const auto* next = bytes.data();
  for (const auto size : probeNumbers(stream, "packet=size")) {
    units.emplace_back(next, next + size);
    next += size;
  }
  return units;
}

}  // namespace qorm::test
