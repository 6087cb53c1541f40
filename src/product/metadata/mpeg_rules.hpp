#pragma once

#include <cstdint>

#include <qorm/klv/key.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

#include "util/arithmetic.hpp"

// Profiles, levels and coding labels of MPEG-2, MPEG-4 Simple Studio Profile (SStP), AVC and HEVC. Rules that classify
// answer 0 for what they do not cover; rules that translate throw `util::assertion_failure`.

namespace qorm {

/// The profile_and_level_indication of ISO/IEC 13818-2.
namespace MPEG2ProfileAndLevel {
inline constexpr std::uint16_t mainHigh = 0x44;
inline constexpr std::uint16_t mainHigh1440 = 0x46;
inline constexpr std::uint16_t mainMain = 0x48;
inline constexpr std::uint16_t profile422High = 0x82;
inline constexpr std::uint16_t profile422Main = 0x85;
}  // namespace MPEG2ProfileAndLevel

/// The profile_idc of ITU-T H.264.
namespace AVCProfile {
inline constexpr std::uint8_t cavlc444 = 44;
inline constexpr std::uint8_t baseline = 66;
inline constexpr std::uint8_t main = 77;
inline constexpr std::uint8_t extended = 88;
inline constexpr std::uint8_t high = 100;
inline constexpr std::uint8_t high10 = 110;
inline constexpr std::uint8_t high422 = 122;
inline constexpr std::uint8_t high444 = 244;
}  // namespace AVCProfile

/// The constraint_set3_flag, which marks the intra profiles.
inline constexpr std::uint16_t avcIntraConstraint = 0x10;

// Where an AVC or HEVC stream has its parameter sets (SMPTE ST 381-3).
inline constexpr std::uint8_t inEveryAccessUnit = 0x20;
inline constexpr std::uint8_t inEveryGOP = 0x30;
inline constexpr std::uint8_t constantInEveryAccessUnit = 0xA0;

// Coded content types (SMPTE ST 381). For AVC and HEVC they tell how the two fields are coded.
inline constexpr std::uint8_t progressiveContent = 1;
inline constexpr std::uint8_t interlacedContent = 2;
inline constexpr std::uint8_t interlacedFrameContent = 3;

inline constexpr std::uint32_t macroblockSize = 16;

/// The stored width or height of a picture that shows `size`.
constexpr std::uint32_t toWholeMacroblocks(std::uint32_t size) {
  return static_cast<std::uint32_t>(util::round_up(size, macroblockSize));
}

/// The general_profile_idc of ITU-T H.265.
namespace HEVCProfile {
inline constexpr std::uint8_t main = 1;
inline constexpr std::uint8_t main10 = 2;
inline constexpr std::uint8_t rangeExtensions = 4;
}  // namespace HEVCProfile

namespace HEVCConstraint {
inline constexpr std::uint16_t max12Bit = 0x2000;
inline constexpr std::uint16_t max10Bit = 0x1000;
inline constexpr std::uint16_t max8Bit = 0x0800;
inline constexpr std::uint16_t max422Chroma = 0x0400;
inline constexpr std::uint16_t max420Chroma = 0x0200;
inline constexpr std::uint16_t maxMonochrome = 0x0100;
inline constexpr std::uint16_t intra = 0x0080;
inline constexpr std::uint16_t onePictureOnly = 0x0040;
inline constexpr std::uint16_t lowerBitRate = 0x0020;
inline constexpr std::uint16_t max14Bit = 0x0010;
}  // namespace HEVCConstraint

// The two halves of an AVC or HEVC `profileAndLevel`.
constexpr std::uint8_t getProfile(std::uint16_t profileAndLevel) {
  return static_cast<std::uint8_t>(profileAndLevel >> 8);
}
constexpr std::uint8_t getLevel(std::uint16_t profileAndLevel) { return static_cast<std::uint8_t>(profileAndLevel); }
constexpr std::uint16_t makeProfileAndLevel(std::uint8_t profile, std::uint8_t level) {
  return static_cast<std::uint16_t>(profile << 8 | level);
}

bool isMPEG4SStPCoding(const KLVKey& coding);

/// The lowest of levels 2 to 6 that holds the picture.
std::uint8_t getMPEG4SStPProfileAndLevel(const QormPictureSize& sampledSize, bool progressive,
                                         const QormSubsampling& subsampling, std::uint32_t componentDepth,
                                         const MXFRational& editRate, std::uint32_t bitRate);

const KLVKey& getMPEGPictureEssenceCoding(bool isMPEG4SStP, std::uint16_t profileAndLevel, bool halfHeight);
QormPictureSize getMPEGHDStoredSize(std::uint16_t profileAndLevel, bool progressive, bool halfHeight);
std::uint32_t getMPEGHDStoredHeight(std::uint32_t displayHeight);

/// A label of an AVC-Intra class replaces `bitRate` with its own.
void getAVCProfileFromCoding(const KLVKey& coding, const MXFRational& editRate, std::uint8_t& profile,
                             std::uint16_t& constraint, std::uint32_t& bitRate);
void getAVCProfileAndLevel(const KLVKey& coding, const QormPictureSize& sampledSize, bool progressive,
                           const MXFRational& editRate, std::uint32_t& bitRate, std::uint16_t& profileAndLevel,
                           std::uint16_t& constraint);

/// The level of the AVC-Intra class of `coding`, or else the lowest that holds the picture.
std::uint8_t getAVCLevel(std::uint8_t profile, const QormPictureSize& sampledSize, bool progressive,
                         const MXFRational& editRate, std::uint32_t bitRate, const KLVKey& coding);

const KLVKey& getAVCPictureEssenceCoding(std::uint8_t profile, std::uint16_t constraint,
                                         const QormPictureSize& sampledSize, bool progressive,
                                         const MXFRational& editRate, std::uint32_t bitRate);

/// 50, 100, 200 or 0.
std::uint8_t getAVCIntraClass(const MXFRational& editRate, std::uint32_t bitRate, const QormPictureSize& sampledSize,
                              bool progressive);
std::uint32_t getAVCIntraBitRate(const KLVKey& coding, const MXFRational& editRate);

/// The label that an AVC-Intra class has for this picture, or null.
const KLVKey* findAVCIntraCoding(std::uint8_t intraClass, const QormPictureSize& sampledSize, bool progressive,
                                 const MXFRational& editRate);

const KLVKey& getHEVCPictureEssenceCoding(std::uint8_t profile, std::uint16_t constraint);

QormSubsampling getDefaultSubsampling(bool isMPEG4SStP, std::uint16_t profileAndLevel, std::uint16_t constraint,
                                      bool isRGBOrXYZ, bool isAVC, bool isHEVC);
std::uint8_t getColourSiting(const QormSubsampling& subsampling, std::uint16_t mxfVersion);

}  // namespace qorm
