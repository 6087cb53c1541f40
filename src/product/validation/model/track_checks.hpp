#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/package.hpp>
#include <qorm/product/validation/mode.hpp>

#include "mxf/dm/packages.hpp"
#include "product/validation/model/reporter.hpp"

namespace qorm {

/// What all timeline tracks of a package must agree on.
struct Timeline {
  MXFRational editRate;
  std::int64_t origin = 0;
  std::int64_t duration = unknownDuration;
};

/// The tracks that a package must have: timecode, picture, sound, data and descriptive metadata, in this order.
struct TrackLayout {
  static constexpr std::uint64_t firstSoundTrack = 2;

  std::uint64_t firstDataTrack() const { return firstSoundTrack + soundTracks; }
  std::uint64_t firstDMTrack() const { return firstDataTrack() + dataTracks; }
  std::uint64_t trackCount() const { return firstDMTrack() + dmTracks; }

  std::uint64_t soundTracks = 0;
  std::uint64_t dataTracks = 0;
  std::uint64_t dmTracks = 0;
};

struct PackageExpectations {
  TrackLayout layout;
  Timeline timeline;
  UMID sourceReference = UMID::zero();  ///< The package that the clips must name.
  bool needsText = false;               ///< A descriptive metadata track must carry UTF-8 text.
};

/// Whether the track has a segment with this data definition.
bool hasDataDefinition(const Track& track, const KLVKey& dataDefinition);

/// The timeline of `track`, whose duration stays unknown, with a finding, if the track does not tell it.
Timeline readTimelineTrackFacts(const TimelineTrack* track, const MetadataReporter& reporter);

/// Tracks beyond those of the layout are counted but not examined.
void checkPackageTracks(const GenericPackage* package, const PackageExpectations& expected,
                        QormValidationMode::Enum mode, const MetadataReporter& reporter);

}  // namespace qorm
