#pragma once

#include <qorm/klv/key.hpp>

namespace qorm {

/// The keys of the packs that give a file its structure (SMPTE ST 377-1). The key dictionary adds the other labels.
namespace MXFStandardKeys {

inline constexpr KLVKey openIncompleteHeaderPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.01.00"_ul;
inline constexpr KLVKey closedIncompleteHeaderPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.02.00"_ul;
inline constexpr KLVKey openCompleteHeaderPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.03.00"_ul;
inline constexpr KLVKey closedCompleteHeaderPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.02.04.00"_ul;
inline constexpr KLVKey openIncompleteBodyPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.01.00"_ul;
inline constexpr KLVKey closedIncompleteBodyPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.02.00"_ul;
inline constexpr KLVKey openCompleteBodyPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.03.00"_ul;
inline constexpr KLVKey closedCompleteBodyPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.03.04.00"_ul;
inline constexpr KLVKey closedIncompleteFooterPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.02.00"_ul;
inline constexpr KLVKey closedCompleteFooterPartition = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.04.04.00"_ul;
inline constexpr KLVKey primerPack = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.05.01.00"_ul;
inline constexpr KLVKey randomIndexPack = "06.0E.2B.34.02.05.01.01.0D.01.02.01.01.11.01.00"_ul;
/// What the index section of a partition holds, besides fill.
inline constexpr KLVKey indexTableSegment = "06.0E.2B.34.02.53.01.01.0D.01.02.01.01.10.01.00"_ul;

}  // namespace MXFStandardKeys

/// The byte of a partition pack key that tells header, body and footer apart.
inline constexpr std::size_t partitionKindByte = 13;

/// Whether `key` is that of a header, body or footer partition pack of any status.
QORM_EXPORT bool isPartitionPackKey(const KLVKey& key);

// These four throw `util::assertion_failure` unless `key` is a partition pack key.
QORM_EXPORT bool isHeaderPartitionKey(const KLVKey& key);
QORM_EXPORT bool isBodyPartitionKey(const KLVKey& key);
QORM_EXPORT bool isFooterPartitionKey(const KLVKey& key);
QORM_EXPORT bool isClosedPartitionKey(const KLVKey& key);

}  // namespace qorm
