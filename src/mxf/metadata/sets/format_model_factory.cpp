/*
 * Registers the metadata factories that make up the MXF format model. Only factories of concrete
 * sets are listed; abstract ones such as ComponentFactory get no entry. A new concrete set type
 * has to be added to this list before the model can find its factory.
 */
#include <qorm/mxf/metadata/sets/factories.hpp>

namespace qorm {

// makeFactories is handed types alone, so the ordering flags of ContentStorageFactory and
// SourcePackageFactory cannot be chosen here.
MXFFormatMetadataModelFactory::MXFFormatMetadataModelFactory()
    : MXFMetadataFactoryRegistry(
          makeFactories<PrefaceFactory, IdentificationFactory, ContentStorageFactory, EssenceContainerDataFactory,
                        NetworkLocatorFactory, TextLocatorFactory, SequenceFactory, SourceClipFactory, FillerFactory,
                        TimelineTrackFactory, EventTrackFactory, StaticTrackFactory, TimecodeComponentFactory,
                        CommentMarkerFactory, DMSegmentFactory, DMSourceClipFactory, MaterialPackageFactory,
                        SourcePackageFactory, MultipleDescriptorFactory, PictureDescriptorFactory,
                        CDCIPictureDescriptorFactory, RGBAPictureDescriptorFactory, SoundDescriptorFactory,
                        DataDescriptorFactory, MCALabelSubDescriptorFactory, AudioChannelLabelSubDescriptorFactory,
                        SoundfieldGroupLabelSubDescriptorFactory, GroupOfSoundfieldGroupsLabelSubDescriptorFactory,
                        ContainerConstraintsSubDescriptorFactory>()) {}

}  // namespace qorm
