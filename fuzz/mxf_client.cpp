#include "mxf_client.hpp"

#include <algorithm>
#include <sstream>

#include <qorm/mxf/dm/as11_metadata.hpp>
#include <qorm/mxf/structure/keys.hpp>
#include <qorm/product/api/rzta_extractor.hpp>
#include <qorm/product/api/writer.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "support/reading.hpp"

namespace qorm::fuzz {
namespace {

struct LocatingErrorHandler : ErrorHandler {
  void setLocator(Locator* given) override { locator = given; }
  void startStream() override {}
  void endStream() override { locator = nullptr; }
  void warning(const MXFDiagnosticId&, const std::string&) override { locate(); }
  void error(const MXFDiagnosticId&, const std::string&) override { locate(); }
  void fatal(const MXFDiagnosticId&, const std::string&) override { locate(); }

  void locate() {
    if (locator) position = locator->getPosition();
  }

  Locator* locator = nullptr;
  std::streampos position;
};

struct ProxyHandler : MXFKMProxySystemHandler {
  void proxyMetadata(std::uint32_t, const std::vector<std::uint64_t>&) override {}
};

/// Has elements read into its own memory, of exactly their size.
struct BufferingRecorder : test::ContainerRecorder {
  bool wantsEssence(const KLVKey&, std::uint64_t length, std::uint8_t*& buffer) override {
    memory = util::Bytes(length < 1 << 20 ? length : 0);
    buffer = memory.data();
    return true;
  }

  util::Bytes memory;
};

/// Takes the first bytes of each element in small pieces, and passes over the rest.
struct ChunkedRecorder : test::ContainerRecorder, MXFGCChunkedEssenceHandler {
  bool essenceChunk(const KLVKey&, std::uint64_t length, std::uint64_t& offset, std::uint64_t& size,
                    std::uint8_t*&) override {
    size = std::min<std::uint64_t>(size, 7);
    return offset < 30 && length % 8 != 1;
  }
};

struct RZTAHeaderParser : QormRZTAHeaderParser {
  std::uint64_t parseHeader(const std::uint8_t* header, std::uint64_t size, std::uint64_t) override {
    touch(header, size);
    return header[0];
  }
};

std::shared_ptr<MXFGCEssenceHandler> chooseEssenceHandler(Input& input) {
  switch (input.choose(4)) {
    case 0: return std::make_shared<test::ContainerRecorder>();
    case 1: return std::make_shared<ChunkedRecorder>();
    case 2: return std::make_shared<BufferingRecorder>();
    default:
      const auto extractor = createQormRZTAPartialExtractor();
      extractor->setHeaderParser(std::make_shared<RZTAHeaderParser>());
      extractor->setEssenceHandler(std::make_shared<test::ContainerRecorder>());
      return extractor->getEssenceHandler();
  }
}

void recode(const MXFMetadataModel& model) {
  const auto writer = createQormWriter(std::make_shared<std::ostringstream>());
  auto& metadata = *writer->getMetadataHandler();
  const auto [primerSize, setsSize] = metadata.modelSize(model, 0x83);
  MXFPartitionPack pack;
  pack.headerByteCount = primerSize + setsSize + 100;
  writer->getStructureHandler()->startStructure();
  writer->getStructureHandler()->partition(MXFStandardKeys::closedCompleteHeaderPartition, pack, 0);
  metadata.startMetadata();
  metadata.model(model);
  metadata.endMetadata();
}

}  // namespace

struct MXFClient::Handlers : test::Recording {
  LocatingErrorHandler errors;
  ProxyHandler proxy;
};

MXFClient::MXFClient(Input& input) : handlers_(std::make_shared<Handlers>()) {
  auto leftOut = input.choose(256);
  const auto unlessLeftOut = [&](auto handler) { return std::exchange(leftOut, leftOut / 2) % 2 ? nullptr : handler; };
  settings_.structureHandler = unlessLeftOut(test::unowned(handlers_->structure));
  settings_.metadataHandler = unlessLeftOut(test::unowned(handlers_->metadata));
  settings_.indexHandler = unlessLeftOut(test::unowned(handlers_->index));
  settings_.gcStructureHandler = unlessLeftOut(test::unowned(handlers_->body));
  settings_.sdticpSystemHandler = unlessLeftOut(test::unowned(handlers_->system));
  settings_.kmProxySystemHandler = unlessLeftOut(test::unowned(handlers_->proxy));
  settings_.gcEssenceHandler = unlessLeftOut(chooseEssenceHandler(input));
  settings_.errorHandler = unlessLeftOut(test::unowned(handlers_->errors));
}

void MXFClient::useModel() const {
  const auto& models = handlers_->metadata.kept.models;
  if (models.empty() || models.back().empty()) return;
  if (const auto preface = handlers_->metadata.kept.preface()) {
    attempt([&] { createQormMetadataModel(createQormMasterMetadata(preface), nullptr, {}); });
    attempt([&] { appendQormAS11Metadata(preface, createQormAS11Metadata(preface)); });
  }
  attempt([&] { recode(models.back()); });
}

}  // namespace qorm::fuzz
