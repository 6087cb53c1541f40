#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include <qorm/mxf/metadata/metadata_root.hpp>
#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/mxf/metadata/primer.hpp>

namespace qorm {

/// Receives one header metadata as a primer and sets: `startMetadata`, `amendPrimer`, `primer`, the sets, and
/// `endMetadata`.
class QORM_EXPORT MXFMetadataHandler {
 public:
  virtual ~MXFMetadataHandler() = default;

  virtual void startMetadata() = 0;
  virtual void endMetadata() = 0;
  virtual void primer(const MXFPrimer& entries) = 0;
  /// May change the entries before `primer` is given them.
  virtual void amendPrimer(MXFPrimer& entries) = 0;
  /// False has the set skipped.
  virtual bool wantsPrimedSet(const KLVKey& setKey) = 0;
  virtual void primedSet(const MXFPrimedSet& set) = 0;
};

/// The objects that no other object owns, the Preface first.
using MXFMetadataModel = std::vector<std::shared_ptr<MetadataRoot>>;

/// The byte counts of a model's primer pack (first) and of all its sets (second), without fill.
using MXFMetadataModelSize = std::pair<std::uint64_t, std::uint64_t>;

/// Receives one header metadata as objects: `startMetadata`, at most one `model`, and `endMetadata`.
class QORM_EXPORT MXFMetadataModelHandler {
 public:
  virtual ~MXFMetadataModelHandler() = default;

  virtual void startMetadata() = 0;
  virtual void endMetadata() = 0;
  /// The objects are shared with the receiver, which may keep and change them.
  virtual void model(const MXFMetadataModel& roots) = 0;
  /// What coding the model would take. Coders answer it at any time; parsers never ask.
  virtual MXFMetadataModelSize modelSize(const MXFMetadataModel& roots, std::uint8_t berLengthForm) = 0;
};

}  // namespace qorm
