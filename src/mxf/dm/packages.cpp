/*
 * Collects the essence descriptors of a source package, and builds the tracks that carry
 * descriptive metadata. A static track is built on top of the general one. New objects draw their
 * UIDs from the caller's generator, so reordering the calls changes which object gets which UID.
 */
#include "mxf/dm/packages.hpp"

namespace qorm {

EssenceDescriptors collectEssenceDescriptors(const std::shared_ptr<SourcePackage>& package) {
  util::assert_true(package, "has source package");
  EssenceDescriptors found;
  const auto collect = [&](const std::shared_ptr<GenericDescriptor>& descriptor) {
    // A null descriptor matches neither cast and is skipped. A later picture replaces an earlier
    // one, while sounds are kept in order.
    if (auto picture = std::dynamic_pointer_cast<PictureDescriptor>(descriptor)) found.picture = std::move(picture);
    if (auto sound = std::dynamic_pointer_cast<SoundDescriptor>(descriptor)) found.sounds.push_back(std::move(sound));
  };
  // Opens one level only: a multiple descriptor inside another is not searched.
  if (const auto multiple = std::dynamic_pointer_cast<MultipleDescriptor>(package->getDescriptor())) {
    for (const auto& inner : elementsOf<FileDescriptor>(*multiple, MultipleDescriptor::subDescriptors)) collect(inner);
  } else {
    collect(package->getDescriptor());
  }
  return found;
}

std::shared_ptr<Sequence> addDMTrack(GenericPackage& package, const std::shared_ptr<Track>& track,
                                     std::uint32_t trackID, MXFUIDGenerator& generator) {
  package.addTrack(track);
  track->setInstanceUID(generator.generate());
  track->setTrackID(trackID);
  track->setTrackNumber(0);
  auto sequence = createDMComponent<Sequence>(generator);
  track->setSegment(sequence);
  return sequence;
}

void addStaticDMTrack(GenericPackage& package, std::shared_ptr<DescriptiveMetadataFramework> framework,
                      std::uint32_t trackID, MXFUIDGenerator& generator) {
  const auto sequence = addDMTrack(package, StaticTrack::create(), trackID, generator);
  const auto segment = createDMComponent<DMSegment>(generator);
  // The framework gets no UID here, so the caller has to take care of its own.
  segment->setDMFramework(std::move(framework));
  sequence->addComponent(segment);
}

}  // namespace qorm
