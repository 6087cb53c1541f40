#pragma once

#include <cstdint>

#include <qorm/klv/filter.hpp>

#include "klv/element_events.hpp"

namespace qorm {

/// Drops the fill at the end of a stream, by holding each fill item back until something other than an individual
/// item follows it. Of several that are held in turn, only the last comes out, and it holds zeros.
class TrailingFillItemFilter final : public KLVElementFunnel<DullKLVFilter> {
 public:
  using KLVElementFunnel::KLVElementFunnel;

  void startStream(bool accurateLengths) override;
  void berLengthForm(std::uint8_t form) override;
  bool startVariableLengthItem(std::uint64_t length) override;

 private:
  struct HeldFill {
    KLVKey key;
    std::uint64_t length = 0;  ///< 0 if none is held.
    std::uint8_t berForm = noBERForm;
  };

  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  void releaseFill();

  HeldFill held_;
  std::uint8_t berForm_ = noBERForm;
};

}  // namespace qorm
