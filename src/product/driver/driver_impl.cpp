/*
 * Writes a file as a sequence of events: header partition, edit units, any trailing body
 * partition, footer. start() must come first, processEditUnit() handles one edit unit, and
 * finish() closes the file and clears file_, where its state lives. The index segment prepared in
 * start() picks the path. A non-zero editUnitByteCount means constant-size essence, whose index
 * and footer offset the header states, while 0 puts an indexer in front of the writer's handlers
 * and lets segments follow the essence. One partition pack is edited in place throughout, so the
 * order of writes matters.
 */
#include "product/driver/driver_impl.hpp"

#include <string>
#include <utility>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/structure/keys.hpp>
#include <qorm/product/driver/default_configuration.hpp>

#include "klv/coding.hpp"
#include "mxf/dm/packages.hpp"
#include "product/driver/configuration/conditions.hpp"
#include "product/driver/configuration/frame_sizes.hpp"
#include "product/driver/element_writing.hpp"
#include "product/driver/index_room.hpp"
#include "product/driver/indexers/intra_indexer.hpp"
#include "product/driver/indexers/long_gop_indexers.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/rates.hpp"
#include "product/metadata/user_stamps.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFStandardKeys;

/// Padded items need not be multiples of the KAG.
constexpr std::uint64_t noAlignment = 0;

/// Describes where the system item and the elements lie in an edit unit.
void addDeltaEntries(MXFIndexTableSegment& segment, std::uint32_t systemItemSize,
                     const std::vector<QormEssenceElement>& elements) {
  // A delta is counted from the start of its slice, and an element of variable size closes the
  // slice. With a 512-byte system item, a variable picture and constant sound, the picture gets
  // slice 0, delta 512 and the sound slice 1, delta 0.
  constexpr std::int8_t inOrder = 0;
  constexpr std::int8_t reordered = -1;
  auto& entries = segment.deltaEntryArray;
  if (systemItemSize != 0) entries.emplace_back();

  std::uint8_t slice = 0;
  auto delta = systemItemSize;
  for (const auto& element : elements) {
    entries.push_back({element.noReordering ? inOrder : reordered, slice, delta});
    if (element.cbe) {
      delta += static_cast<std::uint32_t>(element.size);
    } else {
      ++slice;
      delta = 0;
    }
  }
  // The count comes from the last entry, since a variable element at the end opens a slice that no
  // entry uses. The byte count tests the running slice, so one variable element anywhere makes it
  // 0. Constant sizes of 512, 250000 and 6144 give 256656.
  segment.sliceCount = entries.empty() ? 0 : entries.back().slice;
  segment.editUnitByteCount = slice == 0 ? delta : 0;
}

}  // namespace

std::shared_ptr<QormDriver> createQormDriver(std::shared_ptr<QormSource> source,
                                             std::shared_ptr<QormDriverConfiguration> configuration) {
  if (!configuration) configuration = std::make_shared<QormDefaultDriverConfiguration>();
  return std::make_shared<QormDriverImpl>(std::move(source), std::move(configuration));
}

QormDriverImpl::QormDriverImpl(std::shared_ptr<QormSource> source,
                               std::shared_ptr<QormDriverConfiguration> configuration)
    : source_(std::move(source)), configuration_(std::move(configuration)) {}

void QormDriverImpl::drive(std::shared_ptr<QormWriter> writer) {
  start(std::move(writer));
  processEditUnits();
  finish();
}

// The steps build on each other: the old state goes first, the configuration gets its source
// before it is asked for a layout, the index takes the KAG size from the pack, and the index
// decides what the header can state.
void QormDriverImpl::start(std::shared_ptr<QormWriter> writer) {
  checkPresent(writer);
  file_ = {};
  configuration_->setQormSource(source_);
  file_.writer = std::move(writer);

  preparePack();
  const auto metadata = masterMetadata();
  file_.duration = storedDuration(*metadata, metadata->getContainerDuration());
  file_.uidGenerator = source_->getUIDGenerator();
  if (!file_.uidGenerator) file_.uidGenerator = std::make_shared<QormDefaultUIDGenerator>();
  file_.segmented = source_->isSegmented();
  prepareIndex();

  file_.writer->getStructureHandler()->startStructure();
  writeHeaderPartition();
  startEssence();
}

void QormDriverImpl::processEditUnits() {
  checkPresent(file_.writer);
  while (source_->nextEditUnit()) processEditUnit();
}

void QormDriverImpl::processEditUnit() {
  checkPresent(file_.writer);
  util::assert_true(file_.essenceHandler, "Qorm Driver essence coder is present");
  // The coming edit unit is counted in before anything of it is written: with a duration of 250,
  // the 251st fails here.
  checkDuration(file_.editUnitCount + 1, false);
  configuration_->startEditUnit();
  if (!hasConstantSize()) {
    startSegmentIfDue();
    checkSegmentHasRoom(file_.indexSegment, file_.segmentEditUnitCount);
  }

  auto& structure = container();
  structure.startEditUnit();
  structure.startElement();
  writeSystemItem();
  const auto classifier = configuration_->getGCEssenceClassifier();
  const auto format = masterMetadata()->getEssenceFormat();
  const ElementWriter elements{
      *source_, format, classifier.get(), structure, *file_.essenceHandler, file_.pictureSize, file_.soundElements};
  elements.write(configuration_->getEssenceElements());
  structure.endElement();
  structure.endEditUnit();

  ++file_.segmentEditUnitCount;
  configuration_->endEditUnit();
  ++file_.editUnitCount;
}

void QormDriverImpl::finish() {
  checkPresent(file_.writer);
  checkDuration(file_.editUnitCount, true);
  // The indexer was built on file_.indexSegment, so it is flushed before the segment's duration is
  // read and the segment copied.
  if (file_.indexer) file_.indexer->flush();
  if (file_.indexSegment.indexDuration != 0) file_.footerSegments.push_back(file_.indexSegment);
  endEssence();
  writeFooterPartition();

  auto& structure = *file_.writer->getStructureHandler();
  if (configuration_->writeRandomIndex()) structure.randomIndex({});
  structure.endStructure(false);
  // This drops the writer too, so a further processEditUnit() fails in checkPresent() until
  // start() is called again.
  file_ = {};
}

void QormDriverImpl::checkPresent(const std::shared_ptr<QormWriter>& writer) const {
  util::assert_true(writer, "Qorm Driver writer is present");
  util::assert_true(source_, "Qorm Driver source is present");
}

/// The header has already stated how many edit units the essence container holds, unless the duration is unknown, and
/// the footer and index must agree with it.
void QormDriverImpl::checkDuration(std::int64_t editUnitCount, bool complete) const {
  const auto duration = file_.duration;
  // While edit units are coming in, a count up to the duration passes; at the end it must match
  // exactly.
  if (duration == unknownDuration || (complete ? editUnitCount == duration : editUnitCount <= duration)) return;
  util::fail_assertion("Qorm Driver edit unit count " + std::to_string(editUnitCount) +
                       (complete ? " equal to duration " : " within duration ") + std::to_string(duration));
}

std::shared_ptr<QormMasterMetadata> QormDriverImpl::masterMetadata() const {
  auto metadata = configuration_->getMasterMetadata();
  util::assert_true(metadata, masterMetadataIsPresent);
  return metadata;
}

// The indexer, where there is one, stands in front of the writer's structure handler. Container
// events must go through here, or they would bypass it.
MXFGCStructureHandler& QormDriverImpl::container() const {
  return file_.indexer ? *file_.indexer : *file_.writer->getGCStructureHandler();
}

// The beginning of the file.

void QormDriverImpl::preparePack() {
  const auto metadata = masterMetadata();
  auto& pack = file_.pack;
  pack.majorVersion = metadata->getVersion() >> 8;
  pack.minorVersion = metadata->getVersion() & 0xFF;
  pack.kagSize = configuration_->getKAGSize();
  pack.operationalPattern = op1aMultiTrack;
  pack.bodySID = configuration_->essenceInHeaderPartition() ? metadata->getBodySID() : 0;
  pack.essenceContainers = configuration_->getEssenceContainers();
}

void QormDriverImpl::prepareIndex() {
  const auto metadata = masterMetadata();
  // Binds to the member and not to a copy, since the indexers and hasConstantSize() work with
  // file_.indexSegment.
  auto& segment = file_.indexSegment = configuration_->getDefaultIndexSegment();
  segment.indexEditRate = metadata->getEditRate();
  segment.indexStartPosition = segment.indexDuration = 0;
  segment.indexSID = metadata->getIndexSID();
  segment.bodySID = metadata->getBodySID();
  // Readers find no essence under body SID 0, which marks a partition without any.
  util::assert_true(segment.bodySID != 0, "Qorm Driver non-zero bodySID");
  // This sets editUnitByteCount, on which hasConstantSize() rests, so the branches on it below
  // must stay after this line.
  addDeltaEntries(segment, configuration_->getSystemItemByteCount(), configuration_->getEssenceElements());

  for (const auto& layout : getSoundElementLayouts(*metadata)) {
    file_.soundElements.emplace_back(layout, metadata->getEditRate());
  }
  // The starting choice for both kinds of essence; chooseIndexer() replaces it where a long-GOP
  // indexer has to receive the elements first.
  file_.essenceHandler = file_.writer->getGCEssenceHandler();
  if (hasConstantSize()) {
    file_.pictureSize = getFixedPictureByteCount(*metadata);
  } else {
    chooseIndexer();
  }
  file_.writer->setIndexKAGSize(hasConstantSize() ? file_.pack.kagSize : configuration_->getIndexSegmentByteCount());
}

// Tries the long-GOP formats first and leaves the rest to the intra indexer. MPEGHD with
// isMPEG4SStP() set is not in the intra list, so like other unlisted formats it needs a maximum
// GOP of 1.
void QormDriverImpl::chooseIndexer() {
  using enum QormPictureFormat;
  const auto metadata = masterMetadata();
  const auto format = getPictureFormat(metadata->getEssenceFormat());
  if (format == AVC) return useLongGOPIndexer<MXFAVCIndexer>();
  if (format == HEVC) return useLongGOPIndexer<MXFHEVCIndexer>();
  if (format == MPEGHD && !metadata->isMPEG4SStP()) return useLongGOPIndexer<MXFMPEGIndexer>();

  const bool alwaysIntra = util::is_one_of(format, {DV, BrevanRaw, VC3, ProRes, Uncompressed, RZTA});
  util::assert_true(alwaysIntra || metadata->getMaxGOP() == 1, "supported Qorm Driver VBE essence format");
  file_.indexer = std::make_shared<MXFGCIntraIndexer>(*file_.writer->getGCStructureHandler(),
                                                      *file_.writer->getEssenceLocator(), file_.indexSegment);
}

// One object takes both roles: container() returns it for structure events, and essenceHandler
// points to it for the elements. file_.indexer owns it and keeps the raw pointer valid. That
// pointer must be taken before the move, which leaves the local one null.
template <class Indexer>
void QormDriverImpl::useLongGOPIndexer() {
  auto& writer = *file_.writer;
  auto indexer =
      std::make_shared<Indexer>(*writer.getGCStructureHandler(), *writer.getGCEssenceHandler(),
                                *writer.getEssenceLocator(), file_.indexSegment, configuration_->allowBrokenGOPs());
  file_.essenceHandler = indexer.get();
  file_.indexer = std::move(indexer);
}

void QormDriverImpl::writeHeaderPartition() {
  auto& pack = file_.pack;
  const auto& key = file_.headerPartitionKey = configuration_->startPartition(closedCompleteHeaderPartition);
  pack.headerByteCount = configuration_->getHeaderMetadataByteCount(key, *file_.writer->getMetadataHandler());
  // The index of constant-size essence needs no knowledge of the edit units to come, so it can go
  // out right behind the header metadata.
  if (hasConstantSize()) {
    pack.indexSID = file_.indexSegment.indexSID;
    pack.indexByteCount = configuration_->getIndexByteCount(0);
    // Set after the two byte counts, because the offset is summed from them.
    pack.footerPartition = getFooterOffset();
  }
  file_.writer->getStructureHandler()->partition(key, pack, configuration_->getPartitionPackByteCount());
  writeHeaderMetadata();
  if (hasConstantSize()) {
    file_.indexSegment.instanceUID = file_.uidGenerator->generate();
    writeIndex({&file_.indexSegment, 1});
  }
}

// Essence in the header partition begins at once. Otherwise that partition ends here, and the
// first edit unit opens a body partition through startSegment(). Constant-size essence is refused
// in that layout, as getFooterOffset() adds up a single partition pack.
void QormDriverImpl::startEssence() {
  if (configuration_->essenceInHeaderPartition()) {
    util::assert_true(!file_.segmented, "Qorm Driver essence in header partition has unsegmented essence container");
    container().start(noAlignment);
  } else {
    util::assert_true(!hasConstantSize(), "Qorm Driver essence in body partitions is VBE");
    endPartition(file_.headerPartitionKey);
  }
  file_.systemMetadata.systemMetadataBitmap = configuration_->getSystemMetadataBitmap();
  file_.systemMetadata.contentPackageRate = getContentPackageRate(masterMetadata()->getEditRate());
  file_.systemMetadata.essenceContainer = configuration_->getSystemEssenceContainer();
  file_.hasPictureMetadata = source_->hasPictureMetadata();
}

// The edit units.

void QormDriverImpl::startSegmentIfDue() {
  // The configuration sees the picture before the edit unit starts, so the source is asked for it
  // here and again when the picture element is written.
  const bool asked = configuration_->shouldCreateNewIndexSegment(
      getPictureElement(*source_, masterMetadata()->getEssenceFormat(), 0), file_.segmentEditUnitCount);
  // A count of 0 means the first edit unit, which needs a segment whether or not one was asked
  // for.
  if (!asked && file_.segmentEditUnitCount != 0) return;

  const bool inBodyPartitions = !configuration_->essenceInHeaderPartition();
  if (asked && inBodyPartitions && file_.segmented && file_.bodyPartitionKey) {
    container().end();
    endPartition(*file_.bodyPartitionKey);
  }
  // Unsegmented essence gets one body partition, at edit unit 0, and its later segments open none.
  startSegment(inBodyPartitions && (file_.segmented || file_.editUnitCount == 0));
}

// Finishes the current segment and sets up the next. The flush completes the old one, and the
// partitions write it out with its entries, so the entries may be taken and the segment reset no
// earlier than that.
void QormDriverImpl::startSegment(bool opensPartition) {
  if (file_.indexer) file_.indexer->flush();
  if (opensPartition) startBodyPartitions();

  auto& segment = file_.indexSegment;
  auto entries = std::exchange(segment.indexEntryArray, {});
  if (segment.indexDuration != 0 && configuration_->completeIndexInFooterPartition()) {
    file_.footerSegments.emplace_back(segment).indexEntryArray = std::move(entries);
  }
  segment.instanceUID = file_.uidGenerator->generate();
  // The next segment begins where the finished one ended: start 30 and duration 15 become start 45
  // and duration 0.
  segment.indexStartPosition += std::exchange(segment.indexDuration, 0);
  file_.segmentEditUnitCount = 0;

  if (opensPartition) container().start(noAlignment);
}

/// The finished segment goes in front of the essence that follows it, in the same partition or in one of its own.
void QormDriverImpl::startBodyPartitions() {
  const auto bodySID = masterMetadata()->getBodySID();
  const auto bodyOffset = static_cast<std::uint64_t>(file_.writer->getEssenceLocator()->getPosition());
  const bool hasIndex = file_.indexSegment.indexDuration != 0;
  // At the first edit unit there is no finished segment, and one partition without an index is
  // written. Later, separate partitions put an index with body SID 0 before the essence; otherwise
  // one partition holds both.
  const bool separate = hasIndex && configuration_->separateEssenceAndIndexPartitions();
  if (separate) writeBodyPartition(0, 0, true);
  writeBodyPartition(bodySID, bodyOffset, hasIndex && !separate);
}

void QormDriverImpl::writeSystemItem() {
  const auto size = configuration_->getSystemItemByteCount();
  if (size == 0) {
    checkNoSDTICPMetadata(false, 0);
    return;
  }
  container().startPaddedItem(size);
  auto stamp = source_->getUserStamp();
  // A stamp whose first byte is 0 counts as not given.
  if (stamp[0] == 0) stamp = configuration_->getDefaultUserStamp(file_.editUnitCount);

  const auto type = configuration_->getSystemItemType();
  if (type != QormSystemItemTypes::sdticp) checkNoSDTICPMetadata(true, type);
  if (type == QormSystemItemTypes::sdticp) {
    auto& handler = *file_.writer->getSDTICPSystemHandler();
    file_.systemMetadata.userStamp = stamp;
    handler.systemMetadata(file_.systemMetadata);
    ++file_.systemMetadata.continuityCount;
    handler.packageMetadata(source_->getPackageMetadata());
    if (file_.hasPictureMetadata) handler.pictureMetadata(source_->getPictureMetadata());
  } else if (type == QormSystemItemTypes::kmProxy) {
    file_.proxyTimecodes.assign(1, toProxyTimecode(stamp));
    file_.writer->getKMProxySystemHandler()->proxyMetadata(0, file_.proxyTimecodes);
  }
  container().endPaddedItem();
}

/// Only SDTI-CP system items carry the package and picture metadata of a source, which would otherwise be lost. Asked
/// before the system item holds anything, so that none of it goes out.
void QormDriverImpl::checkNoSDTICPMetadata(bool hasSystemItems, std::uint32_t type) const {
  const auto check = [&](const MXFGCLocalItems& items, const char* kind) {
    if (items.empty()) return;
    const auto written = !hasSystemItems                        ? std::string("none")
                         : type == QormSystemItemTypes::kmProxy ? std::string("disc-media proxy system items")
                                                                : "system items of type " + std::to_string(type);
    util::fail_assertion(std::string("Qorm Driver SDTI-CP system items for the ") + kind + " metadata of edit unit " +
                         std::to_string(file_.editUnitCount) + ", not " + written);
  };
  check(source_->getPackageMetadata(), "package");
  if (file_.hasPictureMetadata) check(source_->getPictureMetadata(), "picture");
}

// The end of the file.

void QormDriverImpl::endEssence() {
  const bool inHeader = configuration_->essenceInHeaderPartition();
  // In this layout startEssence() has already ended the header partition, and without an edit unit
  // no body partition was opened, so nothing is left to end.
  if (!inHeader && !file_.bodyPartitionKey) return;
  container().end();
  endPartition(inHeader ? file_.headerPartitionKey : *file_.bodyPartitionKey);

  // The duration of a constant-size segment stays 0, so no partition is added that its footer
  // offset does not count.
  if (!configuration_->trailingBodyPartition() || file_.indexSegment.indexDuration == 0) return;
  if (file_.bodyPartitionKey) configuration_->startPartition(*file_.bodyPartitionKey);
  writeBodyPartition(0, 0, true);
  // The last segment has just gone out. Unless the footer takes the complete index, it is the only
  // one in the list, put there by finish(), and clearing the list keeps it from being written
  // twice. An indexByteCount of 0 means it was not written, so it stays for the footer.
  if (file_.pack.indexByteCount != 0 && !configuration_->completeIndexInFooterPartition()) file_.footerSegments.clear();
}

void QormDriverImpl::writeFooterPartition() {
  auto& pack = file_.pack;
  const auto& segments = file_.footerSegments;
  const auto key = configuration_->startPartition(closedCompleteFooterPartition);
  // The writer checks the offset, and so that the duration was kept.
  if (hasConstantSize()) pack.footerPartition = getFooterOffset();
  pack.bodyOffset = pack.bodySID = 0;
  // Must follow the footer offset, which for constant-size essence still reads the header's index
  // and metadata sizes from the pack.
  pack.indexByteCount =
      configuration_->getIndexByteCount(getIndexRoom(segments, configuration_->getIndexSegmentByteCount()));
  pack.indexSID = pack.indexByteCount != 0 ? file_.indexSegment.indexSID : 0;
  pack.headerByteCount = configuration_->getHeaderMetadataByteCount(key, *file_.writer->getMetadataHandler());

  file_.writer->getStructureHandler()->partition(key, pack, 0);
  if (pack.headerByteCount != 0) writeHeaderMetadata();
  if (pack.indexByteCount != 0) {
    util::assert_true(!segments.empty() || hasConstantSize(), "Qorm Driver valid footer partition indexByteCount");
    // Constant-size essence has no finished segments, so the one written in the header partition
    // is repeated.
    writeIndex(segments.empty() ? std::span<const MXFIndexTableSegment>(&file_.indexSegment, 1) : segments);
  }
  endPartition(key);
}

// What partitions have in common.

void QormDriverImpl::writeBodyPartition(std::uint32_t bodySID, std::uint64_t bodyOffset, bool withIndex) {
  // Fields not set here, such as the operational pattern and the essence containers, carry over
  // from the header's pack. Callers pass 0 for both SID and offset when the partition holds just
  // an index.
  auto& pack = file_.pack;
  pack.headerByteCount = 0;
  pack.bodySID = bodySID;
  pack.bodyOffset = bodyOffset;
  pack.indexByteCount =
      withIndex ? getIndexRoom({&file_.indexSegment, 1}, configuration_->getIndexSegmentByteCount()) : 0;
  pack.indexSID = withIndex ? file_.indexSegment.indexSID : 0;
  file_.bodyPartitionKey = configuration_->startPartition(closedCompleteBodyPartition);
  file_.writer->getStructureHandler()->partition(*file_.bodyPartitionKey, pack, 0);
  if (pack.indexByteCount != 0) writeIndex({&file_.indexSegment, 1});
}

void QormDriverImpl::endPartition(const KLVKey& key) {
  file_.writer->getStructureHandler()->endPartition(key);
  configuration_->endPartition(key);
}

// Serves the header partition, and the footer too if the configuration gives its metadata a byte
// count.
void QormDriverImpl::writeHeaderMetadata() {
  auto& handler = *file_.writer->getMetadataHandler();
  handler.startMetadata();
  handler.model(configuration_->getMetadataModel(file_.uidGenerator));
  const auto xml = configuration_->getXMLMetadata();
  if (!xml.empty()) handler.xmlMetadata(util::as_bytes(xml.data(), xml.size()).data(), xml.size());
  handler.endMetadata();
}

void QormDriverImpl::writeIndex(std::span<const MXFIndexTableSegment> segments) {
  auto& handler = *file_.writer->getIndexHandler();
  handler.start();
  for (const auto& segment : segments) handler.indexTableSegment(segment);
  handler.end();
}

/// Of constant-size essence, while the pack is still the header's; 0 if the duration is unknown.
std::uint64_t QormDriverImpl::getFooterOffset() const {
  const auto duration = file_.duration;
  if (duration == unknownDuration) return 0;
  const auto& pack = file_.pack;
  std::uint64_t packSize = configuration_->getPartitionPackByteCount();
  // A configured size of 0 means that the pack takes its encoded size, padded to the KAG: 140
  // bytes with a KAG of 512 take 512.
  if (packSize == 0) packSize = util::pad(getElementSize(util::encode(pack).size(), fourByteBERForm), pack.kagSize);
  return packSize + pack.headerByteCount + pack.indexByteCount +
         static_cast<std::uint64_t>(duration) * file_.indexSegment.editUnitByteCount;
}

}  // namespace qorm
