/*
 * Collects the items of one local set into a map from property label to bytes, and delivers it
 * when the set ends. `startLocalItem` translates the tag through the primer and aims `property_`
 * at the entry that `value` then appends to. A wanted set can start only in the state
 * `betweenSets`, which neither `startStream` nor `endStream` establishes.
 */
#include "mxf/metadata/primed_set_parser.hpp"

#include <qorm/mxf/metadata/diagnostics.hpp>

#include "klv/report.hpp"
#include "klv/value_buffer.hpp"
#include "util/hex.hpp"

namespace qorm {

void MXFPrimedSetParser::startStream(bool) {
  util::assert_true(state_ == State::beforeStart, "primed set parser state is before start");
}

void MXFPrimedSetParser::endStream(bool) {
  state_ = State::beforeStart;
  locator_ = nullptr;
}

bool MXFPrimedSetParser::startLocalSet(const KLVKey& key, std::uint64_t, KLVTagType tagType, KLVLengthType) {
  if (tagType != KLVTagType::twoBytes) return false;
  util::assert_true(state_ == State::betweenSets, "primed set parser state is before primed set");
  if (!wantsPrimedSet(key)) return false;
  set_ = {.setKey = key, .properties = {}, .start = position()};
  // The old pointer led into the properties just replaced; null makes a value without an item
  // fail.
  property_ = nullptr;
  state_ = State::inSet;
  return true;
}

void MXFPrimedSetParser::endLocalSet(const KLVKey&) {
  // The end of a declined set may be announced too, and must deliver nothing.
  if (state_ != State::inSet) return;
  state_ = State::betweenSets;
  set_.end = position();
  primedSet(set_);
}

bool MXFPrimedSetParser::startLocalItem(std::uint32_t tag, std::uint64_t length) {
  util::assert_true(state_ == State::inSet, "primed set parser state is in primed set");
  // Loses nothing, since `startLocalSet` admits only sets with two-byte tags.
  const auto localTag = static_cast<std::uint16_t>(tag);
  const auto& primer = getPrimer();
  const auto entry = primer.find(localTag);
  if (entry == primer.end()) {
    unknownLocalTag(localTag);
    return false;
  }
  // The first value wins. Two different tags that the primer maps to one label also count as a
  // repetition.
  const auto [property, isNew] = set_.properties.try_emplace(entry->second);
  if (!isNew) {
    klvutil::report_error(MXFDiagnosticIds::repeatedProperty,
                          "unexpected repeated property - " + util::tag_text(localTag), errorHandler_);
    return false;
  }
  property_ = &property->second;
  klvutil::begin_value(*property_, length);
  return true;
}

void MXFPrimedSetParser::value(const char* data, std::uint64_t size) {
  util::assert_true(state_ == State::inSet && property_, "primed set parser state is in primed set");
  klvutil::append_value(*property_, data, size);
}

std::streampos MXFPrimedSetParser::position() const { return locator_ ? locator_->getPosition() : std::streampos(-1); }

}  // namespace qorm
