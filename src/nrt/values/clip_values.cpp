/*
 * Converts identifiers, time addresses, frame rates and sound values between their binary or
 * rational form and text. Most functions come in pairs, so a change to what one writes has to be
 * matched in the one that reads it. Text that breaks a rule fails an assertion that names the
 * condition, while a few special words and empty strings stand for values that are not given. LTC
 * values pass through TimeAddress, whose bytes they hold in reverse order.
 */
#include "nrt/values/clip_values.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "nrt/values/numbers.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"
#include "util/hex.hpp"
#include "util/lookup.hpp"

namespace qorm::nrt {
namespace {

using namespace MXFSupportedEditRates;

constexpr auto validFormatFps = "valid formatFps";
constexpr auto validCaptureFps = "valid captureFps";
constexpr auto variableRate = "variable";
// Frame rates, although the text of an interlaced rate counts fields.
constexpr MXFRational interlacedRates[] = {fps25, fps29_97, fps30};

// The first byte of the address becomes the lowest of the value: 01 02 03 04 gives 0x04030201. The
// reversal works on a copy.
std::uint32_t toLtcValue(TimeAddress address) {
  std::reverse(address.begin(), address.end());
  return static_cast<std::uint32_t>(util::load_big_endian(address));
}

// The whole of `text` has to be the number; anything left behind it fails.
std::int32_t readCaptureNumber(std::string_view text) {
  const auto value = takeInt32(text, validCaptureFps);
  util::assert_true(text.empty(), validCaptureFps);
  return value;
}

std::int32_t fitting(std::optional<std::int32_t> value) {
  util::assert_true(value, validCaptureFps);
  return *value;
}

/// The decimal number `text` over a power of ten.
MXFRational readDecimalFraction(std::string_view text) {
  // "23.976" becomes 23 x 1000 + 976 over 1000. Zeros at the front of the fraction are kept by the
  // scale, which counts digits: "29.07" is 2907/100.
  const auto point = text.find('.');
  if (point == text.npos) return {readCaptureNumber(text), 1};
  const auto fraction = text.substr(point + 1);
  const auto scale = powerOf10(fraction.size());
  // Leaves room for nine decimal places at most, as 10^9 is the largest power of ten in 32 bits.
  util::assert_true(std::in_range<std::int32_t>(scale), validCaptureFps);
  // Multiplied in 64 bits, so that only the checked addition has to find out whether the sum fits.
  const auto whole = readCaptureNumber(text.substr(0, point)) * static_cast<std::int64_t>(scale);
  return {fitting(util::checked_add<std::int32_t>(whole, readCaptureNumber(fraction))),
          static_cast<std::int32_t>(scale)};
}

std::string formatAES3AudioCodec(std::uint32_t quantizationBits, const AES3ChannelStatusData& status) {
  util::assert_true(quantizationBits == 16 || quantizationBits == 24, "valid AES3 audioCodec");
  return (status.bytes[0] & AES3ChannelStatusData::nonAudio ? "NonLPCM" : "LPCM") + std::to_string(quantizationBits);
}

}  // namespace

std::string formatHexBytes(util::ByteSpan bytes) {
  std::string text;
  for (const auto byte : bytes) text += util::to_hex(byte);
  return text;
}

std::string formatUMID(const UMID& umid) {
  util::assert_true(umid.extended != 1, "UMID type is basic");
  return formatHexBytes(util::encode(umid));
}

UMID readBasicUMID(std::string_view text) {
  const auto* condition = "valid basic UMID";
  util::assert_true(text.size() / 2 == UMID::basicSize, condition);  // an odd last character is dropped
  // Only the first basicSize bytes are filled in; the rest stay as zero() made them.
  auto umid = UMID::zero();
  for (std::size_t i = 0; i < UMID::basicSize; ++i) {
    const auto byte = readHexUInt32(text.substr(2 * i, 2), condition);
    util::assert_true(byte <= 0xFF, condition);
    umid.bytes[i] = static_cast<std::uint8_t>(byte);
  }
  return umid;
}

std::uint32_t makeLtcValue(const MXFRational& editRate, bool dropFrame, std::int64_t frameCount) {
  std::uint8_t multiplier = 0;
  // Sets `multiplier` as well, so it has to run before the coder is built.
  const auto rate = static_cast<std::uint8_t>(getTimecodeRateAndMultiplier(editRate, multiplier));
  const TimeAddressCoder coder(rate, dropFrame, std::max<std::uint8_t>(multiplier, 1));  // 0 for an edit rate of 0
  return toLtcValue(coder.toTimeAddress(frameCount));
}

// Undoes toLtcValue.
TimeAddress toTimeAddress(std::uint32_t ltcValue) {
  TimeAddress address{};
  util::store_big_endian(address, ltcValue);
  std::reverse(address.begin(), address.end());
  return address;
}

// The text has the bytes in the order of the address, not of the value: "01020304" gives
// 0x04030201.
std::uint32_t readLtcValue(std::string_view text) {
  TimeAddress address{};
  util::store_big_endian(address, readHexUInt32(text));
  return toLtcValue(address);
}

std::string formatFps(const MXFRational& rate, bool progressive) {
  // Written without "p" or "i", so readers have to test for this word before they call
  // readProgressive.
  if (rate.denominator == 0) return variableRate;
  const auto value = (progressive ? 1.0 : 2.0) * rate.numerator / rate.denominator;
  // The number of digits grows with the value to keep two decimal places: 23.98, 119.88.
  const auto digits = value < 1 ? 2 : value < 10 ? 3 : value < 100 ? 4 : 5;
  return formatDecimal(value, digits) + (progressive ? 'p' : 'i');
}

bool readProgressive(std::string_view fps) {
  util::assert_true(fps.ends_with('p') || fps.ends_with('i'), validFormatFps);
  return fps.ends_with('p');
}

// Formats each supported rate and compares the texts, so it accepts exactly what formatFps writes:
// "59.94i" is found as fps29_97, but "29.97i" is not found at all.
MXFRational readFormatFps(std::string_view text) {
  const bool progressive = readProgressive(text);
  const auto hasText = [&](const MXFRational& rate) { return formatFps(rate, progressive) == text; };
  return progressive ? util::require_row(all, hasText, validFormatFps)
                     : util::require_row(interlacedRates, hasText, validFormatFps);
}

MXFRational readCaptureFps(std::string_view text) {
  if (text == variableRate) return {0, 0};
  // Interlaced text counts two fields a frame, so the denominator is doubled: "50i" is 50/2,
  // returned as 25/1.
  const auto fields = readProgressive(text) ? 1 : 2;
  const auto [numerator, scale] = readDecimalFraction(text.substr(0, text.size() - 1));
  const auto denominator = fitting(util::checked_multiply<std::int32_t>(scale, fields));
  if (numerator % denominator == 0) return {numerator / denominator, 1};
  const auto written = static_cast<float>(numerator) / static_cast<float>(scale);
  const auto nominal = std::ceil(written);
  // "23.98p" is 0.004 away from 24/1.001 and becomes 24000/1001; "23.97p" is 0.006 away and stays
  // 2397/100. At low rates the tolerance would take in too much: "3.998p" would turn into
  // 4000/1001.
  if (written > 10 && std::abs(nominal / 1.001F - written) < 0.005F) {
    // The product fits, because a nominal rate that passes the test cannot be much above 1000.
    return {1000 / fields * static_cast<std::int32_t>(nominal), 1001};
  }
  return {numerator, denominator};
}

// Channels count from 0 but names from 1. The sum is made in 64 bits, so the highest channel does
// not wrap round to "CH0".
std::string formatChannelName(std::uint32_t channel) { return "CH" + std::to_string(std::uint64_t{channel} + 1); }

std::string formatSamplingRate(const MXFRational& rate) {
  if (!isGiven(rate)) return {};
  // In 32 bits, dividing the lowest number by -1 would overflow.
  const std::int64_t numerator = rate.numerator;
  util::assert_true(numerator % rate.denominator == 0, "integer audio sampling rate");
  return std::to_string(numerator / rate.denominator);
}

MXFRational readSamplingRate(std::string_view text) {
  // formatSamplingRate writes a missing rate as empty text; "unknown" is read as the same.
  if (text.empty() || text == "unknown") return zeroRate;
  return {static_cast<std::int32_t>(readUInt32(text)), 1};
}

std::string formatAudioCodec(QormEssenceFormat format, std::uint32_t quantizationBits,
                             const AES3ChannelStatusData& status) {
  using enum QormSoundFormat;
  switch (getSoundFormat(format)) {
    case D10Sound:
    case AES3:
    case BWF: return formatAES3AudioCodec(quantizationBits, status);
    case ALaw: return "A-Law";
    case AAC: return "AAC-LC";
    case PrivateAudio: return "FLOAT32";
  }
  util::fail_assertion("valid audioCodec");
}

// A name with neither prefix is left to the caller, but one that has a prefix must end in 16 or 24
// or it fails. "NonLPCM" does not start with "LPCM", so the two prefixes cannot be confused.
std::optional<PCMCodec> readPCMCodec(std::string_view name) {
  const bool nonAudio = name.starts_with("NonLPCM");
  if (!nonAudio && !name.starts_with("LPCM")) return std::nullopt;
  util::assert_true(name.ends_with("16") || name.ends_with("24"), "valid audioCodec");
  PCMCodec codec{name.ends_with("16") ? 16U : 24U, {}};
  if (nonAudio) codec.status.bytes[0] |= AES3ChannelStatusData::nonAudio;
  return codec;
}

}  // namespace qorm::nrt
