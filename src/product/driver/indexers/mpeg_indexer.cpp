/*
 * Follows the coded order of a long-GOP stream and derives flags, key frame offset and temporal
 * offset for the latest picture. `addPicture` must come first, as it moves the position on and
 * updates the GOP start and the anchor that `entry` and `temporalOffset` read.
 */
#include "product/driver/indexers/mpeg_indexer.hpp"

#include <algorithm>

#include <qorm/util/assertion.hpp>

#include "product/driver/indexers/entries.hpp"

namespace qorm {

void MPEGIndexer::addPicture(const MPEGPictureInfo& picture) {
  ++codedIndex_;
  flags_ = picture.referenceFlag ? MXFIndexFlags::reference : 0;
  switch (picture.pictureCodingType) {
    case PictureCodingType::I: return addIPicture(picture);
    case PictureCodingType::P: return addPPicture(picture);
    case PictureCodingType::B: return addBPicture();
    default: util::fail_assertion("expected MPEG-2 picture_coding_type");
  }
}

void MPEGIndexer::addIPicture(const MPEGPictureInfo& picture) {
  if (picture.sequenceHeader) flags_ |= MXFIndexFlags::sequenceHeader;
  if (picture.sequenceHeader && picture.closedGOP) flags_ |= MXFIndexFlags::randomAccess;
  // The leading B pictures of an open GOP need the GOP before it.
  keyFrameIndex_ = picture.closedGOP ? codedIndex_ : gopStartIndex_;
  // Comes after the key frame is chosen, because an open GOP needs the old `gopStartIndex_` there.
  gopStartIndex_ = anchorIndex_ = codedIndex_;
  anchorDisplayIndex_ = codedIndex_ + picture.temporalReference;
}

void MPEGIndexer::addPPicture(const MPEGPictureInfo& picture) {
  flags_ |= MXFIndexFlags::forwardPrediction | MXFIndexFlags::pPicture;
  anchorIndex_ = codedIndex_;
  const auto displayIndex = gopStartIndex_ + picture.temporalReference;
  if (displayIndex <= anchorDisplayIndex_) {
    util::assert_true(allowBrokenGOPs_, "MPEG indexer P-frames in order");
    flags_ |= MXFIndexFlags::unreliableOffsets;
  }
  anchorDisplayIndex_ = displayIndex;
  keyFrameIndex_ = gopStartIndex_;
}

void MPEGIndexer::addBPicture() {
  flags_ |= MXFIndexFlags::backwardPrediction | MXFIndexFlags::bPicture;
  if (anchorIndex_ != keyFrameIndex_) flags_ |= MXFIndexFlags::forwardPrediction;
  if (keyFrameIndex_ < 0) flags_ |= MXFIndexFlags::unreliableOffsets;
}

std::int64_t MPEGIndexer::temporalOffset() const {
  return anchorDisplayIndex_ == codedIndex_ ? anchorIndex_ - anchorDisplayIndex_ : 1;
}

MXFIndexEntry MPEGIndexer::entry(std::int64_t temporalOffset) const {
  MXFIndexEntry entry;
  entry.flags = flags_;
  const auto clamped = [&](std::int64_t offset) {
    const auto stored = static_cast<std::int8_t>(std::clamp<std::int64_t>(offset, INT8_MIN, INT8_MAX));
    if (stored != offset) entry.flags |= MXFIndexFlags::unreliableOffsets;
    return stored;
  };
  entry.temporalOffset = clamped(temporalOffset);
  entry.keyFrameOffset = clamped(gopStartIndex_ == codedIndex_ ? 0 : keyFrameIndex_ - codedIndex_);
  return entry;
}

}  // namespace qorm
