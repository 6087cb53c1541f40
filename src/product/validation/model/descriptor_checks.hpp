#pragma once

// The checks of the source package's descriptors. A null descriptor breaks a precondition. `container` is the essence
// container that the descriptor must name.

#include <cstdint>
#include <vector>

#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

#include "product/validation/metadata_validator.hpp"
#include "product/validation/model/track_checks.hpp"

namespace qorm {

struct TrackRecord {
  bool operator==(const TrackRecord&) const = default;

  KLVKey dataDefinition;
  std::uint32_t trackID = 0;
};

/// What the rest of the model tells about its descriptors.
struct DescriptorContext {
  bool isStandardMode() const { return mode == QormValidationMode::STANDARD; }

  MetadataReporter reporter;  ///< Without a subject.
  QormValidationMode::Enum mode;
  std::uint16_t prefaceVersion;
  Timeline timeline;
  std::vector<TrackRecord> trackRecords;  ///< The tracks that no descriptor has claimed yet.
};

/// The sample rate is not judged if the denominator of `editRate` is 0. Unless `dataDefinition` is all zero, the
/// descriptor must be linked to a track of that kind, which it then claims.
void checkFileDescriptor(const FileDescriptor* descriptor, const MXFRational& editRate, const KLVKey& container,
                         const KLVKey& dataDefinition, DescriptorContext& context);

void checkPictureDescriptor(const PictureDescriptor* descriptor, const KLVKey& container, DescriptorContext& context);
void checkRGBAPictureDescriptor(const RGBAPictureDescriptor& descriptor, const MetadataReporter& reporter);

/// Includes `checkPictureDescriptor`. HEVC, and AVC other than intra-coded HD, set `expectation` to `TEXT_REQUIRED`.
/// @throws util::assertion_failure for a profile that has no coding label.
void checkMPEGPictureDescriptor(const PictureDescriptor* descriptor, const KLVKey& container,
                                QormMetadataValidator::Expectation& expectation, DescriptorContext& context);

void checkD10SoundDescriptor(const SoundDescriptor* descriptor, const KLVKey& container, DescriptorContext& context);
void checkProxySoundDescriptor(const SoundDescriptor* descriptor, const KLVKey& container, DescriptorContext& context);

// All sound tracks of a file must share `referenceQuantizationBits`.
void checkAES3AudioDescriptor(const AES3AudioDescriptor* descriptor, const KLVKey& container,
                              std::uint32_t referenceQuantizationBits, DescriptorContext& context);
void checkWaveAudioDescriptor(const WaveAudioDescriptor* descriptor, const KLVKey& container,
                              std::uint32_t referenceQuantizationBits, DescriptorContext& context);

}  // namespace qorm
