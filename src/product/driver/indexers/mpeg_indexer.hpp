#pragma once

#include <cstdint>

#include <qorm/mxf/body/index/segment.hpp>

#include "product/driver/bitstream/picture_info.hpp"

namespace qorm {

/// Turns the pictures of one long-GOP stream, in coded order, into the offsets and flags of their index entries.
class MPEGIndexer {
 public:
  /// With `allowBrokenGOPs`, a P picture out of display order is flagged instead of refused.
  explicit MPEGIndexer(bool allowBrokenGOPs) : allowBrokenGOPs_(allowBrokenGOPs) {}

  /// @throws util::assertion_failure for such a P picture, and for a picture that is none of I, P and B.
  void addPicture(const MPEGPictureInfo& picture);

  /// The temporal offset at the latest picture's position if, as in MPEG-2, B pictures are shown in coded order.
  std::int64_t temporalOffset() const;

  /// The entry at the latest picture's position. An offset too large for its byte is clamped, and the entry flagged.
  MXFIndexEntry entry(std::int64_t temporalOffset) const;

 private:
  void addIPicture(const MPEGPictureInfo& picture);
  void addPPicture(const MPEGPictureInfo& picture);
  void addBPicture();

  bool allowBrokenGOPs_;

  // Positions count pictures over the whole stream; -1 means none yet. An anchor is an I or P picture.
  std::int64_t codedIndex_ = -1;
  std::int64_t keyFrameIndex_ = -1;  ///< The I picture to decode first for the latest picture.
  std::int64_t gopStartIndex_ = -1;  ///< The latest I picture.
  std::int64_t anchorIndex_ = -1;
  std::int64_t anchorDisplayIndex_ = -1;
  std::uint8_t flags_ = 0;
};

}  // namespace qorm
