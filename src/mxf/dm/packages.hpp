#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/metadata/sets/event.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/mxf/metadata/sets/preface.hpp>

#include "mxf/metadata/elements.hpp"

namespace qorm {

inline constexpr std::int64_t unknownDuration = -1;

/// The first material package of a `ContentStorage`, const or not, or null.
template <class Storage>
auto findMaterialPackage(Storage& storage) {
  return firstOf<MaterialPackage>(storage, ContentStorage::packages);
}

/// The source package that the first essence container data links to, else the first source package, else null.
template <class Storage>
ElementPointer<SourcePackage, Storage> findFileSourcePackage(Storage& storage) {
  const bool hasData = storage.hasEssenceContainerData() && storage.getEssenceContainerDataCount() != 0;
  const auto data = hasData ? storage.getEssenceContainerDataAt(0) : nullptr;
  if (data && data->getLinkedPackageUID() != UMID::zero()) {
    for (const auto& package : elementsOf<SourcePackage>(storage, ContentStorage::packages)) {
      if (package->getPackageUID() == data->getLinkedPackageUID()) return package;
    }
  }
  return firstOf<SourcePackage>(storage, ContentStorage::packages);
}

struct EssenceDescriptors {
  std::shared_ptr<PictureDescriptor> picture;  ///< The last one, or null.
  std::vector<std::shared_ptr<SoundDescriptor>> sounds;
};

/// @throws util::assertion_failure if `package` is null.
EssenceDescriptors collectEssenceDescriptors(const std::shared_ptr<SourcePackage>& package);

/// A new component of a descriptive metadata track, with the generator's next UID.
template <class T>
std::shared_ptr<T> createDMComponent(MXFUIDGenerator& generator) {
  auto component = T::create();
  component->setInstanceUID(generator.generate());
  component->setDataDefinition(MXFStandardKeys::descriptiveDataDefinition);
  return component;
}

/// Adds `track` to `package` as a descriptive metadata track, and returns its empty sequence.
/// The track draws its UID first, then the sequence.
std::shared_ptr<Sequence> addDMTrack(GenericPackage& package, const std::shared_ptr<Track>& track,
                                     std::uint32_t trackID, MXFUIDGenerator& generator);

/// Adds a static track whose one segment holds `framework`. Track, sequence and segment draw UIDs, in that order.
void addStaticDMTrack(GenericPackage& package, std::shared_ptr<DescriptiveMetadataFramework> framework,
                      std::uint32_t trackID, MXFUIDGenerator& generator);

}  // namespace qorm
