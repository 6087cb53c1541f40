#pragma once

#include <cstdint>

#include <qorm/klv/filter.hpp>

#include "klv/element_events.hpp"

namespace qorm {

/// Funnels the element events of a filter, and tells where in the stream the element that starts lies.
class KLVLocatingFilter : public KLVElementFunnel<DullKLVFilter> {
 public:
  using KLVElementFunnel::KLVElementFunnel;

  void setLocator(Locator* locator) override {
    locator_ = locator;
    KLVElementFunnel::setLocator(locator);
  }
  void berLengthForm(std::uint8_t form) override {
    berForm_ = form;
    KLVElementFunnel::berLengthForm(form);
  }

 protected:
  bool hasLocator() const { return locator_ != nullptr; }
  std::uint8_t berForm() const { return berForm_; }

  // Of the element whose start event is being handled, given a locator.
  std::uint64_t endOf(const KLVElementStart& element) const {
    return static_cast<std::uint64_t>(locator_->getPosition()) + element.length;
  }
  std::uint64_t startOf(const KLVElementStart& element) const { return endOf(element) - element.byteCount(berForm_); }

 private:
  Locator* locator_ = nullptr;
  std::uint8_t berForm_ = noBERForm;
};

}  // namespace qorm
