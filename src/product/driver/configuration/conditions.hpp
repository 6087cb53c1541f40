/*
 * Holds assertion messages as constants, so that the sources checking edit rates and picture
 * formats word them alike.
 */
#pragma once

namespace qorm {

inline constexpr auto masterMetadataIsPresent = "Qorm Driver Configuration master metadata is present";
inline constexpr auto supportedConfigurationFormat = "supported Qorm Driver Configuration essence format";
inline constexpr auto nonZeroEditRate = "non-zero edit rate numerator";

}  // namespace qorm
