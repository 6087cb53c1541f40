/*
 * Models picture essence in three classes: a general one that holds geometry, timing of fields and
 * coding labels, and two that add the component details of colour-difference and RGBA pictures.
 * All inherit the sample rate, container label and locators from `FileDescriptor`. The macros
 * declare the properties, and those declared optional can be absent, which differs from being
 * zero. Nothing here checks one value against another, so callers must keep sizes, offsets and
 * levels consistent.
 */
#pragma once

#include <cstdint>
#include <vector>

#include <qorm/mxf/metadata/sets/descriptor.hpp>
#include <qorm/mxf/metadata/sets/rgba_layout.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

/// Describes picture essence.
class QORM_EXPORT PictureDescriptor : public FileDescriptor {
  // Stored size may exceed what is shown: progressive 1080-line pictures coded in blocks of 16
  // lines are stored as 68 × 16 = 1088 lines, with a DisplayHeight of 1080. AspectRatio is that of
  // the whole image, not of a pixel: 720 × 576 shown at 16:9 gives pixels of (16 × 576) / (9 ×
  // 720) = 64:45.
  QORM_SET_CLASS(PictureDescriptor)

  QORM_OPTIONAL(std::uint8_t, SignalStandard, signalStandard)
  QORM_REQUIRED(std::uint8_t, FrameLayout, frameLayout, 0xFF)
  QORM_REQUIRED(std::uint32_t, StoredWidth, storedWidth)
  QORM_REQUIRED(std::uint32_t, StoredHeight, storedHeight)
  QORM_OPTIONAL(std::int32_t, StoredF2Offset, storedF2Offset)
  QORM_OPTIONAL(std::uint32_t, SampledWidth, sampledWidth)
  QORM_OPTIONAL(std::uint32_t, SampledHeight, sampledHeight)
  QORM_OPTIONAL(std::int32_t, SampledXOffset, sampledXOffset)
  QORM_OPTIONAL(std::int32_t, SampledYOffset, sampledYOffset)
  QORM_OPTIONAL(std::uint32_t, DisplayHeight, displayHeight)
  QORM_OPTIONAL(std::uint32_t, DisplayWidth, displayWidth)
  QORM_OPTIONAL(std::int32_t, DisplayXOffset, displayXOffset)
  QORM_OPTIONAL(std::int32_t, DisplayYOffset, displayYOffset)
  QORM_OPTIONAL(std::uint32_t, ActiveHeight, activeHeight)
  QORM_OPTIONAL(std::uint32_t, ActiveWidth, activeWidth)
  QORM_OPTIONAL(std::int32_t, ActiveXOffset, activeXOffset)
  QORM_OPTIONAL(std::int32_t, ActiveYOffset, activeYOffset)
  QORM_OPTIONAL(std::int32_t, DisplayF2Offset, displayF2Offset)
  QORM_REQUIRED(MXFRational, AspectRatio, aspectRatio)
  QORM_OPTIONAL(std::uint8_t, ActiveFormatDescriptor, activeFormatDescriptor)
  QORM_REQUIRED(std::vector<std::int32_t>, VideoLineMap, videoLineMap, 0, 0)
  QORM_OPTIONAL(std::uint8_t, AlphaTransparency, alphaTransparency)
  QORM_OPTIONAL(KLVKey, CaptureGamma, captureGamma)
  QORM_OPTIONAL(std::uint32_t, ImageAlignmentOffset, imageAlignmentOffset)
  QORM_OPTIONAL(std::uint32_t, ImageStartOffset, imageStartOffset)
  QORM_OPTIONAL(std::uint32_t, ImageEndOffset, imageEndOffset)
  QORM_OPTIONAL(std::uint8_t, FieldDominance, fieldDominance)
  QORM_OPTIONAL(KLVKey, PictureEssenceCoding, pictureEssenceCoding)
  QORM_OPTIONAL(KLVKey, CodingEquations, codingEquations)
  QORM_OPTIONAL(KLVKey, ColourPrimaries, colourPrimaries)
};

/// Pictures of luma and colour-difference components.
class QORM_EXPORT CDCIPictureDescriptor : public PictureDescriptor {
  // Subsampling counts luma samples for each colour-difference sample: 2 across and 1 down is
  // 4:2:2, 2 and 2 is 4:2:0. Reference levels are code values and scale with ComponentDepth, so
  // both must change together: the usual black and white are 16 and 235 at 8 bits, but 64 and 940
  // at 10 bits.
  QORM_SET_CLASS(CDCIPictureDescriptor)

  QORM_REQUIRED(std::uint32_t, ComponentDepth, componentDepth)
  QORM_REQUIRED(std::uint32_t, HorizontalSubsampling, horizontalSubsampling)
  QORM_OPTIONAL(std::uint32_t, VerticalSubsampling, verticalSubsampling)
  QORM_OPTIONAL(std::uint8_t, ColourSiting, colourSiting)
  QORM_OPTIONAL(bool, ReversedByteOrder, reversedByteOrder)
  QORM_OPTIONAL(std::int16_t, PaddingBits, paddingBits)
  QORM_OPTIONAL(std::uint32_t, AlphaSamplingDepth, alphaSamplingDepth)
  QORM_OPTIONAL(std::uint32_t, BlackReferenceLevel, blackReferenceLevel)
  QORM_OPTIONAL(std::uint32_t, WhiteReferenceLevel, whiteReferenceLevel)
  QORM_OPTIONAL(std::uint32_t, ColourRange, colourRange)
};

/// Pictures of red, green, blue and alpha components.
class QORM_EXPORT RGBAPictureDescriptor : public PictureDescriptor {
  // No common component depth exists here, as PixelLayout describes each component. Palette is
  // plain bytes that need PaletteLayout to be read: 256 entries of three 8-bit components take 768
  // bytes.
  QORM_SET_CLASS(RGBAPictureDescriptor)

  QORM_OPTIONAL(std::uint32_t, ComponentMaxReferenceLevel, componentMaxReferenceLevel)
  QORM_OPTIONAL(std::uint32_t, ComponentMinReferenceLevel, componentMinReferenceLevel)
  QORM_OPTIONAL(std::uint32_t, AlphaMaxReferenceLevel, alphaMaxReferenceLevel)
  QORM_OPTIONAL(std::uint32_t, AlphaMinReferenceLevel, alphaMinReferenceLevel)
  QORM_OPTIONAL(std::uint8_t, ScanningDirection, scanningDirection)
  QORM_REQUIRED(RGBALayout, PixelLayout, pixelLayout)
  QORM_OPTIONAL(std::vector<std::uint8_t>, Palette, palette)
  QORM_OPTIONAL(RGBALayout, PaletteLayout, paletteLayout)
};

}  // namespace qorm
