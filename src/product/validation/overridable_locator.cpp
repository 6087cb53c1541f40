/*
 * Keeps one locator in front of those of nested streams, and lets a scope put a fixed position
 * before them. The handler passes stream events on to the client while it updates the wrapped
 * locator and the stack. A stream's locator has to be set before its start, since `startStream`
 * pushes whichever is current.
 */
#include "product/validation/overridable_locator.hpp"

#include <utility>

#include <qorm/mxf/metadata/metadata_root.hpp>

namespace qorm {

const std::streampos& QormOverridableLocator::getPosition() const {
  if (override_) return *override_;
  util::assert_true(wrapped_, "has locator");
  return wrapped_->getPosition();
}

QormOverridableLocator::ErrorHandler::ErrorHandler(std::shared_ptr<qorm::ErrorHandler> client,
                                                   std::shared_ptr<QormOverridableLocator> locator)
    : client_(std::move(client)), locator_(std::move(locator)) {}

void QormOverridableLocator::ErrorHandler::setLocator(Locator* locator) {
  locator_->wrapped_ = locator;
  client_->setLocator(locator_.get());
}

void QormOverridableLocator::ErrorHandler::startStream() {
  client_->startStream();
  locator_->stack_.push_back(locator_->wrapped_);
}

// The client hears first, while the ending stream's locator is still in place. With A and then B
// started, ending B brings back A, and ending A leaves null.
void QormOverridableLocator::ErrorHandler::endStream() {
  client_->endStream();
  auto& stack = locator_->stack_;
  if (stack.empty()) return;
  stack.pop_back();
  locator_->wrapped_ = stack.empty() ? nullptr : stack.back();
}

ScopedLocatorOverride::ScopedLocatorOverride(QormOverridableLocator* locator, const MetadataRoot* object)
    : locator_(locator) {
  if (locator && object && object->hasEndStreampos()) locator->override_ = object->getEndStreampos();
}

ScopedLocatorOverride::~ScopedLocatorOverride() {
  if (locator_) locator_->override_.reset();
}

}  // namespace qorm
