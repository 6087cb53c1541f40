#pragma once

#include <cstdint>

namespace qorm {

enum class QormPictureFormat : std::uint8_t {
  D10 = 1,
  DV,
  MPEGHD,   ///< MPEG-2 long GOP, or MPEG-4 Visual Simple Studio Profile.
  KMProxy,  ///< The disc media's proxy stream.
  BrevanRaw,
  AVC,
  VC3,
  ProRes,
  Uncompressed,
  RZTA,
  HEVC,
};

enum class QormSoundFormat : std::uint8_t {
  D10Sound = 1,  ///< AES3 inside the D-10 content package.
  AES3,
  ALaw,  ///< Only with the proxy picture.
  BWF,
  AAC,
  PrivateAudio,
};

/// The picture format in the low byte, and the sound kind in the next.
using QormEssenceFormat = std::uint32_t;

constexpr QormEssenceFormat makeEssenceFormat(QormPictureFormat picture, QormSoundFormat sound) {
  return static_cast<QormEssenceFormat>(sound) << 8 | static_cast<QormEssenceFormat>(picture);
}

// Neither result need be one of the enumerators.
constexpr QormPictureFormat getPictureFormat(QormEssenceFormat format) {
  return static_cast<QormPictureFormat>(format & 0xFF);
}
constexpr QormSoundFormat getSoundFormat(QormEssenceFormat format) {
  return static_cast<QormSoundFormat>(format >> 8 & 0xFF);
}

/// The codes that are compared as a whole.
namespace QormEssenceFormats {
inline constexpr QormEssenceFormat unset = 0xFFFF;
inline constexpr QormEssenceFormat d10 = makeEssenceFormat(QormPictureFormat::D10, QormSoundFormat::D10Sound);
inline constexpr QormEssenceFormat dv = makeEssenceFormat(QormPictureFormat::DV, QormSoundFormat::AES3);
inline constexpr QormEssenceFormat kmProxy = makeEssenceFormat(QormPictureFormat::KMProxy, QormSoundFormat::ALaw);
}  // namespace QormEssenceFormats

}  // namespace qorm
