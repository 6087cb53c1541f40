/*
 * Rewrites parts of an existing file through handlers that the client feeds after selecting a
 * partition or an edit unit. Selections, index and essence go straight to the core rewriter.
 * Header metadata takes a longer way: `RestartingMetadataCoder` gets the identifiers of the old
 * sets from the core, has a `QormMetadataCoder` code the new model, and sends the KLV to the
 * core's metadata handler. SDTI-CP system items are also coded on their way to the core, which
 * gets its essence splitters from the subclass here.
 */
#include "mxf/body/io/rewriter.hpp"

#include <istream>
#include <optional>
#include <set>
#include <utility>

#include <qorm/product/api/rewriter.hpp>

#include "mxf/body/system/sdticp.hpp"
#include "product/api/writing/fill_key_filter.hpp"
#include "product/api/writing/metadata_coder.hpp"
#include "product/driver/essence_splitter.hpp"

namespace qorm {
namespace {

/// A core rewriter whose splitters know the private element keys, and those of the client.
class QormMXFRewriter final : public MXFRewriter {
 public:
  using MXFRewriter::MXFRewriter;

  // Reaches the splitters made from now on; one that exists was built with the classifier of its
  // time.
  void setClassifier(std::shared_ptr<QormGCEssenceKeyClassifier> classifier) { classifier_ = std::move(classifier); }

  std::shared_ptr<MXFGCSplitter> createGCSplitter() override {
    return std::make_shared<QormEssenceSplitter>(classifier_, false);
  }

 private:
  std::shared_ptr<QormGCEssenceKeyClassifier> classifier_;
};

/// After a failure the coder is one that was never started. So the client can begin again, and `endMetadata` cannot
/// put header metadata that lacks its model over the old one. The sets of the old header are read at the start, before
/// a byte of the new one goes out.
class RestartingMetadataCoder final : public QormMetadataHandler {
 public:
  // `out_` is kept beside the coder because a replacement has to be built on it.
  explicit RestartingMetadataCoder(MXFRewriter& core)
      : core_(core), out_(core.getMetadataKLVHandler()), coder_(std::in_place, out_, nullptr) {}

  void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) {
    coder_->setMetadataFactory(std::move(factory));
  }

  // The Preface is aligned to the partition's own grid, as a writer aligns it.
  void startMetadata() override {
    // If this fails, the coder has not been started and needs no replacement.
    replaced_ = core_.readMetadataSets();
    coder_->setKAGSize(core_.getMetadataKAGSize());
    code(&QormMetadataCoder::startMetadata);
  }
  void endMetadata() override { code(&QormMetadataCoder::endMetadata); }
  void model(const MXFMetadataModel& roots) override {
    // Given again before each model, because a coder rebuilt after a failure, or one with a new
    // factory, has lost them.
    coder_->setReplacedSets(replaced_);
    code(&QormMetadataCoder::model, roots);
  }
  MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) override {
    // Set here as well, so that the size is worked out with the same replaced sets as the model is
    // coded with.
    coder_->setReplacedSets(replaced_);
    return coder_->modelSize(roots, berLengthForm);
  }
  void xmlMetadata(const std::uint8_t* data, std::uint64_t size) override {
    code(&QormMetadataCoder::xmlMetadata, data, size);
  }

 private:
  void code(auto event, const auto&... arguments) {
    try {
      (*coder_.*event)(arguments...);
    } catch (...) {
      // `getMetadataFactory` returns a reference into the old coder, which `emplace` destroys, so
      // the factory is copied out first. The new coder keeps the client's factory but not the KAG
      // size, which `startMetadata` sets again.
      auto factory = coder_->getMetadataFactory();
      coder_.emplace(out_, std::move(factory));
      throw;
    }
  }

  MXFRewriter& core_;
  KLVHandler& out_;
  std::optional<QormMetadataCoder> coder_;
  std::set<MXFUID> replaced_;
};

class QormRewriterImpl final : public QormRewriter {
 public:
  explicit QormRewriterImpl(std::shared_ptr<std::iostream> stream) : stream_(std::move(stream)) {}

  void setMetadataFactory(std::shared_ptr<MXFMetadataModelFactory> factory) override {
    metadataCoder_.setMetadataFactory(std::move(factory));
  }
  void setGCEssenceKeyClassifier(std::shared_ptr<QormGCEssenceKeyClassifier> classifier) override {
    core_.setClassifier(std::move(classifier));
  }

  // Goes through the filter, so a header partition pack fed here can set the fill key version on
  // the stream before the core gets the pack.
  MXFStructureHandler* getInitializingStructureHandler() override { return &initializingStructureHandler_; }
  MXFIndexHandler* getInitializingIndexHandler() override { return &core_.getInitializingIndexHandler(); }
  MXFStructureHandler* getStructureHandler() override { return &core_.getStructureHandler(); }

  QormMetadataHandler* getMetadataHandler() override { return &metadataCoder_; }
  void selectMetadataPartition(std::uint32_t partitionIndex, bool direct) override {
    core_.selectMetadataPartition(partitionIndex, direct);
  }

  MXFIndexHandler* getIndexHandler() override { return &core_.getIndexHandler(); }
  void selectIndexPartition(std::uint32_t partitionIndex, bool direct) override {
    core_.selectIndexPartition(partitionIndex, direct);
  }
  void setIndexKAGSize(std::uint32_t size) override { core_.setIndexKAGSize(size); }

  MXFGCStructureHandler* getGCStructureHandler() override { return &core_.getGCStructureHandler(); }
  MXFSDTICPSystemHandler* getSDTICPSystemHandler() override { return &sdticpCoder_; }
  MXFGCEssenceHandler* getGCEssenceHandler() override { return &core_.getGCEssenceHandler(); }
  void selectEditUnit(std::uint32_t bodySID, std::uint64_t editUnit, bool direct) override {
    core_.selectEditUnit(bodySID, editUnit, direct);
  }

  void holdRewrites() override { core_.holdRewrites(); }
  void writeHeldRewrites() override { core_.writeHeldRewrites(); }
  void dropHeldRewrites() override { core_.dropHeldRewrites(); }

 private:
  // The order of these members matters: the core is built on the stream, and the coders and the
  // filter below are built on the core, so they are also destroyed before it.
  std::shared_ptr<std::iostream> stream_;
  QormMXFRewriter core_{*stream_};
  RestartingMetadataCoder metadataCoder_{core_};
  MXFSDTICPSystemCoder sdticpCoder_{core_.getGCSystemHandler()};
  // Unlike the writer, it goes by the version alone.
  FillItemKeyModeStructureFilter initializingStructureHandler_{&core_.getInitializingStructureHandler(), *stream_,
                                                               isVersion13OrLater};
};

}  // namespace

std::shared_ptr<QormRewriter> createQormRewriter(std::shared_ptr<std::iostream> stream) {
  // Checked before construction, which already dereferences the stream.
  util::assert_true(stream, "has stream");
  return std::make_shared<QormRewriterImpl>(std::move(stream));
}

}  // namespace qorm
