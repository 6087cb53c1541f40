/*
 * Turns structure, system and essence events into KLV items. The padder brackets items with fill,
 * measured against the grid size that start() stores, so start() comes before them. Essence is
 * written whole, or in chunks announced by essenceChunk(); chunks of unknown length wait in
 * memory, and the padder's end() refuses to close while they do.
 */
#include "mxf/body/container/muxer.hpp"

#include <utility>

#include "klv/emit.hpp"

namespace qorm {
namespace {

constexpr const char* correctChunkedLength = "correct chunked length";
constexpr const char* notInChunkedEssence = "not in chunked essence";

}  // namespace

void MXFGCStructurePadder::start(std::uint64_t kagSize) {
  kagSize_ = kagSize;
  filler_.setLocator(locator_);
  filler_.startStream(true);
  filler_.berLengthForm(fourByteBERForm);
}

void MXFGCStructurePadder::end() {
  util::assert_true(!essenceCoder_.holdsChunks(), notInChunkedEssence);
  filler_.endStream(false);
}

void MXFGCStructurePadder::startPaddedItem(std::uint64_t paddedLength) {
  filler_.setPadding(KLVPaddingMode::fixedLength, kagSize_, paddedLength);
  filler_.startFilledItem();
}

void MXFGCStructurePadder::startAlignedItem(std::uint64_t alignment) {
  util::assert_true(kagSize_ == 0 || alignment % kagSize_ == 0, "alignment is multiple of KAG size");
  // With a KAG size of 512, an alignment of 1024 passes the check above and 700 fails; 0 falls
  // back to 512.
  filler_.setPadding(KLVPaddingMode::aligned, alignment != 0 ? alignment : kagSize_);
  filler_.startFilledItem();
}

void MXFGCSystemCoder::systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) {
  // The muxer's essence coder writes to the same downstream and may have left another length form
  // there, so system elements set theirs each time.
  downstream_.berLengthForm(fourByteBERForm);
  klvutil::emit_local_set(downstream_, key, items, fourByteBERForm);
}

void MXFGCSystemCoder::systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) {
  downstream_.berLengthForm(fourByteBERForm);
  klvutil::emit_fixed_length_pack(downstream_, key, value);
}

void MXFGCSystemCoder::systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) {
  downstream_.berLengthForm(fourByteBERForm);
  klvutil::emit_variable_length_pack(downstream_, key, items, fourByteBERForm);
}

bool MXFGCEssenceCoder::essenceChunk(const KLVKey& key, std::uint64_t length, std::uint64_t& offset, std::uint64_t&,
                                     std::uint8_t*&) {
  emptyChunkKey_.reset();
  if (offset == 0) {
    util::assert_true(!chunked_, notInChunkedEssence);
    // The length form is settled here and kept, even when the real length arrives in a later call.
    chunked_ = ChunkedElement{key, formFor(length)};
  } else {
    util::assert_true(chunked_ && key == chunked_->key, "in chunked essence");
    util::assert_true(offset == chunked_->received, "correct chunk offset");
  }
  if (length == chunked_->length) return true;

  // Two chunks of 40 bytes under an unknown length, then a call with offset 80 and length 120,
  // write a header for 120 and the 80 held bytes; the next 40 go straight through and close the
  // element.
  util::assert_true(chunked_->length == unknownLength && length >= chunked_->received, correctChunkedLength);
  startChunkedItem(length);
  if (length == chunked_->received) {
    endChunkedItem();
    emptyChunkKey_ = key;
  }
  return true;
}

void MXFGCEssenceCoder::essenceElement(const KLVKey& key, util::ByteSpan value) {
  // The exchange forgets the key whatever comes next, so one empty value directly after is
  // swallowed, while a value with bytes is written as an element of its own.
  if (std::exchange(emptyChunkKey_, std::nullopt) == key && value.empty()) return;
  if (chunked_) {
    util::assert_true(key == chunked_->key, "correct chunked essence key");
    return appendChunk(value);
  }
  downstream_.berLengthForm(formFor(value.size()));
  klvutil::emit_individual_item(downstream_, key, util::as_chars(value.data()), value.size());
}

std::uint8_t MXFGCEssenceCoder::formFor(std::uint64_t length) const {
  if (requestedForm_ != noBERForm) return requestedForm_;
  return fitsBERForm(length, fourByteBERForm) ? fourByteBERForm : eightByteBERForm;
}

void MXFGCEssenceCoder::startChunkedItem(std::uint64_t length) {
  chunked_->length = length;
  downstream_.berLengthForm(chunked_->form);
  util::assert_true(downstream_.startIndividualItem(chunked_->key, length), "wants essence");
  // Moving the bytes out also stops holdsChunks() from reporting them as still waiting.
  const auto held = std::move(chunked_->held);
  if (!held.empty()) downstream_.value(util::as_chars(held.data()), held.size());
}

void MXFGCEssenceCoder::appendChunk(util::ByteSpan bytes) {
  util::assert_true(bytes.size() <= chunked_->length - chunked_->received, correctChunkedLength);
  if (chunked_->length == unknownLength) {
    util::append(chunked_->held, bytes);
  } else {
    downstream_.value(util::as_chars(bytes.data()), bytes.size());
  }
  chunked_->received += bytes.size();
  if (chunked_->received == chunked_->length) endChunkedItem();
}

void MXFGCEssenceCoder::endChunkedItem() {
  downstream_.endIndividualItem(chunked_->key);
  chunked_.reset();
}

}  // namespace qorm
