#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/descriptor.hpp>

namespace qorm {

/// MPEG-coded sound. For AAC it owns an `AACAudioSubDescriptor`.
class QORM_EXPORT MPEGAudioDescriptor : public SoundDescriptor {
  QORM_SET_CLASS(MPEGAudioDescriptor)

  QORM_OPTIONAL(std::uint32_t, BitRate, bitRate)  ///< Bits per second.
  QORM_OPTIONAL(KLVKey, ChannelAssignment, channelAssignment)
};

/// Codes of the audio specific configuration (ISO/IEC 14496-3).
class QORM_EXPORT AACAudioSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(AACAudioSubDescriptor)

  QORM_OPTIONAL(std::uint8_t, SamplingFrequency, samplingFrequency)  ///< The index, not hertz.
  QORM_OPTIONAL(std::uint8_t, ChannelConfiguration, channelConfiguration)
};

}  // namespace qorm
