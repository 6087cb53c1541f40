#pragma once

#include <memory>
#include <vector>

#include <qorm/acquisition/object.hpp>
#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/body/container/handlers.hpp>
#include <qorm/product/api/package_metadata.hpp>

namespace qorm {

using AcquisitionMetadataObjects = std::vector<std::shared_ptr<AcquisitionMetadataObject>>;

/// Turns the package metadata of a system item into objects. Keep one for a whole clip: it warns of each unknown tag
/// only once.
class QORM_EXPORT MXFAcquisitionMetadataModelParser {
 public:
  virtual ~MXFAcquisitionMetadataModelParser() = default;

  /// The parser keeps the handler; null removes it.
  virtual void setErrorHandler(std::shared_ptr<ErrorHandler> handler) = 0;

  /// The acquisition sets in the KLV items (tag 88h) of `items`, in order. Everything else is passed over.
  /// @throws klvutil::parse_error if such an item holds malformed KLV. The parser stays usable.
  virtual AcquisitionMetadataObjects parse(const MXFGCLocalItems& items) = 0;
};

/// Turns objects into the package metadata of a system item.
class QORM_EXPORT MXFAcquisitionMetadataModelCoder {
 public:
  virtual ~MXFAcquisitionMetadataModelCoder() = default;

  /// The coder keeps the handler; null removes it.
  virtual void setErrorHandler(std::shared_ptr<ErrorHandler> handler) = 0;

  /// One KLV item (tag 88h) for each object. A dark property is left out, with a warning, unless its key is one of
  /// `makePrivateItemKey` and no other item of the set has its tag.
  /// @throws util::assertion_failure if an object is null, is not exactly of one of the four set classes, or holds a
  /// value of more than 65,535 bytes.
  virtual MXFGCLocalItems code(const AcquisitionMetadataObjects& objects) = 0;
};

QORM_EXPORT std::shared_ptr<MXFAcquisitionMetadataModelParser> createMXFAcquisitionMetadataModelParser();
QORM_EXPORT std::shared_ptr<MXFAcquisitionMetadataModelCoder> createMXFAcquisitionMetadataModelCoder();

}  // namespace qorm
