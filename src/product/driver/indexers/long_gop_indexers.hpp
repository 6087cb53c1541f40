#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "mxf/body/container/indexer.hpp"
#include "product/driver/bitstream/avc/parser.hpp"
#include "product/driver/bitstream/hevc/parser.hpp"
#include "product/driver/indexers/mpeg_indexer.hpp"
#include "product/driver/indexers/pic_order_indexer.hpp"

namespace qorm {

/// An indexer that stands in a writer's essence path too. It passes every element on unchanged, and first reads those
/// under `MPEGPictureElementKey`: one that it refuses, with `util::assertion_failure`, is not passed on.
/// The indexers own none of their constructors' arguments, and append their entries to `segment`.
class MXFLongGOPIndexer : public MXFGCIndexer, public MXFGCEssenceHandler {
 public:
  bool wantsEssence(const KLVKey& key, std::uint64_t length, std::uint8_t*& buffer) final;
  void pictureElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final;
  void soundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final;
  void dataElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final;
  void compoundElement(const KLVKey& key, const std::uint8_t* data, std::uint64_t size) final;
  void berLengthForm(std::uint8_t form) final;

 protected:
  MXFLongGOPIndexer(MXFGCStructureHandler& downstream, MXFGCEssenceHandler& essenceDownstream, Locator& locator)
      : MXFGCIndexer(downstream, locator), essenceDownstream_(essenceDownstream) {}

 private:
  virtual void readPicture(const std::uint8_t* begin, const std::uint8_t* end) = 0;

  MXFGCEssenceHandler& essenceDownstream_;
};

/// Indexes MPEG-2 video. Each entry is complete when its edit unit ends.
class MXFMPEGIndexer final : public MXFLongGOPIndexer {
 public:
  MXFMPEGIndexer(MXFGCStructureHandler& downstream, MXFGCEssenceHandler& essenceDownstream, Locator& locator,
                 MXFIndexTableSegment& segment, bool allowBrokenGOPs)
      : MXFLongGOPIndexer(downstream, essenceDownstream, locator), segment_(segment), indexer_(allowBrokenGOPs) {}

 private:
  void readPicture(const std::uint8_t* begin, const std::uint8_t* end) override;
  void index(std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets) override;

  MXFIndexTableSegment& segment_;
  MPEGIndexer indexer_;
};

/// Indexes AVC or HEVC video. Entries lag by up to a GOP: call `flush` before `segment` is written.
/// Every edit unit must have a picture; of several, the last makes the entry.
template <class Parser>
class MXFAccessUnitIndexer final : public MXFLongGOPIndexer {
 public:
  MXFAccessUnitIndexer(MXFGCStructureHandler& downstream, MXFGCEssenceHandler& essenceDownstream, Locator& locator,
                       MXFIndexTableSegment& segment, bool allowBrokenGOPs)
      : MXFLongGOPIndexer(downstream, essenceDownstream, locator), indexer_(segment, allowBrokenGOPs) {}

  void flush() override { indexer_.flush(); }

 private:
  void readPicture(const std::uint8_t* begin, const std::uint8_t* end) override {
    picture_ = parser_.parse(begin, end);
  }

  void index(std::uint64_t editUnitStart, const std::vector<std::uint32_t>& elementOffsets) override {
    util::assert_true(picture_, std::is_same_v<Parser, AVCParser> ? "AVC indexer has picture element"
                                                                  : "HEVC indexer has picture element");
    indexer_.index(*picture_, editUnitStart, elementOffsets);
    picture_.reset();
  }

  Parser parser_;
  PicOrderIndexer indexer_;
  std::optional<AccessUnitInfo> picture_;  ///< Of the edit unit being written.
};

using MXFAVCIndexer = MXFAccessUnitIndexer<AVCParser>;
using MXFHEVCIndexer = MXFAccessUnitIndexer<HEVCParser>;

}  // namespace qorm
