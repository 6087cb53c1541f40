#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <qorm/mxf/structure/keys.hpp>
#include <qorm/product/driver/default_configuration.hpp>

#include "mxf/dm/packages.hpp"
#include "product/driver/configuration/conditions.hpp"
#include "product/driver/configuration/metadata_filter.hpp"
#include "util/time_address.hpp"

namespace qorm {

struct QormDefaultDriverConfiguration::Pimpl {
  QormPictureFormat format() const { return getPictureFormat(masterMetadata->getEssenceFormat()); }
  bool isStudioProfile() const { return format() == QormPictureFormat::MPEGHD && masterMetadata->isMPEG4SStP(); }
  bool isDurationKnown() const { return masterMetadata->getDuration() != unknownDuration; }
  bool isHeaderClosed() const { return isClosedPartitionKey(headerPartitionKey); }

  KLVKey footerPartitionKey() const;
  /// The least room for the header metadata of a partition, or nothing if it is to have none.
  std::optional<std::uint64_t> metadataReserve(const KLVKey& key, std::uint32_t kagSize) const;
  std::uint32_t deriveMaxIndexSegmentUnits() const;

  std::shared_ptr<QormSource> source;
  std::shared_ptr<MetadataFilter> masterMetadata;
  KLVKey headerPartitionKey;
  KLVKey bodyPartitionKey;
  KLVKey currentPartitionKey;
  std::optional<TimeAddressCoder> timecode;  ///< Present only while the source and the master metadata are.
  std::uint32_t maxIndexSegmentUnits = 0;
  std::uint32_t longestGOP = 0;
  std::uint32_t currentGOP = 0;  ///< The edit units since the last key picture, counting it.
  std::shared_ptr<QormGCEssenceKeyClassifier> classifier;
  std::vector<QormEssenceElement> essenceElements;
};

}  // namespace qorm
