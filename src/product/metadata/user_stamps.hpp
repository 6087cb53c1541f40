#pragma once

// The timecode stamps of system items (SMPTE ST 331): a type byte, the time address, then the binary groups.

#include <array>
#include <cstddef>
#include <cstdint>

#include <qorm/mxf/body/system/sdticp.hpp>

#include "util/time_address.hpp"

namespace qorm {

constexpr bool isTimecodeStamp(const MXFSDTICPSystemMetadata::Stamp& stamp) {
  return stamp[0] == MXFSDTICPSystemMetadata::timecodeStampType;
}

/// The stamp's type plays no role.
constexpr TimeAddress getTimeAddress(const MXFSDTICPSystemMetadata::Stamp& stamp) {
  return {stamp[1], stamp[2], stamp[3], stamp[4]};
}

constexpr MXFSDTICPSystemMetadata::Stamp makeTimecodeStamp(const TimeAddress& address,
                                                           const std::array<std::uint8_t, 4>& groups = {}) {
  return {MXFSDTICPSystemMetadata::timecodeStampType,
          address[0],
          address[1],
          address[2],
          address[3],
          groups[0],
          groups[1],
          groups[2],
          groups[3]};
}

/// A proxy system item holds the same eight bytes as one number, the first byte lowest. 0 for a stamp of another type.
constexpr std::uint64_t toProxyTimecode(const MXFSDTICPSystemMetadata::Stamp& stamp) {
  std::uint64_t timecode = 0;
  if (!isTimecodeStamp(stamp)) return timecode;
  for (auto i = sizeof timecode; i > 0; --i) timecode = timecode << 8 | stamp[i];
  return timecode;
}

constexpr MXFSDTICPSystemMetadata::Stamp fromProxyTimecode(std::uint64_t timecode) {
  auto stamp = makeTimecodeStamp({});
  for (std::size_t i = 0; i < sizeof timecode; ++i) stamp[1 + i] = static_cast<std::uint8_t>(timecode >> 8 * i);
  return stamp;
}

}  // namespace qorm
