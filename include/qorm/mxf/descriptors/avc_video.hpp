#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// The coding parameters of AVC (ITU-T H.264).
class QORM_EXPORT AVCVideoSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(AVCVideoSubDescriptor)

  QORM_OPTIONAL(bool, ConstantBPicture, constantBPicture)
  QORM_OPTIONAL(std::uint8_t, CodedContentKind, codedContentKind)
  QORM_OPTIONAL(bool, ClosedGOP, closedGOP)
  QORM_OPTIONAL(bool, IdenticalGOP, identicalGOP)
  QORM_OPTIONAL(std::uint16_t, MaxGOP, maxGOP)                  ///< In pictures.
  QORM_OPTIONAL(std::uint16_t, BPictureCount, bPictureCount)    ///< The most in a row.
  QORM_OPTIONAL(std::uint32_t, MaximumBitRate, maximumBitRate)  ///< Bits per second.
  QORM_OPTIONAL(std::uint32_t, AverageBitRate, averageBitRate)  ///< Bits per second.
  QORM_OPTIONAL(std::uint8_t, Profile, profile)
  QORM_OPTIONAL(std::uint8_t, ProfileConstraint, profileConstraint)
  QORM_OPTIONAL(std::uint8_t, Level, level)
  QORM_REQUIRED(std::uint8_t, DecodingDelay, decodingDelay)  ///< In pictures.
  QORM_OPTIONAL(std::uint8_t, MaximumRefFrames, maximumRefFrames)
  QORM_OPTIONAL(std::uint8_t, SequenceParameterSetFlag, sequenceParameterSetFlag)
  QORM_OPTIONAL(std::uint8_t, PictureParameterSetFlag, pictureParameterSetFlag)
};

}  // namespace qorm
