#pragma once

// What the sample descriptions of a track add to the master metadata.

#include <memory>

#include <qorm/mxf/descriptors/mp4_video.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

#include "mp4/reader/track.hpp"

namespace qorm {

/// The two halves of the essence format until a sample entry sets them.
inline constexpr QormPictureFormat noPictureFormat = getPictureFormat(QormEssenceFormats::unset);
inline constexpr QormSoundFormat noSoundFormat = getSoundFormat(QormEssenceFormats::unset);

/// Sets the picture fields of `metadata`, over what earlier tracks and entries have set. Each AVC or HEVC entry
/// replaces `subDescriptor`.
/// @throws std::invalid_argument for monochrome pictures.
void describeVideoTrack(const MP4Track& track, QormDefaultMetadata& metadata,
                        std::shared_ptr<MP4VideoSubDescriptor>& subDescriptor);

/// Adds one audio track to `metadata` for each entry.
/// @throws util::assertion_failure for a format that is not supported.
void describeAudioTrack(const MP4Track& track, QormDefaultMetadata& metadata);

}  // namespace qorm
