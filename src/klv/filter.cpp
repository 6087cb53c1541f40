/*
 * Passes every event to the handler that target() returns, with its arguments unchanged, and hands
 * that handler's answer back to the caller. The forwarder does not check the order of events or
 * pair starts with ends; that is left to the caller and the target. A derived filter can therefore
 * override just the events it cares about and call the forwarder's version to pass them on.
 */
#include <qorm/klv/filter.hpp>

namespace qorm {

// The target is looked up afresh for each event, so a change of target takes effect with the next
// one. A null target fails the assertion instead of being dereferenced.
inline KLVHandler& KLVForwarder::presentTarget() {
  auto* handler = target();
  util::assert_true(handler, "handler is present");
  return *handler;
}

// The locator is handed on and not kept here; a filter that needs positions itself has to override
// this and store the pointer.
void KLVForwarder::setLocator(Locator* locator) { presentTarget().setLocator(locator); }

void KLVForwarder::startStream(bool accurateLengths) { presentTarget().startStream(accurateLengths); }

void KLVForwarder::endStream(bool stopped) { presentTarget().endStream(stopped); }

void KLVForwarder::berLengthForm(std::uint8_t form) { presentTarget().berLengthForm(form); }

// The answer says whether the value is wanted. Returning it unchanged lets a refusal further down
// the chain reach whoever fires the events.
bool KLVForwarder::startIndividualItem(const KLVKey& key, std::uint64_t length) {
  return presentTarget().startIndividualItem(key, length);
}

void KLVForwarder::endIndividualItem(const KLVKey& key) { presentTarget().endIndividualItem(key); }

bool KLVForwarder::startLabel(const KLVKey& key) { return presentTarget().startLabel(key); }

void KLVForwarder::endLabel(const KLVKey& key) { presentTarget().endLabel(key); }

bool KLVForwarder::startUniversalSet(const KLVKey& key, std::uint64_t length) {
  return presentTarget().startUniversalSet(key, length);
}

void KLVForwarder::endUniversalSet(const KLVKey& key) { presentTarget().endUniversalSet(key); }

bool KLVForwarder::startLocalSet(const KLVKey& key, std::uint64_t length, KLVTagType tagType,
                                 KLVLengthType lengthType) {
  return presentTarget().startLocalSet(key, length, tagType, lengthType);
}

void KLVForwarder::endLocalSet(const KLVKey& key) { presentTarget().endLocalSet(key); }

bool KLVForwarder::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  return presentTarget().startLocalItem(tag, length);
}

void KLVForwarder::endLocalItem(std::uint32_t tag) { presentTarget().endLocalItem(tag); }

bool KLVForwarder::startFixedLengthPack(const KLVKey& key, std::uint64_t length) {
  return presentTarget().startFixedLengthPack(key, length);
}

void KLVForwarder::endFixedLengthPack(const KLVKey& key) { presentTarget().endFixedLengthPack(key); }

bool KLVForwarder::startVariableLengthPack(const KLVKey& key, std::uint64_t length, KLVLengthType lengthType) {
  return presentTarget().startVariableLengthPack(key, length, lengthType);
}

void KLVForwarder::endVariableLengthPack(const KLVKey& key) { presentTarget().endVariableLengthPack(key); }

bool KLVForwarder::startVariableLengthItem(std::uint64_t length) {
  return presentTarget().startVariableLengthItem(length);
}

void KLVForwarder::endVariableLengthItem() { presentTarget().endVariableLengthItem(); }

bool KLVForwarder::startWrapper(const KLVKey& key, std::uint64_t length, bool simple) {
  return presentTarget().startWrapper(key, length, simple);
}

void KLVForwarder::endWrapper(const KLVKey& key) { presentTarget().endWrapper(key); }

// Offset, size and buffer are references, so whatever the target writes to them is seen directly
// by the caller.
bool KLVForwarder::valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) {
  return presentTarget().valueChunk(length, offset, size, buffer);
}

void KLVForwarder::value(const char* data, std::uint64_t size) { presentTarget().value(data, size); }

KLVFilter::~KLVFilter() = default;

DullKLVFilter::~DullKLVFilter() = default;

}  // namespace qorm
