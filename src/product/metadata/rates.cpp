/*
 * Fills in audio sampling rates, turns edit rates into content package bytes and converts between
 * bit rates and edit unit sizes. Both conversions count whole frames per second, 30 for
 * 30000/1001, but they fail differently: the one to bytes asserts, the one to bits returns 0.
 */
#include "product/metadata/rates.hpp"

#include "util/arithmetic.hpp"
#include "util/lookup.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

using namespace MXFSupportedEditRates;

struct ContentPackageRate {
  MXFRational editRate;
  std::uint8_t byte;  ///< The rate code, above a flag for the 1.001 rates.
};

constexpr ContentPackageRate contentPackageRates[] = {
    {fps24, 2},  {fps23_98, 3}, {fps25, 4},     {fps30, 6},   {fps29_97, 7}, {fps48, 8},      {fps47_95, 9},
    {fps50, 10}, {fps60, 12},   {fps59_94, 13}, {fps100, 22}, {fps120, 24},  {fps119_88, 25},
};

}  // namespace

MXFRational getDefaultAudioSamplingRate(QormEssenceFormat format, const MXFRational& samplingRate) {
  using enum QormSoundFormat;
  if (isGiven(samplingRate)) return samplingRate;
  const auto sound = getSoundFormat(format);
  if (sound == ALaw) return samplingRate8kHz;
  util::assert_true(util::is_one_of(sound, {D10Sound, AES3, BWF, PrivateAudio}), "valid essence format");
  return samplingRate48kHz;
}

std::uint8_t getContentPackageRate(const MXFRational& editRate) {
  const auto* row = util::find_row(contentPackageRates, &ContentPackageRate::editRate, editRate);
  return row ? row->byte : 0;
}

std::uint32_t getEditUnitByteCountForBitRate(const MXFRational& editRate, std::uint32_t bitRate) {
  util::assert_true(bitRate != 0, "valid bit rate for picture size");
  const auto frameRate = getRoundedFrameRate(editRate);
  util::assert_true(frameRate > 0, "non-zero edit rate numerator");
  // Both divisions truncate: 50,000,000 bits per second at 30000/1001 make 1,666,666 bits per
  // frame, then 208,333 bytes.
  return static_cast<std::uint32_t>(bitRate / frameRate / 8);
}

std::uint32_t getBitRateForEditUnitByteCount(const MXFRational& editRate, std::uint32_t byteCount) {
  // The inner product is taken in 64 bits, so only the checked step can overflow. The way back is
  // not exact: 208,333 bytes at 30000/1001 give 49,999,920.
  return util::checked_multiply<std::uint32_t>(getRoundedFrameRate(editRate), std::int64_t{8} * byteCount).value_or(0);
}

}  // namespace qorm
