/*
 * Lists the properties that have fixed local tags and derives two lookup tables from that list,
 * one from tag to UL for reading and one from UL to tag for writing. The list is the single
 * source, so both maps follow when an entry is added. They fetch it through its function, which
 * means that it exists before they are filled, whichever function is called first.
 */
#include "mxf/metadata/standard_primer.hpp"

#include <qorm/mxf/metadata/keys.hpp>

namespace qorm::MXFStandardPrimer {

namespace Keys = MXFStandardKeys;

// A property outside this list has no static tag. Preface::ripPresent,
// GenericDescriptor::genericSubDescriptors and the MCA label properties are examples, and sets
// that use them need a primer with further entries. Being listed does not attach a property to a
// set either: the tables of the set factories do that.
const MXFPrimer& getStandardPrimerEntries() {
  // Names that recur, such as editRate and origin of the timeline and event tracks or the two
  // targetTrackIDs, are listed once per key. The index table keys at the end belong to no set
  // factory of the format model. No indexSID or bodySID appears among them: these two stand once,
  // under EssenceContainerData.
  static const MXFPrimer entries{
      Keys::MetadataRoot::instanceUID,
      Keys::MetadataObject::generationUID,
      Keys::Preface::lastModifiedDate,
      Keys::Preface::version,
      Keys::Preface::objectModelVersion,
      Keys::Preface::primaryPackage,
      Keys::Preface::identifications,
      Keys::Preface::contentStorage,
      Keys::Preface::operationalPattern,
      Keys::Preface::essenceContainers,
      Keys::Preface::dmSchemes,
      Keys::Identification::thisGenerationUID,
      Keys::Identification::companyName,
      Keys::Identification::productName,
      Keys::Identification::productVersion,
      Keys::Identification::versionString,
      Keys::Identification::productUID,
      Keys::Identification::modificationDate,
      Keys::Identification::toolkitVersion,
      Keys::Identification::platform,
      Keys::Component::dataDefinition,
      Keys::Component::duration,
      Keys::Sequence::components,
      Keys::SourceReference::sourcePackageID,
      Keys::SourceReference::sourceTrackID,
      Keys::SourceClip::startPosition,
      Keys::TimecodeComponent::startTimecode,
      Keys::TimecodeComponent::roundedTimecodeBase,
      Keys::TimecodeComponent::dropFrame,
      Keys::Event::position,
      Keys::Event::comment,
      Keys::DMSegment::targetTrackIDs,
      Keys::DMSegment::dmFramework,
      Keys::DMSourceClip::targetTrackIDs,
      Keys::ContentStorage::packages,
      Keys::ContentStorage::essenceContainerData,
      Keys::EssenceContainerData::linkedPackageUID,
      Keys::EssenceContainerData::indexSID,
      Keys::EssenceContainerData::bodySID,
      Keys::GenericDescriptor::locators,
      Keys::FileDescriptor::linkedTrackID,
      Keys::FileDescriptor::sampleRate,
      Keys::FileDescriptor::containerDuration,
      Keys::FileDescriptor::essenceContainer,
      Keys::FileDescriptor::codec,
      Keys::PictureDescriptor::signalStandard,
      Keys::PictureDescriptor::frameLayout,
      Keys::PictureDescriptor::storedWidth,
      Keys::PictureDescriptor::storedHeight,
      Keys::PictureDescriptor::storedF2Offset,
      Keys::PictureDescriptor::sampledWidth,
      Keys::PictureDescriptor::sampledHeight,
      Keys::PictureDescriptor::sampledXOffset,
      Keys::PictureDescriptor::sampledYOffset,
      Keys::PictureDescriptor::displayHeight,
      Keys::PictureDescriptor::displayWidth,
      Keys::PictureDescriptor::displayXOffset,
      Keys::PictureDescriptor::displayYOffset,
      Keys::PictureDescriptor::displayF2Offset,
      Keys::PictureDescriptor::aspectRatio,
      Keys::PictureDescriptor::activeFormatDescriptor,
      Keys::PictureDescriptor::videoLineMap,
      Keys::PictureDescriptor::alphaTransparency,
      Keys::PictureDescriptor::captureGamma,
      Keys::PictureDescriptor::imageAlignmentOffset,
      Keys::PictureDescriptor::imageStartOffset,
      Keys::PictureDescriptor::imageEndOffset,
      Keys::PictureDescriptor::fieldDominance,
      Keys::PictureDescriptor::pictureEssenceCoding,
      Keys::PictureDescriptor::colourPrimaries,
      Keys::PictureDescriptor::codingEquations,
      Keys::CDCIPictureDescriptor::componentDepth,
      Keys::CDCIPictureDescriptor::horizontalSubsampling,
      Keys::CDCIPictureDescriptor::verticalSubsampling,
      Keys::CDCIPictureDescriptor::colourSiting,
      Keys::CDCIPictureDescriptor::reversedByteOrder,
      Keys::CDCIPictureDescriptor::paddingBits,
      Keys::CDCIPictureDescriptor::alphaSamplingDepth,
      Keys::CDCIPictureDescriptor::blackReferenceLevel,
      Keys::CDCIPictureDescriptor::whiteReferenceLevel,
      Keys::CDCIPictureDescriptor::colourRange,
      Keys::RGBAPictureDescriptor::componentMaxReferenceLevel,
      Keys::RGBAPictureDescriptor::componentMinReferenceLevel,
      Keys::RGBAPictureDescriptor::alphaMaxReferenceLevel,
      Keys::RGBAPictureDescriptor::alphaMinReferenceLevel,
      Keys::RGBAPictureDescriptor::scanningDirection,
      Keys::RGBAPictureDescriptor::pixelLayout,
      Keys::RGBAPictureDescriptor::palette,
      Keys::RGBAPictureDescriptor::paletteLayout,
      Keys::SoundDescriptor::audioSamplingRate,
      Keys::SoundDescriptor::locked,
      Keys::SoundDescriptor::audioReferenceLevel,
      Keys::SoundDescriptor::electroSpatialFormulation,
      Keys::SoundDescriptor::channelCount,
      Keys::SoundDescriptor::quantizationBits,
      Keys::SoundDescriptor::dialNorm,
      Keys::SoundDescriptor::soundEssenceCompression,
      Keys::DataDescriptor::dataEssenceCoding,
      Keys::MultipleDescriptor::subDescriptors,
      Keys::Track::trackID,
      Keys::Track::trackNumber,
      Keys::Track::trackName,
      Keys::Track::segment,
      Keys::TimelineTrack::editRate,
      Keys::TimelineTrack::origin,
      Keys::EventTrack::editRate,
      Keys::EventTrack::origin,
      Keys::GenericPackage::packageUID,
      Keys::GenericPackage::name,
      Keys::GenericPackage::packageCreationDate,
      Keys::GenericPackage::packageModifiedDate,
      Keys::GenericPackage::tracks,
      Keys::SourcePackage::descriptor,
      Keys::NetworkLocator::urlString,
      Keys::TextLocator::locatorName,
      Keys::IndexTableSegment::editUnitByteCount,
      Keys::IndexTableSegment::sliceCount,
      Keys::IndexTableSegment::deltaEntryArray,
      Keys::IndexTableSegment::indexEntryArray,
      Keys::IndexTableSegment::indexEditRate,
      Keys::IndexTableSegment::indexStartPosition,
      Keys::IndexTableSegment::indexDuration,
      Keys::IndexTableSegment::posTableCount,
  };
  return entries;
}

// Tells which property a tag read from a local set stands for. The map lives until program exit,
// so callers may keep the reference.
const MXFPrimerKeyMap& getStandardPrimerKeyMap() {
  // The lambda runs once, on the first call, and concurrent first callers wait for it to finish.
  // It also lets the map be const although a loop fills it.
  static const auto keys = [] {
    MXFPrimerKeyMap map;
    // An entry with the tag 0x3C0A is stored under 0x3C0A with its UL as the value. emplace does
    // not overwrite, so if two entries shared a tag, the first in the list would stay.
    for (const auto& [tag, ul] : getStandardPrimerEntries()) map.emplace(tag, ul);
    return map;
  }();
  return keys;
}

// Tells which tag to write for a UL. A UL without a static tag is simply not in the map, so
// callers have to allow for a failed lookup.
const MXFPrimerTagMap& getStandardPrimerTagMap() {
  static const auto tags = [] {
    MXFPrimerTagMap map;
    // Key and value change places here, so now the ULs need to be unique: if one were listed under
    // two tags, the first tag would be the one found.
    for (const auto& [tag, ul] : getStandardPrimerEntries()) map.emplace(ul, tag);
    return map;
  }();
  return tags;
}

}  // namespace qorm::MXFStandardPrimer
