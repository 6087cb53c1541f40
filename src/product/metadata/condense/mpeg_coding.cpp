/*
 * Reads the coding parameters of MPEG-2, MPEG-4, AVC and HEVC pictures from a descriptor and its
 * sub-descriptors into the record. The format of the record decides which sets must exist, and the
 * sets are read from the general to the specific, so that later values replace earlier ones. Most
 * properties are copied only if present, which keeps a default or an earlier value otherwise. The
 * caller must have filled in the essence format, the edit rate, the sampled size and the scan
 * type, since some results are derived from them.
 */
#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/hevc_video.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>

#include "mxf/descriptors/mpeg_labels.hpp"
#include "mxf/metadata/elements.hpp"
#include "product/metadata/condense/steps.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"

namespace qorm {
namespace {

using Record = QormDefaultMetadata;

/// What MPEG-2 and MPEG-4 descriptors name alike.
template <class Set>
void readMPEGProperties(const Set& set, Record& record) {
  if (set.hasBitRate()) record.bitRate = set.getBitRate();
  if (set.hasSingleSequence()) record.singleSequence = set.getSingleSequence();
  if (set.hasLowDelay()) record.lowDelay = set.getLowDelay();
  if (set.hasProfileAndLevel()) record.profileAndLevel = set.getProfileAndLevel();
}

/// What all but the MPEG-4 sub-descriptor name alike.
template <class Set>
void readGOPProperties(const Set& set, Record& record) {
  if (set.hasClosedGOP()) record.closedGOP = set.getClosedGOP();
  if (set.hasIdenticalGOP()) record.identicalGOP = set.getIdenticalGOP();
  if (set.hasMaxGOP()) record.maxGOP = set.getMaxGOP();
}

/// What AVC and HEVC sub-descriptors name alike.
template <class Set>
void readNALStreamProperties(const Set& set, Record& record) {
  readGOPProperties(set, record);
  // The record has one bit rate, so the maximum of the stream goes there and replaces a rate that
  // an MPEG descriptor gave before.
  if (set.hasMaximumBitRate()) record.bitRate = set.getMaximumBitRate();
  if (set.hasConstantBPicture()) record.constantB = set.getConstantBPicture();
  // Unlike its neighbours this is assigned in any case: a missing profile or level counts as 0,
  // and a value that was read or derived earlier is replaced.
  record.profileAndLevel =
      makeProfileAndLevel(set.hasProfile() ? set.getProfile() : 0, set.hasLevel() ? set.getLevel() : 0);
  if (set.hasProfileConstraint()) record.profileConstraint = set.getProfileConstraint();
  record.decodingDelay = set.getDecodingDelay();
  if (set.hasMaximumRefFrames()) record.maximumRefFrames = set.getMaximumRefFrames();
  if (set.hasSequenceParameterSetFlag()) record.sequenceParameterSetFlag = set.getSequenceParameterSetFlag();
  if (set.hasPictureParameterSetFlag()) record.pictureParameterSetFlag = set.getPictureParameterSetFlag();
}

/// An AVC picture may leave everything to its coding label.
void readMPEG(const MPEGVideoDescriptor& set, bool isAVC, Record& record) {
  const bool hasAVCLabel = isAVC && set.hasPictureEssenceCoding();
  // An intra label implies that each picture stands alone, hence a GOP of 1. These values are set
  // before the properties are read, so that a property the descriptor does give still wins.
  if (hasAVCLabel && MXFMPEGLabels::avcIntraFamily.matches(set.getPictureEssenceCoding())) {
    record.constantB = record.lowDelay = record.closedGOP = record.identicalGOP = true;
    record.maxGOP = 1;
  }
  readMPEGProperties(set, record);
  readGOPProperties(set, record);
  if (set.hasConstantBFrames()) record.constantB = set.getConstantBFrames();
  if (set.hasBPictureCount()) record.bPictureCount = set.getBPictureCount();
  // The label supplies the profile only if the descriptor names none. This must follow the reading
  // of the properties, because the call also takes the bit rate of the record.
  if (hasAVCLabel && !set.hasProfileAndLevel()) {
    getAVCProfileAndLevel(set.getPictureEssenceCoding(), record.sampledSize, record.progressive, record.editRate,
                          record.bitRate, record.profileAndLevel, record.profileConstraint);
  }
}

// MPEG-4 speaks of GOVs and VOPs; they go into the same fields as the GOPs and pictures of the
// other codings, so readers of the record need not tell them apart.
void readMPEG4(const MPEG4VideoSubDescriptor& set, Record& record) {
  readMPEGProperties(set, record);
  if (set.hasConstantBVOPs()) record.constantB = set.getConstantBVOPs();
  if (set.hasClosedGOV()) record.closedGOP = set.getClosedGOV();
  if (set.hasIdenticalGOV()) record.identicalGOP = set.getIdenticalGOV();
  if (set.hasMaxGOV()) record.maxGOP = set.getMaxGOV();
  if (set.hasBVOPCount()) record.bPictureCount = set.getBVOPCount();
}

void readAVC(const AVCVideoSubDescriptor& set, Record& record) {
  readNALStreamProperties(set, record);
  if (set.hasBPictureCount()) record.bPictureCount = set.getBPictureCount();
}

void readHEVC(const HEVCVideoSubDescriptor& set, Record& record) {
  readNALStreamProperties(set, record);
  // The record has no separate field for a maximum, so `bPictureCount` holds an upper bound for
  // HEVC.
  if (set.hasMaxBPictureCount()) record.bPictureCount = set.getMaxBPictureCount();
  if (set.hasTier()) record.tier = set.getTier();
  if (set.hasVideoParameterSetFlag()) record.videoParameterSetFlag = set.getVideoParameterSetFlag();
  if (set.hasCTUSize()) record.ctuSize = set.getCTUSize();
  if (set.hasTileUniformSpacingFlag()) record.tileUniformSpacingFlag = set.getTileUniformSpacingFlag();
  // The tile values keep the form of the bitstream, one less than the real number: 3 means four
  // columns.
  if (set.hasTileColumnsMinus1()) record.tileColumnsMinus1 = set.getTileColumnsMinus1();
  if (set.hasTileRowsMinus1()) record.tileRowsMinus1 = set.getTileRowsMinus1();
  if (set.hasTileWidthMinus1()) record.tileWidthMinus1 = set.getTileWidthMinus1();
  if (set.hasTileHeightMinus1()) record.tileHeightMinus1 = set.getTileHeightMinus1();
}

/// Where several sets give a value, the last holds.
void condenseMPEGOrAVC(const PictureDescriptor& picture, bool isAVC, Record& record) {
  // Null if the picture has a descriptor of another type, in which case the parameters must come
  // from a sub-descriptor.
  const auto* mpeg = dynamic_cast<const MPEGVideoDescriptor*>(&picture);
  const auto mpeg4 = firstOf<MPEG4VideoSubDescriptor>(picture, GenericDescriptor::genericSubDescriptors);
  const auto avc = firstOf<AVCVideoSubDescriptor>(picture, GenericDescriptor::genericSubDescriptors);
  // Either set is enough, and one that is not required is still read below if it is there.
  if (isAVC) {
    util::assert_true(mpeg || avc, "model has a MPEGVideoDescriptor or a AVCVideoSubDescriptor");
  } else {
    util::assert_true(mpeg || mpeg4, "model has a MPEGVideoDescriptor or a MPEG4VideoSubDescriptor");
    record.mpeg4SStP = picture.hasPictureEssenceCoding() && isMPEG4SStPCoding(picture.getPictureEssenceCoding());
  }
  // The order decides conflicts: if the descriptor gives a bit rate and an AVC sub-descriptor a
  // maximum, the maximum remains.
  if (mpeg) readMPEG(*mpeg, isAVC, record);
  if (mpeg4) readMPEG4(*mpeg4, record);
  if (avc) readAVC(*avc, record);
}

}  // namespace

void condenseMPEGCoding(const PictureDescriptor& picture, QormDefaultMetadata& record) {
  const auto format = getPictureFormat(record.essenceFormat);
  if (format == QormPictureFormat::HEVC) {
    const auto hevc = firstOf<HEVCVideoSubDescriptor>(picture, GenericDescriptor::genericSubDescriptors);
    // For HEVC neither the main descriptor nor the coding label can stand in for the
    // sub-descriptor.
    util::assert_true(hevc, "model has a HEVCVideoSubDescriptor");
    readHEVC(*hevc, record);
  } else {
    condenseMPEGOrAVC(picture, format == QormPictureFormat::AVC, record);
  }
  // Derived rather than read, for each of the formats, from the geometry that `condenseGeometry`
  // has stored.
  record.halfHeight = isHalfHeight(record.sampledSize, record.progressive);
}

}  // namespace qorm
