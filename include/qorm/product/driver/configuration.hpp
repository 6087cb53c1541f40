#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/product/driver/essence_key_classifier.hpp>
#include <qorm/product/driver/metadata_handler.hpp>
#include <qorm/product/driver/source.hpp>

namespace qorm {

/// One of the essence elements that every edit unit holds.
struct QormEssenceElement {
  KLVKey key;
  /// With `cbe`, the bytes that the element and its fill take; without, what they are a multiple of.
  std::uint64_t size = 0;
  std::uint8_t berLengthForm = 0x83;
  /// Whether the byte count is constant. A new slice of the index begins after an element whose count is not.
  bool cbe = true;
  /// False for pictures that are not stored in display order.
  bool noReordering = true;

  bool operator==(const QormEssenceElement&) const = default;
};

/// The answers to `QormDriverConfiguration::getSystemItemType`. With any other, the system item is all fill.
namespace QormSystemItemTypes {
inline constexpr std::uint32_t sdticp = 1;
inline constexpr std::uint32_t kmProxy = 2;
}  // namespace QormSystemItemTypes

/// Takes every decision about the layout of the file that a driver writes. To change only a few, derive from
/// `QormDefaultDriverConfiguration`.
class QORM_EXPORT QormDriverConfiguration {
 public:
  virtual ~QormDriverConfiguration();

  /// Comes before any other call of a drive.
  virtual void setQormSource(std::shared_ptr<QormSource> source) = 0;
  virtual void startEditUnit() = 0;
  virtual void endEditUnit() = 0;

  /// The key to write for the partition pack that the driver would give `key`, a closed and complete one.
  virtual KLVKey startPartition(const KLVKey& key) = 0;
  virtual std::uint32_t getKAGSize() const = 0;
  /// The size that the header partition pack is padded to; with 0 it is only aligned.
  virtual std::uint32_t getPartitionPackByteCount() const = 0;
  virtual std::vector<KLVKey> getEssenceContainers() const = 0;

  /// The room for header metadata in the partition of `key`; `handler` can measure a model. 0 leaves a footer without.
  virtual std::uint64_t getHeaderMetadataByteCount(const KLVKey& key, QormMetadataHandler& handler) = 0;
  /// Asked for each partition that has header metadata.
  virtual MXFMetadataModel getMetadataModel(const std::shared_ptr<MXFUIDGenerator>& generator) = 0;
  /// What the driver asks in place of the source's record. It must not be null.
  virtual std::shared_ptr<QormMasterMetadata> getMasterMetadata() const = 0;
  /// Written as a packet after the sets, unless it is empty.
  virtual std::string getXMLMetadata() const = 0;

  /// The room for the index in the header or footer just started, given what its segments of variable-size essence
  /// take. Constant-size essence has one segment, which is not counted.
  virtual std::uint64_t getIndexByteCount(std::uint64_t segmentsByteCount) const = 0;
  /// The size that a segment of variable-size essence is padded to. One that outgrows it ends the drive.
  virtual std::uint32_t getIndexSegmentByteCount() const = 0;
  /// The edit units that a segment should hold at most. The driver itself does not ask.
  virtual std::uint32_t getMaxIndexSegmentUnits() const = 0;
  /// Asked once before each edit unit of variable-size essence, with its picture and the number of edit units that the
  /// current segment already has.
  virtual bool shouldCreateNewIndexSegment(const QormSource::Buffer& picture, std::int64_t editUnitCount) = 0;
  /// What every segment starts from.
  virtual MXFIndexTableSegment getDefaultIndexSegment() const = 0;

  /// Whether the footer holds all segments, not only the last.
  virtual bool completeIndexInFooterPartition() const = 0;
  /// Whether a body partition holds either index or essence, never both.
  virtual bool separateEssenceAndIndexPartitions() const = 0;
  /// It must be true for constant-size essence, and false for a segmented source.
  virtual bool essenceInHeaderPartition() const = 0;
  /// Whether the last segment gets a body partition of its own before the footer.
  virtual bool trailingBodyPartition() const = 0;
  /// Not called for body partitions that hold only an index.
  virtual void endPartition(const KLVKey& key) = 0;

  /// The size that every system item is padded to; 0 for none.
  virtual std::uint32_t getSystemItemByteCount() const = 0;
  virtual std::uint8_t getSystemMetadataBitmap() const = 0;
  virtual KLVKey getSystemEssenceContainer() const = 0;
  /// The stamp of an edit unit, counted from 0, for which the source has none.
  virtual QormUserStamp getDefaultUserStamp(std::int64_t editUnit) const = 0;
  /// One of `QormSystemItemTypes`.
  virtual std::uint32_t getSystemItemType() const = 0;

  /// In the order in which they are written. The list must not change during a drive.
  virtual const std::vector<QormEssenceElement>& getEssenceElements() const = 0;
  /// It must know the kind of every element.
  virtual std::shared_ptr<QormGCEssenceKeyClassifier> getGCEssenceClassifier() const = 0;

  virtual bool writeRandomIndex() const = 0;
  /// Whether a P picture out of display order is flagged in the index instead of refused.
  virtual bool allowBrokenGOPs() const = 0;
  /// For the client; the driver does not call it.
  virtual void reset() = 0;
};

}  // namespace qorm
