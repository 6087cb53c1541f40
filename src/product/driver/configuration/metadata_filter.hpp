#pragma once

#include <memory>
#include <utility>

#include <qorm/product/metadata/master_metadata.hpp>

#include "mxf/structure/versions.hpp"

namespace qorm {

/// Passes every question on to another record, which must not be null.
class DullMetadataFilter : public QormMasterMetadata {
 public:
#define QORM_COMPUTED(Type, getter, parameters, arguments) \
  Type getter parameters const override { return wrapped_->getter arguments; }
#define QORM_FIELD(Type, getter, field, initial) QORM_COMPUTED(Type, getter, (), ())
  QORM_MASTER_METADATA_GETTERS(QORM_FIELD, QORM_COMPUTED)
#undef QORM_FIELD
#undef QORM_COMPUTED

 protected:
  explicit DullMetadataFilter(std::shared_ptr<QormMasterMetadata> wrapped) : wrapped_(std::move(wrapped)) {}

 private:
  std::shared_ptr<QormMasterMetadata> wrapped_;
};

/// Fills in the version and the dates that a client leaves empty, so that all partitions of a file agree on them.
class MetadataFilter final : public DullMetadataFilter {
 public:
  explicit MetadataFilter(std::shared_ptr<QormMasterMetadata> wrapped) : DullMetadataFilter(std::move(wrapped)) {}

  std::uint16_t getVersion() const override {
    const auto version = DullMetadataFilter::getVersion();
    return version != 0 ? version : defaultVersion;
  }
  MXFTimestamp getCreationDate() const override {
    return givenOr(DullMetadataFilter::getCreationDate(), defaultCreationDate);
  }
  MXFTimestamp getModificationDate() const override {
    return givenOr(DullMetadataFilter::getModificationDate(), defaultModificationDate);
  }

  std::uint16_t defaultVersion = mxfVersion1_3;
  MXFTimestamp defaultCreationDate;  ///< When the filter was made.
  MXFTimestamp defaultModificationDate = defaultCreationDate;

 private:
  static MXFTimestamp givenOr(const MXFTimestamp& date, const MXFTimestamp& fallback) {
    return date != MXFTimestamp::zero() ? date : fallback;
  }
};

}  // namespace qorm
