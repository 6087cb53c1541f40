#pragma once

#include <cstdint>

namespace qorm {

/// One sample of the timed-metadata track.
struct MP4EditUnitEntry {
  bool operator==(const MP4EditUnitEntry&) const = default;

  std::uint64_t offset = 0;
  std::uint32_t size = 0;               ///< 0 if the edit unit has no realtime metadata.
  std::uint32_t duration = 0;           ///< In the track's time scale.
  std::uint64_t compositionOffset = 0;  ///< In durations of the first sample that lasts; 0 if none does.
};

}  // namespace qorm
