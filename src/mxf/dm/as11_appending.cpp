#include <algorithm>
#include <limits>
#include <string_view>

#include <qorm/mxf/descriptors/pcm_audio.hpp>

#include "mxf/dm/active_format.hpp"
#include "mxf/dm/as11_frameworks.hpp"
#include "mxf/dm/labels.hpp"
#include "mxf/dm/packages.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

constexpr std::uint32_t removeSignalStandard = 1;

enum class Shim { ukDPPStandardDefinition, ukDPPHighDefinition, other };

Shim classifyShim(const std::wstring& name) {
  const std::wstring_view beforeNul = name.c_str();
  if (beforeNul == L"UK DPP SD") return Shim::ukDPPStandardDefinition;
  if (beforeNul == L"UK DPP HD") return Shim::ukDPPHighDefinition;
  return Shim::other;
}

bool holds(const Track& track, const KLVKey& dataDefinition) {
  const auto segment = track.getSegment();
  return segment && segment->getDataDefinition() == dataDefinition;
}

auto timelineTracks(GenericPackage& package) { return elementsOf<TimelineTrack>(package, GenericPackage::tracks); }

/// The duration of the package's last timecode track.
std::int64_t findDuration(GenericPackage& package) {
  auto duration = unknownDuration;
  for (const auto& track : timelineTracks(package)) {
    if (holds(*track, MXFStandardKeys::timecodeDataDefinition) && track->getSegment()->hasDuration()) {
      duration = track->getSegment()->getDuration();
    }
  }
  return duration;
}

void checkSegments(const std::vector<QormAS11Segment>& segments, Preface& preface) {
  util::assert_true(segments.size() <= std::numeric_limits<std::uint16_t>::max(), "valid segments");
  std::int64_t position = 0;
  for (const auto& segment : segments) {
    const auto end = util::checked_add(segment.position, segment.duration);
    util::assert_true(segment.position >= position && segment.duration >= 0 && end, "valid segments");
    position = *end;
  }
  const auto storage = preface.getContentStorage();
  const auto material = storage ? findMaterialPackage(*storage) : nullptr;
  const auto duration = material ? findDuration(*material) : unknownDuration;
  util::assert_true(duration == unknownDuration || position <= duration, "valid segments");
}

void numberSoundTracks(GenericPackage& package) {
  std::uint32_t number = 0;
  for (const auto& track : timelineTracks(package)) {
    if (holds(*track, MXFStandardKeys::soundDataDefinition)) track->setTrackNumber(++number);
  }
}

void supplyContainerDuration(const std::shared_ptr<GenericDescriptor>& top, std::int64_t duration) {
  const auto supply = [&](const std::shared_ptr<FileDescriptor>& descriptor) {
    if (descriptor && !descriptor->hasContainerDuration()) descriptor->setContainerDuration(duration);
  };
  supply(std::dynamic_pointer_cast<FileDescriptor>(top));
  if (const auto multiple = std::dynamic_pointer_cast<MultipleDescriptor>(top)) {
    for (const auto& inner : elementsOf<FileDescriptor>(*multiple, MultipleDescriptor::subDescriptors)) supply(inner);
  }
}

class Appender {
 public:
  Appender(Preface& preface, const QormAS11Metadata& record, MXFUIDGenerator& generator)
      : preface_(preface), record_(record), generator_(generator), shim_(classifyShim(record.getShimName())) {}

  void append() {
    checkSegments(record_.getSegments(), preface_);
    if (const auto labels = record_.getPrefaceLabels(); !labels.empty()) {
      preface_.setDarkProperty(AS11Labels::prefaceLabelBatch, util::encode(labels));
    }
    const auto storage = preface_.getContentStorage();
    util::assert_true(storage, "model has a ContentStorage");
    material_ = findMaterialPackage(*storage);
    util::assert_true(material_, "model has a MaterialPackage");
    if (shim_ == Shim::ukDPPHighDefinition) numberSoundTracks(*material_);
    describeEssence(findFileSourcePackage(*storage));
    addTracks();
  }

 private:
  void describeEssence(const std::shared_ptr<SourcePackage>& file) {
    const auto [picture, sounds] = collectEssenceDescriptors(file);
    util::assert_true(picture, "has picture descriptor");
    describePicture(*picture);
    const auto lists = record_.getMCALabelSubDescriptors();
    for (std::size_t i = 0; i < std::min(lists.size(), sounds.size()); ++i) describeSound(*sounds[i], lists[i]);

    auto duration = surveyTimeline(*file);
    if (picture->hasContainerDuration()) duration = picture->getContainerDuration();
    if (duration != unknownDuration) supplyContainerDuration(file->getDescriptor(), duration);
  }

  void describePicture(PictureDescriptor& picture) const {
    if (shim_ != Shim::other) {
      picture.setActiveFormatDescriptor(makeActiveFormatByte(record_.getAFD(), picture, preface_.getVersion()));
    } else if (record_.getSignalStandardMode() == removeSignalStandard) {
      picture.removeSignalStandard();
    }
    if (const auto label = record_.getCodingEquations(); label != KLVKey{}) picture.setCodingEquations(label);
  }

  void describeSound(SoundDescriptor& sound, const MCALabels& labels) {
    auto* wave = dynamic_cast<WaveAudioDescriptor*>(&sound);
    if (wave && record_.getChannelAssignment() != KLVKey{}) wave->setChannelAssignment(record_.getChannelAssignment());
    for (const auto& label : labels) {
      if (!label) continue;
      sound.addGenericSubDescriptor(label);  // first: a label that another model owns must stay as it is
      label->setInstanceUID(generator_.generate());
    }
  }

  /// Checks the timeline tracks, keeps the edit rate of the last, and returns the package's duration.
  std::int64_t surveyTimeline(GenericPackage& package) {
    for (const auto& track : timelineTracks(package)) {
      editRate_ = track->getEditRate();
      util::assert_true(track->getSegment(), "TimelineTrack has Segment");
      if (holds(*track, MXFStandardKeys::timecodeDataDefinition)) {
        util::assert_true(track->getSegment()->hasDuration(), "TIMECODE Track Segment has duration");
      }
    }
    return findDuration(package);
  }

  void addTracks() {
    auto schemes = preface_.getDMSchemes();
    if (shim_ != Shim::other) {
      schemes.push_back(AS11Labels::coreScheme);
      addFramework(createCoreFramework(record_));
    }
    schemes.push_back(AS11Labels::segmentationScheme);
    addSegmentationTrack();
    if (shim_ != Shim::other) {
      schemes.push_back(AS11Labels::ukDPPScheme);
      addFramework(createUKDPPFramework(record_));
    } else if (!record_.getUTF8TextData().empty()) {
      if (!util::contains(schemes, TextBasedDMLabels::scheme)) schemes.push_back(TextBasedDMLabels::scheme);
      // The text framework and its set keep their random UIDs: clients count on the generator's sequence.
      addStaticDMTrack(*material_, createProgrammeTextFramework(record_), nextTrackID(), generator_);
    }
    preface_.setDMSchemes(schemes);
  }

  void addFramework(const std::shared_ptr<DescriptiveMetadataFramework>& framework) {
    addStaticDMTrack(*material_, framework, nextTrackID(), generator_);
    framework->setInstanceUID(generator_.generate());
  }

  void addSegmentationTrack() {
    const auto duration = surveyTimeline(*material_);
    const auto track = TimelineTrack::create();
    track->setEditRate(editRate_);
    const auto sequence = addDMTrack(*material_, track, nextTrackID(), generator_);
    std::int64_t position = 0;
    for (const auto& segment : record_.getSegments()) {
      addFiller(*sequence, segment.position - position);
      addPart(*sequence, segment);
      position = segment.position + segment.duration;
    }
    if (duration != unknownDuration) {
      sequence->setDuration(duration);
      addFiller(*sequence, duration - position);
    }
  }

  void addFiller(Sequence& sequence, std::int64_t duration) {
    if (duration == 0) return;
    const auto filler = createDMComponent<Filler>(generator_);
    filler->setDuration(duration);
    sequence.addComponent(filler);
  }

  void addPart(Sequence& sequence, const QormAS11Segment& part) {
    const auto segment = createDMComponent<DMSegment>(generator_);
    const auto framework = AS11SegmentationFramework::create();
    framework->setInstanceUID(generator_.generate());
    framework->setPartNumber(part.partNumber);
    framework->setPartTotal(part.partTotal);
    segment->setDMFramework(framework);
    segment->setDuration(part.duration);
    sequence.addComponent(segment);
  }

  std::uint32_t nextTrackID() const {
    std::uint32_t largest = 0;
    for (const auto& track : elementsOf<Track>(*material_, GenericPackage::tracks)) {
      largest = std::max(largest, track->getTrackID());
    }
    util::assert_true(largest < std::numeric_limits<std::uint32_t>::max(), "valid track ID");
    return largest + 1;
  }

  Preface& preface_;
  const QormAS11Metadata& record_;
  MXFUIDGenerator& generator_;
  Shim shim_;
  std::shared_ptr<MaterialPackage> material_;
  MXFRational editRate_;
};

}  // namespace

void appendQormAS11Metadata(const std::shared_ptr<Preface>& preface,
                            const std::shared_ptr<const QormAS11Metadata>& metadata,
                            const std::shared_ptr<MXFUIDGenerator>& generator) {
  util::assert_true(preface, "preface is present");
  util::assert_true(metadata, "metadata is present");
  util::assert_true(generator, "instanceUID generator is present");
  Appender(*preface, *metadata, *generator).append();
}

void appendQormAS11Metadata(const std::shared_ptr<Preface>& preface,
                            const std::shared_ptr<const QormAS11Metadata>& metadata) {
  appendQormAS11Metadata(preface, metadata, std::make_shared<QormDefaultUIDGenerator>());
}

}  // namespace qorm
