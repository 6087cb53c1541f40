#pragma once

#include <qorm/product/driver/configuration.hpp>

namespace qorm {

/// Derives the layout from the source's master metadata, for every picture format but the proxy.
///
/// Where the record leaves them out, the version is 1.3 (1.2 for D-10, and DV with AES3) and the dates are the present
/// time. A-law and AAC sound get no elements, although the header declares their tracks: a subclass can supply them.
///
/// What it cannot lay out throws `util::assertion_failure`, as does asking it before `setQormSource` or after `reset`.
class QORM_EXPORT QormDefaultDriverConfiguration : public QormDriverConfiguration {
 public:
  QormDefaultDriverConfiguration();
  ~QormDefaultDriverConfiguration() override;

  /// Keeps the source, and calls `initialise`.
  void setQormSource(std::shared_ptr<QormSource> source) override;
  void startEditUnit() override {}
  void endEditUnit() override {}

  /// Header and body partitions are open if the duration is unknown.
  KLVKey startPartition(const KLVKey& key) override;
  std::uint32_t getKAGSize() const override;
  std::uint32_t getPartitionPackByteCount() const override;
  std::vector<KLVKey> getEssenceContainers() const override;

  std::uint64_t getHeaderMetadataByteCount(const KLVKey& key, QormMetadataHandler& handler) override;
  MXFMetadataModel getMetadataModel(const std::shared_ptr<MXFUIDGenerator>& generator) override;
  std::shared_ptr<QormMasterMetadata> getMasterMetadata() const override;
  std::string getXMLMetadata() const override;

  std::uint64_t getIndexByteCount(std::uint64_t segmentsByteCount) const override;
  std::uint32_t getIndexSegmentByteCount() const override;
  /// About ten seconds of MPEG-2, long-GOP AVC, HEVC or ProRes.
  std::uint32_t getMaxIndexSegmentUnits() const override;
  /// True at a key picture whose GOP, if as long as the longest so far, would not fit.
  bool shouldCreateNewIndexSegment(const QormSource::Buffer& picture, std::int64_t editUnitCount) override;
  MXFIndexTableSegment getDefaultIndexSegment() const override;

  bool completeIndexInFooterPartition() const override;
  bool separateEssenceAndIndexPartitions() const override;
  bool essenceInHeaderPartition() const override;
  bool trailingBodyPartition() const override;
  void endPartition(const KLVKey&) override {}

  std::uint32_t getSystemItemByteCount() const override;
  std::uint8_t getSystemMetadataBitmap() const override;
  KLVKey getSystemEssenceContainer() const override;
  QormUserStamp getDefaultUserStamp(std::int64_t editUnit) const override;
  std::uint32_t getSystemItemType() const override;

  /// The picture, a sound element for each track, and the ANC data.
  const std::vector<QormEssenceElement>& getEssenceElements() const override;
  std::shared_ptr<QormGCEssenceKeyClassifier> getGCEssenceClassifier() const override;

  bool writeRandomIndex() const override;
  bool allowBrokenGOPs() const override { return false; }
  /// Releases the master metadata. The source stays, for `initialise`.
  void reset() override;

  /// The bytes of ANC data that a constant-size edit unit has room for; else the alignment of the ANC element.
  virtual std::uint32_t getANCDataSize() const;

  /// Derives everything anew from the current source.
  void initialise();

 private:
  struct Pimpl;

  /// @throws util::assertion_failure unless the configuration is initialised.
  Pimpl& state() const;

  std::shared_ptr<Pimpl> pimpl_;
};

}  // namespace qorm
