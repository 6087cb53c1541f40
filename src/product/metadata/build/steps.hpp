#pragma once

// The steps of `createQormMetadataModel`, in the order in which their sets draw UIDs.

#include <memory>

#include <qorm/mxf/metadata/sets/event.hpp>
#include <qorm/mxf/metadata/sets/package.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

#include "product/metadata/build/plan.hpp"

namespace qorm {

/// Unless it is null, `framework` gets a track after the others.
std::shared_ptr<MaterialPackage> buildMaterialPackage(const ModelPlan& plan,
                                                      std::shared_ptr<DescriptiveMetadataFramework> framework);

/// The package has no descriptor yet.
std::shared_ptr<SourcePackage> buildSourcePackage(const ModelPlan& plan);

/// The descriptor becomes a sub-descriptor of `multiple`, unless that is null.
std::shared_ptr<PictureDescriptor> buildPictureDescriptor(const ModelPlan& plan, MultipleDescriptor* multiple);

/// The coding parameters of an MPEG-2, MPEG-4, AVC or HEVC picture, in the descriptor itself or in a new
/// sub-descriptor. `profileAndLevel` is the record's, or the one that was derived in its place.
void describeMPEGCoding(const ModelPlan& plan, std::uint16_t profileAndLevel, PictureDescriptor& descriptor);

/// In track order. Sound of a kind that does not go with the picture format has none.
std::vector<std::shared_ptr<SoundDescriptor>> buildSoundDescriptors(const ModelPlan& plan);

/// A new descriptor of the track's essence.
template <class Descriptor>
std::shared_ptr<Descriptor> createTrackDescriptor(const ModelPlan& plan, std::uint32_t trackID,
                                                  const KLVKey& container) {
  auto descriptor = plan.create<Descriptor>();
  descriptor->setLinkedTrackID(trackID);
  descriptor->setSampleRate(plan.editRate);
  descriptor->setEssenceContainer(container);
  return descriptor;
}

}  // namespace qorm
