/*
 * Presents an MP4 file to a client through the callbacks of an MXF reader, with a header partition
 * made up from the file's metadata and an index without entries. Each read operation first goes
 * through `beginOperation`, which walks the file once and keeps the result for the operations
 * after it. Metadata and edit units are then delivered from that result, with the stream read
 * again just for the XML and the samples.
 */
#include <istream>
#include <optional>
#include <utility>

#include <qorm/mp4/reader/random_reader.hpp>
#include <qorm/mxf/structure/keys.hpp>

#include "klv/report.hpp"
#include "mp4/reader/realtime_metadata.hpp"
#include "mp4/reader/walk.hpp"

namespace qorm {
namespace {

MXFPartitionPack makeHeaderPartitionPack(const MP4FileContents& file) {
  MXFPartitionPack pack;
  pack.headerByteCount = 512;  // Not a measure: it tells the client that there is header metadata.
  pack.bodySID = file.masterMetadata->getBodySID();
  pack.operationalPattern = file.preface->getOperationalPattern();
  pack.essenceContainers = file.preface->getEssenceContainers();
  return pack;
}

// Any negative `count` takes all from `start` on. The tests run in order, so `total - start` is
// not negative when `count` meets it: of 10 units, 2 from 8 pass and 3 fail, while `start` 10
// gives an empty span. The span views `file.editUnits` and must not outlive it.
std::span<const MP4EditUnitEntry> selectEditUnits(const MP4FileContents& file, std::int64_t start, std::int64_t count) {
  const auto total = std::ssize(file.editUnits);
  util::assert_true(0 <= start && start <= total && count <= total - start, "edit units in essence");
  const auto rest = std::span(file.editUnits).subspan(static_cast<std::size_t>(start));
  return count < 0 ? rest : rest.first(static_cast<std::size_t>(count));
}

class QormMP4RandomReaderImpl final : public WithReaderSettings<QormRandomReader> {
 public:
  explicit QormMP4RandomReaderImpl(std::shared_ptr<std::istream> stream) : stream_(std::move(stream)) {}

  // Dropping the earlier walk makes `readStructure` walk the file anew, even where no structure
  // handler is set.
  void initialize(bool) override {
    walked_.reset();
    readStructure();
  }

  void readStructure() override {
    const auto handler = beginOperation().structureHandler;
    if (!handler) return;
    const auto& key = MXFStandardKeys::closedCompleteHeaderPartition;
    handler->startStructure();
    handler->partition(key, makeHeaderPartitionPack(*walked_), 0);
    handler->endPartition(key);
    handler->endStructure(false);
  }

  void readMetadata(std::uint32_t) override {
    const auto client = beginOperation();
    if (!client.metadataHandler) return;
    client.metadataHandler->startMetadata();
    client.metadataHandler->model({walked_->preface});
    if (walked_->nrtXmlSize != 0) deliverXML(*client.metadataHandler, client.errorHandler.get());
    client.metadataHandler->endMetadata();
  }

  void readIndex(std::uint32_t, bool) override {
    const auto handler = beginOperation().indexHandler;
    if (!handler) return;
    handler->start();
    handler->end();
  }

  void readAllEditUnits(std::uint32_t bodySID) override { readEditUnits(bodySID, 0, -1); }
  void readEditUnit(std::uint32_t bodySID, std::int64_t editUnit) override { readEditUnits(bodySID, editUnit, 1); }

  void readEditUnits(std::uint32_t, std::int64_t startEditUnit, std::int64_t count) override {
    const auto client = beginOperation();
    auto* structure = client.gcStructureHandler.get();
    RealtimeMetadataParser parser(*stream_, *walked_->masterMetadata, client.sdticpSystemHandler.get(),
                                  client.errorHandler.get(), locator_);
    parser.asStream([&] {
      // Selected before `start` is called, so that a refused range begins no structure for the
      // handler.
      const auto samples = selectEditUnits(*walked_, startEditUnit, count);
      if (structure) structure->start(0);
      // Units keep their numbers in the file: a read from 5 reports 5, 6 and so on, not 0 and 1.
      for (auto editUnit = startEditUnit; const auto& sample : samples) {
        if (structure) structure->startEditUnit();
        parser.parseRealtimeMetadataSample(editUnit++, sample);
        if (structure) structure->endEditUnit();
      }
      if (structure) structure->end();
    });
  }

  MXFStructureHandler& getInitializingStructureHandler() override { refuseInitializingHandler(); }
  MXFIndexHandler& getInitializingIndexHandler() override { refuseInitializingHandler(); }

 private:
  [[noreturn]] static void refuseInitializingHandler() {
    util::fail_assertion("initializing handlers supported for MP4 reader");
  }

  /// Walks the file if that is still to be done, and returns the handlers that the operation works with.
  QormReaderSettings beginOperation() {
    // A copy, which holds the handlers until the operation ends, as raw pointers to them are
    // passed on.
    auto client = settings();
    if (!walked_) {
      locator_ = {};
      walked_ = walkMP4File(*stream_, client.errorHandler.get(), locator_);
    }
    // Cleared again so that no place left by the walk or by an earlier operation shows in this
    // one's reports.
    locator_ = {};
    return client;
  }

  void deliverXML(QormMetadataHandler& handler, ErrorHandler* errorHandler) {
    util::Bytes xml(walked_->nrtXmlSize);
    // A read that ran into the end leaves the stream failed, and `seekg` would then do nothing.
    stream_->clear();
    stream_->seekg(static_cast<std::streamoff>(walked_->nrtXmlOffset));
    if (!stream_->read(util::as_chars(xml.data()), std::ssize(xml))) {
      return klvutil::report_error(MXFDiagnosticIds::klvStreamFailure, "error reading NRT XML metadata", errorHandler);
    }
    // Zero bytes at the end are padding to the client: 6 bytes that end in two zeros are delivered
    // as 4. The buffer is local, so the pointer holds only during the call.
    auto size = xml.size();
    while (size != 0 && xml[size - 1] == 0) --size;
    handler.xmlMetadata(xml.data(), size);
  }

  std::shared_ptr<std::istream> stream_;
  InputLocator locator_;  ///< An error handler may still hold it when a report comes outside a stream.
  // Empty until a walk succeeds; if one throws, the next operation tries again.
  std::optional<MP4FileContents> walked_;
};

}  // namespace

// Nothing is read yet, but a null stream is refused here, since the methods use `stream_` without
// a test.
std::shared_ptr<QormRandomReader> createQormMP4RandomReader(std::shared_ptr<std::istream> stream) {
  util::assert_true(stream, "stream is present");
  return std::make_shared<QormMP4RandomReaderImpl>(std::move(stream));
}

}  // namespace qorm
