#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/klv/key.hpp>
#include <qorm/mxf/descriptors/aes3_channel_status.hpp>
#include <qorm/product/metadata/essence_format.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>
#include <qorm/util/timestamp.hpp>
#include <qorm/util/uid.hpp>
#include <qorm/util/umid.hpp>
#include <qorm/util/version.hpp>

namespace qorm {

struct QormIdentification {
  std::wstring companyName;
  std::wstring productName;
  MXFProductVersion productVersion;
  std::wstring versionString;
  MXFUID productUID = MXFUID::zero();

  bool operator==(const QormIdentification&) const = default;
};

/// The getters of `QormMasterMetadata`:
///
///     FIELD(type, getter, field of QormDefaultMetadata, its default)
///     COMPUTED(type, getter, (parameters), (arguments))
// clang-format off
#define QORM_MASTER_METADATA_GETTERS(FIELD, COMPUTED)                                                                  \
  /* Major in the high byte, minor in the low. */                                                                      \
  FIELD(std::uint16_t, getVersion, version, {})                                                                        \
  /* The application that last wrote the file. */                                                                      \
  FIELD(QormIdentification, getIdentification, identification, {})                                                     \
  FIELD(MXFTimestamp, getCreationDate, creationDate, MXFTimestamp::zero())                                             \
  FIELD(MXFTimestamp, getModificationDate, modificationDate, MXFTimestamp::zero())                                     \
  FIELD(QormEssenceFormat, getEssenceFormat, essenceFormat, QormEssenceFormats::unset)                                 \
  FIELD(UMID, getMaterialPackageUID, materialPackageUID, UMID::zero())                                                 \
  FIELD(UMID, getSourcePackageUID, sourcePackageUID, UMID::zero())                                                     \
  FIELD(std::wstring, getSourcePackageName, sourcePackageName, {})                                                     \
  FIELD(MXFRational, getEditRate, editRate, {})                                                                        \
  /* The non-real-time XML as UTF-8, and the low byte that marks its payload scheme (00h or 20h). */                   \
  FIELD(std::string, getXMLMetadata, xmlMetadata, {})                                                                  \
  FIELD(std::uint32_t, getXMLMetadataSchemeByte, xmlMetadataSchemeByte, 0x20)                                          \
  /* Bits per second; the maximum for AVC and HEVC. */                                                                 \
  FIELD(std::uint32_t, getBitRate, bitRate, {})                                                                        \
  FIELD(bool, isProgressive, progressive, {})                                                                          \
  /* The sampled size is the displayed one too. */                                                                     \
  FIELD(QormPictureSize, getSampledSize, sampledSize, {})                                                              \
  FIELD(QormPictureSize, getStoredSize, storedSize, {})                                                                \
  FIELD(QormPictureSize, getActiveSize, activeSize, {})                                                                \
  FIELD(QormVideoLineMap, getVideoLineMap, videoLineMap, {})                                                           \
  FIELD(MXFRational, getAspectRatio, aspectRatio, {})                                                                  \
  FIELD(bool, isRGB, rgb, {})                                                                                          \
  FIELD(bool, isXYZ, xyz, {})                                                                                          \
  FIELD(std::uint32_t, getComponentDepth, componentDepth, {})                                                          \
  FIELD(std::uint32_t, getAlphaSamplingDepth, alphaSamplingDepth, {})                                                  \
  FIELD(QormSubsampling, getSubsampling, subsampling, {})                                                              \
  FIELD(KLVKey, getCaptureGamma, captureGamma, {})                                                                     \
  FIELD(KLVKey, getColourPrimaries, colourPrimaries, {})                                                               \
  FIELD(KLVKey, getCodingEquations, codingEquations, {})                                                               \
  /* The MPEGHD picture is MPEG-4 Visual Simple Studio Profile, not MPEG-2. */                                         \
  FIELD(bool, isMPEG4SStP, mpeg4SStP, {})                                                                              \
  FIELD(bool, isSingleSequence, singleSequence, {})                                                                    \
  FIELD(bool, isConstantB, constantB, {})                                                                              \
  FIELD(bool, isLowDelay, lowDelay, {})                                                                                \
  FIELD(bool, isClosedGOP, closedGOP, {})                                                                              \
  FIELD(bool, isIdenticalGOP, identicalGOP, {})                                                                        \
  /* 1 for intra-only coding. */                                                                                       \
  FIELD(std::uint16_t, getMaxGOP, maxGOP, {})                                                                          \
  FIELD(std::uint16_t, getBPictureCount, bPictureCount, {})                                                            \
  /* MPEG-2, MPEG-4: the profile-and-level byte. AVC, HEVC: the profile in the high byte, the level in the low. */     \
  /* VC-3: the compression ID. ProRes: 1 (proxy) to 6 (4444 XQ). RAW, R-ZTA: the code of the coding label. */          \
  FIELD(std::uint16_t, getProfileAndLevel, profileAndLevel, {})                                                        \
  /* AVC and HEVC. */                                                                                                  \
  FIELD(std::uint16_t, getProfileConstraint, profileConstraint, {})                                                    \
  FIELD(std::uint8_t, getDecodingDelay, decodingDelay, {})                                                             \
  FIELD(std::uint8_t, getMaximumRefFrames, maximumRefFrames, {})                                                       \
  FIELD(std::uint8_t, getSequenceParameterSetFlag, sequenceParameterSetFlag, 0xFF)                                     \
  FIELD(std::uint8_t, getPictureParameterSetFlag, pictureParameterSetFlag, 0xFF)                                       \
  /* HEVC alone. */                                                                                                    \
  FIELD(std::uint8_t, getTier, tier, {})                                                                               \
  FIELD(std::uint8_t, getVideoParameterSetFlag, videoParameterSetFlag, {})                                             \
  FIELD(std::uint8_t, getCTUSize, ctuSize, {})                                                                         \
  FIELD(std::uint8_t, getTileUniformSpacingFlag, tileUniformSpacingFlag, {})                                           \
  FIELD(std::uint8_t, getTileColumnsMinus1, tileColumnsMinus1, {})                                                     \
  FIELD(std::uint8_t, getTileRowsMinus1, tileRowsMinus1, {})                                                           \
  FIELD(std::vector<std::uint16_t>, getTileWidthMinus1, tileWidthMinus1, {})                                           \
  FIELD(std::vector<std::uint16_t>, getTileHeightMinus1, tileHeightMinus1, {})                                         \
  /* The picture has half the lines of a 1080-line one. */                                                             \
  FIELD(bool, isHalfHeight, halfHeight, {})                                                                            \
  FIELD(std::uint32_t, getAudioChannelCount, audioChannelCount, {})                                                    \
  FIELD(std::uint32_t, getQuantizationBits, quantizationBits, {})                                                      \
  /* With 0 the tracks follow from the sound kind; otherwise their channels must add up to the clip's. */              \
  COMPUTED(std::uint32_t, getAudioTrackCount, (), ())                                                                  \
  COMPUTED(std::uint32_t, getAudioTrackChannelCount, (std::uint32_t track), (track))                                   \
  /* Channels are counted across the tracks, in track order. */                                                        \
  COMPUTED(MXFRational, getAudioSamplingRate, (std::uint32_t channel), (channel))                                      \
  COMPUTED(AES3ChannelStatusData, getAES3ChannelStatus, (std::uint32_t channel), (channel))                            \
  FIELD(bool, hasANCData, ancData, {})                                                                                 \
  FIELD(bool, isDropFrame, dropFrame, {})                                                                              \
  /* A frame count. */                                                                                                 \
  FIELD(std::int64_t, getStartTimecode, startTimecode, {})                                                             \
  FIELD(std::int64_t, getOrigin, origin, {})                                                                           \
  /* The edit units that the container holds beyond origin and duration. */                                            \
  FIELD(std::int64_t, getContainerDuration, containerDuration, {})                                                     \
  /* -1 if unknown. */                                                                                                 \
  FIELD(std::int64_t, getDuration, duration, -1)                                                                       \
  FIELD(std::uint32_t, getIndexSID, indexSID, {})                                                                      \
  FIELD(std::uint32_t, getBodySID, bodySID, {})                                                                        \
  /* The opaque look-up tables of the look-control sub-descriptor. */                                                  \
  FIELD(std::vector<util::Bytes>, getLUTs, luts, {})
// clang-format on

/// The flat description of one clip, from which a whole header-metadata model is built. A value that is zero (a
/// rational whose denominator is) counts as not given, and the builder derives it. Getters must answer alike each time.
class QORM_EXPORT QormMasterMetadata {
 public:
  virtual ~QormMasterMetadata();

#define QORM_FIELD(Type, getter, field, initial) virtual Type getter() const = 0;
#define QORM_COMPUTED(Type, getter, parameters, arguments) virtual Type getter parameters const = 0;
  QORM_MASTER_METADATA_GETTERS(QORM_FIELD, QORM_COMPUTED)
#undef QORM_FIELD
#undef QORM_COMPUTED
};

/// Master metadata held in public fields.
class QORM_EXPORT QormDefaultMetadata : public QormMasterMetadata {
 public:
#define QORM_FIELD(Type, getter, field, initial) \
  Type field = initial;                          \
  Type getter() const override { return field; }
#define QORM_COMPUTED(Type, getter, parameters, arguments) Type getter parameters const override;
  QORM_MASTER_METADATA_GETTERS(QORM_FIELD, QORM_COMPUTED)
#undef QORM_FIELD
#undef QORM_COMPUTED

  // Past the end of these lists the getters answer 0, 0/1 and the default status.
  std::vector<std::uint32_t> audioTrackChannelCounts;
  std::vector<MXFRational> audioSamplingRates;
  std::vector<AES3ChannelStatusData> aes3ChannelStatus;
};

struct QormMetadataModelOptions {
  /// Describe AVC-Intra too by a CDCI descriptor and an AVC sub-descriptor, not by an MPEG video descriptor.
  bool alwaysCDCIForAVC = false;
};

}  // namespace qorm
