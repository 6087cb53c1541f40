#pragma once

#include <qorm/klv/filter.hpp>

namespace qorm {

/// Splices the streams written through it into the one stream that is open behind it.
class KLVStreamFilter : public DullKLVFilter {
 public:
  using DullKLVFilter::DullKLVFilter;

  void setLocator(Locator*) override {}
  void startStream(bool) override {}
  void endStream(bool) override {}
};

}  // namespace qorm
