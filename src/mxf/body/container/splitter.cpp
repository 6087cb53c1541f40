/*
 * Sorts the KLV events of a generic container by key and passes them on: edit unit bounds to the
 * structure handler, system items to the system handler, and picture, sound, data and compound
 * elements to the essence handler. The start of an element decides whether its value is wanted and
 * where the bytes go; the end delivers what was gathered, except for chunked essence, which goes
 * out as it arrives. The field state_ tells value calls whether they belong to a system item or to
 * essence. startStream must come first, or a system or essence element fails an assertion.
 */
#include "mxf/body/container/splitter.hpp"

#include <cstring>
#include <string>
#include <utility>

#include <qorm/mxf/body/diagnostics.hpp>

#include "klv/fill.hpp"
#include "klv/report.hpp"
#include "klv/value_buffer.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

constexpr MaskedKLVKey systemItemKeys{"06.0E.2B.34.02.00.01.00.0D.01.03.01.04.00.00.00"_ul,
                                      "FF.FF.FF.FF.FF.00.FF.00.FF.FF.FF.FF.EF.00.00.00"_ul};
constexpr MaskedKLVKey essenceElementKeys{"06.0E.2B.34.01.02.01.00.0D.01.03.01.00.00.00.00"_ul,
                                          "FF.FF.FF.FF.FF.FF.FF.00.FF.FF.FF.FF.00.00.00.00"_ul};

constexpr std::size_t itemTypeByte = 12;
constexpr std::uint8_t pictureItem = 0x15;
constexpr std::uint8_t soundItem = 0x16;
constexpr std::uint8_t dataItem = 0x17;
constexpr std::uint8_t compoundItem = 0x18;

/// An item of a content package has the type of its generic counterpart, less this bit.
constexpr std::uint8_t genericItemBit = 0x10;

// Setting the bit folds both forms of a type into one: 0x05 | 0x10 and 0x15 | 0x10 are both 0x15,
// a picture. The type passed in must have the bit set, or nothing matches.
constexpr bool hasItemType(const KLVKey& key, std::uint8_t type) {
  return (key[itemTypeByte] | genericItemBit) == type;
}

/// The splitter takes no memory of its own for an element of this size or more.
constexpr std::uint64_t ownBufferLimit = 0x100'0000;

constexpr const char* expectedLocalItem = "expected GC Splitter local item";
constexpr const char* expectedVariableLengthItem = "expected GC Splitter variable length item";
constexpr const char* expectedValue = "expected GC Splitter value";
constexpr const char* validBufferSize = "valid GC Splitter essence buffer size";

constexpr bool isSystemKind(KLVKind kind) {
  return kind == KLVKind::localSet || kind == KLVKind::fixedLengthPack || kind == KLVKind::variableLengthPack;
}

[[noreturn]] void failOutsideStream(KLVKind kind) {
  util::fail_assertion(std::string("expected GC Splitter ") + getKindName(kind));
}

}  // namespace

MXFGCSplitter::MXFGCSplitter(MXFGCStructureHandler* structure, MXFGCSystemHandler* system, MXFGCEssenceHandler* essence)
    : structureHandler_(structure), systemHandler_(system) {
  setEssenceHandler(essence);
}

void MXFGCSplitter::setEssenceHandler(MXFGCEssenceHandler* handler) {
  essenceHandler_ = handler;
  // A cast of null, or of a handler without the chunked interface, gives null, which is how the
  // rest of the class learns that chunks are not on offer. Both pointers must change together.
  chunkedHandler_ = dynamic_cast<MXFGCChunkedEssenceHandler*>(handler);
}

MXFGCStructureHandler* MXFGCSplitter::structureHandler() const {
  util::assert_true(structureHandler_, "structure handler is present");
  return structureHandler_;
}

MXFGCSystemHandler* MXFGCSplitter::systemHandler() const {
  util::assert_true(systemHandler_, "system handler is present");
  return systemHandler_;
}

MXFGCEssenceHandler* MXFGCSplitter::essenceHandler() const {
  util::assert_true(essenceHandler_, "essence handler is present");
  return essenceHandler_;
}

bool MXFGCSplitter::isSystemItem(const KLVKey& key) const { return systemItemKeys.matches(key); }

bool MXFGCSplitter::isEssenceElement(const KLVKey& key) const { return essenceElementKeys.matches(key); }

bool MXFGCSplitter::isPictureElement(const KLVKey& key) const {
  return hasItemType(key, pictureItem) && isEssenceElement(key);
}

bool MXFGCSplitter::isSoundElement(const KLVKey& key) const {
  return hasItemType(key, soundItem) && isEssenceElement(key);
}

bool MXFGCSplitter::isDataElement(const KLVKey& key) const {
  return hasItemType(key, dataItem) && isEssenceElement(key);
}

bool MXFGCSplitter::isCompoundElement(const KLVKey& key) const {
  // Compared as it stands, unlike the other three types: 0x18 passes and 0x08 does not.
  return key[itemTypeByte] == compoundItem && isEssenceElement(key);
}

void MXFGCSplitter::startStream(bool accurateLengths) {
  util::assert_true(state_ == State::beforeStart, "GC Splitter in before start state");
  util::assert_true(accurateLengths, "GC Splitter has accurate lengths");
  // With both forms equal again, a form kept from the last stream cannot stop the first form of
  // this one from being forwarded.
  announcedForm_ = forwardedForm_ = noBERForm;
  editUnitKey_.reset();
  state_ = State::started;
  if (structureHandler_) structureHandler_->start(0);
}

void MXFGCSplitter::endStream(bool) {
  // Has to come before the state is reset, because endEditUnit sends no end in beforeStart.
  endEditUnit();
  if (state_ != State::beforeStart && structureHandler_) structureHandler_->end();
  state_ = State::beforeStart;
}

bool MXFGCSplitter::startElement(const KLVElementStart& element) {
  if (element.kind == KLVKind::individualItem) {
    // Fill touches neither the state nor the edit unit, so even as the first key of the stream it
    // does not become the key that edit units are counted by.
    return element.key != KLVFillItemKey && startEssenceElement(element.key, element.length);
  }
  if (isSystemKind(element.kind)) return startSystemElement(element);
  report(MXFDiagnosticIds::gcInvalidElement, "invalid GC element", element.key);
  return false;
}

void MXFGCSplitter::endElement(const KLVElementEnd& element) {
  if (isSystemKind(element.kind)) {
    endSystemElement(element);
  } else if (element.kind == KLVKind::individualItem && element.key != KLVFillItemKey) {
    endEssenceElement(element.key);
  }
}

bool MXFGCSplitter::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  util::assert_true(state_ == State::systemItem, expectedLocalItem);
  // gatherInto keeps a pointer to the new element. Growth of the list may move the elements, but
  // each new item sets the pointer anew before more bytes arrive.
  gatherInto(localItems_.emplace_back(tag, spareValue()).second, length);
  return true;
}

void MXFGCSplitter::endLocalItem(std::uint32_t) { util::assert_true(state_ == State::systemItem, expectedLocalItem); }

bool MXFGCSplitter::startVariableLengthItem(std::uint64_t length) {
  util::assert_true(state_ == State::systemItem, expectedVariableLengthItem);
  gatherInto(packItems_.emplace_back(spareValue()), length);
  return true;
}

void MXFGCSplitter::endVariableLengthItem() {
  util::assert_true(state_ == State::systemItem, expectedVariableLengthItem);
}

bool MXFGCSplitter::valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) {
  if (state_ == State::systemItem) return true;
  util::assert_true(inEssence(), expectedValue);

  const bool firstChunk = offset == 0;
  std::uint8_t* target = nullptr;
  bool taken = false;
  if (chunked_) {
    util::assert_true(chunkedHandler_, "has chunked essence handler");
    taken = chunkedHandler_->essenceChunk(essenceKey_, length, offset, size, target);
    // A refusal at offset 0 drops chunking for this element and falls through to the whole value
    // below. A refusal later on keeps it, since earlier chunks have gone to the handler already,
    // and only this call returns false.
    chunked_ = taken || offset != 0;
  }
  if (!chunked_) {
    util::assert_true(firstChunk, "valid GC Splitter chunk offset");
    taken = planWholeValue(length, size, target);
  }
  buffer = util::as_chars(target);
  return taken;
}

void MXFGCSplitter::value(const char* data, std::uint64_t size) {
  if (inEssence()) return receiveEssence(util::as_bytes(data, size));
  util::assert_true(state_ == State::systemItem && gathering_, expectedValue);
  klvutil::append_value(*gathering_, data, size);
}

void MXFGCSplitter::trackEditUnit(const KLVKey& key) {
  // The first key of the stream sets the beat: with keys S, P, A, S the second S ends one edit
  // unit and starts the next, while P and A change nothing. This holds even for a key that is
  // reported as invalid afterwards.
  if (editUnitKey_ && key != *editUnitKey_) return;
  endEditUnit();
  editUnitKey_ = key;
  if (structureHandler_) structureHandler_->startEditUnit();
}

// An edit unit in which no element was recognised gets no end.
void MXFGCSplitter::endEditUnit() {
  if (state_ != State::systemItem && !inEssence()) return;
  if (std::exchange(editUnitKey_, std::nullopt) && structureHandler_) structureHandler_->endEditUnit();
}

void MXFGCSplitter::report(const MXFDiagnosticId& id, std::string_view message, const KLVKey& key) const {
  if (errorHandler_) errorHandler_->error(id, std::string(message) + " - " + toString(key));
}

bool MXFGCSplitter::startSystemElement(const KLVElementStart& element) {
  if (state_ == State::beforeStart) failOutsideStream(element.kind);
  // Before the state changes below, since endEditUnit reads the state that the previous element
  // left.
  trackEditUnit(element.key);
  clearSystemElement();
  if (!isSystemItem(element.key)) {
    report(MXFDiagnosticIds::gcInvalidElement, "invalid GC system element", element.key);
    return false;
  }
  if (state_ == State::loneEssence) {
    report(MXFDiagnosticIds::gcUnexpectedElement, "unexpected GC system element", element.key);
  }
  state_ = State::systemItem;
  wanted_ = systemHandler_ && systemHandler_->wantsSystem(element.key);
  if (wanted_ && element.kind == KLVKind::fixedLengthPack) gatherInto(packValue_, element.length);
  return wanted_;
}

void MXFGCSplitter::endSystemElement(const KLVElementEnd& element) {
  if (state_ == State::beforeStart) failOutsideStream(element.kind);
  if (state_ != State::systemItem || !wanted_) return;
  switch (element.kind) {
    case KLVKind::localSet: return systemHandler()->systemLocalSet(element.key, localItems_);
    case KLVKind::fixedLengthPack: return systemHandler()->systemFixedLengthPack(element.key, packValue_);
    default: return systemHandler()->systemVariableLengthPack(element.key, packItems_);
  }
}

void MXFGCSplitter::clearSystemElement() {
  // Moves the buffers out before the lists are cleared, so that their memory goes to later items.
  // A new buffer arises only when no spare is left, which limits their number to the largest count
  // of items held at once.
  for (auto& [tag, bytes] : localItems_) spareValues_.push_back(std::move(bytes));
  for (auto& bytes : packItems_) spareValues_.push_back(std::move(bytes));
  localItems_.clear();
  packItems_.clear();
  gathering_ = nullptr;
  wanted_ = false;
}

util::Bytes MXFGCSplitter::spareValue() {
  if (spareValues_.empty()) return {};
  auto bytes = std::move(spareValues_.back());
  spareValues_.pop_back();
  return bytes;
}

void MXFGCSplitter::gatherInto(util::Bytes& target, std::uint64_t length) {
  klvutil::begin_value(target, length);
  gathering_ = &target;
}

bool MXFGCSplitter::startEssenceElement(const KLVKey& key, std::uint64_t length) {
  util::assert_true(state_ != State::beforeStart, "expected individual item");
  // Kinds are counted from the last system item or the start of the stream, and not per edit unit,
  // so enterEssence also sees the kinds of earlier edit units.
  if (!inEssence()) kindsSeen_.reset();
  essenceKey_ = key;
  trackEditUnit(key);
  wanted_ = chunked_ = false;
  handlerBuffer_ = nullptr;
  handlerBufferLength_ = length;
  received_ = 0;
  ownBuffer_.resize(0);

  const auto kind = isEssenceElement(key) ? kindOf(key) : std::nullopt;
  if (!kind) {
    report(MXFDiagnosticIds::gcInvalidElement, "invalid GC essence element", key);
    return false;
  }
  enterEssence(*kind);
  if (!essenceHandler_) return false;

  // Sent only on a change, and only to a handler that exists: forms 4, 4 and 8 on three elements,
  // none of them noBERForm, give a call at the first and the third.
  if (std::exchange(forwardedForm_, announcedForm_) != announcedForm_) essenceHandler_->berLengthForm(announcedForm_);
  wanted_ = essenceHandler_->wantsEssence(key, length, handlerBuffer_);
  chunked_ = wanted_ && !handlerBuffer_ && chunkedHandler_ && length != 0;  // an empty value has no chunk
  return wanted_;
}

void MXFGCSplitter::endEssenceElement(const KLVKey& key) {
  util::assert_true(state_ != State::beforeStart, "expected GC Splitter individual item");
  if (!inEssence()) return;
  util::assert_true(key == std::exchange(essenceKey_, {}), "correct essence key");
  // Chunks went out as they arrived, and an oversized value has been delivered by planWholeValue.
  if (chunked_ || !wanted_) return;
  if (handlerBuffer_) return deliver(key, handlerBuffer_, received_);
  deliver(key, ownBuffer_.data(), ownBuffer_.size());
}

std::optional<MXFGCSplitter::EssenceKind> MXFGCSplitter::kindOf(const KLVKey& key) const {
  if (isPictureElement(key)) return EssenceKind::picture;
  if (isSoundElement(key)) return EssenceKind::sound;
  if (isDataElement(key)) return EssenceKind::data;
  if (isCompoundElement(key)) return EssenceKind::compound;
  return std::nullopt;
}

void MXFGCSplitter::enterEssence(EssenceKind kind) {
  kindsSeen_.set(static_cast<std::size_t>(kind));
  if (state_ == State::started) {
    state_ = State::loneEssence;
  } else if (state_ == State::systemItem) {
    state_ = State::essence;
  } else if (state_ == State::loneEssence && kindsSeen_.count() > 1) {
    // The state moves on at the second kind, so a stream gets this report at most once: picture,
    // picture, sound reports at the sound, and a data element after it passes without one.
    state_ = State::essence;
    if (!allowsMixedEssenceWithoutSystemItem()) {
      report(MXFDiagnosticIds::gcUnexpectedElement, "unexpected GC essence element", essenceKey_);
    }
  }
}

bool MXFGCSplitter::planWholeValue(std::uint64_t length, std::uint64_t& size, std::uint8_t*& buffer) {
  size = length;
  if (handlerBuffer_) {
    util::assert_true(length == handlerBufferLength_, "valid GC Splitter length");
    buffer = handlerBuffer_;
    return true;
  }
  if (length >= ownBufferLimit) {
    klvutil::report_error(MXFDiagnosticIds::gcUnsupportedLength,
                          "unsupported GC essence element length - 0x" + util::to_hex(length) +
                              ". Supply a buffer in wantsEssence to enable reading larger essence elements",
                          errorHandler_);
    wanted_ = false;
    // The handler still learns of the element, with null data and the true size, and clearing
    // wanted_ keeps endEssenceElement from delivering it again. The limit is 0x1000000 bytes, so
    // 0xFFFFFF bytes still go into ownBuffer_.
    deliver(essenceKey_, nullptr, length);
    return false;
  }
  ownBuffer_.resize(length);
  ownBuffer_.resize(0);  // the capacity stays
  // Size 0 with room for the whole value: receiveEssence recognises bytes read straight into this
  // memory because they begin at data plus size.
  buffer = ownBuffer_.data();
  return true;
}

void MXFGCSplitter::receiveEssence(util::ByteSpan bytes) {
  if (chunked_) return deliver(essenceKey_, bytes.data(), bytes.size());
  if (bytes.empty()) return;
  if (handlerBuffer_) {
    // Written as a subtraction because received_ never exceeds the length, whereas a sum could
    // wrap. With 100 bytes announced and 60 in, 40 more fit and 41 fail.
    util::assert_true(bytes.size() <= handlerBufferLength_ - received_, validBufferSize);
    auto* place = handlerBuffer_ + received_;
    if (bytes.data() != place) std::memmove(place, bytes.data(), bytes.size());
    received_ += bytes.size();
  } else if (bytes.data() == ownBuffer_.data() + ownBuffer_.size()) {
    // Keeps resize within the capacity, so that the bytes already lying there are not left behind
    // by a move.
    util::assert_true(bytes.size() <= ownBuffer_.capacity() - ownBuffer_.size(), validBufferSize);
    ownBuffer_.resize(ownBuffer_.size() + bytes.size());
  } else {
    ownBuffer_.append(bytes.data(), bytes.data() + bytes.size());
  }
}

void MXFGCSplitter::deliver(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) {
  // The kind is worked out again from the key, so the tests of a subclass must give the same
  // answer at the start and the end of an element.
  const auto kind = kindOf(key);
  util::assert_true(kind, "valid GC essence element key");
  switch (*kind) {
    case EssenceKind::picture: return essenceHandler()->pictureElement(key, data, size);
    case EssenceKind::sound: return essenceHandler()->soundElement(key, data, size);
    case EssenceKind::data: return essenceHandler()->dataElement(key, data, size);
    case EssenceKind::compound: return essenceHandler()->compoundElement(key, data, size);
  }
}

}  // namespace qorm
