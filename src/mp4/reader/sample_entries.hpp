#pragma once

// What the sample descriptions of a track add to the master metadata.

#include <cstdint>
#include <memory>
#include <optional>

#include <qorm/mxf/descriptors/mp4_video.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

#include "mp4/reader/track.hpp"

namespace qorm {

/// The two halves of the essence format until a sample entry sets them.
inline constexpr QormPictureFormat noPictureFormat = getPictureFormat(QormEssenceFormats::unset);
inline constexpr QormSoundFormat noSoundFormat = getSoundFormat(QormEssenceFormats::unset);

/// What the picture descriptor of the model holds beyond what it is built with from the master metadata.
struct PictureAmendments {
  std::shared_ptr<MP4VideoSubDescriptor> subDescriptor;  ///< That of the last AVC or HEVC entry.
  /// That of the last entry, where it tells which field comes first in time; the model gives 1 otherwise.
  std::optional<std::uint8_t> fieldDominance;
};

/// Sets the picture fields of `metadata`, and `amendments`, over what earlier tracks and entries have set.
/// @throws std::invalid_argument for monochrome pictures.
void describeVideoTrack(const MP4Track& track, QormDefaultMetadata& metadata, PictureAmendments& amendments);

/// Adds one audio track to `metadata` for each entry.
/// @throws util::assertion_failure for a format that is not supported.
void describeAudioTrack(const MP4Track& track, QormDefaultMetadata& metadata);

}  // namespace qorm
