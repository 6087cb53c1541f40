/*
 * Completes the values of a picture: `derivePictureValues` copies what the record gives, then
 * hands over to a function for the format, which fills the gaps and picks the coding label. A
 * value equal to its type's default counts as missing, so a given zero cannot be told from one
 * left out, and the first of several defaults wins. Each function therefore sets a value before
 * the lookups that use it, and the coding last. The signal standard is not read from the record
 * but assigned outright, so there the last step wins.
 */
#include "product/metadata/build/picture_values.hpp"

#include "mxf/descriptors/picture_codes.hpp"
#include "product/metadata/codec_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "product/metadata/model_rules.hpp"
#include "product/metadata/mpeg_rules.hpp"
#include "product/metadata/picture_rules.hpp"
#include "product/metadata/picture_tables.hpp"
#include "product/metadata/rates.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using namespace MXFAspectRatios;
using namespace MXFPictureSizes;
using namespace MXFSubsamplings;
using enum QormPictureFormat;

template <class T>
bool isMissing(const T& value) {
  return value == T{};
}

// `T` is deduced from `value` alone, so that a plain `12` converts to the member's type. The
// fallback is worked out even when it is not needed; lookups meant only for a missing value stand
// behind `isMissing` instead.
template <class T>
void setDefault(T& value, const std::type_identity_t<T>& fallback) {
  if (isMissing(value)) value = fallback;
}

struct FieldLines {
  std::uint32_t height;
  QormVideoLineMap lineMap;
};

/// Interlaced pictures of standard definition that hold only the lines that they show, by the height of a field.
constexpr FieldLines shownFields[] = {{240, MXFVideoLineMaps::interlaced480},
                                      {243, MXFVideoLineMaps::interlaced486},
                                      {288, MXFVideoLineMaps::interlaced576}};

/// The line map of the stored rasters whose fields of 243 or 288 lines lie below lines of the vertical interval, as
/// those of uncompressed pictures do.
void setStoredRasterLines(PictureValues& picture) {
  for (const auto& raster : {raster525, raster625}) {
    if (picture.displaySize.height == raster.displayHeight) setDefault(picture.lineMap, raster.lineMap);
  }
}

/// The line map and signal standard of pictures that hold only the lines that they show. Uncompressed pictures, which
/// hold more, take the line map of their stored raster first; D-10 and DV never come here.
void deriveShownRaster(PictureValues& picture, bool progressive) {
  // Interlaced heights are those of one field: 243 takes the map of 486 lines, while 540 matches
  // no row and gets the interlaced 1080 map below. The 1080 maps are the last resort for every
  // height but 720, so a more specific map must be set before them.
  const auto height = picture.displaySize.height;
  if (!progressive) {
    if (const auto* field = util::find_row(shownFields, &FieldLines::height, height)) {
      setDefault(picture.lineMap, field->lineMap);
    }
  }
  const auto otherLines = progressive ? MXFVideoLineMaps::progressive1080 : MXFVideoLineMaps::interlaced1080;
  setDefault(picture.lineMap, height == 720 ? MXFVideoLineMaps::progressive720 : otherLines);
  if (height == 720) picture.signalStandard = MXFSignalStandards::st296;
  if (height == 1080 || height == 540) picture.signalStandard = MXFSignalStandards::st274;
}

/// MPEG-family and uncompressed pictures tell the signal standard of standard definition too.
void deriveRaster(PictureValues& picture, bool progressive) {
  const auto [width, height] = picture.displaySize;
  // A frame of 243 or 288 lines belongs to no raster of its own, and keeps the line map that files written before
  // carry.
  if (progressive) setStoredRasterLines(picture);
  // Has to precede `deriveShownRaster`, which would give this height the map of 1080 lines.
  if (height == 1556) setDefault(picture.lineMap, MXFVideoLineMaps::progressive1556);
  deriveShownRaster(picture, progressive);
  if (height == 243 || height == 288) picture.signalStandard = MXFSignalStandards::bt601;
  // For 2048x1080 the height alone has just set ST 274; the width takes it back.
  if (width == 2048 && picture.signalStandard == MXFSignalStandards::st274) {
    picture.signalStandard = MXFSignalStandards::none;
  }
}

// Needs the display size and the profile in their final form. AVC passes on only the low byte of
// the constraint, so 0x0110 becomes 0x10, while HEVC passes all of it. For MPEG the profile and
// level must fit in one byte, although the field holds two.
KLVKey mpegFamilyCoding(const ModelPlan& plan, const PictureValues& picture) {
  const auto& record = plan.record;
  const auto profile = getProfile(picture.profileAndLevel);
  if (plan.pictureFormat == HEVC) return getHEVCPictureEssenceCoding(profile, record.getProfileConstraint());
  if (plan.pictureFormat == AVC) {
    return getAVCPictureEssenceCoding(profile, record.getProfileConstraint() & 0xFF, picture.displaySize,
                                      plan.progressive, plan.editRate, record.getBitRate());
  }
  util::assert_true(picture.profileAndLevel <= 0xFF, "valid MPEG profile and level");
  return getMPEGPictureEssenceCoding(record.isMPEG4SStP(), picture.profileAndLevel,
                                     isHalfHeight(picture.displaySize, plan.progressive));
}

// The order matters. A missing display size is looked up from the profile, but a missing studio
// profile is looked up from the size, subsampling and depth, which must be complete by then. The
// raster and the coding need the results of both.
void deriveMPEGFamily(const ModelPlan& plan, PictureValues& picture) {
  const auto& record = plan.record;
  const bool studio = record.isMPEG4SStP();
  if (isMissing(picture.displaySize)) {
    picture.displaySize = getMPEGHDStoredSize(picture.profileAndLevel, plan.progressive, record.isHalfHeight());
  }
  setDefault(picture.aspectRatio, getDefaultAspectRatio(picture.displaySize, plan.progressive));
  if (isMissing(picture.subsampling)) {
    picture.subsampling = getDefaultSubsampling(studio, picture.profileAndLevel, record.getProfileConstraint(),
                                                studio && (record.isRGB() || record.isXYZ()), plan.pictureFormat == AVC,
                                                plan.pictureFormat == HEVC);
  }
  // XYZ gets 12 bits here and so passes the next line untouched; there, MPEG HD outside the studio
  // profiles gets 8 and the rest 10.
  if (record.isXYZ()) setDefault(picture.componentDepth, 12);
  setDefault(picture.componentDepth, plan.pictureFormat == MPEGHD && !studio ? 8 : 10);
  if (studio && isMissing(picture.profileAndLevel)) {
    picture.profileAndLevel = getMPEG4SStPProfileAndLevel(picture.displaySize, plan.progressive, picture.subsampling,
                                                          picture.componentDepth, plan.editRate, record.getBitRate());
  }
  setDefault(picture.storedSize.width, picture.displaySize.width);
  if (isMissing(picture.storedSize.height)) {
    picture.storedSize.height = getMPEGHDStoredHeight(picture.displaySize.height);
  }

  deriveRaster(picture, plan.progressive);
  // Replaces what `deriveRaster` made of the picture's height, and therefore must follow it.
  if (record.isXYZ()) {
    picture.signalStandard = picture.componentDepth == 12 ? MXFSignalStandards::st428 : MXFSignalStandards::none;
  }
  picture.coding = mpegFamilyCoding(plan, picture);
}

// Size, subsampling and depth hang on the code in `profileAndLevel`, which itself has no default.
// The raster comes from `deriveShownRaster` directly, so a width of 2048 keeps the ST 274 that
// `deriveRaster` would take away.
void deriveVC3(const ModelPlan& plan, PictureValues& picture) {
  const auto code = picture.profileAndLevel;
  if (isMissing(picture.displaySize)) picture.displaySize = getVC3SampledSize(code);
  setDefault(picture.aspectRatio, ratio16x9);
  setDefault(picture.subsampling, code == vc3RGB444Code ? chroma444 : chroma422);
  if (isMissing(picture.componentDepth)) picture.componentDepth = getVC3ComponentDepth(code);
  if (isMissing(picture.storedSize.width)) {
    picture.storedSize.width = getVC3StoredWidth(picture.displaySize.width, code);
  }
  setDefault(picture.storedSize.height, picture.displaySize.height);
  deriveShownRaster(picture, plan.progressive);
  picture.coding = getVC3PictureEssenceCoding(code);
}

// A component depth that the record leaves out stays 0 here, and the descriptor then goes without
// reference levels.
void deriveProRes(const ModelPlan& plan, PictureValues& picture) {
  setDefault(picture.aspectRatio, ratio16x9);
  setDefault(picture.subsampling, getProResSubsampling(picture.profileAndLevel));
  setDefault(picture.storedSize.width, picture.displaySize.width);
  setDefault(picture.storedSize.height, picture.displaySize.height);
  deriveShownRaster(picture, plan.progressive);
  picture.coding = getProResPictureEssenceCoding(picture.profileAndLevel);
}

void deriveUncompressed(const ModelPlan& plan, PictureValues& picture) {
  setDefault(picture.aspectRatio, getDefaultAspectRatio(picture.displaySize, plan.progressive));
  // An interlaced example for the steps below: with 540 lines shown, a stored height of 1125 is
  // that of a frame, as 1125 / 2 = 562 is at least 540, and becomes 562. A height of 562 gives 281
  // and stays.
  auto& stored = picture.storedSize;
  if (isMissing(stored)) stored = getUncompressedStoredSize(picture.displaySize, picture.subsampling, plan.progressive);
  // A client may give the height of the frame; a record that was condensed from a file has that of a field.
  if (!plan.progressive && stored.height / 2 >= picture.displaySize.height) stored.height /= 2;
  // Its fields hold the lines of the vertical interval above the picture too.
  setStoredRasterLines(picture);
  deriveRaster(picture, plan.progressive);
  // Neither value has a default, so the record must give both. The choice below takes whatever is
  // not 8 for 10 and relies on this check.
  util::assert_true(picture.subsampling == chroma422 && util::is_one_of(picture.componentDepth, {8, 10}),
                    "recognized Uncompressed picture essence coding");
  picture.coding = picture.componentDepth == 8 ? MXFEssenceLabels::uncompressed422Depth8Coding
                                               : MXFEssenceLabels::uncompressed422Depth10Coding;
}

void deriveBrevanRaw(const ModelPlan& plan, PictureValues& picture) {
  util::assert_true(plan.progressive, "is progressive for RAW");
  auto& display = picture.displaySize;
  auto& stored = picture.storedSize;
  setDefault(display, size4096x2160);
  setDefault(picture.profileAndLevel, defaultBrevanRawCode);
  // Both lookups use the profile code, whose default therefore has to be set above.
  if (isMissing(stored.width)) stored.width = getBrevanRawStoredWidth(display.width, picture.profileAndLevel);
  if (isMissing(stored.height)) stored.height = getBrevanRawStoredHeight(display.height, picture.profileAndLevel);
  // Other sizes keep the record's aspect ratio and line map, given or not.
  if (util::is_one_of(display, {size4096x2160, size3840x2160})) {
    setDefault(picture.aspectRatio, getRawAspectRatio(display));
    setDefault(picture.lineMap, MXFVideoLineMaps::progressive1080);
  }
  picture.coding = getBrevanRawPictureEssenceCoding(picture.profileAndLevel);
}

void deriveRZTA(const ModelPlan& plan, PictureValues& picture) {
  util::assert_true(plan.progressive, "is progressive for R-ZTA");
  auto& display = picture.displaySize;
  setDefault(display, size4096x2160);
  setDefault(picture.aspectRatio, getRawAspectRatio(display));
  // The stored size is replaced only if it is missing as a whole, unlike in `deriveBrevanRaw`,
  // which completes each dimension. The profile has no default here.
  if (isMissing(picture.storedSize)) picture.storedSize = getRZTAStoredSize(picture.profileAndLevel, display);
  if (util::is_one_of(display, {size4096x2160, size3840x2160, size2048x1080, size1920x1080})) {
    setDefault(picture.lineMap, MXFVideoLineMaps::progressive1080);
  }
  picture.coding = getRZTAPictureEssenceCoding(picture.profileAndLevel);
}

void deriveKMProxy(const ModelPlan& plan, PictureValues& picture) {
  util::assert_true(plan.progressive, "valid frame layout");
  setDefault(picture.storedSize.width, size352x288.width);
  setDefault(picture.storedSize.height, getKMProxyStoredHeight(plan.editRate));
  // At any rate but these two the line map stays as the record gives it.
  if (plan.editRate == MXFSupportedEditRates::fps29_97) setDefault(picture.lineMap, MXFVideoLineMaps::kmProxy525);
  if (plan.editRate == MXFSupportedEditRates::fps25) setDefault(picture.lineMap, MXFVideoLineMaps::kmProxy625);
  picture.coding = MXFEssenceLabels::kmProxyCoding;
}

}  // namespace

PictureValues derivePictureValues(const ModelPlan& plan) {
  const auto& record = plan.record;
  PictureValues picture;
  picture.displaySize = record.getSampledSize();
  picture.storedSize = record.getStoredSize();
  picture.aspectRatio = record.getAspectRatio();
  picture.lineMap = record.getVideoLineMap();
  picture.profileAndLevel = record.getProfileAndLevel();
  picture.subsampling = record.getSubsampling();
  picture.componentDepth = record.getComponentDepth();
  switch (plan.pictureFormat) {
    case KMProxy: deriveKMProxy(plan, picture); break;
    case BrevanRaw: deriveBrevanRaw(plan, picture); break;
    case RZTA: deriveRZTA(plan, picture); break;
    case VC3: deriveVC3(plan, picture); break;
    case ProRes: deriveProRes(plan, picture); break;
    case Uncompressed: deriveUncompressed(plan, picture); break;
    // Meant for MPEG HD, AVC and HEVC. D-10 and DV would land here too, so callers must keep them
    // away, as `buildPictureDescriptor` does.
    default: deriveMPEGFamily(plan, picture);
  }
  return picture;
}

}  // namespace qorm
