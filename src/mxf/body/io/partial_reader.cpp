#include "mxf/body/io/partial_reader.hpp"

#include <array>
#include <istream>
#include <optional>

#include <qorm/klv/filter.hpp>
#include <qorm/mxf/structure/keys.hpp>

#include "mxf/body/index/parser.hpp"
#include "mxf/body/io/dull_defaults.hpp"
#include "mxf/body/io/seeking.hpp"
#include "mxf/structure/filter.hpp"
#include "mxf/structure/splitter.hpp"
#include "mxf/structure/start_stream_stopper.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

/// Passes on the events of one partition, and stops the read at a random index pack.
class SinglePartitionGrabber final : public MXFStructureFilter {
 public:
  SinglePartitionGrabber(MXFStructureHandler* next, bool& stop) : MXFStructureFilter(next), stop_(stop) {}

  bool found() const { return found_; }
  bool ended() const { return ended_; }

  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    found_ = true;
    MXFStructureFilter::partition(key, pack, packByteCount);
  }
  void endPartition(const KLVKey& key) override {
    ended_ = true;
    MXFStructureFilter::endPartition(key);
  }
  void randomIndex(const std::vector<MXFRandomIndexEntry>&) override { stop_ = true; }

 private:
  bool& stop_;
  bool found_ = false;
  bool ended_ = false;
};

/// Stops the read at the key of the second partition pack. The splitter must see that key to finish the first
/// partition, but gets nothing more of the second.
class SecondPackStopper final : public DullKLVFilter {
 public:
  SecondPackStopper(MXFSplitter& splitter, const SinglePartitionGrabber& grabber, bool& stop)
      : DullKLVFilter(&splitter), grabber_(grabber), stop_(stop) {}

  bool startFixedLengthPack(const KLVKey& key, std::uint64_t length) override {
    const bool wanted = DullKLVFilter::startFixedLengthPack(key, length);
    if (!isSecondPack(key)) return wanted;
    stop_ = true;
    return false;
  }
  void endFixedLengthPack(const KLVKey& key) override {
    if (!isSecondPack(key)) DullKLVFilter::endFixedLengthPack(key);
  }

 private:
  bool isSecondPack(const KLVKey& key) const { return grabber_.ended() && isPartitionPackKey(key); }

  const SinglePartitionGrabber& grabber_;
  bool& stop_;
};

class RandomIndexWatcher final : public MXFStructureFilter {
 public:
  using MXFStructureFilter::MXFStructureFilter;

  bool delivered() const { return delivered_; }

  void randomIndex(const std::vector<MXFRandomIndexEntry>& entries) override {
    MXFStructureFilter::randomIndex(entries);
    delivered_ = true;
  }

 private:
  bool delivered_ = false;
};

/// The size that the last four bytes of the stream give the random index pack.
std::uint32_t readOverallLength(std::istream& stream) {
  std::array<std::uint8_t, sizeof(std::uint32_t)> bytes{};
  util::assert_true(mxfutil::seekTo(stream, -std::ssize(bytes), std::ios::end), "successful seekg()");
  util::assert_true(stream.read(util::as_chars(bytes.data()), std::ssize(bytes)), "successful get()");
  return util::decode<std::uint32_t>(bytes);
}

bool readRandomIndexPack(std::istream& stream, std::uint32_t overallLength, MXFStructureHandler& handler) {
  const auto start = mxfutil::streamSize(stream) - overallLength;
  if (start < 0) return false;
  bool stop = false;
  mxfutil::StartStreamStopper stopper(&stop);
  RandomIndexWatcher watcher(&handler);
  MXFSplitter splitter(&watcher, &stopper, &stopper, &stopper, false);
  mxfutil::readKLV(stream, {start}, splitter, stop);
  return watcher.delivered();
}

bool endsAt(std::istream& stream, std::streamoff position) {
  return mxfutil::seekTo(stream, position) && stream.peek() == std::istream::traits_type::eof() && !stream.bad();
}

}  // namespace

std::uint32_t MXFPartialReader::readRunIn() {
  mxfutil::seekTo(stream(), 0);
  const auto length = mxfutil::skipRunIn(stream(), errorHandler_);
  orDull(structureHandler_)->runIn(length);
  return length;
}

bool MXFPartialReader::readPartition(std::streampos position) {
  bool stop = false;
  SinglePartitionGrabber grabber(orDull(structureHandler_), stop);
  std::optional<MXFIndexParser> indexParser;
  if (indexHandler_) indexParser.emplace(*indexHandler_).setErrorHandler(errorHandler_);
  mxfutil::StartStreamStopper bodyStopper(&stop);
  MXFSplitter splitter(&grabber, orDull(metadataHandler_), orDull(indexParser ? &*indexParser : nullptr), &bodyStopper,
                       false);
  splitter.setErrorHandler(errorHandler_);
  SecondPackStopper packStopper(splitter, grabber, stop);

  // The splitter's byte counts say where the stream may end; the reader tells where it failed to read.
  if (!endsAt(stream(), position)) mxfutil::readKLV(stream(), {position}, packStopper, stop, errorHandler_);
  stream().clear();
  return grabber.found();
}

bool MXFPartialReader::readRandomIndex() {
  auto& in = stream();
  util::assert_true(structureHandler_, "has structure handler");
  return mxfutil::readRandomIndex(in, *structureHandler_);
}

std::istream& MXFPartialReader::stream() const {
  util::assert_true(stream_, "has stream");
  return *stream_;
}

bool mxfutil::readRandomIndex(std::istream& stream, MXFStructureHandler& handler) {
  const auto overallLength = readOverallLength(stream);
  bool delivered = false;
  // A file without the pack ends in arbitrary bytes, so a failure here is an answer.
  util::ignoring_exceptions([&] { delivered = readRandomIndexPack(stream, overallLength, handler); });
  stream.clear();
  return delivered;
}

}  // namespace qorm
