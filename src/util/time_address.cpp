/*
 * Packs a time of day with sub-frame and drop-frame flag into four bytes and reads it back. Tables
 * say which bits belong to which part, and getters and setters go through shared masking helpers,
 * so that writing one part leaves the others alone. An edit rate is first split into a base rate,
 * which decides where the sub-frame's bits lie, and a multiplier, which decides how many of them
 * count. The coder joins this packing to a calculator that turns frame counts into labels and
 * back.
 */
#include "util/time_address.hpp"

#include <bit>
#include <limits>

namespace qorm {
namespace {

/// Where the two digits of a field lie.
struct Field {
  std::size_t byte;
  std::uint8_t digitMask;
  // The first value whose tens digit is refused. It is no check of the time itself: 75 seconds
  // still pass.
  unsigned limit;
};

constexpr Field framesField{0, 0x3F, 40};
constexpr Field secondsField{1, 0x7F, 80};
constexpr Field minutesField{2, 0x7F, 80};
constexpr Field hoursField{3, 0x3F, 30};

struct Flag {
  std::size_t byte;
  std::uint8_t mask;
};

constexpr Flag dropFrameFlag{0, 0x40};

/// The flags that hold the sub-frame, lowest bit first.
using SubFrameFlags = std::array<Flag, 5>;

// Sub-frame 1 sets the top bit of byte 3 at 25, but that of byte 1 at 24 and 30. The tables are
// static, so the returned reference stays valid.
const SubFrameFlags& subFrameFlags(TimecodeBase base) {
  static constexpr SubFrameFlags at25{{{3, 0x80}, {0, 0x80}, {1, 0x80}, {3, 0x40}, {2, 0x80}}};
  static constexpr SubFrameFlags at24Or30{{{1, 0x80}, {0, 0x80}, {2, 0x80}, {3, 0x40}, {3, 0x80}}};
  return base == TimecodeBase::frames25 ? at25 : at24Or30;
}

// Masks the flags off and joins the digits: a frames byte of 0xE9 leaves 0x29, which gives 29.
std::uint8_t get(const TimeAddress& address, Field field) {
  const auto digits = address[field.byte] & field.digitMask;
  util::assert_true(digits % 16 <= 9, "valid timecode decimal units");
  return static_cast<std::uint8_t>(digits / 16 * 10 + digits % 16);
}

// The check comes before the write, so a refused value leaves the address untouched. Writing 29 to
// a frames byte of 0xC0 keeps both flags and gives 0xE9.
TimeAddress& set(TimeAddress& address, Field field, std::uint8_t value) {
  util::assert_true(value < field.limit, "valid timecode tens");
  auto& byte = address[field.byte];
  byte = static_cast<std::uint8_t>((byte & ~field.digitMask) | (value / 10 * 16 + value % 10));
  return address;
}

bool get(const TimeAddress& address, Flag flag) { return (address[flag.byte] & flag.mask) != 0; }

TimeAddress& set(TimeAddress& address, Flag flag, bool value) {
  auto& byte = address[flag.byte];
  byte = static_cast<std::uint8_t>(value ? byte | flag.mask : byte & ~flag.mask);
  return address;
}

std::string twoDigits(std::uint8_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::uint16_t getRoundedTimecodeBase(const MXFRational& editRate) {
  util::assert_true(editRate.denominator != 0, "rounded timecode base non-zero edit rate denominator");
  return static_cast<std::uint16_t>(getRoundedFrameRate(editRate));
}

// Tries the larger rates first, so 120 becomes 30 times 4 and not 24 times 5. 60000/1001 rounds up
// to 60 and gives 30 with multiplier 2. On failure `multiplier` keeps its old value.
std::uint16_t getTimecodeRateAndMultiplier(const MXFRational& editRate, std::uint8_t& multiplier) {
  const auto base = getRoundedTimecodeBase(editRate);
  for (const auto rate : std::array<std::uint16_t, 3>{30, 25, 24}) {
    if (base % rate != 0) continue;
    // The base keeps only the low 16 bits of the rate, and the multiplier 8 bits of the quotient.
    util::assert_true(base == getRoundedFrameRate(editRate) && base / rate <= std::numeric_limits<std::uint8_t>::max(),
                      "valid frame rate and multiplier");
    multiplier = static_cast<std::uint8_t>(base / rate);
    return rate;
  }
  // The misspelling is part of the message that clients match on.
  util::fail_assertion("valid roundedTiemcodeBase");
}

TimecodeBase toTimecodeBase(std::uint32_t rate) {
  if (rate == 30) return TimecodeBase::frames30;
  if (rate == 25) return TimecodeBase::frames25;
  util::assert_true(rate == 24, "valid rounded timecode base");
  return TimecodeBase::frames24;
}

std::uint8_t getTimecodeHours(const TimeAddress& address) { return get(address, hoursField); }
std::uint8_t getTimecodeMinutes(const TimeAddress& address) { return get(address, minutesField); }
std::uint8_t getTimecodeSeconds(const TimeAddress& address) { return get(address, secondsField); }
std::uint8_t getTimecodeFrames(const TimeAddress& address) { return get(address, framesField); }

TimeAddress& setTimecodeHours(TimeAddress& address, std::uint8_t hours) { return set(address, hoursField, hours); }
TimeAddress& setTimecodeMinutes(TimeAddress& address, std::uint8_t minutes) {
  return set(address, minutesField, minutes);
}
TimeAddress& setTimecodeSeconds(TimeAddress& address, std::uint8_t seconds) {
  return set(address, secondsField, seconds);
}
TimeAddress& setTimecodeFrames(TimeAddress& address, std::uint8_t frames) { return set(address, framesField, frames); }

bool getTimecodeDropFrame(const TimeAddress& address) { return get(address, dropFrameFlag); }
TimeAddress& setTimecodeDropFrame(TimeAddress& address, bool dropFrame) {
  return set(address, dropFrameFlag, dropFrame);
}

// A flag counts only if the multiplier is at least twice the flag's value: multiplier 4 reads bits
// 0 and 1, multiplier 1 none. The size test keeps multipliers of 64 and more inside the table.
std::uint8_t getTimecodeSubFrames(const TimeAddress& address, TimecodeBase base, std::uint8_t multiplier) {
  const auto& flags = subFrameFlags(base);
  unsigned subFrame = 0;
  for (unsigned bit = 0; bit < flags.size() && multiplier >= 2U << bit; ++bit) {
    if (get(address, flags[bit])) subFrame |= 1U << bit;
  }
  return static_cast<std::uint8_t>(subFrame);
}

TimeAddress& setTimecodeSubFrames(TimeAddress& address, TimecodeBase base, std::uint8_t subFrame,
                                  std::uint8_t multiplier) {
  const auto& flags = subFrameFlags(base);
  util::assert_true(subFrame < multiplier && multiplier <= 1U << flags.size(), "valid timecode sub frames");
  // The assertion above also keeps this loop inside the table, as 32 stops after bit 4. Flags
  // beyond the multiplier's bits keep their old state.
  for (unsigned bit = 0; multiplier >= 2U << bit; ++bit) set(address, flags[bit], (subFrame & 1U << bit) != 0);
  return address;
}

// With multiplier 2 the separator tells the pair apart: sub-frame 0 gives 01:00:00.12 and
// sub-frame 1 gives 01:00:00:12, or ',' and ';' for drop-frame. Larger multipliers append the
// sub-frame, as in 01:00:00:12.03.
std::string formatTimecodeFields(std::uint8_t hours, std::uint8_t minutes, std::uint8_t seconds, std::uint8_t frames,
                                 std::uint8_t subFrame, bool dropFrame, std::uint8_t multiplier) {
  const bool firstOfPair = multiplier == 2 && subFrame == 0;
  const char separator = dropFrame ? (firstOfPair ? ',' : ';') : (firstOfPair ? '.' : ':');
  auto text = twoDigits(hours) + ':' + twoDigits(minutes) + ':' + twoDigits(seconds) + separator + twoDigits(frames);
  if (multiplier > 2) text += '.' + twoDigits(subFrame);
  return text;
}

std::string getTimecodeText(const TimeAddress& address, const MXFRational& editRate) {
  std::uint8_t multiplier = 0;
  // This must come first, as the inner call also fills `multiplier`. The drop-frame mark is taken
  // from the address, not from the edit rate.
  const auto base = toTimecodeBase(getTimecodeRateAndMultiplier(editRate, multiplier));
  return formatTimecodeFields(getTimecodeHours(address), getTimecodeMinutes(address), getTimecodeSeconds(address),
                              getTimecodeFrames(address), getTimecodeSubFrames(address, base, multiplier),
                              getTimecodeDropFrame(address), multiplier);
}

// The calculator accepts rates other than 24, 25 and 30; toTimecodeBase refuses those only once a
// sub-frame is read or written.
TimeAddressCoder::TimeAddressCoder(std::uint8_t rate, bool dropFrame, std::uint8_t multiplier)
    : calculator_(createTimecodeCalculator(rate, dropFrame, multiplier)),
      rate_(rate),
      dropFrame_(dropFrame),
      multiplier_(multiplier) {}

TimeAddressCoder TimeAddressCoder::forEditRate(const MXFRational& editRate, bool dropFrame) {
  std::uint8_t multiplier = 0;
  const auto rate = getTimecodeRateAndMultiplier(editRate, multiplier);
  return {static_cast<std::uint8_t>(rate), dropFrame, multiplier};
}

TimeAddress TimeAddressCoder::toTimeAddress(std::int64_t frameCount) const {
  std::uint8_t hours = 0, minutes = 0, seconds = 0, frames = 0, index = 0;
  // Negative counts wrap to the end of the day: at 25 with multiplier 1, -1 becomes 2159999, which
  // is 23:59:59:24.
  const auto inDay = calculator_->normalize(static_cast<std::int32_t>(frameCount));
  calculator_->toTimecode(inDay, hours, minutes, seconds, frames, &index);
  TimeAddress address{};
  setTimecodeHours(address, hours);
  setTimecodeMinutes(address, minutes);
  setTimecodeSeconds(address, seconds);
  setTimecodeFrames(address, frames);
  setTimecodeSubFrames(address, toTimecodeBase(rate_), index, multiplier_);
  return setTimecodeDropFrame(address, dropFrame_);
}

std::uint32_t TimeAddressCoder::toFrameCount(const TimeAddress& address) const {
  const auto hours = getTimecodeHours(address);
  const auto minutes = getTimecodeMinutes(address);
  const auto seconds = getTimecodeSeconds(address);
  const auto frames = getTimecodeFrames(address);
  return calculator_->fromTimecode(hours, minutes, seconds, frames, subFrame(address));
}

// Labels that drop-frame skips lie at second 0 of a minute, which is entered only from the end of
// another second. That step is refused here, so no calculator is needed.
bool TimeAddressCoder::advanceWithinSecond(TimeAddress& address) const {
  if (!std::has_single_bit(multiplier_)) return false;
  // The mask wraps the sub-frame, which needs a power of two: with multiplier 4, 3 goes to (3 + 1)
  // & 3 = 0, and only then does the frame step on.
  const auto index = static_cast<std::uint8_t>(multiplier_ == 1 ? 0 : (subFrame(address) + 1) & (multiplier_ - 1));
  const auto frames = static_cast<std::uint8_t>(get(address, framesField) + (index == 0 ? 1 : 0));
  // Nothing has been written yet, so the caller can fall back on a full conversion of the same
  // address.
  if (frames == rate_) return false;
  set(address, framesField, frames);
  if (multiplier_ != 1) setTimecodeSubFrames(address, toTimecodeBase(rate_), index, multiplier_);
  return true;
}

std::uint8_t TimeAddressCoder::subFrame(const TimeAddress& address) const {
  return getTimecodeSubFrames(address, toTimecodeBase(rate_), multiplier_);
}

}  // namespace qorm
