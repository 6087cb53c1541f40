#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <qorm/product/metadata/master_metadata.hpp>

#include "mxf/structure/versions.hpp"

namespace qorm {

/// What steers the building of one model: the record, checked, and the values that several steps derive from it.
struct ModelPlan {
  /// Both packages number their tracks alike: timecode, picture, sound tracks, data.
  static constexpr std::uint32_t timecodeTrackID = 1;
  static constexpr std::uint32_t pictureTrackID = 2;

  struct SoundTrack {
    std::uint32_t index;
    std::uint32_t firstChannel;  ///< Counted across the tracks.
    std::uint32_t channelCount;

    std::uint32_t trackID() const { return pictureTrackID + 1 + index; }
  };

  /// Both arguments must outlive the plan.
  /// @throws util::assertion_failure if no model can be built for the record's format or its sound tracks.
  ModelPlan(const QormMasterMetadata& metadata, MXFUIDGenerator& uids, const QormMetadataModelOptions& options);

  /// Gives `set` the generator's next UID. Clients can see the order of these calls, so it must not change.
  template <class Set>
  std::shared_ptr<Set> identify(std::shared_ptr<Set> set) const {
    set->setInstanceUID(generator.generate());
    return set;
  }
  template <class Set>
  std::shared_ptr<Set> create() const {
    return identify(Set::create());
  }

  std::uint32_t dataTrackID() const { return pictureTrackID + 1 + static_cast<std::uint32_t>(soundTracks.size()); }
  bool isBeforeVersion13() const { return record.getVersion() < mxfVersion1_3; }

  /// The origin, the duration and `beyond` more edit units; unknown if the duration is.
  std::int64_t storedDuration(std::int64_t beyond = 0) const;

  const QormMasterMetadata& record;
  MXFUIDGenerator& generator;
  QormEssenceFormat format;
  QormPictureFormat pictureFormat;
  QormSoundFormat soundFormat;
  MXFRational editRate;
  bool progressive;
  KLVKey pictureContainer;
  std::vector<SoundTrack> soundTracks;
  KLVKey soundElementKey;
  bool hasANCData;
  bool describesAVCAsMPEG = false;
  std::string xml;  ///< Empty unless the format carries it in the model.
  MXFTimestamp creationDate = MXFTimestamp::zero();
  MXFTimestamp modificationDate = MXFTimestamp::zero();
};

}  // namespace qorm
