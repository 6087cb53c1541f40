#include "mxf/body/io/opening.hpp"

#include <algorithm>
#include <istream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "klv/reading/input.hpp"
#include "mxf/body/index/parser.hpp"
#include "mxf/body/io/dull_defaults.hpp"
#include "mxf/body/io/last_partition_search.hpp"
#include "mxf/body/io/partial_reader.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/structure/splitter.hpp"
#include "mxf/structure/start_stream_stopper.hpp"

namespace qorm {
namespace {

constexpr const char* packRead = "partition pack read successfully";

class MXFRandomIndexGrabber final : public DullMXFStructureHandler {
 public:
  void randomIndex(const std::vector<MXFRandomIndexEntry>& randomIndexEntries) override {
    entries = randomIndexEntries;
  }

  std::vector<MXFRandomIndexEntry> entries;
};

/// Captures a pack, and stops the read there unless an index that is wanted follows.
class MXFPartitionGrabber final : public DullMXFStructureHandler {
 public:
  MXFPartitionGrabber(MXFPartitionRecord& record, bool packOnly, std::uint32_t skippedIndexSID, bool& stop)
      : record_(record), packOnly_(packOnly), skippedIndexSID_(skippedIndexSID), stop_(stop) {}

  bool hasSeenPack() const { return packSeen_; }
  bool needsOnlyPack() const { return packSeen_ && !wantsIndex(); }

  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    record_ = {key, record_.thisPartition, pack, packByteCount};
    packSeen_ = true;
    if (!wantsIndex()) stop_ = true;
  }
  void endPartition(const KLVKey&) override { stop_ = true; }

 private:
  bool wantsIndex() const {
    const auto& pack = record_.pack;
    return !packOnly_ && pack.indexByteCount != 0 && (skippedIndexSID_ == 0 || pack.indexSID != skippedIndexSID_);
  }

  MXFPartitionRecord& record_;
  bool packOnly_;
  std::uint32_t skippedIndexSID_;
  bool& stop_;
  bool packSeen_ = false;
};

/// Collects the segments of one index, and stops the read at its end.
class MXFIndexGrabber final : private DullIndexHandler, public MXFIndexParser {
 public:
  MXFIndexGrabber(MXFIndexTableSegments& segments, bool& stop)
      : MXFIndexParser(static_cast<MXFIndexHandler&>(*this)), segments_(segments), stop_(stop) {}

 private:
  void end() override { stop_ = true; }
  /// Where no fill follows a pack, the element after it is read even though the read has been stopped.
  void deliver(MXFIndexTableSegment&& segment) override {
    if (!stop_) segments_.push_back(std::move(segment));
  }

  MXFIndexTableSegments& segments_;
  bool& stop_;
};

/// Shows the client the errors that the splitter finds in a partition, where it finds them. A fatal finding ends the
/// read, which the opening answers itself: the file may be cut short, or still growing.
class SectionFindings final : public ErrorHandler {
 public:
  SectionFindings(ErrorHandler& client, InputLocator& shown) : client_(client), shown_(shown) {}

  void setLocator(Locator* locator) override { locator_ = locator; }
  void startStream() override {}
  void endStream() override { locator_ = nullptr; }
  /// Those of the KLV reader, which reading the metadata or the essence reports again.
  void warning(const MXFDiagnosticId&, const std::string&) override {}
  void error(const MXFDiagnosticId& id, const std::string& message) override {
    shown_.setPosition(locator_ ? std::streamoff(locator_->getPosition()) : -1);
    client_.error(id, message);
  }
  void fatal(const MXFDiagnosticId&, const std::string&) override {}

 private:
  ErrorHandler& client_;
  InputLocator& shown_;
  Locator* locator_ = nullptr;
};

/// Such a failure says nothing of where the file ends. A seek may leave a stream bad too, but just by passing its end.
bool isInputError(const std::istream& stream, const std::exception& failure) {
  return stream.bad() && std::string_view(failure.what()) == KLVInput::readFailure;
}

template <class T>
auto iteratorAt(std::vector<T>& list, std::size_t position) {
  return list.begin() + static_cast<std::ptrdiff_t>(position);
}

void moveInto(MXFIndexTableSegments& target, MXFIndexTableSegments::iterator place, MXFIndexTableSegments& source) {
  target.insert(place, std::make_move_iterator(source.begin()), std::make_move_iterator(source.end()));
}

}  // namespace

void Opening::run(bool searchLastPartition, MXFIndexTableSegments& segments) {
  MXFRandomIndexGrabber randomIndex;
  mxfutil::readRandomIndex(stream_, randomIndex);
  entries_ = std::move(randomIndex.entries);

  auto earlierRecords = records_;
  try {
    replay_.asOneStream([&] {
      if (entries_.empty()) listPartitions(searchLastPartition);
      for (auto i = entries_.size(); i < records_.size(); ++i) entries_.push_back(records_[i].entry());
      readPartitions();
    });
  } catch (...) {
    records_ = std::move(earlierRecords);
    throw;
  }
  mergeInto(segments);
}

void Opening::listPartitions(bool searchLastPartition) {
  walkPartitions(0);
  if (searchLastPartition && entries_.size() == 1) walkFromLastPartition();
  if (entries_.size() == 1 && entries_.front().bodySID == 0) readPartitionAfterHeader();
}

// From the header the walk goes to the footer, and from there or any other partition backwards.
void Opening::walkPartitions(std::uint64_t offset) {
  const auto ordered = records_.size();
  do {
    const auto existing = index_.find(offset, ordered);
    if (existing && offset != 0) {
      listKnownChain(*existing);
      break;
    }
    if (!existing) {
      auto partition = read(offset, Extent::link);
      if (!partition) break;
      records_.push_back(std::move(partition->record));
    }
    const auto& record = existing ? records_[*existing] : records_.back();
    entries_.push_back(record.entry());
    util::assert_true(offset == 0 || record.pack.previousPartition < offset, "valid previousPartition");
    offset = offset == 0 ? record.pack.footerPartition : record.pack.previousPartition;
  } while (offset != 0);

  util::assert_true(!entries_.empty(), "found partitions");
  std::reverse(entries_.begin() + 1, entries_.end());
  std::reverse(iteratorAt(records_, std::max<std::size_t>(ordered, 1)), records_.end());
}

void Opening::listKnownChain(std::size_t last) {
  for (auto i = last + 1; i-- > 0 && records_[i].thisPartition != 0;) entries_.push_back(records_[i].entry());
}

void Opening::walkFromLastPartition() {
  const auto position = findLastPartitionPack(stream_, index_, firstSearchChunkSize, searchChunkStep,
                                              replay_.errorHandler(), &replay_.locator());
  const auto runIn = static_cast<std::uint64_t>(index_.runIn);
  if (position <= runIn) return;
  walkPartitions(position - runIn);
  util::assert_true(entries_.back().byteOffset == position - runIn, packRead);
}

// A header without essence is followed directly by the next partition, if the file has one.
void Opening::readPartitionAfterHeader() {
  const auto header = recordOf(0);
  if (!header) return;  // the records that were known before are out of order
  const auto offset = static_cast<std::uint64_t>(index_.bodyStart(records_[*header]) - index_.runIn);
  std::optional<Partition> partition;
  try {
    partition = read(offset, Extent::pack);
  } catch (const std::exception& failure) {
    if (isInputError(stream_, failure)) throw;
  }
  if (!partition) return;
  entries_.push_back(partition->record.entry());
  if (!recordOf(1)) records_.push_back(std::move(partition->record));
}

void Opening::readPartitions() {
  records_.reserve(entries_.size());
  std::optional<Partition> footer;
  if (entries_.size() > 1 && entries_.back().bodySID == 0) {
    const auto existing = recordOf(entries_.size() - 1);
    if (existing && *existing < known_) return replay_.wholeStructure(entries_);
    footer = readFooterPartition(existing);
  }

  replay_.startStructure();
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const bool isFooter = footer && footer->record.thisPartition == entries_[i].byteOffset;
    const auto* record = isFooter ? &keep(*std::exchange(footer, std::nullopt), std::nullopt) : readListedPartition(i);
    if (!record) {
      entries_.resize(i);
      break;
    }
    replay_.partition(*record);
  }
  replay_.endStructure(entries_);
}

// The footer is read first, because a complete index in it spares reading that of every other partition.
std::optional<Opening::Partition> Opening::readFooterPartition(std::optional<std::size_t> walked) {
  if (walked) records_.erase(iteratorAt(records_, *walked));
  auto footer = read(entries_.back().byteOffset, Extent::packAndIndex);
  if (!footer) {
    entries_.pop_back();
  } else if (auto& segments = footer->segments; !segments.empty() && segments.front().indexStartPosition == 0) {
    skippedIndexSID_ = segments.front().indexSID;
    if (skippedIndexSID_ != 0) completeIndex_.swap(segments);
  }
  return footer;
}

/// Null if the file ends inside the partition, whose record is then dropped with all later ones.
const MXFPartitionRecord* Opening::readListedPartition(std::size_t entry) {
  const auto existing = recordOf(entry);
  if (existing && !needsReading(*existing)) return &records_[*existing];
  if (auto partition = read(entries_[entry].byteOffset, Extent::packAndIndex)) {
    return &keep(std::move(*partition), existing);
  }
  if (existing) records_.resize(*existing);
  return nullptr;
}

const MXFPartitionRecord& Opening::keep(Partition partition, std::optional<std::size_t> place) {
  if (!place || *place >= known_) ++known_;
  moveInto(newSegments_, newSegments_.end(), partition.segments);
  auto& record = place ? records_[*place] : records_.emplace_back();
  return record = std::move(partition.record);
}

std::optional<std::size_t> Opening::recordOf(std::size_t entry) const {
  const auto offset = entries_[entry].byteOffset;
  if (entry < records_.size() && records_[entry].thisPartition == offset) return entry;
  return index_.find(offset, records_.size());
}

// The last pack of a growing file may have been rewritten since, unless it already announced sections.
bool Opening::needsReading(std::size_t record) const {
  const auto& pack = records_[record].pack;
  return record >= known_ || (record + 1 == known_ && pack.headerByteCount == 0 && pack.indexByteCount == 0);
}

/// Nothing if the file ends before what is asked for.
std::optional<Opening::Partition> Opening::read(std::uint64_t offset, Extent extent) {
  Partition partition;
  partition.record.thisPartition = offset;
  bool stop = false;
  MXFPartitionGrabber grabber(partition.record, extent != Extent::packAndIndex, skippedIndexSID_, stop);
  DullKLVHandler metadataSkipper;
  MXFIndexGrabber indexGrabber(partition.segments, stop);
  mxfutil::StartStreamStopper bodyStopper(&stop);
  MXFSplitter splitter(&grabber, &metadataSkipper, &indexGrabber, &bodyStopper, false);
  // A read of the pack alone may begin the index that a later read of the partition reads whole.
  std::optional<SectionFindings> findings;
  auto* client = extent == Extent::packAndIndex ? replay_.errorHandler() : nullptr;
  if (client) splitter.setErrorHandler(&findings.emplace(*client, replay_.locator()));
  try {
    mxfutil::readKLV(stream_, {index_.fileOffset(offset)}, splitter, stop, findings ? &*findings : nullptr);
  } catch (const std::exception& failure) {
    if (isInputError(stream_, failure)) throw;
    const bool cutShort = !stream_.good();
    stream_.clear();
    if (grabber.needsOnlyPack() && (cutShort || extent == Extent::link)) return partition;
    if (cutShort) return std::nullopt;
    throw;
  }
  stream_.clear();
  util::assert_true(grabber.hasSeenPack(), packRead);
  return partition;
}

void Opening::mergeInto(MXFIndexTableSegments& segments) {
  if (skippedIndexSID_ != 0) {
    std::erase_if(segments, [&](const MXFIndexTableSegment& segment) { return segment.indexSID == skippedIndexSID_; });
    moveInto(segments, segments.begin(), completeIndex_);
  }
  moveInto(segments, segments.end(), newSegments_);
}

}  // namespace qorm
