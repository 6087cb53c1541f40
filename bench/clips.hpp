#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "support/media.hpp"

namespace qorm::bench {

/// MPEG-2 at 25 frames a second with 48 kHz sound, wrapped by ffmpeg.
struct Clip {
  /// Makes the file if need be. Two seconds of pictures are coded, and repeated.
  std::filesystem::path path() const {
    const auto pictures = test::clip("pictures.m2v", std::string(coding) + " -t 2 -c:v mpeg2video -g 12 -bf 2");
    const auto looped = test::clip("pictures.mov", "-fflags +genpts -i " + test::quote(pictures) + " -c copy");
    return test::clip("clip.mxf", "-stream_loop " + std::to_string(seconds / 2 - 1) + " -i " + test::quote(looped) +
                                      " -f lavfi -i sine=r=48000:d=" + std::to_string(seconds) + " -map 0 -c:v copy " +
                                      sound);
  }

  constexpr std::int64_t editUnits() const { return 25 * seconds; }
  constexpr Clip lasting(std::int64_t otherSeconds) const { return {coding, sound, otherSeconds}; }

  const char* coding;
  const char* sound;
  std::int64_t seconds;
};

inline constexpr Clip gigabyteClip{
    "-f lavfi -i testsrc2=s=1920x1080:r=25 -pix_fmt yuv422p -b:v 50M -minrate 50M -maxrate 50M -bufsize 17825792",
    "-map 1 -map 1 -c:a pcm_s24le", 160};
inline constexpr Clip hundredMegabyteClip = gigabyteClip.lasting(16);

/// Its edit units are so small that the work for each outweighs moving its bytes.
inline constexpr Clip hourClip{"-f lavfi -i testsrc=s=352x288:r=25 -q:v 12", "-map 1 -c:a pcm_s16le", 3600};
inline constexpr Clip minuteClip = hourClip.lasting(60);
/// 270,000 edit units.
inline constexpr Clip threeHourClip = hourClip.lasting(10800);

}  // namespace qorm::bench
