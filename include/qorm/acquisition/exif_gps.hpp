/*
 * Describes a GPS fix with fractions and triples that are stored exactly as given. Each of the two
 * templates has a matching `ValueCoder`, which codes its members one after another through the
 * coder of `T`, so they nest: a `GPSTriple` is a triple of fractions of 32-bit numbers. The
 * metadata class only declares optional properties of these types, and `ExifGPSMetadataFactory`
 * maps them to the items of a set.
 */
#pragma once

#include <cstdint>
#include <string>

#include <qorm/acquisition/object.hpp>

namespace qorm {

/// A fraction that is never reduced or checked: unlike `MXFRational`, 2/4 does not equal 1/2.
template <class T>
struct BrevanRational {
  T numerator{};
  // Zero by default, so a default fraction is 0/0; test it before dividing.
  T denominator{};

  bool operator==(const BrevanRational&) const = default;
};

/// Three values, coded one after another with no count.
template <class T>
struct BrevanTriple {
  T first{};
  T second{};
  T third{};

  bool operator==(const BrevanTriple&) const = default;
};

template <class T>
struct util::ValueCoder<BrevanRational<T>> {
  // For 32-bit numbers 2 * 4 = 8 bytes.
  static constexpr std::size_t size = 2 * ValueCoder<T>::size;
  // The braces matter: they guarantee evaluation from left to right, so the numerator is read
  // first. Function arguments in parentheses would have no fixed order.
  static BrevanRational<T> read(ByteReader& in) { return {in.read<T>(), in.read<T>()}; }
  static void write(Bytes& out, const BrevanRational<T>& value) {
    externalize_all(out, value.numerator, value.denominator);
  }
};

template <class T>
struct util::ValueCoder<BrevanTriple<T>> {
  // A `GPSTriple` takes 3 * 8 = 24 bytes.
  static constexpr std::size_t size = 3 * ValueCoder<T>::size;
  static BrevanTriple<T> read(ByteReader& in) { return {in.read<T>(), in.read<T>(), in.read<T>()}; }
  static void write(Bytes& out, const BrevanTriple<T>& value) {
    // Must keep the order in which `read` takes the values.
    externalize_all(out, value.first, value.second, value.third);
  }
};

using GPSRational = BrevanRational<std::uint32_t>;
/// Degrees or hours, then minutes and seconds.
using GPSTriple = BrevanTriple<GPSRational>;

/// A GPS fix, in the attributes and types of Exif. The library interprets no value.
class QORM_EXPORT ExifGPSMetadata : public AcquisitionMetadataObject {
  // A value and its reference are set independently, and nothing here demands that both are
  // present.
  QORM_SET_CLASS(ExifGPSMetadata)

  QORM_OPTIONAL(std::uint16_t, FreshnessOfGPSData, freshnessOfGPSData)
  QORM_OPTIONAL(std::uint32_t, GPSVersionID, gpsVersionID)
  QORM_OPTIONAL(std::uint8_t, GPSLatitudeRef, gpsLatitudeRef)
  QORM_OPTIONAL(GPSTriple, GPSLatitude, gpsLatitude)
  QORM_OPTIONAL(std::uint8_t, GPSLongitudeRef, gpsLongitudeRef)
  QORM_OPTIONAL(GPSTriple, GPSLongitude, gpsLongitude)
  QORM_OPTIONAL(std::uint8_t, GPSAltitudeRef, gpsAltitudeRef)
  QORM_OPTIONAL(GPSRational, GPSAltitude, gpsAltitude)
  QORM_OPTIONAL(GPSTriple, GPSTimeStamp, gpsTimeStamp)
  QORM_OPTIONAL(std::string, GPSSatellites, gpsSatellites)
  QORM_OPTIONAL(std::uint8_t, GPSStatus, gpsStatus)
  QORM_OPTIONAL(std::uint8_t, GPSMeasureMode, gpsMeasureMode)
  QORM_OPTIONAL(GPSRational, GPSDOP, gpsDOP)
  QORM_OPTIONAL(std::uint8_t, GPSSpeedRef, gpsSpeedRef)
  QORM_OPTIONAL(GPSRational, GPSSpeed, gpsSpeed)
  QORM_OPTIONAL(std::uint8_t, GPSTrackRef, gpsTrackRef)
  QORM_OPTIONAL(GPSRational, GPSTrack, gpsTrack)
  QORM_OPTIONAL(std::uint8_t, GPSImageDirectionRef, gpsImageDirectionRef)
  QORM_OPTIONAL(GPSRational, GPSImageDirection, gpsImageDirection)
  QORM_OPTIONAL(std::string, GPSMapDatum, gpsMapDatum)
  QORM_OPTIONAL(std::string, GPSDateStamp, gpsDateStamp)
  QORM_OPTIONAL(std::uint16_t, GPSDifferential, gpsDifferential)
};

}  // namespace qorm
