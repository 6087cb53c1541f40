#pragma once

#include <memory>
#include <utility>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/mxf/body/index/segment.hpp>
#include <qorm/mxf/body/system/km_proxy.hpp>
#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/structure/handler.hpp>
#include <qorm/product/driver/essence_key_classifier.hpp>
#include <qorm/product/driver/metadata_handler.hpp>

namespace qorm {

/// The setters of the sequential and the random readers.
///
/// The reader keeps what it is given, and null removes it. What has no handler is skipped, not read. An operation
/// works to its end with what was set when it began, so a setter may be called at any time, even from a handler; an
/// operation may not. Whatever a handler throws ends the operation, reaches its caller, and leaves the reader usable.
class QORM_EXPORT QormReaderSetup {
 public:
  virtual ~QormReaderSetup() = default;

  /// Used in place of the default factory. The reader does not give it the error handler.
  virtual void setMetadataFactory(std::shared_ptr<MXFMetadataFactory> factory) = 0;
  /// Asked about the element keys that the library does not know.
  virtual void setGCEssenceKeyClassifier(std::shared_ptr<QormGCEssenceKeyClassifier> classifier) = 0;
  virtual void setStructureHandler(std::shared_ptr<MXFStructureHandler> handler) = 0;
  /// After a fatal finding it may still get a partial model, but no XML packet, before the exception.
  virtual void setMetadataHandler(std::shared_ptr<QormMetadataHandler> handler) = 0;
  virtual void setIndexHandler(std::shared_ptr<MXFIndexHandler> handler) = 0;
  virtual void setGCStructureHandler(std::shared_ptr<MXFGCStructureHandler> handler) = 0;
  virtual void setSDTICPSystemHandler(std::shared_ptr<MXFSDTICPSystemHandler> handler) = 0;
  virtual void setKMProxySystemHandler(std::shared_ptr<MXFKMProxySystemHandler> handler) = 0;
  virtual void setGCEssenceHandler(std::shared_ptr<MXFGCEssenceHandler> handler) = 0;
  /// Without one nothing is validated, whatever the mode. Structure, header metadata, index and system items are each
  /// validated only if they have a handler too.
  virtual void setErrorHandler(std::shared_ptr<ErrorHandler> handler) = 0;
};

/// All that a client has set on a reader. A copy keeps it alive through an operation.
struct QormReaderSettings {
  std::shared_ptr<MXFMetadataFactory> metadataFactory;
  std::shared_ptr<QormGCEssenceKeyClassifier> classifier;
  std::shared_ptr<MXFStructureHandler> structureHandler;
  std::shared_ptr<QormMetadataHandler> metadataHandler;
  std::shared_ptr<MXFIndexHandler> indexHandler;
  std::shared_ptr<MXFGCStructureHandler> gcStructureHandler;
  std::shared_ptr<MXFSDTICPSystemHandler> sdticpSystemHandler;
  std::shared_ptr<MXFKMProxySystemHandler> kmProxySystemHandler;
  std::shared_ptr<MXFGCEssenceHandler> gcEssenceHandler;
  std::shared_ptr<ErrorHandler> errorHandler;
};

/// Implements the setters that every reader's interface has: those for what comes before the body of a partition.
template <class Reader>
class QORM_EXPORT WithSectionSettings : public Reader {
 public:
  void setMetadataFactory(std::shared_ptr<MXFMetadataFactory> factory) override {
    settings_.metadataFactory = std::move(factory);
  }
  void setStructureHandler(std::shared_ptr<MXFStructureHandler> handler) override {
    settings_.structureHandler = std::move(handler);
  }
  void setMetadataHandler(std::shared_ptr<QormMetadataHandler> handler) override {
    settings_.metadataHandler = std::move(handler);
  }
  void setIndexHandler(std::shared_ptr<MXFIndexHandler> handler) override {
    settings_.indexHandler = std::move(handler);
  }
  void setErrorHandler(std::shared_ptr<ErrorHandler> handler) override { settings_.errorHandler = std::move(handler); }

 protected:
  const QormReaderSettings& settings() const { return settings_; }
  QormReaderSettings& settings() { return settings_; }

 private:
  QormReaderSettings settings_;
};

/// Implements all setters of `Reader`, an interface derived from `QormReaderSetup`.
template <class Reader>
class QORM_EXPORT WithReaderSettings : public WithSectionSettings<Reader> {
 public:
  void setGCEssenceKeyClassifier(std::shared_ptr<QormGCEssenceKeyClassifier> classifier) override {
    this->settings().classifier = std::move(classifier);
  }
  void setGCStructureHandler(std::shared_ptr<MXFGCStructureHandler> handler) override {
    this->settings().gcStructureHandler = std::move(handler);
  }
  void setSDTICPSystemHandler(std::shared_ptr<MXFSDTICPSystemHandler> handler) override {
    this->settings().sdticpSystemHandler = std::move(handler);
  }
  void setKMProxySystemHandler(std::shared_ptr<MXFKMProxySystemHandler> handler) override {
    this->settings().kmProxySystemHandler = std::move(handler);
  }
  void setGCEssenceHandler(std::shared_ptr<MXFGCEssenceHandler> handler) override {
    this->settings().gcEssenceHandler = std::move(handler);
  }
};

}  // namespace qorm
