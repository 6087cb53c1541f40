#pragma once

#include <cstdint>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>

#include "mxf/descriptors/mpeg_labels.hpp"
#include "mxf/descriptors/picture_codes.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/validation/model/reporter.hpp"

namespace qorm {

/// What several families of rules ask of a picture descriptor.
struct PictureFacts {
  explicit PictureFacts(const PictureDescriptor& described)
      : descriptor(described),
        cdci(as<CDCIPictureDescriptor>(&described)),
        coding(valueOf(described, PictureDescriptor::pictureEssenceCoding).value_or(KLVKey{})),
        displaySize{valueOf(described, PictureDescriptor::displayWidth).value_or(0),
                    valueOf(described, PictureDescriptor::displayHeight).value_or(0)} {}

  bool isFieldBased() const {
    return descriptor.getFrameLayout() >= MXFFrameLayouts::separateFields &&
           descriptor.getFrameLayout() <= MXFFrameLayouts::segmentedFrame;
  }
  bool hasDisplaySize() const { return descriptor.hasDisplayWidth() && descriptor.hasDisplayHeight(); }

  bool isAVC() const { return MXFMPEGLabels::avcFamily.matches(coding); }
  bool isHEVC() const { return MXFMPEGLabels::hevcFamily.matches(coding); }
  /// Level 1 too, which the writer gives profile and level E1h.
  bool isSStP() const { return isMPEG4SStPCoding(coding); }

  const PictureDescriptor& descriptor;
  const CDCIPictureDescriptor* cdci;  ///< Null if the descriptor is of another class.
  KLVKey coding;                      ///< All zero, and so of no family, if absent.
  QormPictureSize displaySize;        ///< 0 for an absent dimension.
};

}  // namespace qorm
