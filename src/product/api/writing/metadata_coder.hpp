#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include <qorm/mxf/metadata/model_factory.hpp>
#include <qorm/product/driver/metadata_handler.hpp>

#include "mxf/metadata/metadata_coder.hpp"
#include "mxf/metadata/model_coder.hpp"

namespace qorm {

/// Writes a model, and after it the XML packet, as the KLV stream of one header metadata.
class QormMetadataCoder final : public QormMetadataHandler {
 public:
  /// `out` is not owned. A null factory, here and below, stands for a new default one.
  QormMetadataCoder(KLVHandler& out, std::shared_ptr<MXFMetadataModelFactory> factory);

  void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory);
  const std::shared_ptr<MXFMetadataModelFactory>& getMetadataFactory() const { return factory_; }
  void setKAGSize(std::uint32_t size) { metadataCoder_.setKAGSize(size); }
  /// The local tags to keep, whatever the factories ask for.
  void setPrimerEntries(const MXFPrimer& entries) { primerEntries_ = entries; }
  /// Those of the header metadata that the next model replaces (`MXFMetadataModelCoder::setReplacedSets`).
  void setReplacedSets(std::set<MXFUID> uids) { modelCoder_->setReplacedSets(std::move(uids)); }

  void startMetadata() override { modelCoder_->startMetadata(); }
  void endMetadata() override { modelCoder_->endMetadata(); }
  void model(const MXFMetadataModel& roots) override { modelCoder_->model(roots); }
  MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) override {
    return modelCoder_->modelSize(roots, berLengthForm);
  }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override;

 private:
  /// Lists the properties of index table segments in every primer, used or not.
  class MXFMetadataPlusIndexPrimerCoder final : public MXFMetadataCoder {
   public:
    using MXFMetadataCoder::MXFMetadataCoder;

    void amendPrimer(MXFPrimer& entries) override;
  };

  /// Gives properties the tags of the override primer, and dynamic ones to those that held them.
  class MXFMetadtaPrimerOverrideModelCoder final : public MXFMetadataModelCoder {
   public:
    MXFMetadtaPrimerOverrideModelCoder(MXFMetadataHandler& out, MXFMetadataFactory& factory,
                                       const MXFPrimer& overridePrimer)
        : MXFMetadataModelCoder(out, factory), overridePrimer_(overridePrimer) {}

    MXFPrimer allocateDynamicTags(const MXFPrimerTagMap& requested) override;

   private:
    const MXFPrimer& overridePrimer_;
  };

  KLVMonitor monitor_;  ///< Gives the padder behind it a position that counts the XML packet too.
  MXFPrimer primerEntries_;
  std::shared_ptr<MXFMetadataModelFactory> factory_;
  MXFMetadataPlusIndexPrimerCoder metadataCoder_{monitor_};
  std::optional<MXFMetadtaPrimerOverrideModelCoder> modelCoder_;  ///< Made anew for each factory.
};

}  // namespace qorm
