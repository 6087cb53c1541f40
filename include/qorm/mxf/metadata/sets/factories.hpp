/*
 * Builds one factory per core set class, each inheriting from the factory of that class's base, so
 * a property is described at a single level and reused below it. Constructors run base first, and
 * each level enters its own rows in the shared set primer. Parsing walks from the most derived
 * level up to the root, while coding runs the base levels first. Both check the object's class at
 * each level before its rows touch it. Two factories override coding to change the order of
 * children.
 */
#pragma once

// The factories of the core sets, one for each class and in the same tree.

#include <qorm/mxf/metadata/model_factory.hpp>
#include <qorm/mxf/metadata/set_factory.hpp>
#include <qorm/mxf/metadata/sets/event.hpp>
#include <qorm/mxf/metadata/sets/mca_label.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>

namespace qorm {

// Each level below ends here before `MetadataRootFactory`, so GenerationUID is parsed after a
// set's more specific properties and coded before them.
struct QORM_EXPORT MetadataObjectFactory : AbstractSetFactory<MetadataObject, MetadataRootFactory> {
  MetadataObjectFactory();
};

struct QORM_EXPORT ComponentFactory : AbstractSetFactory<Component, MetadataObjectFactory> {
  ComponentFactory();
};

// Builds on `ComponentFactory`, not `SegmentFactory`, because a `Filler` is no `Segment`: the
// class check of a segment level would fail for it.
struct QORM_EXPORT FillerFactory : SetFactory<Filler, ComponentFactory> {
  FillerFactory();
};

// `Segment` declares no property of its own. The level still counts, as its class check rejects a
// component that is not a segment.
struct QORM_EXPORT SegmentFactory : AbstractSetFactory<Segment, ComponentFactory> {
  SegmentFactory();
};

struct QORM_EXPORT SequenceFactory : SetFactory<Sequence, SegmentFactory> {
  SequenceFactory();
};

struct QORM_EXPORT TimecodeComponentFactory : SetFactory<TimecodeComponent, SegmentFactory> {
  TimecodeComponentFactory();
};

struct QORM_EXPORT SourceReferenceFactory : AbstractSetFactory<SourceReference, SegmentFactory> {
  SourceReferenceFactory();
};

struct QORM_EXPORT SourceClipFactory : SetFactory<SourceClip, SourceReferenceFactory> {
  SourceClipFactory();
};

// Shows the longest chain of components. Parsing takes TargetTrackIDs, then StartPosition, then
// the two source properties, then those of `Component` and `MetadataObject`; coding goes through
// the same levels from the other end.
struct QORM_EXPORT DMSourceClipFactory : SetFactory<DMSourceClip, SourceClipFactory> {
  DMSourceClipFactory();
};

struct QORM_EXPORT DescriptiveMetadataFrameworkFactory
    : AbstractSetFactory<DescriptiveMetadataFramework, MetadataObjectFactory> {
  DescriptiveMetadataFrameworkFactory();
};

struct QORM_EXPORT DescriptiveMetadataObjectFactory
    : AbstractSetFactory<DescriptiveMetadataObject, MetadataObjectFactory> {
  DescriptiveMetadataObjectFactory();
};

struct QORM_EXPORT EventFactory : AbstractSetFactory<Event, SegmentFactory> {
  EventFactory();
};

struct QORM_EXPORT CommentMarkerFactory : SetFactory<CommentMarker, EventFactory> {
  CommentMarkerFactory();
};

// Extends a factory that is itself concrete. `SetFactory` overrides `create()` again at this
// level; with the inherited one a plain `CommentMarker` would be made, and the class check for
// `DMSegment` would fail on parsing.
struct QORM_EXPORT DMSegmentFactory : SetFactory<DMSegment, CommentMarkerFactory> {
  DMSegmentFactory();
};

// Rows are ordinary members, not static ones, so each track factory below carries its own copy of
// the rows of this level.
struct QORM_EXPORT TrackFactory : AbstractSetFactory<Track, MetadataObjectFactory> {
  TrackFactory();
};

struct QORM_EXPORT TimelineTrackFactory : SetFactory<TimelineTrack, TrackFactory> {
  TimelineTrackFactory();
};

struct QORM_EXPORT EventTrackFactory : SetFactory<EventTrack, TrackFactory> {
  EventTrackFactory();
};

struct QORM_EXPORT StaticTrackFactory : SetFactory<StaticTrack, TrackFactory> {
  StaticTrackFactory();
};

struct QORM_EXPORT GenericLocatorFactory : AbstractSetFactory<GenericLocator, MetadataObjectFactory> {
  GenericLocatorFactory();
};

struct QORM_EXPORT NetworkLocatorFactory : SetFactory<NetworkLocator, GenericLocatorFactory> {
  NetworkLocatorFactory();
};

struct QORM_EXPORT TextLocatorFactory : SetFactory<TextLocator, GenericLocatorFactory> {
  TextLocatorFactory();
};

// Hangs from `MetadataObjectFactory`, as a subdescriptor is no `GenericDescriptor` and has neither
// locators nor subdescriptors of its own.
struct QORM_EXPORT SubDescriptorFactory : AbstractSetFactory<SubDescriptor, MetadataObjectFactory> {
  SubDescriptorFactory();
};

// With no property declared by its class, such a set codes just what it inherits; its key alone
// carries the statement.
struct QORM_EXPORT ContainerConstraintsSubDescriptorFactory
    : SetFactory<ContainerConstraintsSubDescriptor, SubDescriptorFactory> {
  ContainerConstraintsSubDescriptorFactory();
};

struct QORM_EXPORT GenericDescriptorFactory : AbstractSetFactory<GenericDescriptor, MetadataObjectFactory> {
  GenericDescriptorFactory();
};

struct QORM_EXPORT FileDescriptorFactory : AbstractSetFactory<FileDescriptor, GenericDescriptorFactory> {
  FileDescriptorFactory();
};

struct QORM_EXPORT SoundDescriptorFactory : SetFactory<SoundDescriptor, FileDescriptorFactory> {
  SoundDescriptorFactory();
};

struct QORM_EXPORT DataDescriptorFactory : SetFactory<DataDescriptor, FileDescriptorFactory> {
  DataDescriptorFactory();
};

// Base levels are coded first, so the locators and generic subdescriptors become children ahead of
// the file descriptors held in SubDescriptors.
struct QORM_EXPORT MultipleDescriptorFactory : SetFactory<MultipleDescriptor, FileDescriptorFactory> {
  MultipleDescriptorFactory();
};

struct QORM_EXPORT PictureDescriptorFactory : SetFactory<PictureDescriptor, FileDescriptorFactory> {
  PictureDescriptorFactory();
};

struct QORM_EXPORT CDCIPictureDescriptorFactory : SetFactory<CDCIPictureDescriptor, PictureDescriptorFactory> {
  CDCIPictureDescriptorFactory();
};

struct QORM_EXPORT RGBAPictureDescriptorFactory : SetFactory<RGBAPictureDescriptor, PictureDescriptorFactory> {
  RGBAPictureDescriptorFactory();
};

// Usable alone and as the base of the three label factories below, which each replace the key, the
// type and `create()` but share these rows.
struct QORM_EXPORT MCALabelSubDescriptorFactory : SetFactory<MCALabelSubDescriptor, SubDescriptorFactory> {
  MCALabelSubDescriptorFactory();
};

struct QORM_EXPORT AudioChannelLabelSubDescriptorFactory
    : SetFactory<AudioChannelLabelSubDescriptor, MCALabelSubDescriptorFactory> {
  AudioChannelLabelSubDescriptorFactory();
};

struct QORM_EXPORT SoundfieldGroupLabelSubDescriptorFactory
    : SetFactory<SoundfieldGroupLabelSubDescriptor, MCALabelSubDescriptorFactory> {
  SoundfieldGroupLabelSubDescriptorFactory();
};

struct QORM_EXPORT GroupOfSoundfieldGroupsLabelSubDescriptorFactory
    : SetFactory<GroupOfSoundfieldGroupsLabelSubDescriptor, MCALabelSubDescriptorFactory> {
  GroupOfSoundfieldGroupsLabelSubDescriptorFactory();
};

struct QORM_EXPORT GenericPackageFactory : AbstractSetFactory<GenericPackage, MetadataObjectFactory> {
  GenericPackageFactory();
};

struct QORM_EXPORT MaterialPackageFactory : SetFactory<MaterialPackage, GenericPackageFactory> {
  MaterialPackageFactory();
};

class QORM_EXPORT SourcePackageFactory : public SetFactory<SourcePackage, GenericPackageFactory> {
 public:
  /// True has the descriptor written before the tracks.
  explicit SourcePackageFactory(bool descriptorFirst = false);

  // Needed because the inherited coding runs the `GenericPackage` level first, which puts the
  // tracks ahead of the descriptor whatever the order of this level's rows. An override still has
  // to pass through `codeBaseProperties`, or the class check and the package's own properties are
  // lost.
  void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                      MetadataChildren& children) override;

 private:
  bool descriptorFirst_;
};

struct QORM_EXPORT IdentificationFactory : SetFactory<Identification, MetadataObjectFactory> {
  IdentificationFactory();
};

struct QORM_EXPORT EssenceContainerDataFactory : SetFactory<EssenceContainerData, MetadataObjectFactory> {
  EssenceContainerDataFactory();
};

class QORM_EXPORT ContentStorageFactory : public SetFactory<ContentStorage, MetadataObjectFactory> {
 public:
  /// True has the essence container data written before the packages.
  explicit ContentStorageFactory(bool essenceContainerDataFirst = false);

  // Both batches belong to `ContentStorage` itself, so the inherited loop would code them in the
  // fixed order of the rows. The choice between the two orders is made per factory object, not per
  // set.
  void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                      MetadataChildren& children) override;

 private:
  bool essenceContainerDataFirst_;
};

// Children follow the order of the rows given in the constructor, so moving a row there also moves
// the sets it refers to.
struct QORM_EXPORT PrefaceFactory : SetFactory<Preface, MetadataObjectFactory> {
  PrefaceFactory();
};

/// The registry of all concrete sets of SMPTE ST 377-1 and ST 377-4.
struct QORM_EXPORT MXFFormatMetadataModelFactory : MXFMetadataFactoryRegistry {
  // `AbstractSetFactory` supplies no `create()`, so abstract levels have no object to offer a
  // registry. Declaring a new factory above does not register it by itself.
  MXFFormatMetadataModelFactory();
};

}  // namespace qorm
