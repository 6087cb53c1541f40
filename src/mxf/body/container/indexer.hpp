#pragma once

#include <cstdint>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/container/handlers.hpp>

namespace qorm {

/// The base of the essence indexers: passes a writer's structure events on, and measures each edit unit on the way.
class MXFGCIndexer : public MXFGCStructureHandler {
 public:
  /// `locator` gives the position in the essence container being written. Neither argument is owned.
  MXFGCIndexer(MXFGCStructureHandler& downstream, Locator& locator) : downstream_(downstream), locator_(locator) {}

  void start(std::uint64_t kagSize) override { downstream_.start(kagSize); }
  void end() override { downstream_.end(); }
  void startEditUnit() override;
  void endEditUnit() override;
  /// @throws util::assertion_failure if the element lies too far into its edit unit for a slice offset.
  void startElement() override;
  void endElement() override { downstream_.endElement(); }
  void startPaddedItem(std::uint64_t paddedLength) override { downstream_.startPaddedItem(paddedLength); }
  void endPaddedItem() override { downstream_.endPaddedItem(); }
  void startAlignedItem(std::uint64_t alignment) override { downstream_.startAlignedItem(alignment); }
  void endAlignedItem() override { downstream_.endAlignedItem(); }

  /// Completes the entries that an indexer still holds back.
  virtual void flush() {}

 protected:
  /// Called when an edit unit has ended. `elementOffsets` count from its start, and leave out the first element.
  virtual void index(std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets) = 0;

 private:
  std::uint64_t position() const;

  MXFGCStructureHandler& downstream_;
  Locator& locator_;
  std::uint64_t editUnitStart_ = 0;
  std::vector<std::uint32_t> elementOffsets_;
  bool firstElement_ = true;
};

}  // namespace qorm
