#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include <qorm/util/rational.hpp>
#include <qorm/util/timecode.hpp>

namespace qorm {

/// The edit rate rounded up to a whole number; 0 if its denominator is 0.
constexpr std::int64_t getRoundedFrameRate(const MXFRational& editRate) {
  const std::int64_t denominator = editRate.denominator;
  return denominator == 0 ? 0 : (editRate.numerator + denominator - 1) / denominator;
}

/// The low 16 bits of the edit rate rounded up.
/// @throws util::assertion_failure if the denominator is 0.
std::uint16_t getRoundedTimecodeBase(const MXFRational& editRate);

/// The first of 30, 25 and 24 that divides the rounded edit rate, and the quotient.
/// @throws util::assertion_failure if none does, or if the rate or the quotient does not fit its 16 or 8 bits.
std::uint16_t getTimecodeRateAndMultiplier(const MXFRational& editRate, std::uint8_t& multiplier);

/// The frames, seconds, minutes and hours of SMPTE ST 12: two decimal digits to a byte, with flags above them.
using TimeAddress = std::array<std::uint8_t, 4>;

/// Selects the flag bits that hold the sub-frame.
enum class TimecodeBase { frames30, frames25, frames24 };

/// @throws util::assertion_failure unless `rate` is 24, 25 or 30.
TimecodeBase toTimecodeBase(std::uint32_t rate);

// The getters throw if a units digit is above 9.
std::uint8_t getTimecodeHours(const TimeAddress& address);
std::uint8_t getTimecodeMinutes(const TimeAddress& address);
std::uint8_t getTimecodeSeconds(const TimeAddress& address);
std::uint8_t getTimecodeFrames(const TimeAddress& address);

// The setters keep the flags, and throw if the tens digit does not fit.
TimeAddress& setTimecodeHours(TimeAddress& address, std::uint8_t hours);
TimeAddress& setTimecodeMinutes(TimeAddress& address, std::uint8_t minutes);
TimeAddress& setTimecodeSeconds(TimeAddress& address, std::uint8_t seconds);
TimeAddress& setTimecodeFrames(TimeAddress& address, std::uint8_t frames);

bool getTimecodeDropFrame(const TimeAddress& address);
TimeAddress& setTimecodeDropFrame(TimeAddress& address, bool dropFrame);

/// Only whole powers of two in `multiplier` get a bit, so that 3, 5 and 6 lose the sub-frame's highest one.
std::uint8_t getTimecodeSubFrames(const TimeAddress& address, TimecodeBase base, std::uint8_t multiplier);

/// @throws util::assertion_failure unless `subFrame` < `multiplier` <= 32.
TimeAddress& setTimecodeSubFrames(TimeAddress& address, TimecodeBase base, std::uint8_t subFrame,
                                  std::uint8_t multiplier);

/// The label as messages show it, such as "01:00:00;00".
std::string formatTimecodeFields(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                                 std::uint8_t subFrame, bool dropFrame, std::uint8_t multiplier);
std::string getTimecodeText(const TimeAddress& address, const MXFRational& editRate);

/// Converts between frame counts and the time addresses of one way of counting.
class TimeAddressCoder {
 public:
  /// Both throw what `createTimecodeCalculator` throws.
  TimeAddressCoder(std::uint8_t rate, bool dropFrame, std::uint8_t multiplier);
  static TimeAddressCoder forEditRate(const MXFRational& editRate, bool dropFrame);

  std::uint8_t rate() const { return rate_; }
  std::uint8_t multiplier() const { return multiplier_; }

  /// The address, with its drop-frame flag and sub-frame, of the low 32 bits of `frameCount` reduced to one day.
  TimeAddress toTimeAddress(std::int64_t frameCount) const;

  /// The address's own drop-frame flag plays no role.
  /// @throws util::assertion_failure for a digit that is not decimal, std::runtime_error for a field out of range.
  std::uint32_t toFrameCount(const TimeAddress& address) const;

  std::uint8_t subFrame(const TimeAddress& address) const;

  /// Steps a valid address on by one edit unit, at a fraction of the cost of a conversion. Gives up, and leaves the
  /// address alone, at the end of a second and for a multiplier whose sub-frames the flags cannot all hold.
  bool advanceWithinSecond(TimeAddress& address) const;

 private:
  std::shared_ptr<TimecodeCalculator> calculator_;
  std::uint8_t rate_;
  bool dropFrame_;
  std::uint8_t multiplier_;
};

}  // namespace qorm
