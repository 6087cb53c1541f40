#pragma once

// What building a model and condensing one must agree on.

#include <array>
#include <cstdint>
#include <optional>

#include <qorm/mxf/descriptors/camera.hpp>
#include <qorm/mxf/metadata/sets/rgba_layout.hpp>
#include <qorm/product/metadata/master_metadata.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>

#include "mxf/dm/packages.hpp"
#include "util/arithmetic.hpp"

namespace qorm {

/// The result of a checked sum or difference of edit units.
constexpr std::int64_t requireDuration(const std::optional<std::int64_t>& result) {
  util::assert_true(result, "valid duration");
  return *result;
}

/// The edit units that the essence container holds: the origin, the duration and `beyond` more; unknown if the
/// duration is.
inline std::int64_t storedDuration(const QormMasterMetadata& record, std::int64_t beyond = 0) {
  const auto duration = record.getDuration();
  if (duration == unknownDuration) return unknownDuration;
  const auto end = requireDuration(util::checked_add(record.getOrigin(), duration));
  return requireDuration(util::checked_add(end, beyond));
}

/// Lists are sized by the number of channels, so it needs a bound.
constexpr void checkChannelCount(std::uint64_t channels) {
  util::assert_true(channels <= 0xFFFF, "valid audioChannels count");
}

/// An element key has one byte for the count.
constexpr void checkSoundTrackCount(std::uint32_t tracks) {
  util::assert_true(tracks <= 0xFF, "valid audio track count");
}

inline constexpr std::uint32_t aLawChannelsPerTrack = 2;

constexpr bool isHalfHeight(const QormPictureSize& sampledSize, bool progressive) {
  return sampledSize.height == (progressive ? 540 : 270);
}

/// Green, blue and red, or Y, Z and X.
constexpr RGBALayout makePixelLayout(bool isXYZ, std::uint8_t depth) {
  if (isXYZ) return {{{{0xD9, depth}, {0xDA, depth}, {0xD8, depth}}}};
  return {{{{'G', depth}, {'B', depth}, {'R', depth}}}};
}

inline constexpr std::array lutProperties{
    BrevanLookControlSubDescriptor::lutData1, BrevanLookControlSubDescriptor::lutData2,
    BrevanLookControlSubDescriptor::lutData3, BrevanLookControlSubDescriptor::lutData4,
    BrevanLookControlSubDescriptor::lutData5, BrevanLookControlSubDescriptor::lutData6,
    BrevanLookControlSubDescriptor::lutData7, BrevanLookControlSubDescriptor::lutData8,
};

}  // namespace qorm
