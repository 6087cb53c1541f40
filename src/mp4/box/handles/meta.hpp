#pragma once

#include <cstdint>
#include <optional>

#include <qorm/mp4/zr7/meta.h>

#include "mp4/box/framing/children.hpp"
#include "mp4/box/tree/header_boxes.hpp"

namespace qorm::zr7 {

struct zr7_l_iloc_item {
  std::uint16_t id = 0;
  std::uint8_t constructionMethod = 0;
  std::uint16_t dataReferenceIndex = 0;
  std::uint64_t baseOffset = 0;
  std::uint32_t extentCount = 0;

  /// Empty where the extents take no bytes of the file, however many are counted: they are all zeros.
  PoolArray<zr7_play_iloc_extent_info> extents;
};

struct zr7_l_iloc_info {
  std::uint8_t version = 0;
  std::uint8_t offsetSize = 0;
  std::uint8_t lengthSize = 0;
  std::uint8_t baseOffsetSize = 0;
  std::uint8_t indexSize = 0;
  PoolArray<zr7_l_iloc_item> items;
};

struct zr7_meta_handle {
  std::optional<zr7_l_hdlr_info> hdlr;
  zr7_location xml;
  std::optional<zr7_l_iloc_info> iloc;
  zr7_box_record idat;
};

/// Walks the children of a "meta" box.
Result<zr7_meta_handle> zr7_l_play_hndl_psr_meta(const Source& file, zr7_location range);

}  // namespace qorm::zr7
