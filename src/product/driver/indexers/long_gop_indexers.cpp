/*
 * Lets long-GOP indexers listen in on a writer's essence path. Each element goes on to the
 * downstream handler, and MPEG picture elements are parsed on the way. For MPEG-2 the parsed
 * picture updates the indexer's state, from which `index` makes the entry when the edit unit ends.
 */
#include "product/driver/indexers/long_gop_indexers.hpp"

#include "product/driver/bitstream/probes.hpp"
#include "product/driver/indexers/entries.hpp"
#include "product/metadata/essence_labels.hpp"

namespace qorm {

bool MXFLongGOPIndexer::wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*& buffer) {
  return essenceDownstream_.wantsEssence(key, length, buffer);
}

void MXFLongGOPIndexer::pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
  // Without data the end is null as well, so that no size is added to a null pointer.
  if (key == MXFEssenceLabels::MPEGPictureElementKey) readPicture(data, data ? data + size : nullptr);
  essenceDownstream_.pictureElement(key, data, size);
}

void MXFLongGOPIndexer::soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
  essenceDownstream_.soundElement(key, data, size);
}

void MXFLongGOPIndexer::dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
  essenceDownstream_.dataElement(key, data, size);
}

void MXFLongGOPIndexer::compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
  essenceDownstream_.compoundElement(key, data, size);
}

void MXFLongGOPIndexer::berLengthForm(std::uint8_t form) { essenceDownstream_.berLengthForm(form); }

void MXFMPEGIndexer::readPicture(const std::uint8_t* begin, const std::uint8_t* end) {
  indexer_.addPicture(parseMPEG2PictureInfo(begin, end));
}

// Reads the state that the latest `addPicture` left, so the picture must have come before its edit
// unit ends.
void MXFMPEGIndexer::index(std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets) {
  appendIndexEntry(segment_, indexer_.entry(indexer_.temporalOffset()), editUnitStart, elementOffsets);
}

}  // namespace qorm
