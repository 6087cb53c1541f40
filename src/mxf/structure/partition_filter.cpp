/*
 * Ends a KLV read through the reader's stop flag, at a partition pack or at the limit. The
 * position moves only when an element ends, so at the next start it still marks the end of the
 * element before, and that is what the limit is compared with.
 */
#include "mxf/structure/partition_filter.hpp"

#include <utility>

#include <qorm/mxf/structure/keys.hpp>

namespace qorm {

void MXFPartitionFilter::setLocator(Locator* locator) {
  locator_ = locator;
  DullKLVFilter::setLocator(locator);
}

void MXFPartitionFilter::startStream(bool accurateLengths) {
  util::assert_true(locator_, "has locator");
  util::assert_true(accurateLengths, "has accurate lengths");
  foundPartitionPack_ = false;
  position_ = locator_->getPosition();
  stopAtLimit();
  // With the limit already reached, the next handler gets no `startStream`; `started_` stays
  // false, so `endStream` is held back as well.
  if (*stop_) return;
  started_ = true;
  DullKLVFilter::startStream(true);
}

void MXFPartitionFilter::endStream(bool interrupted) {
  locator_ = nullptr;
  if (std::exchange(started_, false)) DullKLVFilter::endStream(interrupted);
}

bool MXFPartitionFilter::startElement(const KLVElementStart& element) {
  stopAtLimit();
  if (!*stop_ && element.kind == KLVKind::fixedLengthPack && isPartitionPackKey(element.key)) {
    *stop_ = true;
    foundPartitionPack_ = true;
  }
  return !*stop_ && element.sendTo(*getHandler());
}

void MXFPartitionFilter::endElement(const KLVElementEnd& element) {
  // Once stopped, the position must stay at the end of the last element passed on.
  if (*stop_) return;
  util::assert_true(locator_, "has locator");
  position_ = locator_->getPosition();
  element.sendTo(*getHandler());
}

void MXFPartitionFilter::stopAtLimit() {
  // With a limit of 100, an element that begins at 99 passes and one at 100 stops the read.
  if (limit_ != -1 && limit_ <= std::streamoff(position_)) *stop_ = true;
}

}  // namespace qorm
