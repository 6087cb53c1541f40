/*
 * Withholds fill items from the next handler until it is clear that more follows. `startElement`
 * notes a fill item instead of passing it on, `releaseFill` sends it later, and whatever is still
 * held when the stream ends is never sent.
 */
#include "mxf/body/io/rewriter/trailing_fill_filter.hpp"

#include <utility>

#include "klv/fill.hpp"

namespace qorm {

void TrailingFillItemFilter::startStream(bool accurateLengths) {
  // Fill left over from the end of an earlier stream must not turn up in this one.
  held_ = {};
  DullKLVFilter::startStream(accurateLengths);
}

void TrailingFillItemFilter::berLengthForm(std::uint8_t form) {
  DullKLVFilter::berLengthForm(form);
  berForm_ = form;
}

bool TrailingFillItemFilter::startVariableLengthItem(std::uint64_t length) {
  releaseFill();
  return DullKLVFilter::startVariableLengthItem(length);
}

bool TrailingFillItemFilter::startElement(const KLVElementStart& element) {
  if (element.kind != KLVKind::individualItem) {
    releaseFill();
  } else if (element.key == KLVFillItemKey) {
    held_ = {element.key, element.length, berForm_};
    return false;
  }
  return element.sendTo(*getHandler());
}

void TrailingFillItemFilter::endElement(const KLVElementEnd& element) {
  // The end of a held fill item is dropped because its start was not passed on either.
  if (element.kind != KLVKind::individualItem || element.key != KLVFillItemKey) element.sendTo(*getHandler());
}

// The form of the element that follows has been announced by now, and may be too short for the fill's length.
void TrailingFillItemFilter::releaseFill() {
  const auto fill = std::exchange(held_, {});
  if (fill.length == 0) return;
  auto& next = *getHandler();
  // If the fill came under form 4 and the next element has form 2, the handler is told 4, gets the
  // fill, and is told 2 again.
  const bool formChanged = fill.berForm != berForm_ && fill.berForm != noBERForm;
  if (formChanged) next.berLengthForm(fill.berForm);
  klvutil::emit_fill_item(next, fill.key, fill.length);
  if (formChanged) next.berLengthForm(berForm_);
}

}  // namespace qorm
