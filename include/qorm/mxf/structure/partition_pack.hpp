#pragma once

#include <cstdint>
#include <vector>

#include <qorm/klv/key.hpp>

namespace qorm {

/// The pack that opens a partition (SMPTE ST 377-1). Its offsets count from the first byte of the header partition
/// pack, so they leave out the run-in.
struct QORM_EXPORT MXFPartitionPack {
  MXFPartitionPack() = default;
  /// Decodes the pack's value; no field is judged.
  /// @throws util::assertion_failure if the bytes are too few or too many.
  explicit MXFPartitionPack(util::ByteSpan value);

  bool operator==(const MXFPartitionPack&) const = default;

  std::uint16_t majorVersion = 1;
  std::uint16_t minorVersion = 2;
  std::uint32_t kagSize = 0;  ///< The KLV alignment grid in bytes; 0 for none.
  std::uint64_t thisPartition = 0;
  std::uint64_t previousPartition = 0;
  std::uint64_t footerPartition = 0;  ///< 0 if unknown.
  std::uint64_t headerByteCount = 0;  ///< Of the header metadata after the pack and its fill; includes its own fill.
  std::uint64_t indexByteCount = 0;   ///< Of the index table segments after the header metadata.
  std::uint32_t indexSID = 0;         ///< 0 if the partition has no index.
  std::uint64_t bodyOffset = 0;       ///< Where the partition's essence lies within its essence container.
  std::uint32_t bodySID = 0;          ///< 0 if the partition has no essence.
  KLVKey operationalPattern;
  std::vector<KLVKey> essenceContainers;
};

template <>
struct QORM_EXPORT util::ValueCoder<MXFPartitionPack> {
  static MXFPartitionPack read(ByteReader& in);
  static void write(Bytes& out, const MXFPartitionPack& pack);
};

/// One partition, as the random index pack lists it.
struct MXFRandomIndexEntry {
  bool operator==(const MXFRandomIndexEntry&) const = default;

  std::uint32_t bodySID = 0;
  std::uint64_t byteOffset = 0;  ///< The partition's `thisPartition`.
};

}  // namespace qorm
