#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/descriptors/aes3_channel_status.hpp>
#include <qorm/mxf/metadata/sets/descriptor.hpp>
#include <qorm/util/timestamp.hpp>

namespace qorm {

/// PCM sound as Broadcast Wave samples (SMPTE ST 382).
class QORM_EXPORT WaveAudioDescriptor : public SoundDescriptor {
  QORM_SET_CLASS(WaveAudioDescriptor)

  QORM_REQUIRED(std::uint16_t, BlockAlign, blockAlign)  ///< Bytes of one sample of all channels.
  QORM_OPTIONAL(std::uint8_t, SequenceOffset, sequenceOffset)
  QORM_REQUIRED(std::uint32_t, AverageBytesPerSecond, averageBytesPerSecond)
  QORM_OPTIONAL(KLVKey, ChannelAssignment, channelAssignment)
  QORM_OPTIONAL(std::uint32_t, PeakEnvelopeVersion, peakEnvelopeVersion)
  QORM_OPTIONAL(std::uint32_t, PeakEnvelopeFormat, peakEnvelopeFormat)
  QORM_OPTIONAL(std::uint32_t, PointsPerPeakValue, pointsPerPeakValue)
  QORM_OPTIONAL(std::uint32_t, PeakEnvelopeBlockSize, peakEnvelopeBlockSize)
  QORM_OPTIONAL(std::uint32_t, PeakChannels, peakChannels)
  QORM_OPTIONAL(std::uint32_t, PeakFrames, peakFrames)
  QORM_OPTIONAL(std::int64_t, PeakOfPeaksPosition, peakOfPeaksPosition)
  QORM_OPTIONAL(MXFTimestamp, PeakEnvelopeTimestamp, peakEnvelopeTimestamp)
  QORM_OPTIONAL(util::Bytes, PeakEnvelopeDataStream, peakEnvelopeDataStream)
};

/// PCM sound in AES3 form (SMPTE ST 382).
class QORM_EXPORT AES3AudioDescriptor : public WaveAudioDescriptor {
  QORM_SET_CLASS(AES3AudioDescriptor)

  QORM_OPTIONAL(std::uint8_t, Emphasis, emphasis)
  QORM_OPTIONAL(std::uint16_t, BlockStartOffset, blockStartOffset)
  QORM_OPTIONAL(std::uint8_t, AuxiliaryBitsMode, auxiliaryBitsMode)
  QORM_OPTIONAL(util::Bytes, ChannelStatusDataMode, channelStatusDataMode)  ///< One for each channel.
  QORM_OPTIONAL(std::vector<AES3ChannelStatusData>, FixedChannelStatusData,
                fixedChannelStatusData)  ///< One for each channel.
};

}  // namespace qorm
