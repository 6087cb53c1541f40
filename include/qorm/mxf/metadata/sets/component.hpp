#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/metadata/sets/metadata_object.hpp>
#include <qorm/util/umid.hpp>

namespace qorm {

/// A stretch of a track.
class QORM_EXPORT Component : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(Component)

  QORM_REQUIRED(KLVKey, DataDefinition, dataDefinition)
  QORM_OPTIONAL(std::int64_t, Duration, duration)  ///< In edit units.
};

/// An empty stretch. It is no segment, so only a sequence can hold it.
class QORM_EXPORT Filler : public Component {
  QORM_SET_CLASS(Filler)
};

/// What a track can hold.
class QORM_EXPORT Segment : public Component {
  QORM_ABSTRACT_SET_CLASS(Segment)
};

/// Components, one after another.
class QORM_EXPORT Sequence : public Segment {
  QORM_SET_CLASS(Sequence)

  QORM_STRONG_REFERENCES(Component, Component, components, component)
};

/// Continuous timecode.
class QORM_EXPORT TimecodeComponent : public Segment {
  QORM_SET_CLASS(TimecodeComponent)

  QORM_REQUIRED(std::int64_t, StartTimecode, startTimecode)  ///< Frames since midnight.
  QORM_REQUIRED(std::uint16_t, RoundedTimecodeBase, roundedTimecodeBase)
  QORM_REQUIRED(bool, DropFrame, dropFrame)
};

/// Names a track of another package; all zero ends the chain of references.
class QORM_EXPORT SourceReference : public Segment {
  QORM_ABSTRACT_SET_CLASS(SourceReference)

  QORM_REQUIRED(UMID, SourcePackageID, sourcePackageID, UMID::zero())
  QORM_REQUIRED(std::uint32_t, SourceTrackID, sourceTrackID)
};

/// A stretch of a track of another package.
class QORM_EXPORT SourceClip : public SourceReference {
  QORM_SET_CLASS(SourceClip)

  QORM_REQUIRED(std::int64_t, StartPosition, startPosition)
};

/// A stretch of descriptive metadata in another package.
class QORM_EXPORT DMSourceClip : public SourceClip {
  QORM_SET_CLASS(DMSourceClip)

  QORM_OPTIONAL(std::vector<std::uint32_t>, TargetTrackIDs, targetTrackIDs)
};

}  // namespace qorm
