/*
 * Maps tracks and packages to their set keys and property keys. The shared rows sit in the
 * abstract TrackFactory and GenericPackageFactory, and the concrete types add a few or none.
 * SourcePackageFactory can also change the order in which properties are coded, and with it the
 * order of the child objects.
 */
#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

namespace Keys = MXFStandardKeys;

TrackFactory::TrackFactory()
    : AbstractSetFactory(Keys::Track::setKey, {{Set::trackID, Keys::Track::trackID},
                                               {Set::trackNumber, Keys::Track::trackNumber},
                                               {Set::trackName, Keys::Track::trackName},
                                               {Set::segment, Keys::Track::segment}}) {}

// Edit rate and origin are not rows of TrackFactory because timeline and event tracks have
// separate keys for them, and a static track has neither.
TimelineTrackFactory::TimelineTrackFactory()
    : SetFactory(Keys::TimelineTrack::setKey,
                 {{Set::editRate, Keys::TimelineTrack::editRate}, {Set::origin, Keys::TimelineTrack::origin}}) {}

EventTrackFactory::EventTrackFactory()
    : SetFactory(Keys::EventTrack::setKey,
                 {{Set::editRate, Keys::EventTrack::editRate}, {Set::origin, Keys::EventTrack::origin}}) {}

StaticTrackFactory::StaticTrackFactory() : SetFactory(Keys::StaticTrack::setKey) {}

GenericPackageFactory::GenericPackageFactory()
    : AbstractSetFactory(Keys::GenericPackage::setKey,
                         {{Set::packageUID, Keys::GenericPackage::packageUID},
                          {Set::name, Keys::GenericPackage::name},
                          {Set::packageCreationDate, Keys::GenericPackage::packageCreationDate},
                          {Set::packageModifiedDate, Keys::GenericPackage::packageModifiedDate},
                          {Set::tracks, Keys::GenericPackage::tracks}}) {}

MaterialPackageFactory::MaterialPackageFactory() : SetFactory(Keys::MaterialPackage::setKey) {}

SourcePackageFactory::SourcePackageFactory(bool descriptorFirst)
    : SetFactory(Keys::SourcePackage::setKey, {{Set::descriptor, Keys::SourcePackage::descriptor}}),
      descriptorFirst_(descriptorFirst) {}

void SourcePackageFactory::codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                                          MetadataChildren& children) {
  if (!descriptorFirst_) return SetFactory::codeProperties(object, properties, children);
  // The class check comes first because the row below already reads the object.
  checkClass(object.get());
  // The descriptor joins `children` ahead of whatever the base properties append. This counts on
  // it being the table's only row, as no other is coded here.
  rows().front().code(*object, properties, children);
  codeBaseProperties(object, properties, children);
}

}  // namespace qorm
