#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

namespace qorm {

/// Picture essence coded as an MPEG elementary stream.
class QORM_EXPORT MPEGVideoDescriptor : public CDCIPictureDescriptor {
  QORM_SET_CLASS(MPEGVideoDescriptor)

  QORM_OPTIONAL(bool, SingleSequence, singleSequence)
  QORM_OPTIONAL(bool, ConstantBFrames, constantBFrames)
  QORM_OPTIONAL(std::uint8_t, CodedContentType, codedContentType)  ///< 1 progressive, 2 interlaced.
  QORM_OPTIONAL(bool, LowDelay, lowDelay)
  QORM_OPTIONAL(bool, ClosedGOP, closedGOP)
  QORM_OPTIONAL(bool, IdenticalGOP, identicalGOP)
  QORM_OPTIONAL(std::uint16_t, MaxGOP, maxGOP)                ///< In pictures.
  QORM_OPTIONAL(std::uint16_t, BPictureCount, bPictureCount)  ///< The most in a row.
  QORM_OPTIONAL(std::uint32_t, BitRate, bitRate)              ///< Bits per second.
  QORM_OPTIONAL(std::uint8_t, ProfileAndLevel, profileAndLevel)
};

/// The coding parameters of MPEG-4 Visual (ISO/IEC 14496-2).
class QORM_EXPORT MPEG4VideoSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(MPEG4VideoSubDescriptor)

  QORM_OPTIONAL(bool, SingleSequence, singleSequence)
  QORM_OPTIONAL(bool, ConstantBVOPs, constantBVOPs)
  QORM_OPTIONAL(std::uint8_t, CodedContentType, codedContentType)  ///< 1 progressive, 2 interlaced.
  QORM_OPTIONAL(bool, LowDelay, lowDelay)
  QORM_OPTIONAL(bool, ClosedGOV, closedGOV)
  QORM_OPTIONAL(bool, IdenticalGOV, identicalGOV)
  QORM_OPTIONAL(std::uint16_t, MaxGOV, maxGOV)  ///< In pictures.
  QORM_OPTIONAL(std::uint16_t, BVOPCount, bVOPCount)
  QORM_OPTIONAL(std::uint32_t, BitRate, bitRate)  ///< Bits per second.
  QORM_OPTIONAL(std::uint8_t, ProfileAndLevel, profileAndLevel)
};

}  // namespace qorm
