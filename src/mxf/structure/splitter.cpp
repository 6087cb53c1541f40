/*
 * Sorts a file's elements into packs, which it buffers and decodes itself, and sections, which it
 * forwards to three handlers. The state runs from a partition pack through metadata, index and
 * body to the next pack. A partition opens only once the fill behind its pack has been counted or
 * something else has followed, because section ends are computed from that count. A section
 * handler gets its stream at the section's first element, and that stream must end before the
 * state changes, since the state selects the handler.
 */
#include "mxf/structure/splitter.hpp"

#include <string>
#include <utility>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/fill.hpp"
#include "klv/value_buffer.hpp"
#include "mxf/structure/random_index.hpp"
#include "mxf/structure/report.hpp"
#include "util/arithmetic.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

bool isFillItem(KLVKind kind, const KLVKey& key) { return kind == KLVKind::individualItem && key == KLVFillItemKey; }

bool isStructurePack(KLVKind kind, const KLVKey& key) {
  return kind == KLVKind::fixedLengthPack && (isPartitionPackKey(key) || key == MXFStandardKeys::randomIndexPack);
}

}  // namespace

MXFSplitter::MXFSplitter(MXFStructureHandler* structure, KLVHandler* metadata, KLVHandler* index, KLVHandler* body,
                         bool validate)
    : structure_(validate ? &validator_.emplace(structure) : structure),
      metadata_(metadata),
      index_(index),
      body_(body) {}

void MXFSplitter::setErrorHandler(ErrorHandler* errorHandler) {
  errorHandler_ = errorHandler;
  if (validator_) validator_->setErrorHandler(errorHandler);
}

void MXFSplitter::runIn(std::uint64_t length) {
  util::assert_true(state_ == State::beforeStart, "MXF Splitter state is before start");
  structure_->runIn(length);
}

void MXFSplitter::startStream(bool accurateLengths) {
  util::assert_true(state_ == State::beforeStart, "MXF Splitter state is before start");
  util::assert_true(accurateLengths, "MXF Splitter has accurate lengths");
  // `endStream` drops the locator, so `setLocator` has to be called again before each stream.
  util::assert_true(locator_, "MXF Splitter has locator");
  refresh();
  if (validator_) validator_->setLocator(&delegatedLocator_);
  state_ = State::started;
  delegating_ = false;
  partitionOpen_ = false;
  structure_->startStructure();
}

void MXFSplitter::endStream(bool interrupted) {
  if (locator_) refresh();
  locator_ = nullptr;
  afterFillItem_ = false;
  try {
    // This comes first because it may still open a last partition, which the steps below then
    // close. They work from the inside out: section, partition, structure.
    if (!interrupted) checkStreamEnd();
    endDelegation(interrupted);
    closePartition();
    endStructure(interrupted);
  } catch (...) {
    // No second `endStream` will come, and a handler that is left open would refuse the next read.
    util::ignoring_exceptions([this] { endDelegation(true); });
    // Each of these steps clears its flag or state before it calls a handler, so the repeat
    // reaches only what is still open, not a handler whose own end call threw.
    util::ignoring_exceptions([this] { closePartition(); });
    util::ignoring_exceptions([this] { endStructure(true); });
    throw;
  }
}

void MXFSplitter::berLengthForm(std::uint8_t form) {
  // Kept for sections that start later and for the overall length of the random index.
  berForm_ = form;
  if (delegating_) sectionHandler().berLengthForm(form);
}

bool MXFSplitter::startElement(const KLVElementStart& element) {
  if (isFillItem(element.kind, element.key)) {
    if (afterFillItem_) {
      klvutil::report_error(MXFDiagnosticIds::adjacentFillItems, "adjacent fill items should be concatenated",
                            errorHandler_);
    }
    if (state_ == State::afterPartitionPack) return false;  // The pack's own fill, which is counted at its end.
  }
  // No fill followed the pack, so the byte count is that of the pack alone.
  if (state_ == State::afterPartitionPack) openPartition();
  // Has to run before the test for packs: it moves the state on to body, where a new pack is
  // accepted. A pack that begins within the metadata or index byte count goes to that section's
  // handler like any other element.
  checkSectionEnd();

  if ((state_ == State::started || state_ == State::body) && isStructurePack(element.kind, element.key)) {
    startPack(element);
    return true;
  }
  // This catches a file that does not begin with a structure pack, and whatever follows the random
  // index.
  if (!inSection()) {
    mxfutil::report_fatal(MXFDiagnosticIds::unexpectedKLV,
                          std::string("unexpected ") + getKindName(element.kind) + " - " + toString(element.key),
                          errorHandler_);
  }
  if (state_ == State::index) checkIndexElement(element);
  startDelegation();
  return element.sendTo(sectionHandler());
}

void MXFSplitter::endElement(const KLVElementEnd& element) {
  afterFillItem_ = isFillItem(element.kind, element.key);
  refresh();
  if (inSection()) {
    element.sendTo(sectionHandler());
    // An element that runs past the end of its section is found here, as soon as it ends.
    checkSectionEnd();
  } else if (element.kind == KLVKind::individualItem) {
    util::assert_true(state_ == State::afterPartitionPack && afterFillItem_,
                      "MXF Splitter is expected individual item");
    // For a pack that begins at 0 with fill up to 512, the count grows to 512, and the metadata is
    // taken to start there.
    packByteCount_ = bytesSincePackStart();
    openPartition();
  } else if (element.kind == KLVKind::fixedLengthPack && inPack()) {
    state_ == State::inPartitionPack ? endPartitionPack(element.key) : endRandomIndex(element.key);
  } else {
    util::fail_assertion(std::string("MXF splitter expected ") + getKindName(element.kind));
  }
}

bool MXFSplitter::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  return handlerInsideElement("MXF splitter expected local item").startLocalItem(tag, length);
}

void MXFSplitter::endLocalItem(std::uint32_t tag) {
  handlerInsideElement("MXF splitter expected local item").endLocalItem(tag);
}

bool MXFSplitter::startVariableLengthItem(std::uint64_t length) {
  return handlerInsideElement("MXF splitter expected variable length item").startVariableLengthItem(length);
}

void MXFSplitter::endVariableLengthItem() {
  handlerInsideElement("MXF splitter expected variable length item").endVariableLengthItem();
}

bool MXFSplitter::valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) {
  // For a pack, the chunk is accepted with `offset`, `size` and `buffer` left as they came;
  // `value` collects the bytes.
  return inPack() || handlerInsideElement("MXF splitter expected value").valueChunk(length, offset, size, buffer);
}

void MXFSplitter::value(const char* data, std::uint64_t size) {
  if (inPack()) return klvutil::append_value(packValue_, data, size);
  handlerInsideElement("MXF splitter expected value").value(data, size);
}

inline void MXFSplitter::refresh() {
  util::assert_true(locator_, "has locator");
  delegatedLocator_.setPosition(std::streamoff(locator_->getPosition()));
}

std::uint64_t MXFSplitter::bytesSincePackStart() const {
  // Correct only after `refresh`, which `endElement` calls before both uses.
  return static_cast<std::uint64_t>(position()) - static_cast<std::uint64_t>(packStart_);
}

void MXFSplitter::startPack(const KLVElementStart& element) {
  // The old section and partition are closed while `state_` still names the section's handler and
  // `packKey_` still holds the old partition's key.
  endDelegation(false);
  closePartition();
  // The position has not been refreshed for this element, so it is the first byte of the pack's
  // key.
  packStart_ = position();
  state_ = isPartitionPackKey(element.key) ? State::inPartitionPack : State::inRandomIndex;
  klvutil::begin_value(packValue_, element.length);
}

void MXFSplitter::endPartitionPack(const KLVKey& key) {
  util::assert_true(isPartitionPackKey(key), "MXF Splitter is expected fixed length pack");
  try {
    pack_ = MXFPartitionPack(packValue_);
  } catch (const util::assertion_failure& failure) {
    // Fatal, because without the byte counts no section end can be found. A bad random index is
    // only an error, and its event is left out.
    mxfutil::report_fatal(MXFDiagnosticIds::invalidPartitionValue,
                          std::string("invalid partition value - ") + failure.what(), errorHandler_);
  }
  packKey_ = key;
  packByteCount_ = bytesSincePackStart();
  state_ = State::afterPartitionPack;
}

void MXFSplitter::endRandomIndex(const KLVKey& key) {
  util::assert_true(key == MXFStandardKeys::randomIndexPack, "MXF Splitter is expected fixed length pack");
  state_ = State::afterRandomIndex;
  std::vector<MXFRandomIndexEntry> entries;
  try {
    entries = readRandomIndexEntries(packValue_, berForm_);
    // An index without entries is well formed for the decoder, so it is refused here.
    util::assert_true(!entries.empty(), "MXF Splitter has RIP entries");
  } catch (const util::assertion_failure& failure) {
    return klvutil::report_error(MXFDiagnosticIds::randomIndexValue,
                                 std::string("invalid random index value - ") + failure.what(), errorHandler_);
  }
  structure_->randomIndex(entries);
}

void MXFSplitter::openPartition() {
  state_ = State::metadata;
  util::assert_true(!partitionOpen_, "MXF Splitter state is not in partition");
  // Set before the call, so that `closePartition` still sends the end if the handler throws.
  partitionOpen_ = true;
  indexHeldSegment_ = false;
  indexHeldStray_ = false;
  structure_->partition(packKey_, pack_, packByteCount_);
}

void MXFSplitter::closePartition() {
  if (std::exchange(partitionOpen_, false)) structure_->endPartition(packKey_);
}

KLVHandler& MXFSplitter::sectionHandler() const {
  switch (state_) {
    case State::metadata: return *metadata_;
    case State::index: return *index_;
    case State::body: return *body_;
    default: util::fail_assertion("MXF splitter is delegating state");
  }
}

KLVHandler& MXFSplitter::handlerInsideElement(const char* condition) {
  util::assert_true(inSection(), condition);
  // Lets the handler see positions inside the element, not just at its borders.
  refresh();
  return sectionHandler();
}

// An empty section ends where it begins, so one check may pass both.
void MXFSplitter::checkSectionEnd() {
  if (state_ != State::metadata && state_ != State::index) return;
  // With a pack at 0, 512 bytes with its fill, 1024 header bytes and no index bytes, both sections
  // end at 1536, and an element that begins there belongs to the body.
  const auto metadataEnd =
      util::saturating_add(util::saturating_add(packStart_, packByteCount_), pack_.headerByteCount);
  if (state_ == State::metadata) leaveSectionAt(metadataEnd, State::index);
  if (state_ != State::index) return;
  leaveSectionAt(util::saturating_add(metadataEnd, pack_.indexByteCount), State::body);
  // Reached once for each index section, since the first line of this method returns in the body
  // state.
  if (state_ == State::body) checkIndexHeld();
}

// An index that holds anything else has lost segments, or its byte count has taken in what follows it. Once for each
// section is enough to say so.
void MXFSplitter::checkIndexElement(const KLVElementStart& element) {
  if (isFillItem(element.kind, element.key)) return;
  if (element.key == MXFStandardKeys::indexTableSegment) {
    indexHeldSegment_ = true;
  } else if (!std::exchange(indexHeldStray_, true)) {
    klvutil::report_error(
        MXFDiagnosticIds::unexpectedKLV,
        std::string("unexpected ") + getKindName(element.kind) + " in index - " + toString(element.key), errorHandler_);
  }
}

// A pack that gives both an index stream and index bytes promises at least one segment; whose stream it is, the
// index validator checks.
void MXFSplitter::checkIndexHeld() const {
  if (pack_.indexSID != 0 && pack_.indexByteCount != 0 && !indexHeldSegment_) {
    klvutil::report_error(MXFDiagnosticIds::indexSIDConsistency, "missing index table segment", errorHandler_);
  }
}

void MXFSplitter::leaveSectionAt(std::streamoff end, State next) {
  if (position() < end) return;
  // For an end of 1536, position 1500 stays in the section, 1536 leaves it and 1540 is fatal. The
  // message depends on `state_`, so this must precede its change.
  if (position() > end) failSectionByteCount();
  endDelegation(false);
  state_ = next;
}

void MXFSplitter::failSectionByteCount() const {
  mxfutil::report_fatal(MXFDiagnosticIds::sectionByteCount,
                        state_ == State::metadata ? "incorrect headerByteCount" : "incorrect indexByteCount",
                        errorHandler_);
}

void MXFSplitter::startDelegation() {
  if (delegating_) return refresh();
  auto& handler = sectionHandler();
  handler.setLocator(&delegatedLocator_);
  // Set before `startStream`, so that a handler that throws there still gets its `endStream`.
  delegating_ = true;
  handler.startStream(true);
  // Comes after `startStream`, which should see the section's first byte; the events that follow
  // see the reader's current position.
  refresh();
  // The form may have arrived before this handler had a stream, so it is passed on now.
  handler.berLengthForm(berForm_);
}

void MXFSplitter::endDelegation(bool interrupted) {
  if (std::exchange(delegating_, false)) sectionHandler().endStream(interrupted);
}

void MXFSplitter::checkStreamEnd() {
  // A file may end right after a pack. With both byte counts zero, the check below moves on to the
  // body and the end is accepted; otherwise a section is incomplete, which is fatal.
  if (state_ == State::afterPartitionPack) openPartition();
  checkSectionEnd();
  if (state_ == State::metadata || state_ == State::index) failSectionByteCount();
}

void MXFSplitter::endStructure(bool interrupted) {
  // Returning to the first state lets another stream follow, and sends nothing if no stream was
  // started.
  if (std::exchange(state_, State::beforeStart) != State::beforeStart) structure_->endStructure(interrupted);
}

}  // namespace qorm
