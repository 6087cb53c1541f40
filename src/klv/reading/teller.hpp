#pragma once

#include <qorm/klv/filter.hpp>

#include "klv/reading/input.hpp"
#include "klv/reading/input_locator.hpp"

namespace qorm {

/// Gives each event the position at which a seekable input stands when the event is fired.
class KLVTeller final : public DullKLVFilter {
 public:
  explicit KLVTeller(const KLVInput& input, KLVHandler* next = nullptr) : DullKLVFilter(next), input_(input) {}

  InputLocator* getLocator() { return &locator_; }

  void setLocator(Locator*) override {}
  void startStream(bool accurateLengths) override {
    getHandler()->setLocator(&locator_);
    DullKLVFilter::startStream(accurateLengths);
  }

 private:
  KLVHandler* target() override {
    locator_.setPosition(input_.tell());
    return getHandler();
  }

  const KLVInput& input_;
  InputLocator locator_;
};

}  // namespace qorm
