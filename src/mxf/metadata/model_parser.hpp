#pragma once

#include <map>
#include <memory>

#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/metadata/handler.hpp>

namespace qorm {

/// Builds the object model of one header metadata. References resolve as soon as both ends have been read; what is
/// wrong with them is reported, and the model is delivered without them. Sets that no factory knows are dropped.
class MXFMetadataModelParser : public MXFMetadataHandler {
 public:
  /// Neither is owned.
  MXFMetadataModelParser(MXFMetadataModelHandler& next, MXFMetadataFactory& factory) : next_(next), factory_(factory) {}

  void startMetadata() override;
  void endMetadata() override;
  void primer(const MXFPrimer&) override {}
  void amendPrimer(MXFPrimer&) override {}
  bool wantsPrimedSet(const KLVKey& setKey) override;
  void primedSet(const MXFPrimedSet& set) override;

  /// The handler is not owned, and may be null.
  virtual void setErrorHandler(ErrorHandler* errorHandler) { errorHandler_ = errorHandler; }

 private:
  enum class Direction { forward, backward };

  void registerObject(const std::shared_ptr<MetadataRoot>& object);
  bool tryResolve(dangling_ref_base& reference, const std::shared_ptr<MetadataRoot>& target, Direction direction);
  void warning(const MXFDiagnosticId& id, const char* message, const MXFUID& uid) const;
  void error(const MXFDiagnosticId& id, const char* message, const MXFUID& uid, const std::string& detail = {}) const;

  MXFMetadataModelHandler& next_;
  MXFMetadataFactory& factory_;
  ErrorHandler* errorHandler_ = nullptr;
  MXFMetadataModel roots_;  ///< The objects that had no owner when they were read.
  DanglingReferences pending_;
  std::map<MXFUID, std::shared_ptr<MetadataRoot>> objects_;
};

}  // namespace qorm
