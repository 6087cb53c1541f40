#pragma once

#include <array>
#include <cstdint>

#include <qorm/product/metadata/essence_format.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

namespace MXFSupportedEditRates {

inline constexpr MXFRational fps23_98{24000, 1001};
inline constexpr MXFRational fps24{24, 1};
inline constexpr MXFRational fps25{25, 1};
inline constexpr MXFRational fps29_97{30000, 1001};
inline constexpr MXFRational fps30{30, 1};
inline constexpr MXFRational fps47_95{48000, 1001};
inline constexpr MXFRational fps48{48, 1};
inline constexpr MXFRational fps50{50, 1};
inline constexpr MXFRational fps59_94{60000, 1001};
inline constexpr MXFRational fps60{60, 1};
inline constexpr MXFRational fps100{100, 1};
inline constexpr MXFRational fps119_88{120000, 1001};
inline constexpr MXFRational fps120{120, 1};

inline constexpr std::array all{fps23_98, fps24,    fps25, fps29_97, fps30,     fps47_95, fps48,
                                fps50,    fps59_94, fps60, fps100,   fps119_88, fps120};
inline constexpr std::array standardDefinition{fps25, fps29_97};
inline constexpr std::array kmProxy{fps23_98, fps25, fps29_97};
inline constexpr std::array highDefinition{fps23_98, fps24, fps25, fps29_97, fps30, fps50, fps59_94, fps60};
inline constexpr std::array upTo60{fps23_98, fps24, fps25, fps29_97, fps30, fps47_95, fps48, fps50, fps59_94, fps60};
/// The rates at which two frames share a timecode.
inline constexpr std::array doubleRates{fps47_95, fps48, fps50, fps59_94, fps60};

}  // namespace MXFSupportedEditRates

/// The sampling rate of a channel for which none is given.
inline constexpr MXFRational zeroRate{0, 1};
inline constexpr MXFRational samplingRate8kHz{8000, 1};
inline constexpr MXFRational samplingRate48kHz{48000, 1};

constexpr bool isGiven(const MXFRational& samplingRate) {
  return samplingRate.numerator != 0 && samplingRate.denominator != 0;
}

/// `samplingRate` if it is given, else the rate of the format's sound kind.
/// @throws util::assertion_failure if the kind has no rate of its own, as AAC has not.
MXFRational getDefaultAudioSamplingRate(QormEssenceFormat format, const MXFRational& samplingRate);

/// The content package rate byte of SMPTE ST 326; 0 for an edit rate that is not supported.
std::uint8_t getContentPackageRate(const MXFRational& editRate);

/// The bytes of an edit unit at the edit rate rounded up.
/// @throws util::assertion_failure unless both rates are positive.
std::uint32_t getEditUnitByteCountForBitRate(const MXFRational& editRate, std::uint32_t bitRate);

/// The bit rate of edit units of `byteCount` bytes at the edit rate rounded up; 0 unless that is a positive 32-bit
/// number.
std::uint32_t getBitRateForEditUnitByteCount(const MXFRational& editRate, std::uint32_t byteCount);

}  // namespace qorm
