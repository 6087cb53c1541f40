#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <qorm/product/driver/driver.hpp>

#include "mxf/body/container/indexer.hpp"
#include "mxf/dm/packages.hpp"
#include "product/driver/element_writing.hpp"

namespace qorm {

/// Decides the order of a file's events. The configuration decides its layout, and the writer makes its bytes.
class QormDriverImpl final : public QormDriver {
 public:
  /// `configuration` must not be null.
  QormDriverImpl(std::shared_ptr<QormSource> source, std::shared_ptr<QormDriverConfiguration> configuration);

  void drive(std::shared_ptr<QormWriter> writer) override;
  void start(std::shared_ptr<QormWriter> writer) override;
  void processEditUnits() override;
  void processEditUnit() override;
  void finish() override;

 private:
  /// All that belongs to the file being written; nothing of it passes to the next.
  struct File {
    std::shared_ptr<QormWriter> writer;
    std::shared_ptr<MXFUIDGenerator> uidGenerator;
    bool segmented = false;
    bool hasPictureMetadata = false;

    MXFPartitionPack pack;  ///< Edited from one partition to the next.
    KLVKey headerPartitionKey;
    std::optional<KLVKey> bodyPartitionKey;  ///< Of the last one opened.

    MXFIndexTableSegment indexSegment;                 ///< The one being filled.
    std::vector<MXFIndexTableSegment> footerSegments;  ///< Finished ones.
    std::shared_ptr<MXFGCIndexer> indexer;             ///< Null for constant-size essence.
    MXFGCEssenceHandler* essenceHandler = nullptr;     ///< The writer's, or a long-GOP indexer in front of it.

    MXFSDTICPSystemMetadata systemMetadata;
    std::vector<std::uint64_t> proxyTimecodes;
    std::int64_t duration = unknownDuration;   ///< Edit units, with those before the origin, as the header states them.
    std::optional<std::uint32_t> pictureSize;  ///< Of constant-size pictures whose descriptor fixes it.
    std::vector<SoundElementClock> soundElements;
    std::int64_t editUnitCount = 0;
    std::int64_t segmentEditUnitCount = 0;
  };

  void checkPresent(const std::shared_ptr<QormWriter>& writer) const;
  void checkDuration(std::int64_t editUnitCount, bool complete) const;
  std::shared_ptr<QormMasterMetadata> masterMetadata() const;
  bool hasConstantSize() const { return file_.indexSegment.editUnitByteCount != 0; }
  MXFGCStructureHandler& container() const;

  void preparePack();
  void prepareIndex();
  void chooseIndexer();
  template <class Indexer>
  void useLongGOPIndexer();
  void writeHeaderPartition();
  void startEssence();

  void startSegmentIfDue();
  void startSegment(bool opensPartition);
  void startBodyPartitions();
  void writeSystemItem();
  void checkNoSDTICPMetadata(bool hasSystemItems, std::uint32_t type) const;

  void endEssence();
  void writeFooterPartition();

  void writeBodyPartition(std::uint32_t bodySID, std::uint64_t bodyOffset, bool withIndex);
  void endPartition(const KLVKey& key);
  void writeHeaderMetadata();
  void writeIndex(std::span<const MXFIndexTableSegment> segments);
  std::uint64_t getFooterOffset() const;

  std::shared_ptr<QormSource> source_;
  std::shared_ptr<QormDriverConfiguration> configuration_;
  File file_;
};

}  // namespace qorm
