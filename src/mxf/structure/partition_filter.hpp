#pragma once

#include <ios>

#include <qorm/klv/filter.hpp>

#include "klv/element_events.hpp"

namespace qorm {

/// Stops a read at the next partition pack, or at the first element that begins at or after a limit. The element at
/// which it stops is not passed on.
class MXFPartitionFilter final : public KLVElementFunnel<DullKLVFilter> {
 public:
  /// A `limit` of -1 means none. `stop` is the reader's flag.
  MXFPartitionFilter(KLVHandler* next, std::streampos limit, bool* stop)
      : KLVElementFunnel(next), limit_(limit), stop_(stop) {}
  MXFPartitionFilter(std::streampos limit, bool* stop) : MXFPartitionFilter(nullptr, limit, stop) {}

  /// The end of the last element that was passed on.
  std::streampos getPosition() const { return position_; }
  /// Whether the last read stopped at a partition pack.
  bool foundPartitionPack() const { return foundPartitionPack_; }

  void setLocator(Locator* locator) override;
  void startStream(bool accurateLengths) override;
  void endStream(bool interrupted) override;

 private:
  bool startElement(const KLVElementStart& element) override;
  void endElement(const KLVElementEnd& element) override;

  void stopAtLimit();

  Locator* locator_ = nullptr;
  std::streamoff limit_;
  std::streampos position_ = 0;
  bool* stop_;
  bool foundPartitionPack_ = false;
  bool started_ = false;
};

}  // namespace qorm
