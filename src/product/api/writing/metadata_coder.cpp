/*
 * Codes a metadata model into KLV with `modelCoder_`, which hands its output to `metadataCoder_`
 * and so to `monitor_`, while the XML packet goes to `monitor_` directly. Two hooks shape the
 * primer on the way: one settles the local tags that properties ask for, the other adds the
 * entries of index table segments.
 */
#include "product/api/writing/metadata_coder.hpp"

#include <algorithm>
#include <array>
#include <utility>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/api/default_factory.hpp>

#include "klv/emit.hpp"
#include "product/api/xml_metadata_key.hpp"

namespace qorm {
namespace {

namespace Segment = MXFStandardKeys::IndexTableSegment;

constexpr std::array IndexSegmentPrimerEntries{
    MXFStandardKeys::MetadataRoot::instanceUID,
    Segment::editUnitByteCount,
    MXFStandardKeys::EssenceContainerData::indexSID,
    MXFStandardKeys::EssenceContainerData::bodySID,
    Segment::sliceCount,
    Segment::deltaEntryArray,
    Segment::indexEntryArray,
    Segment::indexEditRate,
    Segment::indexStartPosition,
    Segment::indexDuration,
};

}  // namespace

QormMetadataCoder::QormMetadataCoder(KLVHandler& out, std::shared_ptr<MXFMetadataModelFactory> factory)
    : monitor_(&out) {
  setMetadataFactory(std::move(factory));
}

void QormMetadataCoder::setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) {
  factory_ = factory ? std::move(factory) : createQormDefaultMetadataFactory();
  // The model coder is built on this factory, so a new factory needs a new coder, which starts
  // without the replaced sets given to the old one. Tags from `setPrimerEntries` live outside it
  // and stay.
  modelCoder_.emplace(metadataCoder_, *factory_, primerEntries_);
}

void QormMetadataCoder::xmlMetadata(const std::uint8_t* data, std::uint64_t size) {
  klvutil::emit_individual_item(monitor_, XMLMetadataKey, util::as_chars(data), size);
}

void QormMetadataCoder::MXFMetadataPlusIndexPrimerCoder::amendPrimer(MXFPrimer& entries) {
  for (const auto& row : IndexSegmentPrimerEntries) {
    // An entry that is already there keeps its tag.
    if (std::ranges::find(entries, row.ul, &MXFPrimerEntry::ul) == entries.end()) entries.push_back(row);
  }
}

// All tags are freed before any is given, so that two properties can swap theirs.
MXFPrimer QormMetadataCoder::MXFMetadtaPrimerOverrideModelCoder::allocateDynamicTags(const MXFPrimerTagMap& requested) {
  auto tags = requested;
  for (const auto& entry : overridePrimer_) {
    // If A asks for tag 5 and B for 6 while the override gives 6 to A, B becomes dynamic here and
    // A gets 6 below.
    const auto holder = std::ranges::find(requested, entry.localTag, &MXFPrimerTagMap::value_type::second);
    if (holder != requested.end()) tags[holder->first] = MXFPrimerEntry::dynamicTag;
  }
  for (const auto& entry : overridePrimer_) {
    // Overrides for properties that were not requested add nothing.
    if (const auto used = tags.find(entry.ul); used != tags.end()) used->second = entry.localTag;
  }
  return MXFMetadataModelCoder::allocateDynamicTags(tags);
}

}  // namespace qorm
