/*
 * Gives the byte size of one coded frame, from fixed constants for most formats and from a
 * compression formula for R-ZTA. getFixedPictureByteCount picks the rule by the picture format of
 * a record; the other public functions take the code, rate or size directly. No state is kept, so
 * the calls may come in any order. A combination outside the constants ends in an assertion
 * failure, except that an R-ZTA stored size missing from its table goes through the formula with
 * whatever code came with it.
 */
#include "product/driver/configuration/frame_sizes.hpp"

#include <cmath>
#include <limits>
#include <span>

#include "product/metadata/codec_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

struct RZTARatio {
  std::uint16_t code;
  float compression;
};

constexpr RZTARatio rztaRatios[] = {{0x561, 5.26F}, {0x661, 8.93F}, {0x761, 3.6F}, {0x861, 12.0F}, {0x961, 15.0F}};

// Each code in these lists has a row in rztaRatios. One added here without a ratio would be
// computed at ratio 1, as if uncompressed.
constexpr std::uint16_t twoCodes[] = {0x561, 0x661};
constexpr std::uint16_t threeCodes[] = {0x561, 0x661, 0x761};
constexpr std::uint16_t fourCodes[] = {0x561, 0x661, 0x861, 0x961};

/// A stored size that allows only some codes.
struct RZTASize {
  QormPictureSize stored;
  std::span<const std::uint16_t> codes = threeCodes;
};

// clang-format off
constexpr RZTASize rztaSizes[] = {
    {{2064, 1096}}, {{3872, 2168}}, {{4128, 1748}}, {{4128, 2168}}, {{4128, 2192}}, {{4128, 3048}}, {{4128, 3464}},
    {{4280, 3208}}, {{5792, 3060}}, {{5792, 3264}}, {{5824, 2328}}, {{5824, 3088}}, {{5824, 4308}}, {{5824, 4886}},
    {{6080, 2568}}, {{6080, 3208}}, {{6080, 3224}}, {{6080, 3304}}, {{6080, 3420}}, {{6080, 3664}}, {{6080, 4056}},
    {{8256, 3496}}, {{8256, 4384}}, {{8640, 4572}}, {{8640, 4876}}, {{8664, 4580}}, {{8664, 5784}},
    {{1936, 1096}, twoCodes}, {{5840, 4876}, twoCodes},
    {{3872, 2176}, fourCodes}, {{5016, 2648}, fourCodes}, {{5016, 2824}, fourCodes}, {{5016, 3344}, fourCodes},
};
// clang-format on

constexpr auto supportedRZTASize = "supported R-ZTA stored size and profile and level";

/// The frame that, with its key and length, fills the nearest whole number of blocks. The size depends on the
/// precision of each step.
std::uint32_t computeRZTAFrameByteCount(std::uint16_t code, const QormPictureSize& storedSize) {
  constexpr std::uint32_t blockSize = 2048;
  constexpr std::uint32_t keyAndLengthSize = 24;
  const auto* ratio = util::find_row(rztaRatios, &RZTARatio::code, code);
  // Doubling is exact in floating point, so this is the single-precision value of the whole 64-bit product.
  const auto pixels = static_cast<float>(std::uint64_t{storedSize.width} * storedSize.height);
  // Two bytes a pixel, divided by the ratio. A code without a row gets here only with a stored
  // size that rztaSizes does not list, and then counts as ratio 1. For 2064 x 1096 and 0x561,
  // 4,524,288 / 5.26 is about 860,131; with the 24 bytes that is 419.998 blocks, so 420, and the
  // result is 420 * 2048 - 24 = 860,136.
  const float compressed = 2 * pixels / (ratio ? ratio->compression : 1);
  const auto blocks = std::round(static_cast<float>((double{compressed} + keyAndLengthSize) / blockSize));
  // The element, with its key and length, must have a 32-bit size.
  constexpr auto mostBlocks = std::numeric_limits<std::uint32_t>::max() / blockSize;
  // This must come before the cast, as converting an out-of-range float to an integer is
  // undefined. Zero blocks, as from an empty size, would also wrap below zero in the subtraction.
  util::assert_true(blocks >= 1 && blocks <= mostBlocks, supportedRZTASize);
  return static_cast<std::uint32_t>(blocks) * blockSize - keyAndLengthSize;
}

}  // namespace

std::uint32_t getDVFrameByteCount(const MXFRational& editRate) {
  util::assert_true(util::contains(MXFSupportedEditRates::standardDefinition, editRate), "valid DV edit rate");
  return editRate == MXFSupportedEditRates::fps25 ? 144'000 : 120'000;
}

// An unsupported DV rate or VC-3 code throws instead of giving an empty result. R-ZTA and Brevan
// Raw take the default branch although this file can size their frames.
std::optional<std::uint32_t> getFixedPictureByteCount(const QormMasterMetadata& metadata) {
  using enum QormPictureFormat;
  switch (getPictureFormat(metadata.getEssenceFormat())) {
    case DV: return getDVFrameByteCount(metadata.getEditRate());
    case VC3: return getVC3FrameByteCount(metadata.getProfileAndLevel());
    case Uncompressed:
      return getUncompressedFrameByteCount(metadata.getSampledSize(), metadata.getSubsampling(),
                                           metadata.isProgressive(), metadata.getComponentDepth());
    default: return std::nullopt;
  }
}

// Code 0 stands for the default code. Each constant is 24 short of a multiple of 512, as 511'976 +
// 24 = 1000 * 512, which leaves room for a key and length of the size that the R-ZTA formula uses.
// The width matters only for 0x421 and 0x431, where an unlisted one breaks out to the last
// assertion.
std::uint32_t getBrevanRawFrameByteCount(std::uint16_t code, std::uint32_t displayWidth) {
  switch (code == 0 ? defaultBrevanRawCode : code) {
    case 0x311: return 20'381'672;
    case 0x321: return 10'190'824;
    case 0x322: return 5'091'304;
    case 0x331: return 6'012'904;
    case 0x421:
      if (displayWidth == 1280) return 511'976;
      if (displayWidth == 2048) return 1'228'776;
      if (displayWidth == 3840 || displayWidth == 4096) return 4'915'176;
      break;
    case 0x431:
      if (displayWidth == 2048) return 737'256;
      if (displayWidth == 4096) return 2'949'096;
      break;
    default: util::fail_assertion("supported Brevan Raw profile and level");
  }
  util::fail_assertion("supported Brevan Raw display width");
}

std::uint32_t getRZTAFrameByteCount(std::uint16_t code, const QormPictureSize& storedSize) {
  // This code has to be handled before the table lookup: the table lists 1936 x 1096 without it
  // and would reject it. Only the width is checked here, not the height.
  if (code == 0x654) {
    util::assert_true(storedSize.width == 1936 || storedSize.width == 3872, "supported 7305 stored width");
    return storedSize.width == 1936 ? 736'744 : 1'904'104;
  }
  const auto* known = util::find_row(rztaSizes, &RZTASize::stored, storedSize);
  util::assert_true(!known || util::contains(known->codes, code), supportedRZTASize);
  if (code == 0x661 && storedSize == QormPictureSize{2064, 1096}) return 552'936;  // the one exception to the formula
  return computeRZTAFrameByteCount(code, storedSize);
}

// These sizes are whole multiples of 4096, with nothing taken off for a key and length. Code 0 has
// no default here and throws.
std::uint32_t getVC3FrameByteCount(std::uint16_t code) {
  if (util::is_one_of(code, {1235, 1238, 1241, 1243})) return 917'504;
  if (util::is_one_of(code, {1237, 1242, 1244})) return 606'208;
  if (util::is_one_of(code, {1250, 1251})) return 458'752;
  if (util::is_one_of(code, {1259, 1260})) return 417'792;
  if (code == 1252) return 303'104;
  if (code == 1253) return 188'416;
  if (code == 1258) return 212'992;
  util::assert_true(code == vc3RGB444Code, "supported VC3 profile and level");
  return 1'835'008;
}

}  // namespace qorm
