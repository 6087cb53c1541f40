#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include <qorm/mxf/body/system/sdticp.hpp>

namespace qorm {

inline constexpr std::size_t ltcSize = 16;

/// The SMPTE ST 12 timecode stamp for the LTC of a realtime-metadata sample, which counts in binary and at the full
/// frame rate.
/// @throws util::assertion_failure if a field does not fit, or halving the rate does not lead to 24, 25 or 30.
/// @throws boost::numeric::positive_overflow if the frame does not even fit a byte.
MXFSDTICPSystemMetadata::Stamp toUserStamp(std::span<const std::uint8_t, ltcSize> bytes);

}  // namespace qorm
