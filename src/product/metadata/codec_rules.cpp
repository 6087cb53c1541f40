/*
 * Translates between profile codes, coding labels and picture sizes for four codecs by searching
 * constant tables. The coding tables serve both directions, code to label and label to code, so
 * neither may occur twice in a table. Stored sizes come from fixed branches for RAW, from a table
 * of sensors for R-ZTA and from the row of the compression ID for VC-3. The functions keep no
 * state, and the labels they return by reference lie in the static tables.
 */
#include "product/metadata/codec_rules.hpp"

#include <numeric>

#include "product/metadata/essence_labels.hpp"
#include "product/metadata/picture_tables.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFPictureSizes;
using namespace MXFSubsamplings;

struct Coding {
  std::uint16_t code;
  KLVKey label;
};

// Bits 8 to 11 of a code also select the rules for the stored size. A new row of a family other
// than 0x300 or 0x400 would get its label but fail in `isM83Raw`.
constexpr Coding brevanRawCodings[] = {
    {0x311, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.01.01"_ul},
    {0x312, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.01.02"_ul},
    {0x321, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.02.01"_ul},
    {0x322, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.02.02"_ul},
    {0x331, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.03.01"_ul},
    {0x332, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.03.02"_ul},
    {0x341, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.04.01"_ul},
    {0x342, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.03.04.02"_ul},
    {0x421, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.04.02.01"_ul},
    {0x431, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.04.03.01"_ul},
};

// The last digit steers `getRZTAStoredSize`: 0x654 and 0x554 end in 4 and accept just two display
// sizes, while the codes that end in 1 can have any display size of `rztaSizes`.
constexpr Coding rztaCodings[] = {
    {0x654, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.05.06.04"_ul},
    {0x554, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.05.05.04"_ul},
    {0x661, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.06.06.01"_ul},
    {0x561, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.06.05.01"_ul},
    {0x761, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.06.07.01"_ul},
    {0x861, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.06.08.01"_ul},
    {0x961, "06.0E.2B.34.04.01.01.06.0E.06.04.01.02.06.09.01"_ul},
};

struct SensorSize {
  QormPictureSize display;
  QormPictureSize stored;
  // If false, `getRawAspectRatio` gives no ratio for this display size, though the stored size is
  // still found.
  bool impliesAspectRatio = true;
};

// Each display size occurs once, so it determines the stored size. The reverse does not hold: 5824
// x 3088 belongs to both 5434 x 3056 and 5792 x 3056. The two 4K display sizes must stay out of
// this table, since they have several stored sizes.
constexpr SensorSize rztaSizes[] = {
    {{1920, 1080}, {1936, 1096}},        {{2048, 1080}, {2064, 1096}},        {{4096, 1716}, {4128, 1748}},
    {{4096, 3024}, {4128, 3048}},        {{4096, 3432}, {4128, 3464}},        {{4256, 3192}, {4280, 3208}, false},
    {{4992, 2632}, {5016, 2648}, false}, {{4992, 2808}, {5016, 2824}, false}, {{4992, 3328}, {5016, 3344}, false},
    {{5434, 3056}, {5824, 3088}},        {{5480, 2296}, {5824, 2328}},        {{5674, 3192}, {6080, 3224}},
    {{5760, 3036}, {5792, 3060}},        {{5760, 3240}, {5792, 3264}},        {{5792, 3056}, {5824, 3088}},
    {{5792, 4276}, {5824, 4308}},        {{5792, 4854}, {5824, 4886}},        {{5828, 4856}, {5840, 4876}},
    {{6048, 2534}, {6080, 2568}},        {{6048, 4032}, {6080, 4056}},        {{6052, 3192}, {6080, 3208}},
    {{6052, 3404}, {6080, 3420}},        {{6054, 3192}, {6080, 3224}},        {{6054, 3272}, {6080, 3304}},
    {{7680, 4320}, {8256, 4384}},        {{8100, 4556}, {8664, 4580}},        {{8192, 3432}, {8256, 3496}},
    {{8192, 4320}, {8256, 4384}},        {{8632, 4552}, {8640, 4572}},        {{8632, 4856}, {8640, 4876}},
    {{8640, 4556}, {8664, 4580}},        {{8640, 5760}, {8664, 5784}},
};

/// Several sensors give these display sizes, so they imply no stored size. 3872 x 2192 is that of profile 4.
constexpr SensorSize rzta4KSizes[] = {
    {size3840x2160, {3872, 2168}}, {size3840x2160, {3872, 2176}}, {size3840x2160, {3872, 2192}},
    {size3840x2160, {4128, 2192}}, {size4096x2160, {4128, 2168}}, {size4096x2160, {4128, 2192}},
};

/// A compression ID of SMPTE ST 2019-1.
struct VC3Coding {
  std::uint16_t code;
  KLVKey label;
  // The coded raster, which can be narrower than the display: ID 1244 codes 1440 samples for a
  // display width of 1920. IDs with a height of 540 hold one field of a 1080-line picture.
  QormPictureSize sampledSize;
  std::uint32_t displayWidth;
  std::uint32_t componentDepth;
};

// The ID fixes the size and the depth as well as the label, so a caller needs no more than the
// code to get them.
constexpr VC3Coding vc3Codings[] = {
    {1235, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.01.00.00"_ul, size1920x1080, 1920, 10},
    {1237, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.03.00.00"_ul, size1920x1080, 1920, 8},
    {1238, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.04.00.00"_ul, size1920x1080, 1920, 8},
    {1241, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.07.00.00"_ul, size1920x540, 1920, 10},
    {1242, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.08.00.00"_ul, size1920x540, 1920, 8},
    {1243, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.09.00.00"_ul, size1920x540, 1920, 8},
    {1244, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.0A.00.00"_ul, size1440x540, 1920, 8},
    {1250, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.10.00.00"_ul, size1280x720, 1280, 10},
    {1251, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.11.00.00"_ul, size1280x720, 1280, 8},
    {1252, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.12.00.00"_ul, size1280x720, 1280, 8},
    {1253, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.13.00.00"_ul, size1920x1080, 1920, 8},
    {vc3RGB444Code, MXFEssenceLabels::vc3RGB444Coding, size1920x1080, 1920, 10},
    {1258, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.18.00.00"_ul, size960x720, 1280, 8},
    {1259, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.19.00.00"_ul, size1440x1080, 1920, 8},
    {1260, "06.0E.2B.34.04.01.01.0A.04.01.02.02.71.1A.00.00"_ul, size1440x540, 1920, 8},
};

struct ProResCoding {
  std::uint16_t code;
  KLVKey label;
  QormSubsampling subsampling;
};

// Codes 5 and 6 are 4:4:4, the others 4:2:2. There is no row for 0, so an unset code throws,
// whereas RAW has a default for it.
constexpr ProResCoding proResCodings[] = {
    {1, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.01.00"_ul, chroma422},
    {2, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.02.00"_ul, chroma422},
    {3, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.03.00"_ul, chroma422},
    {4, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.04.00"_ul, chroma422},
    {5, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.05.00"_ul, chroma444},
    {6, "06.0E.2B.34.04.01.01.0D.04.01.02.02.03.06.06.00"_ul, chroma444},
};

constexpr auto knownBrevanRawCode = "recognized M83RAW profileAndLevel";

// Checks just the family, not whether the code has a row. A code of 0 belongs to neither family
// and throws here, because only the lookup of the label puts the default in its place.
bool isM83Raw(std::uint16_t code) {
  const auto family = getBrevanRawFamily(code);
  util::assert_true(family == BrevanRawFamily::m83 || family == BrevanRawFamily::m71, knownBrevanRawCode);
  return family == BrevanRawFamily::m83;
}

bool is4K(const QormPictureSize& size) { return size == size4096x2160 || size == size3840x2160; }

const VC3Coding& vc3Coding(std::uint16_t code) {
  return util::require_row(vc3Codings, &VC3Coding::code, code, "recognized VC3 profileAndLevel");
}

const ProResCoding& proResCoding(std::uint16_t code) {
  return util::require_row(proResCodings, &ProResCoding::code, code, "recognized ProRes profileAndLevel");
}

}  // namespace

// No row has the code 0, so a model that was built with 0 reads back as the default, 0x321.
std::uint16_t getBrevanRawProfileAndLevel(const KLVKey& coding) {
  return util::require_row(brevanRawCodings, &Coding::label, coding, knownBrevanRawCode).code;
}

const KLVKey& getBrevanRawPictureEssenceCoding(std::uint16_t code) {
  return util::require_row(brevanRawCodings, &Coding::code, code == 0 ? defaultBrevanRawCode : code, knownBrevanRawCode)
      .label;
}

// The m83 family has one stored width for both of its display widths, while m71 has three steps:
// 1280 gives 1312, 1920 and 2048 give 2064, 3840 and 4096 give 4128. Width and height are checked
// apart, so neither function notices a pair that does not belong together.
std::uint32_t getBrevanRawStoredWidth(std::uint32_t displayWidth, std::uint16_t code) {
  const bool wide = displayWidth == 3840 || displayWidth == 4096;
  if (isM83Raw(code)) {
    util::assert_true(wide, "recognized M83RAW displayWidth");
    return 4160;
  }
  if (displayWidth == 1280) return 1312;
  if (displayWidth == 1920 || displayWidth == 2048) return 2064;
  util::assert_true(wide, "recognized M71RAW displayWidth");
  return 4128;
}

// Pairs with the rule for the width: for code 0x421, a display size of 1920 x 1080 is stored as
// 2064 x 1096.
std::uint32_t getBrevanRawStoredHeight(std::uint32_t displayHeight, std::uint16_t code) {
  if (isM83Raw(code)) {
    util::assert_true(displayHeight == 2160, "recognized M83RAW displayHeight");
    return 2204;
  }
  if (displayHeight == 720) return 728;
  if (displayHeight == 1080) return 1096;
  util::assert_true(displayHeight == 2160, "recognized M71RAW displayHeight");
  return 2192;
}

std::uint16_t getRZTAProfileAndLevel(const KLVKey& coding) {
  return util::require_row(rztaCodings, &Coding::label, coding, "recognized R-ZTA picture essence coding").code;
}

const KLVKey& getRZTAPictureEssenceCoding(std::uint16_t code) {
  return util::require_row(rztaCodings, &Coding::code, code, "recognized R-ZTA profileAndLevel").label;
}

QormPictureSize getRZTAStoredSize(std::uint16_t code, const QormPictureSize& displaySize) {
  // This profile settles what is ambiguous otherwise: 3840 x 2160 has three stored heights for a
  // width of 3872, but here it means 3872 x 2192. The other size it supports, 1920 x 1080, goes on
  // to the table and gives 1936 x 1096.
  if (getRZTAProfile(code) == RZTAProfile::mm) {
    if (displaySize == size3840x2160) return {3872, 2192};
    util::assert_true(displaySize == size1920x1080, "supported 7305 display size");
  }
  // The table has no 4K row, so the lookup would throw too, but this names the real reason.
  util::assert_true(!is4K(displaySize), "R-ZTA display size unambiguously maps to stored size");
  return util::require_row(rztaSizes, &SensorSize::display, displaySize, "supported R-ZTA display size").stored;
}

// Tests the pair as a whole. For 3840 x 2160 it accepts 3872 x 2168 but not 4128 x 2168, which
// goes with 4096 x 2160 alone.
bool isRZTAStoredSize(const QormPictureSize& storedSize, const QormPictureSize& displaySize) {
  const auto matches = [&](const SensorSize& row) { return row.stored == storedSize && row.display == displaySize; };
  return util::find_row(rztaSizes, matches) || util::find_row(rzta4KSizes, matches);
}

MXFRational getRawAspectRatio(const QormPictureSize& displaySize) {
  const auto* sensor = util::find_row(rztaSizes, &SensorSize::display, displaySize);
  // The 4K sizes are let through by name because `rztaSizes` does not list them. A row whose flag
  // is false is treated like an unknown size, so 4256 x 3192 gives no ratio although it would
  // reduce to 4:3.
  if (!is4K(displaySize) && !(sensor && sensor->impliesAspectRatio)) return MXFAspectRatios::none;
  // For 4096 x 2160 the divisor is 16, which gives 256/135.
  const auto divisor = std::gcd(displaySize.width, displaySize.height);
  return {static_cast<std::int32_t>(displaySize.width / divisor),
          static_cast<std::int32_t>(displaySize.height / divisor)};
}

std::uint16_t getVC3ProfileAndLevel(const KLVKey& coding) {
  return util::require_row(vc3Codings, &VC3Coding::label, coding, "recognized VC3 picture essence coding").code;
}

const KLVKey& getVC3PictureEssenceCoding(std::uint16_t code) {
  return util::require_row(vc3Codings, &VC3Coding::code, code, "recognized VC3 essence coding").label;
}

QormPictureSize getVC3SampledSize(std::uint16_t code) { return vc3Coding(code).sampledSize; }

// The display width only has to agree with the ID. For ID 1258 it must be 1280, and the result is
// the coded width, 960.
std::uint32_t getVC3StoredWidth(std::uint32_t displayWidth, std::uint16_t code) {
  const auto& coding = vc3Coding(code);
  util::assert_true(displayWidth == coding.displayWidth, "recognized VC3 displayWidth");
  return coding.sampledSize.width;
}

std::uint32_t getVC3ComponentDepth(std::uint16_t code) { return vc3Coding(code).componentDepth; }

// Lets a caller test a label without the exception that `getProResProfileAndLevel` throws for an
// unknown one.
bool isKnownProResCoding(const KLVKey& coding) {
  return util::find_row(proResCodings, &ProResCoding::label, coding) != nullptr;
}

std::uint16_t getProResProfileAndLevel(const KLVKey& coding) {
  return util::require_row(proResCodings, &ProResCoding::label, coding, "recognized ProRes essence coding").code;
}

const KLVKey& getProResPictureEssenceCoding(std::uint16_t code) { return proResCoding(code).label; }

QormSubsampling getProResSubsampling(std::uint16_t code) { return proResCoding(code).subsampling; }

}  // namespace qorm
