#pragma once

#include <cstdint>

#include <qorm/util/rational.hpp>

#include "mp4/reader/sample_durations.hpp"

namespace qorm {

/// What a picture rate must be that the model's rationals can hold.
inline constexpr auto heldPictureRate = "a picture rate that the model can hold";

/// The rate at which the pictures of a track were made, by the rule of docs/mp4.md: where every sample but the last
/// lasts as long as the first, the time scale over that duration, unreduced where its terms fit; else, where the
/// pictures' start times follow a line, the usual rate nearest to its slope within its precision; else, where most
/// pictures last a frame and the others whole frames, the usual rate of that frame; else the simplest fraction within
/// 100 ppm of the mean rate of the samples that last.
/// @throws util::assertion_failure if no sample lasts, or if no rate of 31-bit terms holds the answer.
MXFRational estimatePictureRate(std::uint32_t timeScale, const MP4SampleDurations& durations);

/// `timeScale` over `duration`, as it stands where both fit 31 bits, and otherwise reduced.
/// @throws util::assertion_failure naming `what`, if the reduced terms do not fit either.
MXFRational rateOfTimeScale(std::uint32_t timeScale, std::uint32_t duration, const char* what);

}  // namespace qorm
