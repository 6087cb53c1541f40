/*
 * Plays partitions from an index to a structure handler as if the file were being read, moving a
 * locator along for the error reports. The constructor sends the run-in; `startStructure`, the
 * partitions and `endStructure` follow in that order, within `asOneStream` if the error handler is
 * to have its stream started and ended.
 */
#include "mxf/body/io/structure_replay.hpp"

#include "mxf/body/io/dull_defaults.hpp"

namespace qorm {

StructureReplay::StructureReplay(const MXFPartitionIndex& index, MXFStructureHandler* handler,
                                 ErrorHandler* errorHandler)
    : index_(index), handler_(orDull(handler)), errorHandler_(errorHandler) {
  if (errorHandler_) {
    // The validator passes events on to the client's handler. As `handler_` now points into this
    // object, a copy would send its events to the original's validator.
    handler_ = &validator_.emplace(handler_);
    validator_->setErrorHandler(errorHandler_);
  }
  handler_->runIn(static_cast<std::uint64_t>(index_.runIn));
}

void StructureReplay::startStructure() {
  locator_.setPosition(index_.runIn);  // the backward search moves it
  handler_->startStructure();
}

void StructureReplay::partition(const MXFPartitionRecord& record) {
  locator_.setPosition(index_.metadataStart(record));
  handler_->partition(record.key, record.pack, record.packByteCount);
  locator_.setPosition(-1);
  handler_->endPartition(record.key);
}

void StructureReplay::endStructure(const std::vector<MXFRandomIndexEntry>& entries) {
  locator_.setPosition(-1);
  handler_->randomIndex(entries);
  handler_->endStructure(false);
}

void StructureReplay::wholeStructure(const std::vector<MXFRandomIndexEntry>& entries) {
  startStructure();
  for (const auto& record : index_.partitions) partition(record);
  endStructure(entries);
}

void StructureReplay::startStream() {
  // Without an error handler there is no validator either, so the optional must not be
  // dereferenced below.
  if (!errorHandler_) return;
  // Both get the locator before the stream starts, so that even the first report can have a
  // position.
  errorHandler_->setLocator(&locator_);
  validator_->setLocator(&locator_);
  locator_.setPosition(index_.runIn);
  errorHandler_->startStream();
}

void StructureReplay::endStream() {
  locator_.setPosition(-1);
  if (errorHandler_) errorHandler_->endStream();
}

}  // namespace qorm
