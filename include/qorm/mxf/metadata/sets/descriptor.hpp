#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/locator.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

/// Adds to the descriptor that owns it.
class QORM_EXPORT SubDescriptor : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(SubDescriptor)
};

/// Declares that the essence container keeps the constraints of SMPTE ST 379-2.
class QORM_EXPORT ContainerConstraintsSubDescriptor : public SubDescriptor {
  QORM_SET_CLASS(ContainerConstraintsSubDescriptor)
};

/// Describes the essence of a source package.
class QORM_EXPORT GenericDescriptor : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(GenericDescriptor)

  QORM_OPTIONAL_STRONG_REFERENCES(GenericLocator, Locator, Locators, locators, locator)
  QORM_OPTIONAL_STRONG_REFERENCES(SubDescriptor, GenericSubDescriptor, GenericSubDescriptors, genericSubDescriptors,
                                  genericSubDescriptor)
};

/// Describes essence that is held in a file.
class QORM_EXPORT FileDescriptor : public GenericDescriptor {
  QORM_ABSTRACT_SET_CLASS(FileDescriptor)

  QORM_OPTIONAL(std::uint32_t, LinkedTrackID, linkedTrackID)
  QORM_REQUIRED(MXFRational, SampleRate, sampleRate)
  QORM_OPTIONAL(std::int64_t, ContainerDuration, containerDuration)  ///< In units of the sample rate.
  QORM_REQUIRED(KLVKey, EssenceContainer, essenceContainer)
  QORM_OPTIONAL(MXFUID, Codec, codec)
};

/// Describes sound essence.
class QORM_EXPORT SoundDescriptor : public FileDescriptor {
  QORM_SET_CLASS(SoundDescriptor)

  QORM_REQUIRED(MXFRational, AudioSamplingRate, audioSamplingRate, 0, 1)
  QORM_REQUIRED(bool, Locked, locked)
  QORM_OPTIONAL(std::int8_t, AudioReferenceLevel, audioReferenceLevel)
  QORM_OPTIONAL(std::uint8_t, ElectroSpatialFormulation, electroSpatialFormulation)
  QORM_REQUIRED(std::uint32_t, ChannelCount, channelCount)
  QORM_REQUIRED(std::uint32_t, QuantizationBits, quantizationBits)
  QORM_OPTIONAL(std::int8_t, DialNorm, dialNorm)
  QORM_OPTIONAL(KLVKey, SoundEssenceCompression, soundEssenceCompression)
};

/// Describes data essence.
class QORM_EXPORT DataDescriptor : public FileDescriptor {
  QORM_SET_CLASS(DataDescriptor)

  QORM_OPTIONAL(KLVKey, DataEssenceCoding, dataEssenceCoding)
};

/// Describes interleaved essence, with one file descriptor for each track.
class QORM_EXPORT MultipleDescriptor : public FileDescriptor {
  QORM_SET_CLASS(MultipleDescriptor)

  QORM_STRONG_REFERENCES(FileDescriptor, SubDescriptor, subDescriptors, subDescriptor)
};

}  // namespace qorm
