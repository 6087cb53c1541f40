#pragma once

#include <cstdint>
#include <ios>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/fill.hpp"
#include "mxf/structure/filter.hpp"
#include "mxf/structure/versions.hpp"

namespace qorm {

/// Whether the pack is of MXF 1.3 or later, whose fill keys have the version 2.
constexpr bool isVersion13OrLater(const MXFPartitionPack& pack) {
  return ((pack.majorVersion & 0xFF) << 8 | (pack.minorVersion & 0xFF)) >= mxfVersion1_3;
}

/// Lets the header partition pack choose the version of the fill keys, unless the stream already has one.
class FillItemKeyModeStructureFilter : public MXFStructureFilter {
 public:
  using Rule = bool (*)(const MXFPartitionPack& headerPack);

  /// Neither `next` nor `stream` is owned.
  FillItemKeyModeStructureFilter(MXFStructureHandler* next, std::ios_base& stream, Rule wantsVersion2)
      : MXFStructureFilter(next), stream_(stream), wantsVersion2_(wantsVersion2) {}

  void partition(const KLVKey& key, const MXFPartitionPack& pack, std::uint64_t packByteCount) override {
    if (klvutil::get_fill_item_key_version(stream_) == 0 && isHeaderPartitionKey(key) && wantsVersion2_(pack)) {
      klvutil::set_fill_item_key_version(stream_, 2);
    }
    MXFStructureFilter::partition(key, pack, packByteCount);
  }

 private:
  std::ios_base& stream_;
  Rule wantsVersion2_;
};

}  // namespace qorm
