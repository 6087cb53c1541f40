#pragma once

// The clips that several layers are tested on, all 625-line at 25 frames a second with a 48 kHz tone.

#include <string>

#include "support/media.hpp"

namespace qorm::test {

inline const std::string toneInput = "-f lavfi -i sine=r=48000 ";
inline const std::string pictureAndToneInput = "-f lavfi -i testsrc=s=720x576:r=25 " + toneInput;

/// 50 frames of MPEG-2 in groups of 12, with 16-bit stereo.
inline std::filesystem::path op1aClip() {
  return clip("op1a.mxf",
              pictureAndToneInput + "-t 2 -c:v mpeg2video -g 12 -bf 2 -pix_fmt yuv420p -b:v 5M -c:a pcm_s16le -ac 2");
}

/// As `op1aClip`, but 600 frames in three body partitions.
inline std::filesystem::path longClip() {
  return clip("long.mxf",
              pictureAndToneInput + "-t 24 -c:v mpeg2video -g 12 -bf 2 -pix_fmt yuv420p -b:v 1M -c:a pcm_s16le -ac 2");
}

/// 25 frames of MPEG-2 HD 4:2:2 at 50 Mbit/s from 10:00:00:00 on, with 24-bit mono.
inline std::filesystem::path hdClip() {
  return clip("hd.mxf",
              "-f lavfi -i testsrc2=s=1920x1080:r=25:d=1 -f lavfi -i sine=r=48000:d=1 -c:v mpeg2video -pix_fmt yuv422p "
              "-b:v 50M -minrate 50M -maxrate 50M -bufsize 17825792 -g 12 -bf 2 -flags +ildct+ilme -top 1 "
              "-c:a pcm_s24le -timecode 10:00:00:00");
}

/// 50 frames of AVC in groups of 12, with 24-bit stereo.
inline std::filesystem::path avcClip() {
  return clip("avc.mxf", pictureAndToneInput + "-t 2 -c:v libx264 -pix_fmt yuv420p -g 12 -c:a pcm_s24le -ac 2");
}

/// ffmpeg's arguments for 25 frames of D-10 at 50 Mbit/s, up to those for the sound and the container.
inline const std::string d10Arguments =
    "-f lavfi -i testsrc2=s=720x608:r=25 " + toneInput +
    "-t 1 -c:v mpeg2video -pix_fmt yuv422p -g 1 -flags +ildct+low_delay -dc 10 -intra_vlc 1 "
    "-non_linear_quant 1 -qmax 12 -qmin 1 -ps 1 -top 1 -b:v 50M -minrate 50M -maxrate 50M "
    "-bufsize 2000000 -rc_init_occupancy 2000000 ";

/// That, with 16-bit mono.
inline std::filesystem::path d10Clip() {
  return clip("d10.mxf", d10Arguments + "-c:a pcm_s16le -fflags +bitexact -f mxf_d10");
}

/// One second of 16-bit mono, wrapped as a single element.
inline std::filesystem::path soundAtomClip() {
  return clip("atoma.mxf", toneInput + "-t 1 -c:a pcm_s16le -f mxf_opatom");
}

/// ffmpeg's arguments for long-GOP MPEG-2 with 16-bit mono.
inline std::string mpeg2Arguments(int seconds) {
  return "-f lavfi -i testsrc2=s=720x576:r=25 " + toneInput + "-t " + std::to_string(seconds) +
         " -c:v mpeg2video -c:a pcm_s16le -fflags +bitexact";
}

/// From ten seconds on, it has several body partitions.
inline std::filesystem::path mpeg2Clip(int seconds = 1) { return clip("mpeg2.mxf", mpeg2Arguments(seconds)); }

/// Written to a pipe, so its header partition stays open and incomplete.
inline std::filesystem::path streamedMPEG2Clip() { return clip("streamed.mxf", mpeg2Arguments(1) + " -f mxf - >"); }

/// Five frames of DV, without sound.
inline std::filesystem::path dvClip() {
  return clip("dv.mxf", "-f lavfi -i testsrc2=s=720x576:r=25 -t 0.2 -c:v dvvideo -pix_fmt yuv420p -fflags +bitexact");
}

}  // namespace qorm::test
