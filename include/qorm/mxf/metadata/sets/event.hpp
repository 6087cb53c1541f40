#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <qorm/mxf/metadata/sets/component.hpp>

namespace qorm {

/// The base of the frameworks of every descriptive metadata scheme.
class QORM_EXPORT DescriptiveMetadataFramework : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(DescriptiveMetadataFramework)
};

/// The base of the sets that such frameworks own.
class QORM_EXPORT DescriptiveMetadataObject : public MetadataObject {
  QORM_ABSTRACT_SET_CLASS(DescriptiveMetadataObject)
};

/// A segment at a position of its own.
class QORM_EXPORT Event : public Segment {
  QORM_ABSTRACT_SET_CLASS(Event)

  QORM_OPTIONAL(std::int64_t, Position, position)
  QORM_OPTIONAL(std::wstring, Comment, comment)
};

/// An event that may refer to an annotation.
class QORM_EXPORT CommentMarker : public Event {
  QORM_SET_CLASS(CommentMarker)

  QORM_OPTIONAL_STRONG_REFERENCE(SourceReference, Annotation, annotation)
};

/// Places a descriptive metadata framework on a track.
class QORM_EXPORT DMSegment : public CommentMarker {
  QORM_SET_CLASS(DMSegment)

  QORM_OPTIONAL(std::vector<std::uint32_t>, TargetTrackIDs, targetTrackIDs)
  QORM_OPTIONAL_STRONG_REFERENCE(DescriptiveMetadataFramework, DMFramework, dmFramework)
};

}  // namespace qorm
