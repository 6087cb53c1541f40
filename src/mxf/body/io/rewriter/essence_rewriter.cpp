/*
 * Replaces parts of an edit unit inside bytes that the file already has. startEditUnit finds the
 * edit unit through the index and scans its layout, against which later events are checked. System
 * elements gather in one pending RegionWriter, which is closed by the first essence event or by
 * endEditUnit; each essence element goes straight to the stream through a writer of its own.
 * Elements are accepted only between startEditUnit and endEditUnit.
 */
#include "mxf/body/io/rewriter/essence_rewriter.hpp"

#include <string>
#include <utility>

#include "klv/emit.hpp"
#include "mxf/body/container/muxer.hpp"
#include "mxf/body/container/splitter.hpp"
#include "mxf/body/io/rewriter.hpp"
#include "mxf/body/io/seeking.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

constexpr const char* notInEditUnit = "not in edit unit";
constexpr const char* seekOK = "seek ok";
constexpr const char* writeOK = "write ok";

}  // namespace

// One selection serves a run of edit units, because endEditUnit moves on to the next. `direct`
// governs the system item alone: essence elements are written directly either way.
void MXFEssenceRewriter::selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct) {
  util::assert_true(!inEditUnit_, notInEditUnit);
  bodySID_ = bodySID;
  editUnit_ = editUnit;
  direct_ = direct;
}

void MXFEssenceRewriter::startEditUnit() {
  util::assert_true(!inEditUnit_, notInEditUnit);
  util::assert_true(!file_.batch.isHeld(), rewritesNotHeld);
  if (bodySID_ == 0) bodySID_ = getFirstEssenceBodySID(file_.index);
  constexpr const char* liesInPartition = "edit unit lies in its partition";
  const auto& calculator = file_.calculator;
  const auto streamOffset = calculator.getStreamOffset(bodySID_, static_cast<std::int64_t>(editUnit_));
  const auto start = static_cast<std::int64_t>(calculator.getFileOffset(bodySID_, streamOffset));
  const auto& partition = calculator.findPartition(bodySID_, streamOffset);
  // A pack that gives its own place wrongly places the edit unit in another partition.
  util::assert_true(file_.measurePackOf(partition).has_value(), liesInPartition);

  layout_ = scanEditUnit(file_.stream, start, *owner_.createGCSplitter());
  // An open-ended index, or a false length, can lead into the partitions that follow.
  util::assert_true(file_.endsWithin(partition, start, layout_.size), liesInPartition);
  requestedForm_ = noBERForm;
  // Set last, so that an edit unit refused by a check above takes no elements.
  inEditUnit_ = true;
}

void MXFEssenceRewriter::endEditUnit() {
  checkInEditUnit();
  // Cleared before the system item is closed: if closing throws, editUnit_ still names this edit
  // unit, and it can be started again.
  inEditUnit_ = false;
  closeSystemItem();
  ++editUnit_;
  util::assert_true(file_.stream, writeOK);
}

bool MXFEssenceRewriter::wantsSystem(const KLVKey&) {
  checkHasSystemItem();
  return true;
}

void MXFEssenceRewriter::codeSystemElement(auto code) {
  checkHasSystemItem();
  // Opened outside the try block, because abandonSystemItem needs a pending writer and a failed
  // opening leaves none.
  if (!systemItem_) openSystemItem();
  try {
    MXFGCSystemCoder coder(&systemItem_->handler());
    code(coder);
  } catch (...) {
    abandonSystemItem();
    throw;
  }
}

void MXFEssenceRewriter::systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) {
  codeSystemElement([&](MXFGCSystemCoder& coder) { coder.systemLocalSet(key, items); });
}

void MXFEssenceRewriter::systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) {
  codeSystemElement([&](MXFGCSystemCoder& coder) { coder.systemFixedLengthPack(key, value); });
}

void MXFEssenceRewriter::systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) {
  codeSystemElement([&](MXFGCSystemCoder& coder) { coder.systemVariableLengthPack(key, items); });
}

bool MXFEssenceRewriter::wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*&) {
  // Refuses a length that does not fit before the value arrives; essenceElement checks again with
  // the actual size.
  place(key, length);
  return true;
}

void MXFEssenceRewriter::essenceElement(const KLVKey& key, util::ByteSpan value) {
  const auto [region, berForm] = place(key, value.size());
  RegionWriter writer(file_.stream, region, true);
  writer.handler().berLengthForm(berForm);
  klvutil::emit_fixed_length_pack(writer.handler(), key, value);
  writer.handler().berLengthForm(fourByteBERForm);  // for the fill
  static_cast<void>(writer.finish());
}

void MXFEssenceRewriter::checkInEditUnit() const { util::assert_true(inEditUnit_, "in edit unit"); }

void MXFEssenceRewriter::checkHasSystemItem() const {
  checkInEditUnit();
  util::assert_true(layout_.systemItemSize != 0, "system item exists");
}

FileRegion MXFEssenceRewriter::regionAt(std::uint64_t offset, std::uint64_t size) const {
  return {util::saturating_add(layout_.start, offset), size, seekOK, writeOK};
}

/// Where an element of `length` bytes goes. Once this has returned, nothing but the stream can make its write fail.
MXFEssenceRewriter::Placement MXFEssenceRewriter::place(const KLVKey& key, std::uint64_t length) {
  checkInEditUnit();
  closeSystemItem();
  const auto found = layout_.elements.find(key);
  util::assert_true(found != layout_.elements.end(), "track exists");
  const auto& old = found->second;
  const auto region = regionAt(old.offset, old.size);
  const auto berForm = requestedForm_ != noBERForm ? requestedForm_ : old.berForm;
  // The length is compared with the region before getElementSize adds to it, so a huge one cannot
  // wrap the sum. With a 16-byte key and a four-byte length, a value of 100 bytes makes 120: a
  // region of 120 is filled exactly, and one of 150 leaves 30 for a fill item.
  util::assert_true(
      fitsBERForm(length, berForm) && length < region.size && region.canBeFilledFrom(getElementSize(length, berForm)),
      region.sizeCondition);
  return {region, berForm};
}

// Half a system item would make the edit unit unreadable, and so beyond any further rewrite: the old one is kept.
void MXFEssenceRewriter::openSystemItem() {
  // A direct writer changes the file with each element, so the old bytes are read before it
  // exists.
  oldSystemItem_.resize(direct_ ? layout_.systemItemSize : 0);
  if (direct_) {
    util::assert_true(mxfutil::seekTo(file_.stream, layout_.start), seekOK);
    util::assert_true(file_.stream.read(util::as_chars(oldSystemItem_.data()), std::ssize(oldSystemItem_)),
                      "successful read()");
  }
  auto region = regionAt(0, layout_.systemItemSize);
  region.content = "system item";
  systemItem_ = std::make_unique<RegionWriter>(file_.stream, region, direct_);
}

void MXFEssenceRewriter::closeSystemItem() {
  if (!systemItem_) return;
  util::Bytes bytes;
  try {
    bytes = systemItem_->finish();
  } catch (...) {
    abandonSystemItem();
    throw;
  }
  // Taken out of the member first, so that nothing stays pending if the batch write throws.
  const auto closed = std::move(systemItem_);
  if (!closed->isDirect()) {
    // One edit unit after another: a flush to the device for each would cost more than the rewrite itself.
    file_.batch.write(closed->region(), std::move(bytes),
                      "the system item at byte " + std::to_string(closed->region().start), RewriteBatch::Reach::system);
  }
}

// Needs a pending writer. A buffered one has not touched the file, so dropping it is enough; for a
// direct one the old bytes go back over the whole region. A failure of that is swallowed, because
// the callers are already passing on the exception that led here.
void MXFEssenceRewriter::abandonSystemItem() noexcept {
  const auto abandoned = std::move(systemItem_);
  if (!abandoned->isDirect()) return;
  util::ignoring_exceptions([&] { abandoned->region().write(file_.stream, 0, oldSystemItem_); });
}

}  // namespace qorm
