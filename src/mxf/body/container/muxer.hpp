#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "klv/fill.hpp"
#include "klv/monitor.hpp"
#include "mxf/body/container/handler_bases.hpp"

namespace qorm {

class MXFGCEssenceCoder;

/// Writes the fill of padded and aligned items. It may be started again for each partition.
class MXFGCStructurePadder final : public DullMXFGCStructureHandler {
 public:
  /// `locator` counts all that reaches `downstream`. Nothing is owned.
  MXFGCStructurePadder(KLVHandler* downstream, Locator* locator, const MXFGCEssenceCoder& essenceCoder)
      : filler_(downstream), locator_(locator), essenceCoder_(essenceCoder) {}

  void start(std::uint64_t kagSize) override;
  /// @throws util::assertion_failure if chunks still wait for their element's length, and so would be lost.
  void end() override;
  void startPaddedItem(std::uint64_t paddedLength) override;
  void endPaddedItem() override { filler_.endFilledItem(); }
  void startAlignedItem(std::uint64_t alignment) override;
  void endAlignedItem() override { filler_.endFilledItem(); }

 private:
  std::uint64_t kagSize_ = 1;
  KLVFiller filler_;
  Locator* locator_;
  const MXFGCEssenceCoder& essenceCoder_;
};

/// Writes system elements, with four-byte lengths.
class MXFGCSystemCoder final : public MXFGCSystemHandler {
 public:
  explicit MXFGCSystemCoder(KLVHandler* downstream) : downstream_(*downstream) {}

  bool wantsSystem(const KLVKey&) override { return true; }
  void systemLocalSet(const KLVKey& key, const MXFGCLocalItems& items) override;
  void systemFixedLengthPack(const KLVKey& key, const util::Bytes& value) override;
  void systemVariableLengthPack(const KLVKey& key, const std::vector<util::Bytes>& items) override;

 private:
  KLVHandler& downstream_;
};

/// Writes essence elements: whole, or piece by piece after an `essenceChunk` at offset 0. Unless a form is given,
/// their lengths take four bytes, or eight from 16 MiB on.
class MXFGCEssenceCoder final : public UniformEssenceHandler, public MXFGCChunkedEssenceHandler {
 public:
  explicit MXFGCEssenceCoder(KLVHandler* downstream) : downstream_(*downstream) {}

  bool wantsEssence(const KLVKey&, std::uint64_t, std::uint8_t*&) override { return true; }
  void berLengthForm(std::uint8_t form) override { requestedForm_ = form; }
  /// The chunks of an element of `unknownLength` are held in memory until a call gives its length.
  bool essenceChunk(const KLVKey& key, std::uint64_t length, std::uint64_t& offset, std::uint64_t& size,
                    std::uint8_t*& buffer) override;
  bool holdsChunks() const { return chunked_ && !chunked_->held.empty(); }

 private:
  struct ChunkedElement {
    KLVKey key;
    std::uint8_t form = noBERForm;
    std::uint64_t length = unknownLength;
    std::uint64_t received = 0;
    util::Bytes held = {};
  };

  void essenceElement(const KLVKey& key, util::ByteSpan value) override;

  std::uint8_t formFor(std::uint64_t length) const;
  void startChunkedItem(std::uint64_t length);
  void appendChunk(util::ByteSpan bytes);
  void endChunkedItem();

  KLVHandler& downstream_;
  std::uint8_t requestedForm_ = noBERForm;
  std::optional<ChunkedElement> chunked_;
  /// The key of an element that was complete when its length was given: the empty chunk so planned may still come.
  std::optional<KLVKey> emptyChunkKey_;
};

/// Turns generic-container events into KLV, in the order in which its three handlers are called.
class MXFGCMuxer {
 public:
  /// `downstream` is not owned.
  explicit MXFGCMuxer(KLVHandler* downstream = nullptr) : monitor_(downstream) {}
  MXFGCMuxer(const MXFGCMuxer&) = delete;
  MXFGCMuxer& operator=(const MXFGCMuxer&) = delete;

  void setKLVHandler(KLVHandler* downstream) { monitor_.setHandler(downstream); }
  KLVHandler* getKLVHandler() const { return monitor_.getHandler(); }

  MXFGCStructureHandler* structureHandler() { return &padder_; }
  MXFGCSystemHandler* systemHandler() { return &systemCoder_; }
  MXFGCEssenceHandler* essenceHandler() { return &essenceCoder_; }

  /// The bytes written through this muxer: the offset in the essence container.
  Locator* getLocator() { return monitor_.getLocator(); }

 private:
  KLVMonitor monitor_;
  MXFGCSystemCoder systemCoder_{&monitor_};
  MXFGCEssenceCoder essenceCoder_{&monitor_};
  MXFGCStructurePadder padder_{&monitor_, monitor_.getLocator(), essenceCoder_};
};

}  // namespace qorm
