/*
 * Keeps a locator in step with the events that pass through. Headers are counted before their
 * start event is passed on, so the next handler sees the position where the value begins. The
 * announced length then waits in pending_; values are counted as they pass and taken off it, and
 * the end event counts what is left, so skipped values still move the position.
 */
#include "klv/monitor.hpp"

#include <utility>

#include "util/arithmetic.hpp"

namespace qorm {
namespace {

bool hasItemLengths(KLVKind kind) { return kind == KLVKind::localSet || kind == KLVKind::variableLengthPack; }

}  // namespace

void KLVMonitor::setPosition(const std::streampos& position) {
  // Shifts the position by the change of base and keeps what was counted: at 150 with base 100, a
  // new base of 1000 gives 1050.
  count(static_cast<std::uint64_t>(position) - static_cast<std::uint64_t>(base_));
  base_ = position;
}

void KLVMonitor::startStream(bool accurateLengths) {
  util::assert_true(accurateLengths, "accurate monitoring is possible");
  getHandler()->setLocator(&locator_);
  getHandler()->startStream(true);
  pending_ = 0;
}

void KLVMonitor::endStream(bool stopped) {
  countPending();
  getHandler()->endStream(stopped);
}

void KLVMonitor::berLengthForm(std::uint8_t form) {
  berFieldSize_ = form > noBERForm ? getBERLengthSize(form) : 1;
  // A form announced inside a group with BER item lengths also applies to its remaining items.
  if (itemLengthIsBER_) itemLengthSize_ = berFieldSize_;
  getHandler()->berLengthForm(form);
}

// The first item of a group replaces the group's pending length: a group is counted either item by item or whole.
bool KLVMonitor::startElement(const KLVElementStart& element) {
  // A label has no length field, so just its key is counted.
  count(element.kind == KLVKind::label ? klvKeySize : klvKeySize + berFieldSize_);
  if (element.kind == KLVKind::localSet && element.tagType <= KLVTagType::fourBytes) {
    tagSize_ = getTagSize(element.tagType);
  }
  if (hasItemLengths(element.kind)) setItemLengthType(element.lengthType);
  const bool wanted = element.sendTo(*getHandler());
  pending_ = element.length;
  return wanted;
}

void KLVMonitor::endElement(const KLVElementEnd& element) {
  if (hasItemLengths(element.kind)) itemLengthIsBER_ = false;
  // A set of length 22 whose items were never fired still has all 22 pending here; after its items
  // have ended, nothing is pending.
  countPending();
  element.sendTo(*getHandler());
}

bool KLVMonitor::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  count(std::uint64_t{tagSize_} + itemLengthSize_);
  const bool wanted = getHandler()->startLocalItem(tag, length);
  pending_ = length;
  return wanted;
}

void KLVMonitor::endLocalItem(std::uint32_t tag) {
  countPending();
  getHandler()->endLocalItem(tag);
}

bool KLVMonitor::startVariableLengthItem(std::uint64_t length) {
  count(itemLengthSize_);
  const bool wanted = getHandler()->startVariableLengthItem(length);
  pending_ = length;
  return wanted;
}

void KLVMonitor::endVariableLengthItem() {
  countPending();
  getHandler()->endVariableLengthItem();
}

bool KLVMonitor::valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) {
  const auto proposed = offset;
  const bool wanted = getHandler()->valueChunk(length, offset, size, buffer);
  // The handler may move the offset forward. Going from 0 to 100 counts 100 bytes as skipped and
  // cuts a pending 1000 to 900.
  const auto skipped = offset - proposed;
  count(skipped);
  if (pending_ == 0 && size != 0) {
    // Bytes that were never announced can be counted only as they pass.
    util::assert_true(wanted, "wants value for unknown length");
  } else {
    pending_ -= skipped;
  }
  return wanted;
}

void KLVMonitor::value(const char* data, std::uint64_t size) {
  count(size);
  getHandler()->value(data, size);
  // Zero stays zero for values of unannounced length, where subtracting would wrap around.
  if (pending_ != 0) pending_ -= size;
}

void KLVMonitor::setItemLengthType(KLVLengthType type) {
  if (type > KLVLengthType::fourBytes) return;  // Refusing it is the writer's business.
  itemLengthIsBER_ = type == KLVLengthType::ber;
  itemLengthSize_ = itemLengthIsBER_ ? berFieldSize_ : getLengthFieldSize(type, noBERForm);
}

void KLVMonitor::count(std::uint64_t bytes) {
  // Wrapping addition lets an unsigned difference that stands for a negative step, as from
  // setPosition, move the position back.
  locator_.setPosition(util::wrapping_add(std::streamoff(locator_.getPosition()), bytes));
}

// The exchange clears the length as it is read, so a second call adds nothing.
void KLVMonitor::countPending() { count(std::exchange(pending_, 0)); }

}  // namespace qorm
