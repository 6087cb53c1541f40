#pragma once

#include <cstdint>
#include <ios>

#include <qorm/klv/filter.hpp>

#include "klv/element_events.hpp"

namespace qorm {

/// Gives events their positions by counting the bytes that they describe, so it serves pipes and writing chains.
/// The handlers behind it see the first byte of the value at a start event, and the byte after it at an end event.
/// The count runs on from one stream to the next.
class KLVMonitor final : public KLVElementFunnel<DullKLVFilter> {
 public:
  class MonitoredLocator final : public Locator {
   public:
    const std::streampos& getPosition() const override { return position_; }
    void setPosition(const std::streampos& position) { position_ = position; }

   private:
    std::streampos position_ = 0;
  };

  using KLVElementFunnel::KLVElementFunnel;

  MonitoredLocator* getLocator() { return &locator_; }
  /// Moves the base of the count to `position`, keeping what has been counted.
  void setPosition(const std::streampos& position);
  /// Forgets what has been counted: the position is the base again.
  void syncLocator() { locator_.setPosition(base_); }

  void setLocator(Locator*) override {}
  void startStream(bool accurateLengths) override;
  void endStream(bool stopped) override;
  void berLengthForm(std::uint8_t form) override;
  bool startLocalItem(std::uint32_t tag, std::uint64_t length) override;
  void endLocalItem(std::uint32_t tag) override;
  bool startVariableLengthItem(std::uint64_t length) override;
  void endVariableLengthItem() override;
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override;
  void value(const char* data, std::uint64_t size) override;

 private:
  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  void setItemLengthType(KLVLengthType type);
  void count(std::uint64_t bytes);
  void countPending();

  std::streampos base_ = 0;
  MonitoredLocator locator_;
  std::uint8_t berFieldSize_ = 0;
  std::uint8_t tagSize_ = 0;
  std::uint8_t itemLengthSize_ = 0;
  bool itemLengthIsBER_ = false;
  std::uint64_t pending_ = 0;  ///< Bytes of the current value that are not yet counted.
};

}  // namespace qorm
