/*
 * Translates between codec parameters and MXF coding labels by means of constant tables, and
 * derives levels, stored sizes, subsampling and colour siting from the properties of a picture.
 * Searches take the first row that fits, so the order of rows matters wherever several can match.
 * For AVC the data runs both ways: a label gives a profile, a constraint and perhaps a bit rate,
 * from which the level follows, while profile, constraint, picture and bit rate lead back to a
 * label, by way of an AVC-Intra class if one fits. Labels are handed out as references or pointers
 * to static constants.
 */
#include "product/metadata/mpeg_rules.hpp"

#include <span>

#include "mxf/descriptors/mpeg_labels.hpp"
#include "mxf/descriptors/picture_codes.hpp"
#include "mxf/structure/versions.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/arithmetic.hpp"
#include "util/lookup.hpp"
#include "util/time_address.hpp"

namespace qorm {
namespace {

using namespace MPEG2ProfileAndLevel;
using namespace MXFMPEGLabels;
using namespace MXFPictureSizes;
using namespace MXFSubsamplings;
using namespace MXFSupportedEditRates;

struct MPEG2Coding {
  std::uint16_t profileAndLevel;
  KLVKey label;
};

constexpr MPEG2Coding mpeg2Codings[] = {
    {mainHigh, mpeg2MainHighLongGOP},
    {mainHigh1440, mpeg2MainHigh1440LongGOP},
    {mainMain, mpeg2MainMainLongGOP},
    {profile422High, mpeg2Profile422HighLongGOP},
    {profile422Main, mpeg2Profile422MainLongGOP},
};

// `mainMain` and `profile422Main` have no row here, so asking getMPEGPictureEssenceCoding for
// their half-height label fails its requirement.
constexpr MPEG2Coding mpeg2HalfHeightCodings[] = {
    {mainHigh, mpeg2MainHighHalfHeight},
    {mainHigh1440, mpeg2MainHigh1440HalfHeight},
    {profile422High, mpeg2Profile422HighHalfHeight},
};

struct SStPLevel {
  std::uint8_t profileAndLevel;
  KLVKey label;
  std::uint32_t maxDepth = 0;
  std::uint32_t maxBitRate = 0;
  std::uint64_t maxSamples = 0;  ///< Of a frame or field; a second holds 30 times as many.
};

// Rows must run from the lowest level to the highest, because the first that fits is the answer.
// The limits of level 1 are 0 and a depth of 0 is turned away before the search, so that row
// serves only lookups by label or by `profileAndLevel`.
constexpr SStPLevel sstpLevels[] = {
    {0xE1, mpeg4SimpleStudioLevel1},  // never derived from a picture
    {0xE2, mpeg4SimpleStudioLevel2, 10, 600'000'000, 4'194'304},
    {0xE3, mpeg4SimpleStudioLevel3, 12, 900'000'000, 6'291'456},
    {0xE4, mpeg4SimpleStudioLevel4, 12, 1'800'000'000, 12'582'912},
    {0xEB, mpeg4SimpleStudioLevel5, 12, 1'800'000'000, 26'542'080},
    {0xEC, mpeg4SimpleStudioLevel6, 12, 3'600'000'000, 53'084'160},
};

struct AVCProfileRow {
  std::uint8_t profile;
  std::uint16_t constraint;  ///< What `label` implies.
  KLVKey label;
  KLVKey intraLabel;  ///< The same as `label` where the intra flag makes no difference.
  std::uint32_t bitRateFactor;
  QormSubsampling subsampling;
};

// Lookups by profile stop at the first match, so a profile may have only one row. Where both
// labels are equal, getAVCProfileFromCoding reports the constraint of the row, which is why
// `cavlc444` has to carry the intra flag itself.
constexpr AVCProfileRow avcProfiles[] = {
    {AVCProfile::baseline, 0x80, avcBaseline, avcBaseline, 1000, chroma420},
    {AVCProfile::main, 0x40, avcMain, avcMain, 1000, chroma420},
    {AVCProfile::extended, 0x20, avcExtended, avcExtended, 1000, chroma420},
    {AVCProfile::high, 0x20, avcHigh, avcHigh, 1250, chroma420},
    {AVCProfile::high10, 0, avcHigh10, avcHigh10Intra, 3000, chroma420},
    {AVCProfile::high422, 0, avcHigh422, avcHigh422Intra, 4000, chroma422},
    {AVCProfile::high444, 0, avcHigh444, avcHigh444Intra, 4000, chroma444},
    {AVCProfile::cavlc444, avcIntraConstraint, avcCAVLC444Intra, avcCAVLC444Intra, 4000, chroma444},
};

/// ITU-T H.264 Table A-1.
struct AVCLevelLimits {
  std::uint8_t level;
  std::uint64_t macroblocks;
  std::uint64_t macroblocksPerSecond;
  std::uint64_t macroblocksPerSide;
  // Level 41, for example, allows 50000 * 1250 = 62,500,000 bits per second for High, but 50000 *
  // 4000 = 200,000,000 for High 4:2:2.
  std::uint32_t bitRate;  ///< In units of the profile's factor.
};

// Ascending, so that the first row within all four limits is the lowest sufficient level.
constexpr AVCLevelLimits avcLevels[] = {
    {10, 99, 1485, 28, 64},           {11, 396, 3000, 56, 192},
    {12, 396, 6000, 56, 384},         {13, 396, 11880, 56, 768},
    {20, 396, 11880, 56, 2000},       {21, 792, 19800, 79, 4000},
    {22, 1620, 20250, 113, 4000},     {30, 1620, 40500, 113, 10000},
    {31, 3600, 108000, 169, 14000},   {32, 5120, 216000, 202, 20000},
    {40, 8192, 245760, 256, 20000},   {41, 8192, 245760, 256, 50000},
    {42, 8704, 522240, 263, 50000},   {50, 22080, 589824, 420, 135000},
    {51, 36864, 983040, 543, 240000}, {52, 36864, 2073600, 543, 240000},
};

struct AVCIntraClass {
  std::uint8_t intraClass;
  MaskedKLVKey family;
  std::uint8_t profile;
  std::uint8_t levelAt1080;
  std::uint8_t levelAt1080DoubleRate;
  std::uint8_t levelAt720;
};

constexpr AVCIntraClass avcIntraClasses[] = {
    {50, avcIntra50Family, AVCProfile::high10, 40, 42, 32},
    {100, avcIntra100Family, AVCProfile::high422, 41, 42, 41},
    {200, avcIntra200Family, AVCProfile::high422, 41, 50, 41},
};

/// A picture system of the AVC-Intra classes.
struct Raster {
  // The height of a field if interlaced: 540 here belongs to a frame of 1080 lines. It is compared
  // directly with a sampled height.
  std::uint32_t height;
  bool progressive;
  // Only a view, so it must refer to constants with static storage, be it an array or a single
  // rate taken as a span of one.
  std::span<const MXFRational> editRates;
};

constexpr MXFRational ntscRates[] = {fps23_98, fps29_97, fps59_94};
constexpr MXFRational palRates[] = {fps25, fps50};
constexpr Raster ntsc1080i{540, false, {&fps29_97, 1}};
constexpr Raster pal1080i{540, false, {&fps25, 1}};
constexpr Raster ntsc1080p{1080, true, ntscRates};
constexpr Raster pal1080p{1080, true, palRates};
constexpr Raster ntsc720p{720, true, {&fps59_94, 1}};
constexpr Raster pal720p{720, true, {&fps50, 1}};

struct AVCIntraCoding {
  constexpr QormPictureSize size() const { return {width, raster.height}; }

  std::uint8_t intraClass;
  KLVKey label;
  std::uint32_t width;
  Raster raster;
  // Within a class, the interlaced and progressive 1080-line rows of the same rate family have
  // equal values, so this number can identify the class but not the scan type.
  std::uint32_t bytesPerFrame;
};

constexpr AVCIntraCoding avcIntraCodings[] = {
    {50, avcIntra50At1080iNtsc, 1440, ntsc1080i, 223232},   {50, avcIntra50At1080iPal, 1440, pal1080i, 271360},
    {50, avcIntra50At1080pNtsc, 1440, ntsc1080p, 223232},   {50, avcIntra50At1080pPal, 1440, pal1080p, 271360},
    {50, avcIntra50At720pNtsc, 960, ntsc720p, 111104},      {50, avcIntra50At720pPal, 960, pal720p, 135168},
    {100, avcIntra100At1080iNtsc, 1920, ntsc1080i, 462848}, {100, avcIntra100At1080iPal, 1920, pal1080i, 559104},
    {100, avcIntra100At1080pNtsc, 1920, ntsc1080p, 462848}, {100, avcIntra100At1080pPal, 1920, pal1080p, 559104},
    {100, avcIntra100At720pNtsc, 1280, ntsc720p, 230912},   {100, avcIntra100At720pPal, 1280, pal720p, 279040},
    {200, avcIntra200At1080iNtsc, 1920, ntsc1080i, 943104}, {200, avcIntra200At1080iPal, 1920, pal1080i, 1134592},
    {200, avcIntra200At1080pNtsc, 1920, ntsc1080p, 943104}, {200, avcIntra200At1080pPal, 1920, pal1080p, 1134592},
    {200, avcIntra200At720pNtsc, 1280, ntsc720p, 471040},   {200, avcIntra200At720pPal, 1280, pal720p, 566784},
};

struct HEVCRangeExtension {
  std::uint32_t depth;
  QormSubsampling subsampling;
  const KLVKey* label;  ///< Null if there is only the intra profile.
  const KLVKey* intraLabel;
};

// Combinations without a row, such as 8 bits with 4:2:2, have no label, and
// getHEVCPictureEssenceCoding rejects them.
constexpr HEVCRangeExtension hevcRangeExtensions[] = {
    {8, chroma420, &hevcMain, &hevcMainIntra},
    {8, chroma444, &hevcMain444, &hevcMain444Intra},
    {10, chroma420, &hevcMain10, &hevcMain10Intra},
    {10, chroma422, &hevcMain422Depth10, &hevcMain422Depth10Intra},
    {10, chroma444, &hevcMain444Depth10, &hevcMain444Depth10Intra},
    {12, chroma420, &hevcMain12, &hevcMain12Intra},
    {12, chroma422, &hevcMain422Depth12, &hevcMain422Depth12Intra},
    {12, chroma444, &hevcMain444Depth12, &hevcMain444Depth12Intra},
    {16, chroma444, nullptr, &hevcMain444Depth16Intra},
};

/// The whole frame rate that levels are measured at, or 0.
std::uint64_t frameRateClass(const MXFRational& editRate) {
  // The level searches multiply by this value, so a rate outside the list makes their load per
  // second 0, which they answer with level 0.
  return util::contains(highDefinition, editRate) ? static_cast<std::uint64_t>(getRoundedFrameRate(editRate)) : 0;
}

const AVCIntraClass* findIntraClass(const KLVKey& coding) {
  return util::find_row(avcIntraClasses, [&](const auto& row) { return row.family.matches(coding); });
}

std::uint8_t intraClassLevel(const KLVKey& coding, const QormPictureSize& size, bool progressive,
                             const MXFRational& editRate) {
  const auto* row = findIntraClass(coding);
  // A result of 0 is no failure: getAVCLevel then goes on to its general search. This happens for
  // labels outside the classes and for rates in neither family, such as exactly 24 frames per
  // second.
  if (!row || !(util::contains(ntscRates, editRate) || util::contains(palRates, editRate))) return 0;
  if (getFrameHeight(size, progressive) == 1080) {
    return frameRateClass(editRate) > 30 ? row->levelAt1080DoubleRate : row->levelAt1080;
  }
  return progressive && size.height == 720 ? row->levelAt720 : 0;
}

// The flags are nested upper limits, and a stream limited to 10 bits may set the 12-bit flag as
// well, so the tightest must be tested first. With 0x3000 the result is 10; with no flag it is 16.
std::uint32_t hevcDepth(std::uint16_t constraint) {
  if (constraint & HEVCConstraint::max8Bit) return 8;
  if (constraint & HEVCConstraint::max10Bit) return 10;
  return constraint & HEVCConstraint::max12Bit ? 12 : 16;
}

QormSubsampling hevcSubsampling(std::uint16_t constraint) {
  if (constraint & HEVCConstraint::max420Chroma) return chroma420;
  return constraint & HEVCConstraint::max422Chroma ? chroma422 : chroma444;
}

// Null means that the combination has no label, whereas an unknown profile throws here. For range
// extensions, 0x3400 means 10 bits and 4:2:2 and so selects `hevcMain422Depth10`; adding the intra
// flag, 0x3480, selects `hevcMain422Depth10Intra`.
const KLVKey* findHEVCCoding(std::uint8_t profile, std::uint16_t constraint) {
  using namespace HEVCConstraint;
  const bool isIntra = constraint & intra;
  if (profile == HEVCProfile::main) return isIntra ? nullptr : &hevcMain;
  if (profile == HEVCProfile::main10) return isIntra ? nullptr : &hevcMain10;
  util::assert_true(profile == HEVCProfile::rangeExtensions, "recognized HEVC profile for picture essence coding");
  const auto* extension = util::find_row(hevcRangeExtensions, [&](const auto& row) {
    return row.depth == hevcDepth(constraint) && row.subsampling == hevcSubsampling(constraint);
  });
  // These flags mark narrower profiles that the table does not cover, so they must not pass for
  // the plain ones.
  if (!extension || constraint & (maxMonochrome | onePictureOnly | max14Bit)) return nullptr;
  return isIntra ? extension->intraLabel : extension->label;
}

}  // namespace

bool isMPEG4SStPCoding(const KLVKey& coding) {
  return util::find_row(sstpLevels, &SStPLevel::label, coding) != nullptr;
}

std::uint8_t getMPEG4SStPProfileAndLevel(const QormPictureSize& sampledSize, bool progressive,
                                         const QormSubsampling& subsampling, std::uint32_t componentDepth,
                                         const MXFRational& editRate, std::uint32_t bitRate) {
  // Any other subsampling, 4:2:0 included, counts as 0 samples and so ends in the answer 0.
  const auto samplesPerPixel = subsampling == chroma444 ? 3 : subsampling == chroma422 ? 2 : 0;
  const auto pixels = std::uint64_t{sampledSize.width} * sampledSize.height;
  // A product that does not fit 32 bits becomes 0 as well, so an absurdly large picture gets no
  // level rather than a wrapped, small one.
  const auto samples = util::checked_multiply<std::uint32_t>(pixels, samplesPerPixel).value_or(0);
  // An interlaced size is that of one field, hence the factor 2. Progressive 1920x1080 in 4:2:2
  // has 4,147,200 samples, which fits level 2; at a rate class of 60 it needs 248,832,000 per
  // second, more than the 188,743,680 of level 3, so the result is level 4, 0xE4, if depth and bit
  // rate allow.
  const auto samplesPerSecond = frameRateClass(editRate) * (progressive ? 1 : 2) * samples;
  if (samplesPerSecond == 0 || componentDepth == 0 || bitRate == 0) return 0;
  const auto* level = util::find_row(sstpLevels, [&](const auto& row) {
    return componentDepth <= row.maxDepth && bitRate <= row.maxBitRate && samples <= row.maxSamples &&
           samplesPerSecond <= 30 * row.maxSamples;
  });
  return level ? level->profileAndLevel : 0;
}

// `halfHeight` makes no difference for SStP. Values without a row throw in either branch.
const KLVKey& getMPEGPictureEssenceCoding(bool isMPEG4SStP, std::uint16_t profileAndLevel, bool halfHeight) {
  if (isMPEG4SStP) {
    return util::require_row(sstpLevels, &SStPLevel::profileAndLevel, profileAndLevel,
                             "recognized SStP profileAndLevel")
        .label;
  }
  using Codings = std::span<const MPEG2Coding>;
  const auto codings = halfHeight ? Codings(mpeg2HalfHeightCodings) : Codings(mpeg2Codings);
  return util::require_row(codings, &MPEG2Coding::profileAndLevel, profileAndLevel, "recognized MPEGHD profileAndLevel")
      .label;
}

QormPictureSize getMPEGHDStoredSize(std::uint16_t profileAndLevel, bool progressive, bool halfHeight) {
  util::assert_true(util::is_one_of(profileAndLevel, {mainHigh, mainHigh1440, profile422High}),
                    "recognized MPEGHD profileAndLevel");
  // Half height gives 540 lines for progressive and 270 for interlaced pictures, the same heights
  // that isHalfHeight tests for.
  return {profileAndLevel == profile422High ? 1920U : 1440U, (progressive ? 1080U : 540U) / (halfHeight ? 2 : 1)};
}

std::uint32_t getMPEGHDStoredHeight(std::uint32_t displayHeight) {
  util::assert_true(util::is_one_of(displayHeight, {540, 720, 1080, 1556, 2160, 4320}),
                    "recognized MPEGHD displayHeight");
  // 1080 becomes 1088, 540 becomes 544 and 1556 becomes 1568, while 720, 2160 and 4320 are
  // multiples of 16 already.
  return toWholeMacroblocks(displayHeight);
}

void getAVCProfileFromCoding(const KLVKey& coding, const MXFRational& editRate, std::uint8_t& profile,
                             std::uint16_t& constraint, std::uint32_t& bitRate) {
  // The classes come first because their profile and bit rate follow from the label. `bitRate`
  // keeps the caller's value if the label belongs to a class but has no row of its own in
  // `avcIntraCodings`.
  if (const auto* intraClass = findIntraClass(coding)) {
    profile = intraClass->profile;
    constraint = avcIntraConstraint;
    if (const auto classBitRate = getAVCIntraBitRate(coding, editRate)) bitRate = classBitRate;
    return;
  }
  const auto hasCoding = [&](const AVCProfileRow& row) { return row.label == coding || row.intraLabel == coding; };
  const auto& found = util::require_row(avcProfiles, hasCoding, "supported AVC picture essence coding");
  profile = found.profile;
  // `label` is compared first, so a row with two equal labels yields its own constraint. For High
  // 10 the plain label gives 0 and the intra label 0x10.
  constraint = coding == found.label ? found.constraint : avcIntraConstraint;
}

void getAVCProfileAndLevel(const KLVKey& coding, const QormPictureSize& sampledSize, bool progressive,
                           const MXFRational& editRate, std::uint32_t& bitRate, std::uint16_t& profileAndLevel,
                           std::uint16_t& constraint) {
  std::uint8_t profile = 0;
  // This has to precede getAVCLevel, since it sets the profile and may replace the bit rate that
  // the level depends on.
  getAVCProfileFromCoding(coding, editRate, profile, constraint, bitRate);
  profileAndLevel =
      makeProfileAndLevel(profile, getAVCLevel(profile, sampledSize, progressive, editRate, bitRate, coding));
}

std::uint8_t getAVCLevel(std::uint8_t profile, const QormPictureSize& sampledSize, bool progressive,
                         const MXFRational& editRate, std::uint32_t bitRate, const KLVKey& coding) {
  if (const auto level = intraClassLevel(coding, sampledSize, progressive, editRate)) return level;
  const auto* known = util::find_row(avcProfiles, &AVCProfileRow::profile, profile);
  // Worked example: progressive 1920x1080 has 120 columns and 68 rows, or 8160 macroblocks, and
  // 204,000 per second at 25 frames. Level 40 is the first to hold that; High at 25,000,000 bits
  // per second just fits it, and a higher bit rate moves on to level 41.
  const auto columns = util::round_up(sampledSize.width, macroblockSize) / macroblockSize;
  const auto rows = util::round_up(getFrameHeight(sampledSize, progressive), macroblockSize) / macroblockSize;
  const auto macroblocksPerSecond = frameRateClass(editRate) * columns * rows;
  // Without a profile row, a known rate or a bit rate there is nothing to measure against, and a
  // bit rate of 0 would otherwise pass every limit.
  if (!known || macroblocksPerSecond == 0 || bitRate == 0) return 0;
  const auto* lowest = util::find_row(avcLevels, [&](const auto& limits) {
    return columns * rows <= limits.macroblocks && macroblocksPerSecond <= limits.macroblocksPerSecond &&
           std::max(columns, rows) <= limits.macroblocksPerSide && bitRate <= limits.bitRate * known->bitRateFactor;
  });
  return lowest ? lowest->level : 0;
}

const KLVKey& getAVCPictureEssenceCoding(std::uint8_t profile, std::uint16_t constraint,
                                         const QormPictureSize& sampledSize, bool progressive,
                                         const MXFRational& editRate, std::uint32_t bitRate) {
  const auto& row = util::require_row(avcProfiles, &AVCProfileRow::profile, profile,
                                      "recognized AVC profile for picture essence coding");
  if (!(constraint & avcIntraConstraint)) return row.label;
  const auto intraClass = getAVCIntraClass(editRate, bitRate, sampledSize, progressive);
  const auto* label = findAVCIntraCoding(intraClass, sampledSize, progressive, editRate);
  // The class must agree with the requested profile: class 50 is High 10, classes 100 and 200 are
  // High 4:2:2. Otherwise the general intra label is used. Each label in `avcIntraCodings` has to
  // match a family in `avcIntraClasses`, because the result of findIntraClass is dereferenced
  // directly.
  return label && findIntraClass(*label)->profile == profile ? *label : row.intraLabel;
}

std::uint8_t getAVCIntraClass(const MXFRational& editRate, std::uint32_t bitRate, const QormPictureSize& sampledSize,
                              bool progressive) {
  const auto frameRate = getRoundedFrameRate(editRate);
  // Also keeps a rate of 0 out of the division below.
  if (!util::is_one_of(frameRate, {24, 25, 30, 50, 60})) return 0;
  const auto* coding = util::find_row(avcIntraCodings, [&](const auto& row) {
    // At 25 frames, 111,820,800 bits per second are 559,104 bytes per frame, which is class 100 at
    // a width of 1920. The match is exact after integer division, so a bit rate that is merely
    // near gives 0.
    return row.bytesPerFrame == bitRate / 8 / frameRate && row.width == sampledSize.width &&
           getFrameHeight(row.size(), row.raster.progressive) == getFrameHeight(sampledSize, progressive) &&
           util::contains(palRates, row.raster.editRates.front()) == (frameRate % 25 == 0);
  });
  return coding ? coding->intraClass : 0;
}

std::uint32_t getAVCIntraBitRate(const KLVKey& coding, const MXFRational& editRate) {
  const auto* row = util::find_row(avcIntraCodings, &AVCIntraCoding::label, coding);
  return row ? getBitRateForEditUnitByteCount(editRate, row->bytesPerFrame) : 0;
}

const KLVKey* findAVCIntraCoding(std::uint8_t intraClass, const QormPictureSize& sampledSize, bool progressive,
                                 const MXFRational& editRate) {
  const auto* coding = util::find_row(avcIntraCodings, [&](const auto& row) {
    // Unlike getAVCIntraClass, this compares scan type and exact rate, because the label depends
    // on both. Class 0 matches no row and gives null.
    return row.intraClass == intraClass && row.size() == sampledSize && row.raster.progressive == progressive &&
           util::contains(row.raster.editRates, editRate);
  });
  return coding ? &coding->label : nullptr;
}

const KLVKey& getHEVCPictureEssenceCoding(std::uint8_t profile, std::uint16_t constraint) {
  const auto* label = findHEVCCoding(profile, constraint);
  util::assert_true(label, "recognized HEVC profile constraints for picture essence coding");
  return *label;
}

QormSubsampling getDefaultSubsampling(bool isMPEG4SStP, std::uint16_t profileAndLevel, std::uint16_t constraint,
                                      bool isRGBOrXYZ, bool isAVC, bool isHEVC) {
  if (isAVC) {
    const auto* condition = "recognized profileAndLevel to derive AVC subsampling";
    // Only the upper byte counts: 0x7A29 holds profile 122, which is 4:2:2.
    return util::require_row(avcProfiles, &AVCProfileRow::profile, getProfile(profileAndLevel), condition).subsampling;
  }
  // For HEVC only `constraint` decides; with neither chroma flag set the result is 4:4:4.
  if (isHEVC) return hevcSubsampling(constraint);
  if (isMPEG4SStP) return isRGBOrXYZ ? chroma444 : chroma422;
  if (util::is_one_of(profileAndLevel, {mainHigh, mainHigh1440})) return chroma420;
  util::assert_true(util::is_one_of(profileAndLevel, {profile422High, profile422Main}),
                    "recognized profileAndLevel to derive MPEG2 subsampling");
  return chroma422;
}

std::uint8_t getColourSiting(const QormSubsampling& subsampling, std::uint16_t mxfVersion) {
  using namespace MXFColourSitings;
  // Vertical midpoint siting is reported only from MXF version 1.3 on; lower versions get
  // `unknown`.
  if (subsampling == chroma420) return mxfVersion < mxfVersion1_3 ? unknown : verticalMidpoint;
  if (subsampling == chroma422 || subsampling == chroma444) return coSiting;
  util::assert_true(subsampling == MXFSubsamplings::none, "recognized MPEG subsampling");
  return unknown;
}

}  // namespace qorm
