#include "mxf/body/io/last_partition_search.hpp"

#include <algorithm>
#include <istream>
#include <optional>
#include <unordered_set>
#include <vector>

#include <qorm/mxf/structure/diagnostics.hpp>
#include <qorm/mxf/structure/keys.hpp>

#include "klv/element_events.hpp"
#include "klv/fill.hpp"
#include "klv/reading/streams.hpp"
#include "klv/report.hpp"
#include "mxf/body/io/seeking.hpp"

namespace qorm {
namespace {

using Positions = std::unordered_set<std::int64_t>;

/// Finds the last partition pack of a read that is followed by its whole fill item, another element, or the end.
/// It stops the read at an element from which an earlier one ran into unreadable bytes.
class PartitionPackOffsetGrabber final : public KLVElementFunnel<DullKLVHandler> {
 public:
  PartitionPackOffsetGrabber(const Positions& deadEnds, bool& stop) : deadEnds_(deadEnds), stop_(stop) {}

  std::uint64_t confirmedPosition() const { return static_cast<std::uint64_t>(confirmed_); }
  const std::vector<std::int64_t>& elementStarts() const { return elementStarts_; }

  void setLocator(Locator* locator) override { locator_ = locator; }
  void endStream(bool) override {
    // A failed stream has no position: the file ends inside the next key, so the opening could not measure this pack.
    if (state_ == State::afterPack && locator_->getPosition() != -1) confirmed_ = candidate_;
    locator_ = nullptr;
  }
  void berLengthForm(std::uint8_t form) override { berForm_ = form; }
  bool valueChunk(std::uint64_t, std::uint64_t&, std::uint64_t&, char*&) override { return true; }

 private:
  enum class State { idle, inPack, afterPack, inFill };

  bool startElement(const KLVElementStart& element) override {
    util::assert_true(locator_, "has locator");
    const auto headSize = static_cast<std::int64_t>(element.byteCount(berForm_) - element.length);
    const auto start = elementStarts_.emplace_back(std::streamoff(locator_->getPosition()) - headSize);
    if (deadEnds_.contains(start)) stop_ = true;

    const bool isPacksFill = state_ == State::afterPack && element.key == KLVFillItemKey;
    if (state_ == State::afterPack && !isPacksFill) confirmed_ = candidate_;
    state_ = isPacksFill ? State::inFill : State::idle;
    if (isPartitionPackKey(element.key)) {
      candidate_ = start;
      state_ = State::inPack;
    }
    return element.kind == KLVKind::fixedLengthPack && !stop_;
  }

  void endElement(const KLVElementEnd& element) override {
    if (state_ == State::inPack) {
      util::assert_true(isPartitionPackKey(element.key), "expected fixed length pack");
      state_ = State::afterPack;
    } else if (state_ == State::inFill) {
      util::assert_true(element.key == KLVFillItemKey, "expected individual item");
      confirmed_ = candidate_;
      state_ = State::idle;
    }
  }

  const Positions& deadEnds_;
  bool& stop_;
  Locator* locator_ = nullptr;
  std::uint8_t berForm_ = noBERForm;
  std::int64_t confirmed_ = 0;
  std::int64_t candidate_ = 0;
  State state_ = State::idle;
  std::vector<std::int64_t> elementStarts_;
};

/// Reads from one key prefix of a stretch after another, until a read gets to the end of the stretch or the file.
class PrefixScan {
 public:
  PrefixScan(std::istream& stream, std::int64_t end) : stream_(stream), end_(end) {}

  std::uint64_t run(std::int64_t start) {
    std::optional<std::int64_t> last;
    for (auto prefix = nextPrefix(start); prefix; prefix = nextPrefix(*prefix + 1)) {
      if (!deadEnds_.contains(*prefix) && readsThrough(*prefix)) return confirmed_;
      last = prefix;
    }
    // The last read gives the result, so it must not be one that was skipped or cut short.
    deadEnds_.clear();
    if (last) readsThrough(*last);
    return confirmed_;
  }

 private:
  std::optional<std::int64_t> nextPrefix(std::int64_t from) {
    if (end_ != -1 && from >= end_) return std::nullopt;
    mxfutil::seekTo(stream_, from);
    if (!klvutil::find_smpte_key(stream_, end_ == -1 ? -1 : end_ - from)) return std::nullopt;
    const std::streamoff position = stream_.tellg();
    util::assert_true(position >= 0, "successful tellg()");
    return position;
  }

  /// False if the prefix does not lead through readable KLV, as one inside essence does not.
  bool readsThrough(std::int64_t prefix) {
    bool metDeadEnd = false;
    PartitionPackOffsetGrabber grabber(deadEnds_, metDeadEnd);
    bool through = false;
    try {
      mxfutil::readKLV(stream_, {prefix, end_}, grabber, metDeadEnd);
      through = !metDeadEnd;
    } catch (const std::exception&) {
      through = !stream_.good();
    }
    confirmed_ = grabber.confirmedPosition();
    if (!through) deadEnds_.insert(grabber.elementStarts().begin(), grabber.elementStarts().end());
    return through;
  }

  std::istream& stream_;
  std::int64_t end_;
  std::uint64_t confirmed_ = 0;
  Positions deadEnds_;  ///< Reading again from each element of a failed read would take quadratic time.
};

}  // namespace

std::uint64_t findLastPartitionPack(std::istream& stream, const MXFPartitionIndex& index, std::int64_t chunkSize,
                                    std::int64_t step, ErrorHandler* errorHandler, InputLocator* locator) {
  util::assert_true(!index.partitions.empty(), "partition index contains header");
  const auto lowerBound = index.packStart(index.partitions.back());
  auto end = mxfutil::streamSize(stream);
  auto start = std::max<std::int64_t>(0, end - chunkSize);
  while (true) {
    if (const auto position = scanForPartitionPack(stream, start, end)) return position;
    if (locator) locator->setPosition(start);
    klvutil::report_warning(MXFDiagnosticIds::partitionPackSearch, "partition pack not found in chunk", errorHandler);
    if (start <= lowerBound) return 0;
    end = start;
    start = std::max(lowerBound, end - step);
  }
}

std::uint64_t scanForPartitionPack(std::istream& stream, std::int64_t start, std::int64_t end) {
  util::assert_true(stream.good(), "input stream is good()");
  const auto position = PrefixScan(stream, end).run(start);
  stream.clear();
  return position;
}

}  // namespace qorm
