/*
 * Converts between two families of codec names and the profile-and-level code in the master
 * metadata. Reading walks the front of a name through word tables and ors together the bits of the
 * words found. Writing masks out one field of the code at a time and looks its word up in the same
 * tables. The R-ZTA writer needs the picture sizes as well: it searches a table of patterns,
 * builds a pattern from the size and the variant if that misses, and puts the quality word in
 * last.
 */
#include <span>

#include "nrt/codec_names/video_codec.hpp"
#include "nrt/values/aspect_ratios.hpp"
#include "product/metadata/codec_rules.hpp"
#include "util/lookup.hpp"

namespace qorm::nrt {
namespace {

constexpr auto validRawCode = "valid BrevanRawProfileAndLevel";
constexpr auto validRZTACode = "valid R-ZTAProfileAndLevel";

/// A word of a name, and the bits that it gives the profile-and-level code.
struct Word {
  std::string_view text;
  std::uint16_t bits;
};

using Words = std::span<const Word>;

// Of rows with one text, the first is read; the later ones name a code that leaves the field at 0.
constexpr Word rawCameras[] = {{"M83RAW", 0x300}, {"M71RAW", 0x400}, {"M83RAW", 0}};
// The fields do not overlap, so they can be or-ed and masked apart: 0xF00 for the camera, 0xF0 for
// the quality, 0xF for the speed. A code of 0 is written with M83RAW and SQ, and that name reads
// back as 0x321.
constexpr Word rawQualities[] = {{"HQ", 0x10}, {"SQ", 0x20}, {"Lite", 0x30}, {"NC", 0x40}, {"SQ", 0}};
constexpr Word highFrameRate{"HFR", 2};
// The empty text begins any name, so it must stay last. Ahead of HFR it would always match, and
// HFR would be left in front of the quality word.
constexpr Word rawSpeeds[] = {highFrameRate, {"", 1}};

// Four of these words share 0x60, so the code alone cannot give the family back; writing takes it
// from the sizes or the variant.
constexpr Word rztaFamilies[] = {
    {"M71_R-ZTA", 0x60}, {"R-ZTA_G", 0x60}, {"R-ZTA_H", 0x60}, {"R-ZTA_I", 0x60}, {"KVC7305", 0x50}};
// The underscores belong to the words, so that a mode word follows directly, as in
// KVC7305_XT_MM_1920_1080.
constexpr Word rztaQualities[] = {{"_ST_", 0x500}, {"_LT_", 0x600}, {"_XT_", 0x700}, {"_C1_", 0x800}, {"_C2_", 0x900}};
constexpr Word rztaModes[] = {{"MM_", static_cast<std::uint16_t>(RZTAProfile::mm)},
                              {"", static_cast<std::uint16_t>(RZTAProfile::standard)}};

/// Stands for the quality word in a pattern.
constexpr std::string_view anyQuality = "_*_";

struct RZTAVariant {
  std::uint32_t variant;
  const char* prefix;
};

constexpr RZTAVariant rztaVariants[] = {{12, "R-ZTA_G_*"}, {26, "R-ZTA_H_*"}, {28, "R-ZTA_I_*"}};

struct RZTACodecName {
  const char* pattern;
  QormPictureSize sampledSize;
  QormPictureSize storedSize;
  RZTAProfile profile = RZTAProfile::standard;
  MXFRational aspectRatio{};  ///< 0/0 if any will do.
};

// Rows of one sampled size differ in stored size or profile: 3840 by 2160 is M71_R-ZTA when stored
// as 4128 by 2192, but R-ZTA_G as 3872 by 2168 and R-ZTA_H as 3872 by 2176. Where these agree too,
// as for 4K_4:3 and 4K_4:3_2x, the aspect ratio decides.
constexpr RZTACodecName RZTACodecNames[] = {
    {"M71_R-ZTA_*_2048_1080", {2048, 1080}, {2064, 1096}},
    {"M71_R-ZTA_*_4096_2160", {4096, 2160}, {4128, 2192}},
    {"M71_R-ZTA_*_3840_2160", {3840, 2160}, {4128, 2192}},
    {"M71_R-ZTA_*_4K_2.39:1", {4096, 1716}, {4128, 1748}},
    {"M71_R-ZTA_*_4K_4:3", {4096, 3024}, {4128, 3048}, RZTAProfile::standard, {256, 189}},
    {"M71_R-ZTA_*_4K_4:3_2x", {4096, 3024}, {4128, 3048}, RZTAProfile::standard, {512, 189}},
    {"M71_R-ZTA_*_4K_6:5", {4096, 3432}, {4128, 3464}, RZTAProfile::standard, {512, 429}},
    {"M71_R-ZTA_*_4K_6:5_2x", {4096, 3432}, {4128, 3464}, RZTAProfile::standard, {1024, 429}},
    {"M71_R-ZTA_*_6K_16:9", {5674, 3192}, {6080, 3224}},
    {"M71_R-ZTA_*_6K_17:9", {6054, 3192}, {6080, 3224}},
    {"M71_R-ZTA_*_6K_1.85:1", {6054, 3272}, {6080, 3304}},
    {"M71_R-ZTA_*_6K_2.39:1", {6048, 2534}, {6080, 2568}},
    {"M71_R-ZTA_*_6K_3:2", {6048, 4032}, {6080, 4056}},
    {"M71_R-ZTA_*_5.8K_16:9", {5434, 3056}, {5824, 3088}},
    {"M71_R-ZTA_*_5.8K_2.39:1", {5480, 2296}, {5824, 2328}},
    {"M71_R-ZTA_*_5.8K_17:9", {5792, 3056}, {5824, 3088}},
    {"M71_R-ZTA_*_5.8K_4:3", {5792, 4276}, {5824, 4308}},
    {"M71_R-ZTA_*_5.8K_6:5", {5792, 4854}, {5824, 4886}},
    {"M71_R-ZTA_*_8.6K_16:9", {8100, 4556}, {8664, 4580}},
    {"M71_R-ZTA_*_8.2K_2.39:1", {8192, 3432}, {8256, 3496}},
    {"M71_R-ZTA_*_7680_4320", {7680, 4320}, {8256, 4384}},
    {"M71_R-ZTA_*_8192_4320", {8192, 4320}, {8256, 4384}},
    {"M71_R-ZTA_*_8.6K_17:9", {8640, 4556}, {8664, 4580}},
    {"M71_R-ZTA_*_8.6K_3:2", {8640, 5760}, {8664, 5784}},
    {"R-ZTA_G_*_1920_1080", {1920, 1080}, {1936, 1096}},
    {"R-ZTA_G_*_3840_2160", {3840, 2160}, {3872, 2168}},
    {"R-ZTA_G_*_4096_2160", {4096, 2160}, {4128, 2168}},
    {"R-ZTA_G_*_4.3K_4:3", {4256, 3192}, {4280, 3208}},
    {"R-ZTA_G_*_5.8K_17:9", {5760, 3036}, {5792, 3060}},
    {"R-ZTA_G_*_5.8K_16:9", {5760, 3240}, {5792, 3264}},
    {"R-ZTA_G_*_5.8K_6:5", {5828, 4856}, {5840, 4876}},
    {"R-ZTA_G_*_6K_17:9", {6052, 3192}, {6080, 3208}},
    {"R-ZTA_G_*_6K_16:9", {6052, 3404}, {6080, 3420}},
    {"R-ZTA_G_*_8.6K_17:9", {8632, 4552}, {8640, 4572}},
    {"R-ZTA_G_*_8.6K_16:9", {8632, 4856}, {8640, 4876}},
    {"R-ZTA_H_*_3840_2160", {3840, 2160}, {3872, 2176}},
    {"R-ZTA_H_*_5K_17:9", {4992, 2632}, {5016, 2648}},
    {"R-ZTA_H_*_5K_16:9", {4992, 2808}, {5016, 2824}},
    {"R-ZTA_H_*_5K_3:2", {4992, 3328}, {5016, 3344}},
    {"KVC7305_*_MM_1920_1080", {1920, 1080}, {1936, 1096}, RZTAProfile::mm},
    {"KVC7305_*_MM_3840_2160", {3840, 2160}, {3872, 2192}, RZTAProfile::mm},
};

const Word* findLeadingWord(std::string_view name, Words words) {
  return util::find_row(words, [&](const Word& word) { return name.starts_with(word.text); });
}

/// The code of a name that begins with one word of each table in turn.
std::uint16_t readWords(std::string_view name, std::initializer_list<Words> tables, const char* condition) {
  std::uint16_t code = 0;
  for (const auto words : tables) {
    const auto* word = findLeadingWord(name, words);
    util::assert_true(word, condition);
    // Moves the next table on to the text behind this word. M71RAWHFRSQ_4096_2160 gives 0x400, 2
    // and 0x20, so 0x422; the size that is left over is not looked at.
    name.remove_prefix(word->text.size());
    code |= word->bits;
  }
  return code;
}

std::string wordFor(Words words, int bits, const char* condition) {
  return std::string(util::require_row(words, &Word::bits, bits, condition).text);
}

// Null if no row fits. An aspect ratio with denominator 0 fits both rows of a pair such as 4K_4:3
// and 4K_4:3_2x, and the first is taken. A ratio of 512/378 does not fit the row with 256/189,
// though the value is the same.
const RZTACodecName* findRZTACodecName(const QormMasterMetadata& master) {
  const auto sampledSize = master.getSampledSize();
  const auto storedSize = master.getStoredSize();
  const auto profile = getRZTAProfile(master.getProfileAndLevel());
  const auto aspect = master.getAspectRatio();
  const auto fitsAspect = [&](const MXFRational& wanted) {  // as written, not by value
    return wanted.denominator == 0 || aspect.denominator == 0 ||
           (wanted.numerator == aspect.numerator && wanted.denominator == aspect.denominator);
  };
  return util::find_row(RZTACodecNames, [&](const auto& row) {
    return row.sampledSize == sampledSize && row.storedSize == storedSize && row.profile == profile &&
           fitsAspect(row.aspectRatio);
  });
}

/// "5.8K", or "4K" where the tenths are near a whole number.
std::string formatThousands(std::uint64_t width) {
  // Rounds to hundreds first: 4256 gives 43 and so 4.3K. A last digit of 0, 1 or 9 counts as near
  // a whole number, so 4096 gives 41 and becomes 4K.
  const auto hundreds = (width + 50) / 100;
  if (hundreds % 10 < 2 || hundreds % 10 > 8) return std::to_string((width + 500) / 1000) + 'K';
  return std::to_string(hundreds / 10) + '.' + std::to_string(hundreds % 10) + 'K';
}

std::string makeRZTAPattern(const QormPictureSize& size, std::uint32_t variant) {
  const auto* family = util::find_row(rztaVariants, &RZTAVariant::variant, variant);
  // A variant outside the table gets the M71 prefix and the plain size.
  if (!family) return "M71_R-ZTA_*" + formatSize(size.width, size.height);
  const bool broadcastSize = size.height % 1080 == 0 && (size.width % 1920 == 0 || size.width % 2048 == 0);
  const auto shape = getSensorShapeName(size);
  if (broadcastSize || shape.empty()) return family->prefix + formatSize(size.width, size.height);
  // The inner brackets join '_' to a string first; a const char* plus a char would be pointer
  // arithmetic.
  return family->prefix + ('_' + formatThousands(size.width)) + '_' + std::string(shape);
}

}  // namespace

bool isBrevanRawCodec(std::string_view name) { return findLeadingWord(name, rawCameras) != nullptr; }

std::string formatBrevanRawCodec(const QormMasterMetadata& master) {
  const auto code = master.getProfileAndLevel();
  const auto size = master.getSampledSize();
  auto name = wordFor(rawCameras, code & 0xF00, validRawCode);
  // Only HFR is spelled out. Any other low digit is written without a word and reads back as 1, so
  // 0x420 returns as 0x421.
  if ((code & 0xF) == highFrameRate.bits) name += highFrameRate.text;
  return name + wordFor(rawQualities, code & 0xF0, validRawCode) + formatSize(size.width, size.height);
}

std::uint16_t readBrevanRawProfileAndLevel(std::string_view name) {
  return readWords(name, {rawCameras, rawSpeeds, rawQualities}, validRawCode);
}

bool isRZTACodec(std::string_view name) { return findLeadingWord(name, rztaFamilies) != nullptr; }

std::string formatRZTACodec(const QormMasterMetadata& master, std::uint32_t variant) {
  const auto* known = findRZTACodecName(master);
  // The variant matters only when the table has no row for the picture.
  auto name = known ? known->pattern : makeRZTAPattern(master.getSampledSize(), variant);
  // The whole upper byte is looked up, so 0x500 is ST but 0x1500 has no row.
  const auto quality = wordFor(rztaQualities, master.getProfileAndLevel() & 0xFF00, validRZTACode);
  const auto position = name.find(anyQuality);
  util::assert_true(position != name.npos, "valid codec string");
  return name.replace(position, anyQuality.size(), quality);
}

std::uint16_t readRZTAProfileAndLevel(std::string_view name) {
  return readWords(name, {rztaFamilies, rztaQualities, rztaModes}, validRZTACode);
}

}  // namespace qorm::nrt
