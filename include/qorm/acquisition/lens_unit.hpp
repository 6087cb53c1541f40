/*
 * Holds the state of a lens as optional properties, with distances and focal lengths in a compact
 * decimal type. `Decimal16` keeps mantissa and exponent apart and checks both whenever they are
 * set, so its `ValueCoder` can pack them into one 16-bit word without loss.
 * `LensUnitMetadataFactory` maps the properties to the items of a set.
 */
#pragma once

#include <cstdint>
#include <string>

#include <qorm/acquisition/object.hpp>

namespace qorm {

/// A mantissa of 12 bits times a power of ten from -8 to 7.
class Decimal16 {
 public:
  static constexpr int mantissaBits = 12;

  constexpr Decimal16() = default;
  /// @throws util::assertion_failure, as the setters do, if a field is out of range.
  constexpr Decimal16(std::uint32_t mantissa, std::int8_t exponent) {
    setMantissa(mantissa);
    setExponent(exponent);
  }

  constexpr std::uint16_t getMantissa() const { return mantissa_; }
  constexpr void setMantissa(std::uint32_t mantissa) {
    // Checked before narrowing, as 65537 would otherwise be stored as 1. The largest mantissa is
    // 4095.
    util::assert_true(mantissa < 1U << mantissaBits, "valid Decimal16 mantissa");
    mantissa_ = static_cast<std::uint16_t>(mantissa);
  }

  constexpr std::int8_t getExponent() const { return exponent_; }
  constexpr void setExponent(std::int8_t exponent) {
    util::assert_true(exponent >= -8 && exponent <= 7, "valid Decimal16 exponent");
    exponent_ = exponent;
  }

  // Compares the fields and not the number: 50 with exponent -1 differs from 500 with exponent -2.
  bool operator==(const Decimal16&) const = default;

 private:
  std::uint16_t mantissa_ = 0;
  std::int8_t exponent_ = -8;
};

template <>
struct util::ValueCoder<Decimal16> {
  static constexpr std::size_t size = 2;
  static Decimal16 read(ByteReader& in) {
    // Read as signed so that the shift below keeps the sign of the exponent. 0xF032 gives mantissa
    // 0x032 = 50 and exponent -1, that is 5.0; an unsigned word would give 15, which `setExponent`
    // rejects.
    const auto word = in.read<std::int16_t>();
    return {static_cast<std::uint32_t>(word & 0x0FFF), static_cast<std::int8_t>(word >> Decimal16::mantissaBits)};
  }
  static void write(Bytes& out, const Decimal16& value) {
    // The exponent fills the upper four bits: -1 gives 0xF000, and mantissa 50 makes it 0xF032.
    externalize(out, static_cast<std::int16_t>(value.getExponent() << Decimal16::mantissaBits | value.getMantissa()));
  }
};

/// The state of the lens. The library interprets no value.
class QORM_EXPORT LensUnitMetadata : public AcquisitionMetadataObject {
  QORM_SET_CLASS(LensUnitMetadata)

  QORM_OPTIONAL(std::uint16_t, IrisInFNumber, irisInFNumber)
  QORM_OPTIONAL(std::uint16_t, IrisInTNumber, irisInTNumber)
  QORM_OPTIONAL(std::uint16_t, IrisRingPosition, irisRingPosition)
  QORM_OPTIONAL(Decimal16, FocusPositionFromImagePlane, focusPositionFromImagePlane)
  QORM_OPTIONAL(Decimal16, FocusPositionFromFrontLensVertex, focusPositionFromFrontLensVertex)
  QORM_OPTIONAL(std::uint16_t, FocusRingPosition, focusRingPosition)
  QORM_OPTIONAL(bool, MacroSetting, macroSetting)
  QORM_OPTIONAL(Decimal16, LensZoom35mmStillCameraEquivalent, lensZoom35mmStillCameraEquivalent)
  QORM_OPTIONAL(Decimal16, LensZoomActualFocalLength, lensZoomActualFocalLength)
  QORM_OPTIONAL(std::uint16_t, ZoomRingPosition, zoomRingPosition)
  QORM_OPTIONAL(std::uint8_t, AnamorphicLensSqueezeRatio, anamorphicLensSqueezeRatio)
  QORM_OPTIONAL(std::uint8_t, OpticalInversion, opticalInversion)
  QORM_OPTIONAL(std::uint16_t, OpticalExtenderMagnification, opticalExtenderMagnification)
  QORM_OPTIONAL(std::string, LensAttributes, lensAttributes)
};

}  // namespace qorm
