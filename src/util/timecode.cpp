/*
 * Converts between running frame counts and labels of hours, minutes, seconds and frames. One
 * calculator does the arithmetic for both ways of counting, as regular counting is drop-frame
 * counting that skips no labels. The factories check the rate and choose the calculator, and its
 * constructor refuses a day too long for 32 bits, which the later arithmetic relies on. Counts are
 * in sub-frames, so they are divided by the multiplier before a label is worked out.
 */
#include <algorithm>
#include <limits>
#include <stdexcept>

#include <qorm/util/timecode.hpp>

namespace qorm {
namespace {

void require(bool holds, const char* condition) {
  if (!holds) throw std::runtime_error(condition);
}

/// Counts in blocks of ten minutes, in which every minute but the first skips its first `dropPerMinute` labels.
class BlockCalculator : public TimecodeCalculator {
 public:
  // At 30 with 2 labels dropped, a minute has 1798 frames and a block 10 * 1798 + 2 = 17982, since
  // the first minute keeps all its 1800.
  BlockCalculator(std::uint32_t rate, std::uint32_t multiplier, std::uint32_t dropPerMinute)
      : rate_(rate),
        multiplier_(std::max(multiplier, 1U)),
        dropPerMinute_(dropPerMinute),
        framesPerMinute_(60 * rate - dropPerMinute),
        framesPer10Minutes_(10 * framesPerMinute_ + dropPerMinute) {
    // Every count of a day, and so every label's, must fit the 32 bits of a frame count.
    require(std::uint64_t{24} * 6 * framesPer10Minutes_ * multiplier_ <= std::numeric_limits<std::uint32_t>::max(),
            "valid frame rate and multiplier");
  }

  // Taking off the first minute's extra frames makes the ten minutes equally long for the
  // division. At 30 drop-frame with multiplier 1, count 1800 gives minute (1800 - 2) / 1798 = 1
  // and label 1800 - 1798 = 2, so 00:01:00;02. The hour is not wrapped at 24, so counts must be
  // normalized first.
  void toTimecode(std::uint32_t frameCount, std::uint8_t& hours, std::uint8_t& minutes, std::uint8_t& seconds,
                  std::uint8_t& frames, std::uint8_t* subFrame) const override {
    const auto block = frameCount / multiplier_ / framesPer10Minutes_;
    const auto inBlock = frameCount / multiplier_ % framesPer10Minutes_;
    // For the first counts of a block the unsigned subtraction would wrap.
    const auto minute = inBlock < dropPerMinute_ ? 0 : (inBlock - dropPerMinute_) / framesPerMinute_;
    const auto label = inBlock - minute * framesPerMinute_;
    hours = static_cast<std::uint8_t>(block / 6);
    minutes = static_cast<std::uint8_t>(block % 6 * 10 + minute);
    seconds = static_cast<std::uint8_t>(label / rate_);
    frames = static_cast<std::uint8_t>(label % rate_);
    if (subFrame) *subFrame = static_cast<std::uint8_t>(frameCount % multiplier_);
  }

  std::uint32_t fromTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                             std::uint8_t subFrame) const override {
    require(isWellFormedTimecode(hours, minutes, seconds, frames, subFrame), "valid timecode");
    const auto block = hours * 6U + minutes / 10U;
    // A skipped label is accepted and stands for the first one that exists: 00:01:00;00 and
    // 00:01:00;01 give the same count as 00:01:00;02.
    const auto label = isSkipped(minutes, seconds, frames) ? dropPerMinute_ : seconds * rate_ + frames;
    return (block * framesPer10Minutes_ + minutes % 10U * framesPerMinute_ + label) * multiplier_ + subFrame;
  }

  bool isValidTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                       std::uint8_t subFrame) const override {
    return isWellFormedTimecode(hours, minutes, seconds, frames, subFrame) && !isSkipped(minutes, seconds, frames);
  }

  bool isWellFormedTimecode(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                            std::uint8_t subFrame) const override {
    return hours < 24 && minutes < 60 && seconds < 60 && frames < rate_ && subFrame < multiplier_;
  }

  std::uint32_t normalize(std::int32_t frameCount) const override {
    // The day must be signed, or a negative count would be converted to a large positive one
    // before the remainder is taken.
    const std::int64_t day = getFramesPerDay();
    const auto inDay = frameCount % day;
    return static_cast<std::uint32_t>(inDay < 0 ? inDay + day : inDay);
  }

  std::uint32_t getFramesPerDay() const override { return 24 * 6 * framesPer10Minutes_ * multiplier_; }

 private:
  bool isSkipped(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames) const {
    return minutes % 10 != 0 && seconds == 0 && frames < dropPerMinute_;
  }

  // The constructor's initializers build on earlier members, so this order of declaration must
  // stay.
  std::uint32_t rate_;
  std::uint32_t multiplier_;
  std::uint32_t dropPerMinute_;
  std::uint32_t framesPerMinute_;  ///< Of a minute that skips labels.
  std::uint32_t framesPer10Minutes_;
};

struct RegularTimecodeCalculator final : BlockCalculator {
  RegularTimecodeCalculator(std::uint8_t rate, std::uint8_t multiplier) : BlockCalculator(rate, multiplier, 0) {}
};

// Skips 2 labels a minute at 30 and 4 at 60.
struct NTSCDropFrameCalculator final : BlockCalculator {
  NTSCDropFrameCalculator(std::uint8_t rate, std::uint8_t multiplier) : BlockCalculator(rate, multiplier, rate / 15U) {}
};

// True for 30000/1001 and whole multiples such as 60000/1001, but not for 24000/1001. The test of
// the denominator must precede the last division, which it keeps from dividing by zero.
bool isNTSCRate(std::int64_t numerator, std::int64_t denominator) {
  return numerator % 30000 == 0 && denominator % 1001 == 0 && (numerator / 30000) % (denominator / 1001) == 0;
}

}  // namespace

TimecodeCalculator::~TimecodeCalculator() = default;

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::uint8_t rate, bool dropFrame,
                                                             std::uint8_t multiplier) {
  require(rate != 0, "non-zero frame rate");
  if (!dropFrame) return std::make_shared<RegularTimecodeCalculator>(rate, multiplier);
  require(rate % 30 == 0, "valid drop frame rate");
  return std::make_shared<NTSCDropFrameCalculator>(rate, multiplier);
}

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::uint8_t rate, bool dropFrame, bool doubleRate) {
  return createTimecodeCalculator(rate, dropFrame, static_cast<std::uint8_t>(doubleRate ? 2 : 1));
}

std::shared_ptr<TimecodeCalculator> createTimecodeCalculator(std::int32_t numerator, std::int32_t denominator) {
  require(denominator != 0, "non-zero frame rate denominator");
  require(numerator != 0, "non-zero frame rate");
  require((numerator < 0) == (denominator < 0), "positive frame rate");
  const std::int64_t n = numerator;
  const std::int64_t d = denominator;
  const bool dropFrame = n % d != 0 && isNTSCRate(n, d);
  // 30000/1001 gives 30000 * 1001 / (1001 * 1000) = 30; other rates round to the nearest, so
  // 24000/1001 gives 24. A rate such as 1/3 rounds to 0, which the factory called below refuses.
  const auto rate = dropFrame ? n * 1001 / (d * 1000) : (n + d / 2) / d;
  require(rate <= std::numeric_limits<std::uint8_t>::max(), "valid frame rate");
  return createTimecodeCalculator(static_cast<std::uint8_t>(rate), dropFrame, false);
}

}  // namespace qorm
