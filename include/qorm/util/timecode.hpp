#pragma once

#include <cstdint>
#include <memory>

#include <qorm/util/export.hpp>

namespace qorm {

/// Converts between frame counts (edit units since 00:00:00:00) and SMPTE ST 12 labels. At edit rates above the
/// timecode's own, a label stands for `multiplier` edit units, and the sub-frame tells them apart.
class QORM_EXPORT TimecodeCalculator {
 public:
  virtual ~TimecodeCalculator();

  /// Hours are not reduced to a day: `normalize` the count first. `subFrame` may be null.
  virtual void toTimecode(std::uint32_t frameCount, std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds,
                          std::uint8_t& frames, std::uint8_t* subFrame = nullptr) const = 0;

  /// A label that drop-frame counting skips gives the first frame of its minute.
  /// @throws std::runtime_error unless the label is well-formed.
  virtual std::uint32_t fromTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds,
                                     std::uint8_t frames, std::uint8_t subFrame = 0) const = 0;

  /// Whether the label is well-formed and not skipped.
  virtual bool isValidTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                               std::uint8_t subFrame = 0) const = 0;

  /// Whether every field is in its range.
  virtual bool isWellFormedTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                                    std::uint8_t subFrame = 0) const = 0;

  /// The count reduced to one day, never negative.
  virtual std::uint32_t normalize(std::int32_t frameCount) const = 0;

  virtual std::uint32_t getFramesPerDay() const = 0;
};

/// A calculator for `rate` labels a second. A `multiplier` of 0 counts as 1.
/// @throws std::runtime_error if `rate` is 0, or with `dropFrame` no multiple of 30, or if a day holds more frames
/// than a 32-bit count can number (at 255 labels a second, a multiplier above 194).
QORM_EXPORT std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::uint8_t rate, bool dropFrame,
                                                                         std::uint8_t multiplier);

/// As above, with a multiplier of 2 or 1.
QORM_EXPORT std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::uint8_t rate, bool dropFrame,
                                                                         bool doubleRate);

/// A calculator with one label to an edit unit: drop-frame for multiples of 30000/1001, else at the nearest whole rate.
/// @throws std::runtime_error unless that rate is 1 to 255.
QORM_EXPORT std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::int32_t numerator,
                                                                         std::int32_t denominator);

}  // namespace qorm
