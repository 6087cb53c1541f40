#include "mxf/dm/packages.hpp"

#include "product/metadata/build/steps.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "util/arithmetic.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

struct TrackLayout {
  std::uint32_t trackID;
  std::uint32_t trackNumber;
  KLVKey dataDefinition;
};

/// What the tracks of one package have in common.
struct Timeline {
  std::int64_t origin;
  std::int64_t duration;
  std::int64_t startTimecode;
};

/// The last four bytes of an essence element's key: item type, element count, element type and element number.
std::uint32_t trackNumberOf(const KLVKey& elementKey) { return static_cast<std::uint32_t>(elementKey.word(8)); }

/// The picture, sound and data tracks, with the numbers that they have in the source package.
std::vector<TrackLayout> essenceTracks(const ModelPlan& plan) {
  const auto pictureNumber = trackNumberOf(getPictureElementKey(plan.pictureFormat));
  std::vector<TrackLayout> tracks{{plan.pictureTrackID, pictureNumber, MXFStandardKeys::pictureDataDefinition}};

  const auto soundKey = plan.soundElementKey.with(elementCountByte, static_cast<std::uint8_t>(plan.soundTracks.size()));
  for (const auto& sound : plan.soundTracks) {
    const auto number = trackNumberOf(soundKey.with(elementNumberByte, static_cast<std::uint8_t>(sound.index)));
    tracks.push_back({sound.trackID(), number, MXFStandardKeys::soundDataDefinition});
  }

  // The compound element of DV holds data of its own. Without sound the picture descriptor alone describes the package,
  // and so every essence track of it: there is no room for that track then.
  const bool hasDVData = plan.pictureFormat == QormPictureFormat::DV && !plan.soundTracks.empty();
  if (plan.hasANCData || hasDVData) {
    const auto number = plan.hasANCData ? trackNumberOf(MXFEssenceLabels::ANCDataElementKey) : pictureNumber;
    tracks.push_back({plan.dataTrackID(), number, MXFStandardKeys::dataDataDefinition});
  }
  return tracks;
}

/// Adds a track whose sequence holds one `Part`, and returns that.
template <class Part>
std::shared_ptr<Part> addTrack(const ModelPlan& plan, GenericPackage& package, const Timeline& timeline,
                               const TrackLayout& layout) {
  const auto track = plan.create<TimelineTrack>();
  const auto sequence = plan.create<Sequence>();
  auto part = plan.create<Part>();
  track->setTrackID(layout.trackID);
  track->setTrackNumber(layout.trackNumber);
  track->setEditRate(plan.editRate);
  track->setOrigin(timeline.origin);
  for (auto* component : std::initializer_list<Component*>{sequence.get(), part.get()}) {
    component->setDataDefinition(layout.dataDefinition);
    component->setDuration(timeline.duration);
  }
  package.addTrack(track);
  track->setSegment(sequence);
  sequence->addComponent(part);
  return part;
}

/// A new package with its timecode track.
template <class Package>
std::shared_ptr<Package> createPackage(const ModelPlan& plan, const UMID& uid, const Timeline& timeline,
                                       std::uint32_t timecodeTrackNumber) {
  auto package = plan.create<Package>();
  package->setPackageUID(uid);
  package->setPackageCreationDate(plan.creationDate);
  package->setPackageModifiedDate(plan.modificationDate);
  const auto timecode = addTrack<TimecodeComponent>(
      plan, *package, timeline, {plan.timecodeTrackID, timecodeTrackNumber, MXFStandardKeys::timecodeDataDefinition});
  timecode->setRoundedTimecodeBase(getRoundedTimecodeBase(plan.editRate));
  timecode->setStartTimecode(timeline.startTimecode);
  timecode->setDropFrame(plan.record.isDropFrame());
  return package;
}

/// Since version 1.3 the tracks of a file package also cover what is stored ahead of the origin.
Timeline sourceTimeline(const ModelPlan& plan) {
  const auto origin = plan.record.getOrigin();
  const auto startTimecode = plan.record.getStartTimecode();
  if (plan.isBeforeVersion13()) return {origin, plan.record.getDuration(), startTimecode};
  return {origin, plan.storedDuration(), requireDuration(util::checked_subtract(startTimecode, origin))};
}

}  // namespace

std::shared_ptr<MaterialPackage> buildMaterialPackage(const ModelPlan& plan,
                                                      std::shared_ptr<DescriptiveMetadataFramework> framework) {
  const Timeline timeline{0, plan.record.getDuration(), plan.record.getStartTimecode()};
  auto package = createPackage<MaterialPackage>(plan, plan.record.getMaterialPackageUID(), timeline, 0);
  const auto sourceUID = plan.record.getSourcePackageUID();
  const auto tracks = essenceTracks(plan);
  for (const auto& track : tracks) {
    const auto clip = addTrack<SourceClip>(plan, *package, timeline, {track.trackID, 0, track.dataDefinition});
    clip->setSourcePackageID(sourceUID);
    clip->setSourceTrackID(track.trackID);
  }
  if (framework) addStaticDMTrack(*package, std::move(framework), tracks.back().trackID + 1, plan.generator);
  return package;
}

std::shared_ptr<SourcePackage> buildSourcePackage(const ModelPlan& plan) {
  const auto timeline = sourceTimeline(plan);
  const std::uint32_t timecodeTrackNumber = plan.pictureFormat == QormPictureFormat::Uncompressed ? 1 : 0;
  auto package = createPackage<SourcePackage>(plan, plan.record.getSourcePackageUID(), timeline, timecodeTrackNumber);
  if (const auto name = plan.record.getSourcePackageName(); !name.empty()) package->setName(name);
  for (const auto& track : essenceTracks(plan)) addTrack<SourceClip>(plan, *package, timeline, track);
  return package;
}

}  // namespace qorm
