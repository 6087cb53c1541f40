/*
 * Checks events against KLV read back from a stream: the key, BER length form and length of each
 * element are compared, and its value is skipped. Between `startGroup` and `endGroup`, events go
 * to the group handler instead, and their bytes are added up. `endGroup` then parses elements from
 * the stream, offers them to the same group handler and takes their bytes off the sum, which must
 * come to exactly zero. A mismatch throws.
 */
#include "klv/verifying_handler.hpp"

#include <utility>

#include <qorm/klv/filter.hpp>

#include "klv/reading/element_parser.hpp"
#include "util/arithmetic.hpp"

namespace qorm {
namespace {

using Mismatch = VerifyingKLVHandler::exception;

/// Offers each element that is read back to the group handler, and takes its bytes off the group's count.
class GroupValidatorFilter final : public KLVElementFunnel<DullKLVFilter> {
 public:
  GroupValidatorFilter(KLVHandler* group, std::uint8_t berForm, std::int64_t& byteCount)
      : KLVElementFunnel(group), berForm_(berForm), byteCount_(byteCount) {}

  void berLengthForm(std::uint8_t form) override {
    DullKLVFilter::berLengthForm(form);
    // The parser announces a form before the start event that uses it, so `byteCount` below works
    // with the form actually read.
    berForm_ = form;
  }

 private:
  bool startElement(const KLVElementStart& element) override {
    if (!element.sendTo(*getHandler())) {
      // The missing space before the key is part of the message that clients match on.
      throw Mismatch(std::string("Unexpected ") + getKindName(element.kind) + " in group with KLV Key" +
                     toString(element.key));
    }
    byteCount_ = util::wrapping_add(byteCount_, -element.byteCount(berForm_));
    // Declining makes the parser skip the contents, so elements inside a set are not offered one
    // by one.
    return false;
  }

  void endElement(const KLVElementEnd& element) override { element.sendTo(*getHandler()); }

  std::uint8_t berForm_;
  // Refers to the count that `endGroup` loops on.
  std::int64_t& byteCount_;
};

}  // namespace

VerifyingKLVHandler::exception::exception(const std::string& message) : std::runtime_error(message) {}

VerifyingKLVHandler::exception::~exception() = default;

void VerifyingKLVHandler::startGroup(KLVHandler* groupHandler) {
  util::assert_true(!group_, "not in group");
  group_ = groupHandler;
  groupByteCount_ = 0;
}

void VerifyingKLVHandler::endGroup() {
  util::assert_true(group_, "in group");
  // The group is cleared before anything is read back, so a mismatch that throws does not leave it
  // open.
  GroupValidatorFilter filter(std::exchange(group_, nullptr), berForm_, groupByteCount_);
  KLVInput input(*stream_, true);
  KLVElementParser parser(input, filter, berForm_);
  // The order of elements is left to the group handler; only the sum is checked here. If 120 bytes
  // were counted and elements of 70 and 60 are read, the count goes to 50, then -10, and fails.
  while (groupByteCount_ > 0) {
    parser.parse();
    input.checkSkippedBytesExist();
  }
  if (groupByteCount_ != 0) throw Mismatch("incorrect group byte count");
}

void VerifyingKLVHandler::startStream(bool accurateLengths) {
  if (companion_) companion_->startStream(accurateLengths);
}

void VerifyingKLVHandler::endStream(bool stopped) {
  if (companion_) companion_->endStream(stopped);
}

// `startElement` declines all contents, so no item should follow.
bool VerifyingKLVHandler::startLocalItem(std::uint32_t, std::uint64_t) { util::fail_assertion("expected local item"); }

bool VerifyingKLVHandler::startVariableLengthItem(std::uint64_t) {
  util::fail_assertion("expected variable length item");
}

bool VerifyingKLVHandler::startElement(const KLVElementStart& element) {
  if (group_) {
    util::assert_true(element.sendTo(*group_), "valid group item");
    groupByteCount_ = util::wrapping_add(groupByteCount_, element.byteCount(berForm_));
  } else {
    verifyElement(element);
  }
  return false;
}

void VerifyingKLVHandler::endElement(const KLVElementEnd& element) {
  if (group_) element.sendTo(*group_);
}

void VerifyingKLVHandler::verifyElement(const KLVElementStart& element) {
  KLVInput input(*stream_, true);
  const auto key = input.readKey();
  if (key != element.key) {
    throw Mismatch("Unexpected KLV Key, expected " + toString(element.key) + ", actual " + toString(key));
  }
  if (element.kind == KLVKind::label) return;

  const auto [length, form] = input.readBERLength();
  // The form read is kept even when it differs, so the next element is compared with the new one.
  if (std::exchange(berForm_, form) != form) throw Mismatch("Unexpected BER length form");
  if (length != element.length) {
    throw Mismatch("Unexpected KLV length, expected " + std::to_string(element.length) + ", actual " +
                   std::to_string(length));
  }
  input.skip(length);
  input.checkSkippedBytesExist();
}

}  // namespace qorm
