#pragma once

#include <cstdint>
#include <string>

#include <qorm/mxf/metadata/sets/component.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

/// One essence, timecode or metadata track of a package.
class QORM_EXPORT Track : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(Track)

  QORM_REQUIRED(std::uint32_t, TrackID, trackID)
  QORM_OPTIONAL(std::uint32_t, TrackNumber, trackNumber)
  QORM_OPTIONAL(std::wstring, TrackName, trackName)
  QORM_STRONG_REFERENCE(Segment, Segment, segment)
};

/// A track whose components follow one another without gaps.
class QORM_EXPORT TimelineTrack : public Track {
  QORM_SET_CLASS(TimelineTrack)

  QORM_REQUIRED(MXFRational, EditRate, editRate)
  QORM_REQUIRED(std::int64_t, Origin, origin)
};

/// A track whose events may overlap or leave gaps.
class QORM_EXPORT EventTrack : public Track {
  QORM_SET_CLASS(EventTrack)

  QORM_REQUIRED(MXFRational, EditRate, editRate)
  QORM_OPTIONAL(std::int64_t, Origin, origin)
};

/// A track without time.
class QORM_EXPORT StaticTrack : public Track {
  QORM_SET_CLASS(StaticTrack)
};

}  // namespace qorm
