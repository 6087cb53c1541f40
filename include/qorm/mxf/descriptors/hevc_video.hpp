#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// The coding parameters of HEVC (ITU-T H.265).
class QORM_EXPORT HEVCVideoSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(HEVCVideoSubDescriptor)

  QORM_REQUIRED(std::uint8_t, DecodingDelay, decodingDelay)  ///< In pictures.
  QORM_OPTIONAL(bool, ConstantBPicture, constantBPicture)
  QORM_OPTIONAL(std::uint8_t, CodedContentKind, codedContentKind)
  QORM_OPTIONAL(bool, ClosedGOP, closedGOP)
  QORM_OPTIONAL(bool, IdenticalGOP, identicalGOP)
  QORM_OPTIONAL(std::uint16_t, MaxGOP, maxGOP)                      ///< In pictures.
  QORM_OPTIONAL(std::uint16_t, MaxBPictureCount, maxBPictureCount)  ///< The most in a row.
  QORM_OPTIONAL(std::uint32_t, MaximumBitRate, maximumBitRate)      ///< Bits per second.
  QORM_OPTIONAL(std::uint32_t, AverageBitRate, averageBitRate)      ///< Bits per second.
  QORM_OPTIONAL(std::uint8_t, Profile, profile)
  QORM_OPTIONAL(std::uint16_t, ProfileConstraint, profileConstraint)
  QORM_OPTIONAL(std::uint8_t, Level, level)
  QORM_OPTIONAL(std::uint8_t, Tier, tier)
  QORM_OPTIONAL(std::uint8_t, MaximumRefFrames, maximumRefFrames)
  QORM_OPTIONAL(std::uint8_t, VideoParameterSetFlag, videoParameterSetFlag)
  QORM_OPTIONAL(std::uint8_t, SequenceParameterSetFlag, sequenceParameterSetFlag)
  QORM_OPTIONAL(std::uint8_t, PictureParameterSetFlag, pictureParameterSetFlag)
  QORM_OPTIONAL(std::uint8_t, CTUSize, ctuSize)
  QORM_OPTIONAL(bool, TileUniformSpacingFlag, tileUniformSpacingFlag)
  QORM_OPTIONAL(std::uint8_t, TileColumnsMinus1, tileColumnsMinus1)
  QORM_OPTIONAL(std::uint8_t, TileRowsMinus1, tileRowsMinus1)
  QORM_OPTIONAL(std::vector<std::uint16_t>, TileWidthMinus1, tileWidthMinus1)
  QORM_OPTIONAL(std::vector<std::uint16_t>, TileHeightMinus1, tileHeightMinus1)
};

}  // namespace qorm
