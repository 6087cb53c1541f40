/*
 * Writes partition packs and the random index, and keeps offsets and padding in step with the
 * output. startStructure comes first; each partition call then completes the offsets, records the
 * partition and sizes the two padders, and randomIndex writes what was recorded.
 */
#include "mxf/structure/coder.hpp"

#include <qorm/mxf/structure/keys.hpp>

#include "klv/emit.hpp"
#include "mxf/structure/random_index.hpp"

namespace qorm {

void writePartitionPack(KLVHandler& handler, const KLVKey& key, const MXFPartitionPack& pack) {
  handler.berLengthForm(fourByteBERForm);
  klvutil::emit_fixed_length_pack(handler, key, util::encode(pack));
}

MXFStructureCoder::MXFStructureCoder(KLVMonitor* output, KLVFiller* metadataPadder, KLVFiller* indexPadder)
    : filler_(output), locator_(output->getLocator()), metadataPadder_(metadataPadder), indexPadder_(indexPadder) {}

void MXFStructureCoder::startStructure() {
  filler_.setLocator(locator_);
  filler_.startStream(true);
}

void MXFStructureCoder::endStructure(bool interrupted) { filler_.endStream(interrupted); }

void MXFStructureCoder::partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) {
  // Has to run before the push_back below, or previousPartition would name this very partition.
  const auto completed = withOffsets(key, pack);
  // A count of 0 asks for no fixed size, so the pack is just aligned.
  const auto mode = packByteCount == 0 ? KLVPaddingMode::aligned : KLVPaddingMode::fixedLength;
  filler_.setPadding(mode, pack.kagSize, packByteCount);
  partitions_.push_back({completed.bodySID, completed.thisPartition});
  preparePadder(*metadataPadder_, pack.kagSize, pack.headerByteCount);
  preparePadder(*indexPadder_, pack.kagSize, pack.indexByteCount);

  filler_.startFilledItem();
  writePartitionPack(filler_, key, completed);
  filler_.endFilledItem();
}

void MXFStructureCoder::randomIndex(const std::vector<MXFRandomIndexEntry>&) {
  util::Bytes value;
  // The entries passed in are ignored in favour of the offsets at which partitions were really
  // written.
  util::externalize(value, partitions_, fourByteBERForm, false);
  filler_.berLengthForm(fourByteBERForm);
  klvutil::emit_fixed_length_pack(filler_, MXFStandardKeys::randomIndexPack, value);
}

MXFPartitionPack MXFStructureCoder::withOffsets(const KLVKey& key, MXFPartitionPack pack) const {
  const auto offset = static_cast<std::uint64_t>(filler_.getLocator()->getPosition());
  // A KAG size of 0 would make the remainders below undefined.
  if (pack.kagSize != 0) {
    util::assert_true(pack.headerByteCount % pack.kagSize == 0, "header byte count is a multiple of KAG size");
    util::assert_true(pack.indexByteCount % pack.kagSize == 0, "index byte count is a multiple of KAG size");
  }
  const bool isFooter = isFooterPartitionKey(key);
  // A footer offset of 0 means not yet known. Any other value has to equal the footer's own
  // position, or lie beyond the partition being written if that is not the footer.
  const bool footerAgrees = isFooter ? pack.footerPartition == offset : pack.footerPartition > offset;
  util::assert_true(pack.footerPartition == 0 || footerAgrees, "valid footer partition offset");

  pack.thisPartition = offset;
  // Partitions at 0, 1024 and 5120 get the previous offsets 0, 0 and 1024.
  pack.previousPartition = partitions_.empty() ? 0 : partitions_.back().byteOffset;
  if (isFooter) pack.footerPartition = offset;
  return pack;
}

void MXFStructureCoder::preparePadder(KLVFiller& padder, std::uint32_t kagSize, std::uint64_t byteCount) const {
  padder.setLocator(locator_);
  padder.setPadding(KLVPaddingMode::fixedLength, kagSize, byteCount);
}

}  // namespace qorm
