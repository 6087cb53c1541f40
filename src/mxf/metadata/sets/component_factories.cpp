/*
 * Binds the structural component sets to their keys. Each constructor passes its base a set key
 * and, where the set has properties of its own, a table pairing members of Set with property keys.
 * Types built on AbstractSetFactory are left out of MXFFormatMetadataModelFactory, while those
 * built on SetFactory are registered there.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

namespace Keys = MXFStandardKeys;

// The data definition and duration are bound once, here; no other factory table lists them.
ComponentFactory::ComponentFactory()
    : AbstractSetFactory(Keys::Component::setKey, {{Set::dataDefinition, Keys::Component::dataDefinition},
                                                   {Set::duration, Keys::Component::duration}}) {}

FillerFactory::FillerFactory() : SetFactory(Keys::Filler::setKey) {}

SegmentFactory::SegmentFactory() : AbstractSetFactory(Keys::Segment::setKey) {}

SequenceFactory::SequenceFactory()
    : SetFactory(Keys::Sequence::setKey, {{Set::components, Keys::Sequence::components}}) {}

TimecodeComponentFactory::TimecodeComponentFactory()
    : SetFactory(Keys::TimecodeComponent::setKey,
                 {{Set::startTimecode, Keys::TimecodeComponent::startTimecode},
                  {Set::roundedTimecodeBase, Keys::TimecodeComponent::roundedTimecodeBase},
                  {Set::dropFrame, Keys::TimecodeComponent::dropFrame}}) {}

SourceReferenceFactory::SourceReferenceFactory()
    : AbstractSetFactory(Keys::SourceReference::setKey, {{Set::sourcePackageID, Keys::SourceReference::sourcePackageID},
                                                         {Set::sourceTrackID, Keys::SourceReference::sourceTrackID}}) {}

// Only the start position is listed; the source package and track are bound in
// SourceReferenceFactory.
SourceClipFactory::SourceClipFactory()
    : SetFactory(Keys::SourceClip::setKey, {{Set::startPosition, Keys::SourceClip::startPosition}}) {}

// The property of the same name in DMSegmentFactory has a key of its own, so the two must not be
// swapped.
DMSourceClipFactory::DMSourceClipFactory()
    : SetFactory(Keys::DMSourceClip::setKey, {{Set::targetTrackIDs, Keys::DMSourceClip::targetTrackIDs}}) {}

DescriptiveMetadataFrameworkFactory::DescriptiveMetadataFrameworkFactory()
    : AbstractSetFactory(Keys::DescriptiveMetadataFramework::setKey) {}

DescriptiveMetadataObjectFactory::DescriptiveMetadataObjectFactory()
    : AbstractSetFactory(Keys::DescriptiveMetadataObject::setKey) {}

EventFactory::EventFactory()
    : AbstractSetFactory(Keys::Event::setKey,
                         {{Set::position, Keys::Event::position}, {Set::comment, Keys::Event::comment}}) {}

// The annotation is not among the standard primer entries, so the static tag map gives no tag for
// it.
CommentMarkerFactory::CommentMarkerFactory()
    : SetFactory(Keys::CommentMarker::setKey, {{Set::annotation, Keys::CommentMarker::annotation}}) {}

DMSegmentFactory::DMSegmentFactory()
    : SetFactory(Keys::DMSegment::setKey, {{Set::targetTrackIDs, Keys::DMSegment::targetTrackIDs},
                                           {Set::dmFramework, Keys::DMSegment::dmFramework}}) {}

}  // namespace qorm
