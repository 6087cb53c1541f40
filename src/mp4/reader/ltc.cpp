/*
 * Turns a 16-byte timecode sample into a user stamp in one pass: `LTC` splits the bytes into
 * fields, `flagsOf` begins an address with the flag bits alone, the digits are then set into it,
 * and the binary groups join it in the stamp. Frame counts above 30 a second are split into frame
 * and sub-frame.
 */
#include "mp4/reader/ltc.hpp"

#include <algorithm>

#include <boost/numeric/conversion/cast.hpp>

#include "product/metadata/user_stamps.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

struct LTC {
  // The bits of `flags`.
  static constexpr std::uint8_t highSubFrameBit = 0x80, colourFrameBit = 0x40, layoutBit = 0x20, dropFrameBit = 0x01;

  // The fold reads its arguments from left to right, so their order is the sample's layout: 8
  // bytes up to `rate`, one skipped, 3 of flags and 4 of binary groups make `ltcSize`.
  explicit LTC(util::ByteReader in) {
    const auto readAll = [&](auto&... fields) { (util::read_big_endian(in, fields), ...); };
    readAll(flags, hours, minutes, seconds, frame, rate);
    in.skip(1);
    readAll(secondsFlag, minutesFlag, hoursFlags, binaryGroups);
  }

  bool has(std::uint8_t bit) const { return (flags & bit) != 0; }

  std::uint8_t flags{}, hours{}, minutes{}, seconds{};
  std::uint16_t frame{}, rate{};
  std::uint8_t secondsFlag{}, minutesFlag{}, hoursFlags{};  ///< In the highest bits.
  std::array<std::uint8_t, 4> binaryGroups{};
};

/// An address with the flags of `ltc` and no digits.
TimeAddress flagsOf(const LTC& ltc) {
  constexpr std::uint8_t bit7 = 0x80, bit6 = 0x40;
  const auto move = [](std::uint8_t byte, std::uint8_t from, std::uint8_t to) {
    return (byte & from) != 0 ? to : std::uint8_t{0};
  };
  TimeAddress address{};
  auto& [frames, seconds, minutes, hours] = address;
  frames = move(ltc.flags, LTC::colourFrameBit, bit7);
  minutes = move(ltc.minutesFlag, bit7, bit7);
  hours = move(ltc.hoursFlags, bit7, bit6);
  // Set, bit 7 of `secondsFlag` goes to the seconds; clear, bit 6 of `hoursFlags` goes to bit 7 of
  // the hours. The other flag is dropped.
  if (ltc.has(LTC::layoutBit)) {
    seconds = move(ltc.secondsFlag, bit7, bit7);
  } else {
    hours |= move(ltc.hoursFlags, bit6, bit7);
  }
  return setTimecodeDropFrame(address, ltc.has(LTC::dropFrameBit));
}

void setFrameAndSubFrame(TimeAddress& address, const LTC& ltc) {
  constexpr std::uint32_t highestTimecodeRate = 30;
  std::uint32_t rate = ltc.rate;
  std::uint32_t multiplier = 1;
  // A rate of 120 is halved to 30 with a multiplier of 4, so frame 101 becomes frame 25 and
  // sub-frame 1, or 5 with the high bit.
  for (; rate > highestTimecodeRate; rate /= 2) multiplier *= 2;
  const auto subFrame = (ltc.has(LTC::highSubFrameBit) ? multiplier : 0) + ltc.frame % multiplier;
  setTimecodeFrames(address, boost::numeric_cast<std::uint8_t>(ltc.frame / multiplier));

  // What is too large for a byte must stay too large for the sub-frame flags.
  const auto saturated = [](std::uint32_t value) { return static_cast<std::uint8_t>(std::min(value, 0xFFU)); };
  // A rate of 65535 gives a multiplier of 4096, which a plain cast would turn into 0.
  setTimecodeSubFrames(address, toTimecodeBase(rate), saturated(subFrame), saturated(multiplier));
}

}  // namespace

MXFSDTICPSystemMetadata::Stamp toUserStamp(std::span<const std::uint8_t, ltcSize> bytes) {
  const LTC ltc{util::ByteReader(bytes)};
  auto address = flagsOf(ltc);
  setTimecodeHours(address, ltc.hours);
  setTimecodeMinutes(address, ltc.minutes);
  setTimecodeSeconds(address, ltc.seconds);
  setFrameAndSubFrame(address, ltc);
  return makeTimecodeStamp(address, ltc.binaryGroups);
}

}  // namespace qorm
