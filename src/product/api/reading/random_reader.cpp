/*
 * Gives random access to a file's structure, metadata, index and edit units. The core must first
 * know the file's partitions, from a scan or from a client that feeds the initializing handlers;
 * `initialized_` records either. Reads of metadata, index and edit units scan if needed before
 * `operate` attaches the client's handlers to the core through a new `ReaderChain`, and the
 * handlers come off when the operation ends. A failed silent scan is remembered and thrown again
 * instead of being repeated, unless the stream went bad.
 */
#include "mxf/body/io/random_reader.hpp"

#include <exception>
#include <istream>
#include <utility>

#include <qorm/product/api/random_reader.hpp>

#include "klv/stream_filter.hpp"
#include "mxf/structure/filter.hpp"
#include "product/api/reading/chain.hpp"
#include "product/api/reading/small_reads.hpp"

namespace qorm {
namespace {

static_assert(QormRandomReader::automaticPartition == MXFRandomReader::automaticPartition);

using Locating = ReaderChain::Locating;

/// Makes the streams of several partitions look like one, which `finish` ends.
class QormEssenceStreamFilter final : public KLVStreamFilter {
 public:
  using KLVStreamFilter::KLVStreamFilter;

  // Of several starts, the handler sees the first, with that one's `accurateLengths`.
  void startStream(bool accurateLengths) override {
    if (!std::exchange(started_, true)) getHandler()->startStream(accurateLengths);
  }
  // Does nothing if no stream was started, which also keeps it from touching a null handler.
  void finish() {
    if (std::exchange(started_, false)) getHandler()->endStream(false);
  }

 private:
  bool started_ = false;
};

/// Feeds the core what a client already knows, and marks the reader as initialized.
class QormRandomReaderImplInitializer final : public MXFStructureFilter, public MXFIndexHandler {
 public:
  QormRandomReaderImplInitializer(MXFRandomReader& core, bool& initialized)
      : MXFStructureFilter(core.getInitializingStructureHandler()),
        index_(*core.getInitializingIndexHandler()),
        initialized_(initialized) {}

  void startStructure() override {
    // Forwarded first, so that a core that throws here leaves the flag as it was.
    MXFStructureFilter::startStructure();
    initialized_ = true;
  }

  void start() override {
    index_.start();
    initialized_ = true;
  }
  void end() override { index_.end(); }
  void indexTableSegment(const MXFIndexTableSegment& segment) override { index_.indexTableSegment(segment); }

 private:
  MXFIndexHandler& index_;
  bool& initialized_;
};

class QormRandomReaderImpl final : public WithReaderSettings<QormRandomReader> {
 public:
  QormRandomReaderImpl(std::shared_ptr<std::istream> stream, QormValidationMode::Enum mode)
      : stream_(std::move(stream)), validation_(mode) {
    if (stream_) core_.setStream(*stream_);
  }

  void initialize(bool searchLastPartition) override {
    operate(Locating::stream, [&](ReaderChain& chain) {
      core_.setStructureHandler(chain.structure());
      scan(searchLastPartition);
    });
  }

  void readStructure() override {
    operate(Locating::stream, [&](ReaderChain& chain) {
      core_.setStructureHandler(chain.structure());
      // Once initialized, the core is simply asked for the structure. Otherwise the scan itself
      // runs with the handlers attached, so they can hear the structure from it. A failure is not
      // remembered here, since a client's handler may have caused it.
      initialized_ ? core_.readStructure() : scanOnce();
    });
  }

  void readMetadata(std::uint32_t partitionIndex) override {
    scanSilentlyOnce();
    operate(Locating::sets, [&](ReaderChain& chain) {
      core_.setMetadataHandler(chain.metadata());
      core_.readMetadata(partitionIndex);
    });
  }

  void readIndex(std::uint32_t indexSID, bool fileOffsets) override {
    scanSilentlyOnce();
    operate(Locating::stream, [&](ReaderChain& chain) {
      core_.setIndexHandler(chain.index());
      core_.readIndex(indexSID, fileOffsets);
    });
  }

  void readAllEditUnits(std::uint32_t bodySID) override { readEditUnits(bodySID, 0, -1); }
  void readEditUnit(std::uint32_t bodySID, std::int64_t editUnit) override { readEditUnits(bodySID, editUnit, 1); }

  void readEditUnits(std::uint32_t bodySID, std::int64_t startEditUnit, std::int64_t count) override {
    scanSilentlyOnce();
    operate(Locating::stream, [&](ReaderChain& chain) {
      auto* splitter = chain.body(static_cast<std::uint64_t>(startEditUnit));
      QormEssenceStreamFilter filter(splitter);
      // Without a splitter nobody wants the body, so the core gets no handler and the filter stays
      // unused.
      core_.setBodyHandler(splitter ? &filter : nullptr);
      // The filter is finished even if the read fails, so a handler that saw a start also gets its
      // end.
      util::with_cleanup([&] { core_.readEditUnits(bodySID, startEditUnit, count, true); }, [&] { filter.finish(); });
    });
  }

  MXFStructureHandler& getInitializingStructureHandler() override { return initializer_; }
  MXFIndexHandler& getInitializingIndexHandler() override { return initializer_; }

 private:
  void operate(Locating locating, auto operation) {
    // The chain lives for one operation, but `validation_` belongs to the reader, so what the
    // validators share lasts from one operation to the next.
    ReaderChain chain(settings(), &validation_, locating);
    core_.setErrorHandler(chain.errorHandler());
    runAndDetach(core_, [&] { operation(chain); });
  }

  void scan(bool searchLastPartition) {
    // Forgets the old failure whatever comes of this scan: if `initialize` fails in turn, the next
    // operation that needs a scan tries one.
    scanFailure_ = nullptr;
    withSmallReads(stream_.get(), [&] {
      core_.initialize(searchLastPartition);
      initialized_ = true;
    });
  }

  /// A scan that failed on the file would fail again, after reading as much of it: only `initialize` tries once more.
  void scanOnce() {
    if (scanFailure_) std::rethrow_exception(scanFailure_);
    scan(false);
  }

  /// Between operations the core has no handlers, so none hears of it, and no client's code can fail it. A stream
  /// that has gone bad is the client's to clear, and then to read again.
  void scanSilentlyOnce() {
    if (initialized_) return;
    try {
      scanOnce();
    } catch (...) {
      if (!stream_ || !stream_->bad()) scanFailure_ = std::current_exception();
      throw;
    }
  }

  std::shared_ptr<std::istream> stream_;
  FileValidation validation_;
  MXFRandomReader core_;
  bool initialized_ = false;
  std::exception_ptr scanFailure_;  ///< Of the last scan, if it failed.
  // Declared after both, because it is built from `core_` and keeps a reference to `initialized_`.
  QormRandomReaderImplInitializer initializer_{core_, initialized_};
};

}  // namespace

std::shared_ptr<QormRandomReader> createQormRandomReader(std::shared_ptr<std::istream> stream,
                                                         QormValidationMode::Enum mode) {
  return std::make_shared<QormRandomReaderImpl>(std::move(stream), mode);
}

}  // namespace qorm
