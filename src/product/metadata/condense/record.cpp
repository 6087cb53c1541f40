

#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "mxf/dm/labels.hpp"
#include "mxf/dm/packages.hpp"
#include "product/metadata/condense/steps.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "util/lookup.hpp"
#include "util/utf8.hpp"

namespace qorm {
namespace {

using Record = QormDefaultMetadata;

/// `object` as a `T`; `condition` breaks if it is null or of another class.
template <class T, class Object>
const T& require(const std::shared_ptr<const Object>& object, const char* condition) {
  const auto* converted = dynamic_cast<const T*>(object.get());
  util::assert_true(converted, condition);
  return *converted;
}

void condenseIdentification(const Preface& preface, QormIdentification& identification) {
  const auto count = preface.getIdentificationCount();
  util::assert_true(count != 0, "model has Identifications");
  const auto last = preface.getIdentificationAt(count - 1);
  util::assert_true(last, "model has an Identification");
  identification.companyName = last->getCompanyName();
  identification.productName = last->getProductName();
  if (last->hasProductVersion()) identification.productVersion = last->getProductVersion();
  identification.versionString = last->getVersionString();
  identification.productUID = last->getProductUID();
}

void condenseStreamIDs(const ContentStorage& storage, Record& record) {
  if (!storage.hasEssenceContainerData() || storage.getEssenceContainerDataCount() == 0) return;
  const auto data = storage.getEssenceContainerDataAt(0);
  util::assert_true(data, "model has valid EssenceContainerData");
  if (data->hasIndexSID()) record.indexSID = data->getIndexSID();
  record.bodySID = data->getBodySID();
}

const TimecodeComponent& timecodeOf(const std::shared_ptr<const Segment>& segment) {
  if (const auto* timecode = dynamic_cast<const TimecodeComponent*>(segment.get())) return *timecode;
  const auto& sequence = require<Sequence>(segment, "TIMECODE Track Segment is a Sequence");
  util::assert_true(sequence.getComponentCount() == 1, "TIMECODE Track Sequence has 1 Component");
  return require<TimecodeComponent>(sequence.getComponentAt(0), "TIMECODE Track has a TimecodeComponent");
}

void condenseTimecode(const MaterialPackage& package, Record& record) {
  for (const auto& track : elementsOf<TimelineTrack>(package, GenericPackage::tracks)) {
    const auto segment = track->getSegment();
    util::assert_true(segment, "TimelineTrack has Segment");
    if (segment->getDataDefinition() != MXFStandardKeys::timecodeDataDefinition) continue;
    util::assert_true(segment->hasDuration(), "TIMECODE Track Segment has duration");
    const auto& timecode = timecodeOf(segment);
    record.duration = segment->getDuration();
    record.editRate = track->getEditRate();
    record.startTimecode = timecode.getStartTimecode();
    record.dropFrame = timecode.getDropFrame();
    return;
  }
  util::fail_assertion("MaterialPackage has a TIMECODE Track");
}

/// Null unless the track carries a text-based framework.
std::shared_ptr<const TextBasedObject> textOf(const StaticTrack& track) {
  const auto segment = track.getSegment();
  util::assert_true(segment, "StaticTrack has Segment");
  if (segment->getDataDefinition() != MXFStandardKeys::descriptiveDataDefinition) return nullptr;
  const auto& sequence = require<Sequence>(segment, "Descriptive Metadata Track Segment is a Sequence");
  util::assert_true(sequence.getComponentCount() == 1, "Descriptive Metadata Track Sequence has 1 Component");
  const auto& event = require<DMSegment>(sequence.getComponentAt(0), "Descriptive Metadata Track has a DMSegment");
  const auto framework = std::dynamic_pointer_cast<const TextBasedDMFramework>(event.getDMFramework());
  return framework ? framework->getTextBasedObject() : nullptr;
}

/// The first text that lies in the header metadata decides, whatever its scheme.
void condenseXML(const MaterialPackage& package, Record& record) {
  for (const auto& track : elementsOf<StaticTrack>(package, GenericPackage::tracks)) {
    const auto text = textOf(*track);
    const auto* narrow = dynamic_cast<const UTF8TextBasedSet*>(text.get());
    const auto* wide = dynamic_cast<const UTF16TextBasedSet*>(text.get());
    if (!narrow && !wide) continue;
    if (const auto& scheme = text->getTextBasedMetadataPayloadSchemeID(); NRTDMSchemeKey.matches(scheme)) {
      record.xmlMetadata = narrow ? narrow->getUTF8TextData() : util::to_utf8(wide->getUTF16TextData());
      record.xmlMetadataSchemeByte = scheme[nrtDMSchemeByteIndex];
    }
    return;
  }
}

void condenseSourcePackage(const SourcePackage& package, Record& record) {
  record.sourcePackageUID = package.getPackageUID();
  record.creationDate = package.getPackageCreationDate();
  if (package.hasName()) record.sourcePackageName = package.getName();
  const auto track = firstOf<TimelineTrack>(package, GenericPackage::tracks);
  util::assert_true(track, "SourcePackage has a TimelineTrack");
  record.origin = track->getOrigin();
}

QormEssenceFormat essenceFormatOf(const PictureDescriptor& picture, const SoundDescriptors& sounds) {
  const auto pictureFormat = findPictureFormat(picture.getEssenceContainer());
  if (pictureFormat == QormPictureFormat::D10) return QormEssenceFormats::d10;
  if (pictureFormat == QormPictureFormat::KMProxy) return QormEssenceFormats::kmProxy;
  const auto soundFormat = sounds.empty() ? QormSoundFormat::AES3 : findSoundFormat(sounds[0]->getEssenceContainer());
  util::assert_true(pictureFormat && soundFormat && soundFormat != QormSoundFormat::ALaw,
                    "recognized essence container");
  return makeEssenceFormat(*pictureFormat, *soundFormat);
}

void condenseDescriptors(const std::shared_ptr<const GenericDescriptor>& descriptor, Record& record) {
  auto picture = std::dynamic_pointer_cast<const PictureDescriptor>(descriptor);
  SoundDescriptors sounds;
  if (const auto* multiple = dynamic_cast<const MultipleDescriptor*>(descriptor.get())) {
    picture = firstOf<PictureDescriptor>(*multiple, MultipleDescriptor::subDescriptors);
    util::assert_true(picture, "model has a PictureDescriptor");
    sounds = elementsOf<SoundDescriptor>(*multiple, MultipleDescriptor::subDescriptors);
    record.ancData = firstOf<ANCDataDescriptor>(*multiple, MultipleDescriptor::subDescriptors) != nullptr;
  } else if (auto sound = std::dynamic_pointer_cast<const SoundDescriptor>(descriptor)) {
    sounds.push_back(std::move(sound));
  }
  if (picture) {
    record.essenceFormat = essenceFormatOf(*picture, sounds);
    condensePicture(*picture, record);
  }
  condenseSound(sounds, record);
}

}  // namespace

std::shared_ptr<QormMasterMetadata> createQormMasterMetadata(const std::shared_ptr<const Preface>& preface) {
  util::assert_true(preface, "model starts with Preface");
  auto record = std::make_shared<Record>();
  record->modificationDate = preface->getLastModifiedDate();
  record->version = preface->getVersion();
  condenseIdentification(*preface, record->identification);

  const auto storage = preface->getContentStorage();
  util::assert_true(storage, "model has a ContentStorage");
  condenseStreamIDs(*storage, *record);

  const auto material = findMaterialPackage(*storage);
  util::assert_true(material, "model has a MaterialPackage");
  record->materialPackageUID = material->getPackageUID();
  condenseTimecode(*material, *record);
  if (util::contains(preface->getDMSchemes(), TextBasedDMLabels::scheme)) condenseXML(*material, *record);

  const auto source = findFileSourcePackage(*storage);
  util::assert_true(source, "model has a SourcePackage");
  condenseSourcePackage(*source, *record);
  condenseDescriptors(source->getDescriptor(), *record);
  return record;
}

}  // namespace qorm
