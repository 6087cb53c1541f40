#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <utility>

#include <qorm/product/driver/writer.hpp>

#include "mxf/body/container/muxer.hpp"
#include "mxf/body/index/coder.hpp"
#include "mxf/body/io/writer.hpp"
#include "mxf/body/system/km_proxy.hpp"
#include "mxf/body/system/sdticp.hpp"
#include "product/api/writing/fill_key_filter.hpp"
#include "product/api/writing/metadata_coder.hpp"

namespace qorm {

/// What a writer adds to the structure events: the version of the fill keys, the grid of the header metadata, and the
/// flush that shows whether the last bytes were written.
class WriterStructureFilter final : public FillItemKeyModeStructureFilter {
 public:
  /// None is owned.
  WriterStructureFilter(MXFStructureHandler* next, std::ostream& stream, QormMetadataCoder& metadataCoder);

  void endStructure(bool interrupted) override;
  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override;

 private:
  std::ostream& stream_;
  QormMetadataCoder& metadataCoder_;
};

/// The coders of a whole file over one core writer. `Writer` is `QormWriter`, or an interface derived from it.
template <class Writer>
class QormWriterImpl : public Writer {
 public:
  /// `stream` is not null.
  explicit QormWriterImpl(std::shared_ptr<std::ostream> stream) : stream_(std::move(stream)) {}

  void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) override {
    metadataCoder_.setMetadataFactory(std::move(factory));
  }
  void setIndexKAGSize(std::uint32_t size) override { indexCoder_.setKAGSize(size); }
  void setPrimerEntries(const MXFPrimer& entries) override { metadataCoder_.setPrimerEntries(entries); }

  MXFStructureHandler* getStructureHandler() override { return &structureFilter_; }
  QormMetadataHandler* getMetadataHandler() override { return &metadataCoder_; }
  MXFIndexHandler* getIndexHandler() override { return &indexCoder_; }
  Locator* getEssenceLocator() override { return gcMuxer_.getLocator(); }
  MXFGCStructureHandler* getGCStructureHandler() override { return gcMuxer_.structureHandler(); }
  MXFSDTICPSystemHandler* getSDTICPSystemHandler() override { return &sdticpCoder_; }
  MXFKMProxySystemHandler* getKMProxySystemHandler() override { return &kmProxyCoder_; }
  MXFGCEssenceHandler* getGCEssenceHandler() override { return gcMuxer_.essenceHandler(); }

 protected:
  MXFWriter& getMXFWriter() { return mxfWriter_; }

 private:
  std::shared_ptr<std::ostream> stream_;
  MXFWriter mxfWriter_{*stream_};
  QormMetadataCoder metadataCoder_{*mxfWriter_.getMetadataHandler(), nullptr};
  WriterStructureFilter structureFilter_{mxfWriter_.getStructureHandler(), *stream_, metadataCoder_};
  MXFIndexCoder indexCoder_{mxfWriter_.getIndexHandler()};
  MXFGCMuxer gcMuxer_{mxfWriter_.getBodyHandler()};
  MXFSDTICPSystemCoder sdticpCoder_{*gcMuxer_.systemHandler()};
  MXFKMProxySystemCoder kmProxyCoder_{*gcMuxer_.systemHandler()};
};

}  // namespace qorm
