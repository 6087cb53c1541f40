#pragma once

#include <cstdint>

#include "product/metadata/build/plan.hpp"

namespace qorm {

/// A picture's values: those that the record gives, and the format's defaults for the rest.
struct PictureValues {
  QormPictureSize displaySize;
  QormPictureSize storedSize;
  MXFRational aspectRatio;
  QormVideoLineMap lineMap;
  std::uint16_t profileAndLevel = 0;
  KLVKey coding;

  // Raw pictures have none of these.
  QormSubsampling subsampling;
  std::uint32_t componentDepth = 0;
  std::uint8_t signalStandard = 0;
};

/// For every format but D-10 and DV, whose container label settles these values.
/// @throws util::assertion_failure if the format does not allow a value, or has no default for a missing one.
PictureValues derivePictureValues(const ModelPlan& plan);

}  // namespace qorm
