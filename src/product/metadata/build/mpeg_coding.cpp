/*
 * Describes how MPEG-family video is coded, by copying the coding parameters of the record into
 * the set that suits the picture format. MPEG-2 properties go straight into the picture
 * descriptor, while AVC, HEVC and MPEG-4 get a sub-descriptor attached to it. Two templates fill
 * what related sets share: one serves MPEG-2 and MPEG-4, the other AVC and HEVC.
 */
#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/hevc_video.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>

#include "product/metadata/build/steps.hpp"
#include "product/metadata/mpeg_rules.hpp"

namespace qorm {
namespace {

// Marks a flag that the record leaves open. 0 cannot do so, since it is kept as a given value.
constexpr std::uint8_t parameterSetsNotGiven = 0xFF;

/// What MPEG-2 and MPEG-4 descriptors name alike.
template <class Set>
void setMPEGProperties(const QormMasterMetadata& record, std::uint16_t profileAndLevel, Set& set) {
  set.setSingleSequence(record.isSingleSequence());
  set.setCodedContentType(record.isProgressive() ? progressiveContent : interlacedContent);
  set.setLowDelay(record.isLowDelay());
  set.setBitRate(record.getBitRate());
  // The property holds one byte, so only the low byte of the argument is kept: 0x0148 would be
  // stored as 0x48.
  set.setProfileAndLevel(static_cast<std::uint8_t>(profileAndLevel));
}

void fillMPEG(const QormMasterMetadata& record, std::uint16_t profileAndLevel, MPEGVideoDescriptor& set) {
  setMPEGProperties(record, profileAndLevel, set);
  set.setConstantBFrames(record.isConstantB());
  set.setClosedGOP(record.isClosedGOP());
  set.setIdenticalGOP(record.isIdenticalGOP());
  set.setMaxGOP(record.getMaxGOP());
  set.setBPictureCount(record.getBPictureCount());
}

// Takes the same values from the record as `fillMPEG`; only the names of the properties differ, so
// a change to one usually concerns the other.
void fillMPEG4(const QormMasterMetadata& record, std::uint16_t profileAndLevel, MPEG4VideoSubDescriptor& set) {
  setMPEGProperties(record, profileAndLevel, set);
  set.setConstantBVOPs(record.isConstantB());
  set.setClosedGOV(record.isClosedGOP());
  set.setIdenticalGOV(record.isIdenticalGOP());
  set.setMaxGOV(record.getMaxGOP());
  set.setBVOPCount(record.getBPictureCount());
}

/// What AVC and HEVC sub-descriptors name alike.
template <class Set>
void setNALStreamProperties(const QormMasterMetadata& record, Set& set) {
  // A longest GOP of exactly 1 means that each picture stands alone. This changes both the content
  // kind of interlaced video and the usual place of the sequence parameter sets.
  const bool intra = record.getMaxGOP() == 1;
  const auto interlaced = intra ? interlacedFrameContent : interlacedContent;
  const auto flagOr = [](std::uint8_t flag, std::uint8_t usual) {
    return flag == parameterSetsNotGiven ? usual : flag;
  };
  set.setConstantBPicture(record.isConstantB());
  set.setCodedContentKind(record.isProgressive() ? progressiveContent : interlaced);
  set.setClosedGOP(record.isClosedGOP());
  set.setIdenticalGOP(record.isIdenticalGOP());
  set.setMaxGOP(record.getMaxGOP());
  set.setMaximumBitRate(record.getBitRate());
  // Profile and level are split from the record's own value, not from the `profileAndLevel` that
  // `describeMPEGCoding` is given, which serves MPEG-2 and MPEG-4 only.
  set.setProfile(getProfile(record.getProfileAndLevel()));
  set.setLevel(getLevel(record.getProfileAndLevel()));
  set.setDecodingDelay(record.getDecodingDelay());
  set.setMaximumRefFrames(record.getMaximumRefFrames());
  // With the flag at 0xFF, a longest GOP of 1 gives `inEveryAccessUnit` and one of 12 gives
  // `inEveryGOP`. Any other flag is stored as it is.
  set.setSequenceParameterSetFlag(flagOr(record.getSequenceParameterSetFlag(), intra ? inEveryAccessUnit : inEveryGOP));
  set.setPictureParameterSetFlag(flagOr(record.getPictureParameterSetFlag(), inEveryAccessUnit));
}

void fillAVC(const QormMasterMetadata& record, AVCVideoSubDescriptor& set) {
  setNALStreamProperties(record, set);
  set.setBPictureCount(record.getBPictureCount());
  // AVC keeps only the low byte of the constraint, whereas HEVC below takes the value unnarrowed.
  set.setProfileConstraint(static_cast<std::uint8_t>(record.getProfileConstraint()));
}

void fillHEVC(const QormMasterMetadata& record, HEVCVideoSubDescriptor& set) {
  setNALStreamProperties(record, set);
  set.setMaxBPictureCount(record.getBPictureCount());
  set.setProfileConstraint(record.getProfileConstraint());
  set.setVideoParameterSetFlag(record.getVideoParameterSetFlag());
  set.setTier(record.getTier());
  set.setCTUSize(record.getCTUSize());
  // The record holds a number here, and any value but 0 counts as true.
  set.setTileUniformSpacingFlag(record.getTileUniformSpacingFlag() != 0);
  set.setTileColumnsMinus1(record.getTileColumnsMinus1());
  set.setTileRowsMinus1(record.getTileRowsMinus1());
  set.setTileHeightMinus1(record.getTileHeightMinus1());
  set.setTileWidthMinus1(record.getTileWidthMinus1());
}

// Attaches a new, still empty set and returns it to be filled. The reference outlives the local
// pointer because the descriptor keeps the set.
template <class Set>
Set& addSubDescriptor(const ModelPlan& plan, PictureDescriptor& descriptor) {
  const auto set = plan.create<Set>();
  descriptor.addGenericSubDescriptor(set);
  return *set;
}

}  // namespace

// Expects a descriptor of MPEG-family video: whatever is not AVC, HEVC or an `MPEGVideoDescriptor`
// is described as MPEG-4.
void describeMPEGCoding(const ModelPlan& plan, std::uint16_t profileAndLevel, PictureDescriptor& descriptor) {
  if (plan.describesAVCAsMPEG) return;  // the coding label says it all
  // AVC and HEVC are told by the picture format before the descriptor's type is looked at, so they
  // get their sub-descriptor whatever class the descriptor has.
  if (plan.pictureFormat == QormPictureFormat::AVC) {
    fillAVC(plan.record, addSubDescriptor<AVCVideoSubDescriptor>(plan, descriptor));
  } else if (plan.pictureFormat == QormPictureFormat::HEVC) {
    fillHEVC(plan.record, addSubDescriptor<HEVCVideoSubDescriptor>(plan, descriptor));
  } else if (auto* mpeg = dynamic_cast<MPEGVideoDescriptor*>(&descriptor)) {
    fillMPEG(plan.record, profileAndLevel, *mpeg);
  } else {
    fillMPEG4(plan.record, profileAndLevel, addSubDescriptor<MPEG4VideoSubDescriptor>(plan, descriptor));
  }
}

}  // namespace qorm
