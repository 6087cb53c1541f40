/*
 * Replaces the header metadata or the index of a partition in an existing file with a new KLV
 * stream, within the byte count that the partition's pack gives it. `select` picks the partition,
 * `startStream` opens a writer over the section, the element events pass through to that writer,
 * and `endStream` finishes a direct write or hands the bytes to the file's batch. Both kinds of
 * section share this path, steered by a constant description. The index rewriter puts a coder in
 * front, which turns segments into such a stream.
 */
#include "mxf/body/io/rewriter/section_rewriter.hpp"

#include <string>
#include <utility>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/mxf/structure/keys.hpp>

namespace qorm {

// The pointers to members are applied to the file's index and to a partition's pack. A
// SectionRewriter keeps only a reference to its description, which must therefore outlive it, as
// the constants below do.
struct PartitionSection {
  std::int64_t (MXFPartitionIndex::*start)(const MXFPartitionRecord&) const;
  std::uint64_t MXFPartitionPack::*byteCount;
  KLVKey firstKey;  ///< Unless it begins with fill.
  const char* spaceCondition;
  const char* startCondition;
  const char* sizeCondition;
  const char* completeCondition;
  const char* content;
};

namespace {

constexpr PartitionSection metadataSection{
    .start = &MXFPartitionIndex::metadataStart,
    .byteCount = &MXFPartitionPack::headerByteCount,
    .firstKey = MXFStandardKeys::primerPack,
    .spaceCondition = "has space for metadata",
    .startCondition = "is start of metadata",
    .sizeCondition = "correct headerByteCount",
    .completeCondition = "complete metadata",
    .content = "header metadata",
};

constexpr PartitionSection indexSection{
    .start = &MXFPartitionIndex::indexStart,
    .byteCount = &MXFPartitionPack::indexByteCount,
    .firstKey = MXFStandardKeys::IndexTableSegment::setKey,
    .spaceCondition = "has space for index",
    .startCondition = "is start of index",
    .sizeCondition = "correct indexByteCount",
    .completeCondition = "complete index",
    .content = "index",
};

constexpr const char* validPartitionIndex = "valid partition index";

}  // namespace

// Everything is checked before anything is stored, so a refused selection leaves the former one in
// force. A byte count of 0 means that the partition has no such section to replace.
void SectionRewriter::select(std::uint32_t partitionIndex, bool direct) {
  const auto& records = file_.index.partitions;
  util::assert_true(file_.index.isKnown(), "has partitions");
  util::assert_true(partitionIndex < records.size(), validPartitionIndex);
  util::assert_true(records[partitionIndex].pack.*section_.byteCount != 0, section_.spaceCondition);
  selected_ = partitionIndex;
  direct_ = direct;
}

// Also abandons an open stream: its writer goes without `finish`, and nothing reaches the batch.
void SectionRewriter::dropSelection() {
  selected_.reset();
  writer_.reset();
}

void SectionRewriter::checkSelected() const { util::assert_true(selected_, validPartitionIndex); }

std::size_t SectionRewriter::selection() const {
  checkSelected();
  return *selected_;
}

void SectionRewriter::startStream(bool accurateLengths) {
  // Comes before the checks, so that an unfinished stream is given up even if the new one is
  // refused.
  writer_.reset();
  checkSelected();
  util::assert_true(accurateLengths, "accurate monitoring is possible");
  const auto& record = file_.index.partitions[*selected_];
  // The size comes from the pack and not from the stream: with a byte count of 4096, the new
  // section gets 4096 bytes however short it is.
  const FileRegion region{.start = (file_.index.*section_.start)(record),
                          .size = record.pack.*section_.byteCount,
                          .sizeCondition = section_.sizeCondition,
                          .content = section_.content};
  util::assert_true(!direct_ || !file_.batch.isHeld(), rewritesNotHeld);
  auto writer = std::make_unique<RegionWriter>(file_.stream, region, direct_);
  // A direct stream is checked now, while the old first key can still be read from the file. A
  // batched one is checked in `endStream`. Since `writer_` is set only afterwards, a failed check
  // leaves no stream open.
  if (direct_) checkPlace(*selected_, region);
  writer_ = std::move(writer);
  // Remembered separately, because `select` may choose another partition before this stream ends.
  partitionBeingWritten_ = *selected_;
  openElements_ = 0;
  hasContent_ = false;
  // Each stream has a new writer, which has not heard of a form that was announced earlier.
  if (berForm_ != noBERForm) writer_->handler().berLengthForm(berForm_);
}

void SectionRewriter::endStream(bool stopped) {
  auto& ending = writer();
  // Taking the writer out first closes the stream on every path, exceptions included, while
  // `owner` keeps `ending` valid until the return.
  const auto owner = std::move(writer_);
  if (!hasContent_) return;  // A client is cleaning up after a failure; padding nothing would wipe the section.
  // Two starts and one end, for example, leave a count of 1 and are refused in either mode.
  util::assert_true(openElements_ == 0 && (ending.isDirect() || !stopped), section_.completeCondition);
  if (ending.isDirect()) {
    static_cast<void>(ending.finish());
    return;
  }
  // If this fails, the batch never receives the rewrite.
  checkPlace(partitionBeingWritten_, ending.region());
  auto bytes = ending.finish();
  const auto& record = file_.index.partitions[partitionBeingWritten_];
  file_.batch.write(ending.region(), std::move(bytes),
                    "the " + std::string(section_.content) + " of " + file_.nameOf(record));
}

// As with any writer, the form may be announced before the stream starts, and lasts beyond its end.
void SectionRewriter::berLengthForm(std::uint8_t form) {
  checkSelected();
  util::assert_true(isBERLengthForm(form), "valid form");
  berForm_ = form;
  if (writer_) writer_->handler().berLengthForm(form);
}

// Fill at the front does not count as content, so the first element after it must still have the
// section's first key.
bool SectionRewriter::startElement(const KLVElementStart& element) {
  auto& handler = writer().handler();
  // Without its first key the section could be neither read nor rewritten again.
  util::assert_true(hasContent_ || canBeginWith(element.key), section_.startCondition);
  if (element.key != KLVFillItemKey) hasContent_ = true;
  // Counted before it is sent: if the handler throws, the element stays open and `endStream`
  // refuses the stream, unless the element's end still arrives.
  ++openElements_;
  return element.sendTo(handler);
}

void SectionRewriter::endElement(const KLVElementEnd& element) {
  element.sendTo(writer().handler());
  --openElements_;
}

// Every element event comes through here, so one without a selection or outside a stream fails an
// assertion instead of using a null pointer.
RegionWriter& SectionRewriter::writer() const {
  checkSelected();
  util::assert_true(writer_, "has started");
  return *writer_;
}

bool SectionRewriter::canBeginWith(const KLVKey& key) const {
  return key == section_.firstKey || key == KLVFillItemKey;
}

// Compares the index with what the file holds at the region, by reading the old first key. It has
// to run before that key is overwritten.
void SectionRewriter::checkPlace(std::size_t partition, const FileRegion& region) const {
  util::assert_true(canBeginWith(file_.readKeyAt(region.start)), section_.startCondition);
  const auto& record = file_.index.partitions[partition];
  util::assert_true(file_.endsWithin(record, region.start, region.size), section_.sizeCondition);
  // A pack that gives its own place wrongly can lead to the section of another partition, which has another size.
  util::assert_true(file_.measurePackOf(record).has_value(), section_.startCondition);
}

MXFMetadataRewriter::MXFMetadataRewriter(RewrittenFile& file) : SectionRewriter(file, metadataSection) {}

MXFIndexRewriter::MXFIndexRewriter(RewrittenFile& file) : section_(file, indexSection) {}

// After a failure the coder is one that was never started, so `end` cannot commit an index that lacks a segment.
void MXFIndexRewriter::code(auto step) {
  try {
    section_.checkSelected();
    step(*coder_);
  } catch (...) {
    // The new coder has the default KAG size until `start` sets it again. The section's own stream
    // stays open, until the next `startStream` abandons it.
    coder_.emplace(&section_);
    throw;
  }
}

void MXFIndexRewriter::start() {
  // The KAG size is handed over only here, so a change made after `start` applies to the next
  // index.
  coder_.emplace(&section_).setKAGSize(kagSize_);
  code([](MXFIndexCoder& coder) { coder.start(); });
}

void MXFIndexRewriter::end() {
  code([](MXFIndexCoder& coder) { coder.end(); });
}

void MXFIndexRewriter::indexTableSegment(const MXFIndexTableSegment& segment) {
  code([&](MXFIndexCoder& coder) { coder.indexTableSegment(segment); });
}

}  // namespace qorm
