#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/mxf/metadata/property.hpp>

namespace qorm {

/// The base of the sets that tell how material was shot. They travel in the package metadata of system items.
///
/// A set that is read without an instance UID gets the all-zero one, and the all-zero one is not written.
class QORM_EXPORT AcquisitionMetadataObject : public MetadataRoot {
  QORM_ABSTRACT_SET_CLASS(AcquisitionMetadataObject)
};

/// Families of keys that never reach a file.
namespace PrivateAcquisitionKeys {

inline constexpr MaskedKLVKey orderHints = MXFPseudoPropertyKeys::family;
inline constexpr MaskedKLVKey items{orderHints.key.with(9, 0x02), orderHints.mask};

}  // namespace PrivateAcquisitionKeys

/// The members of a family of private keys are numbered in bytes 10 and 11.
constexpr KLVKey withRunningValue(const KLVKey& family, std::uint16_t value) {
  return family.with(10, static_cast<std::uint8_t>(value >> 8)).with(11, static_cast<std::uint8_t>(value));
}

/// The key of the dark property that holds an item whose local tag the set's class does not know.
constexpr KLVKey makePrivateItemKey(std::uint16_t tag) {
  return withRunningValue(PrivateAcquisitionKeys::items.key, tag);
}

/// @throws util::assertion_failure unless `key` is one of `makePrivateItemKey`.
constexpr std::uint16_t getPrivateItemTag(const KLVKey& key) {
  util::assert_true(PrivateAcquisitionKeys::items.matches(key), "is dark acquisition metadata key");
  return static_cast<std::uint16_t>(key[10] << 8 | key[11]);
}

}  // namespace qorm
