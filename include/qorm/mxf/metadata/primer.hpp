#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include <qorm/klv/key.hpp>

namespace qorm {

/// The local tag that stands for a property label within one header metadata.
struct MXFPrimerEntry {
  /// In place of a static tag: the property is given a tag when it is coded.
  static constexpr std::uint16_t dynamicTag = 0;

  constexpr bool operator==(const MXFPrimerEntry&) const = default;

  std::uint16_t localTag = dynamicTag;
  KLVKey ul;
};

/// A primer, in the order of its pack.
using MXFPrimer = std::vector<MXFPrimerEntry>;
using MXFPrimerKeyMap = std::map<std::uint16_t, KLVKey>;
using MXFPrimerTagMap = std::map<KLVKey, std::uint16_t>;

template <>
struct util::ValueCoder<MXFPrimerEntry> {
  static constexpr std::size_t size = 18;
  static MXFPrimerEntry read(ByteReader& in) { return {in.read<std::uint16_t>(), in.read<KLVKey>()}; }
  static void write(Bytes& out, const MXFPrimerEntry& entry) { externalize_all(out, entry.localTag, entry.ul); }
};

}  // namespace qorm
