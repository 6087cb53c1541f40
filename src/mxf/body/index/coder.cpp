/*
 * Turns index table segments into KLV local sets and passes them through a filler to the monitored
 * downstream handler. A filled item is open from `start` to `end`, and each segment closes the one
 * before it, which is where fill is added. Calls must therefore run `start`, segments, `end`.
 * Writing and size calculation share one list of properties, so that they agree on what a segment
 * contains.
 */
#include "mxf/body/index/coder.hpp"

#include <qorm/mxf/metadata/keys.hpp>

#include "mxf/body/index/entry_array.hpp"

namespace qorm {

namespace keys = MXFStandardKeys::IndexTableSegment;

void MXFIndexCoder::start() {
  util::assert_true(!started_, "index coder state is before start");
  started_ = true;
  filler_.setLocator(monitor_.getLocator());
  filler_.startStream(true);
  filler_.berLengthForm(fourByteBERForm);
  filler_.setPadding(KLVPaddingMode::aligned, kagSize_);
  // Opened empty, so that the first segment has an item to close like every later one.
  filler_.startFilledItem();
}

void MXFIndexCoder::end() {
  filler_.setPadding(KLVPaddingMode::aligned, 0);  // the partition's own padding follows the last segment
  filler_.endFilledItem();
  started_ = false;
  filler_.endStream(false);
}

void MXFIndexCoder::indexTableSegment(const MXFIndexTableSegment& segment) {
  util::assert_true(started_, "index coder state is before index table segment");
  filler_.endFilledItem();
  filler_.startFilledItem();
  // The fresh identifier goes into the output only: the caller's segment is left unchanged, and
  // coding it twice gives two different ones.
  const auto instanceUID = segment.instanceUID == MXFUID::zero() ? util::generate_uuid() : segment.instanceUID;
  klvutil::emit_local_set(filler_, keys::setKey, codeProperties(segment, instanceUID, codeDefaultValues()),
                          fourByteBERForm);
}

std::uint64_t MXFIndexCoder::getCodedSize(const MXFIndexTableSegment& segment) {
  // A static method cannot ask the virtual `codeDefaultValues`, so the defaults are always counted
  // here. The identifier matters only for its length, so none is generated.
  const auto items = codeProperties(segment, segment.instanceUID, true);
  auto length = items.size() * klvutil::local_item_overhead(keys::setKey, fourByteBERForm);
  for (const auto& item : items) length += item.second.size();
  return getElementSize(length, fourByteBERForm);
}

std::vector<KLVLocalItem> MXFIndexCoder::codeProperties(const MXFIndexTableSegment& segment, const MXFUID& instanceUID,
                                                        bool defaults) {
  std::vector<KLVLocalItem> items;
  const auto add = [&](const MXFPrimerEntry& property, const auto& value, bool wanted = true) {
    if (wanted) items.emplace_back(property.localTag, util::encode(value));
  };
  const auto addOptional = [&](const MXFPrimerEntry& property, const std::optional<std::uint8_t>& value) {
    if (value) add(property, *value);
  };
  add(MXFStandardKeys::MetadataRoot::instanceUID, instanceUID);
  add(keys::indexEditRate, segment.indexEditRate);
  add(keys::indexStartPosition, segment.indexStartPosition);
  add(keys::indexDuration, segment.indexDuration);
  add(keys::editUnitByteCount, segment.editUnitByteCount, defaults || segment.editUnitByteCount != 0);
  add(MXFStandardKeys::EssenceContainerData::indexSID, segment.indexSID, defaults || segment.indexSID != 0);
  add(MXFStandardKeys::EssenceContainerData::bodySID, segment.bodySID);
  add(keys::sliceCount, segment.sliceCount, defaults || segment.sliceCount != 0);
  // Unlike the slice count, a zero here is left out even with `defaults`. A segment with no
  // optional values, zero counts and empty arrays gives nine items with `defaults` and five
  // without.
  add(keys::posTableCount, segment.posTableCount, segment.posTableCount != 0);
  add(keys::deltaEntryArray, segment.deltaEntryArray, !segment.deltaEntryArray.empty());
  if (defaults || !segment.indexEntryArray.empty()) {
    items.emplace_back(keys::indexEntryArray.localTag, encodeIndexEntries(segment.indexEntryArray));
  }
  addOptional(keys::singleIndexLocation, segment.singleIndexLocation);
  addOptional(keys::singleEssenceLocation, segment.singleEssenceLocation);
  addOptional(keys::forwardIndexDirection, segment.forwardIndexDirection);
  return items;
}

}  // namespace qorm
