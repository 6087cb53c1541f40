/*
 * Works out a picture's pixel shape from its format, size and display ratio, and turns aspect
 * ratios into customary names and back. Constant tables drive the work: to name a display ratio,
 * the exact ratios are searched first, then ranges of values catch the rest. Standard pixels count
 * as square when a name is chosen, while each squeeze factor has rows of its own. A ratio of
 * `none` is answered before any table is searched.
 */
#include "nrt/values/aspect_ratios.hpp"

#include <array>
#include <optional>

#include "nrt/values/numbers.hpp"
#include "product/metadata/picture_tables.hpp"
#include "util/lookup.hpp"

namespace qorm::nrt {
namespace {

using namespace MXFPictureSizes;

/// They are written as they stand here, not reduced.
namespace NRTPixelAspectRatios {
constexpr MXFRational square{1, 1};
constexpr MXFRational threeQuarterWidth{4, 3};
constexpr MXFRational halfHeight{1, 2};
// The two ratios before it multiplied: 4/3 times 1/2.
constexpr MXFRational threeQuarterWidthHalfHeight{4, 6};

// ITU-R BT.601 has these the other way round. Only the pixel's being a standard one reaches a document.
constexpr MXFRational narrow625{10, 11};
constexpr MXFRational narrow525{59, 54};
constexpr MXFRational wide625{40, 33};
constexpr MXFRational wide525{118, 81};

// The squeeze factors of anamorphic lenses.
constexpr MXFRational squeeze200{2, 1};
constexpr MXFRational squeeze125{5, 4};
constexpr MXFRational squeeze130{13, 10};
constexpr MXFRational squeeze150{3, 2};
constexpr MXFRational squeeze165{33, 20};
constexpr MXFRational squeeze180{9, 5};

// A pixel listed here is treated as `square` when formatAspectRatio looks for a name.
constexpr std::array standard{square,    threeQuarterWidth, halfHeight, threeQuarterWidthHalfHeight,
                              narrow625, narrow525,         wide625,    wide525};
// What highDefinitionPixel can return. The ratios all differ in value, so at most one fits a
// picture and their order does not matter.
constexpr std::array derivable{square,     threeQuarterWidth, halfHeight, threeQuarterWidthHalfHeight,
                               squeeze200, squeeze125,        squeeze130, squeeze150,
                               squeeze165, squeeze180};
}  // namespace NRTPixelAspectRatios

using namespace NRTPixelAspectRatios;

/// A customary aspect ratio and the values that count as it.
struct Shape {
  // Both bounds belong to the range: 15:8 is exactly 1.875 and still counts as 1.85:1.
  constexpr bool holds(float value) const { return value >= lowest && value <= highest; }

  std::string_view name;
  double lowest;
  double highest;
  std::optional<MXFRational> decimalValue{};  ///< Of a name that is no ratio of whole numbers.
};

// Several ranges reach two percent to either side, such as 1.47 to 1.53 for 3:2. They do not
// overlap, though 16:9 ends at 1.813 where 1.85:1 begins; if they did, the order of `shapes` would
// start to decide the name.
constexpr Shape shape1x1{"1:1", 0.98, 1.02};
constexpr Shape shape6x5{"6:5", 1.176, 1.224};
constexpr Shape shape4x3{"4:3", 1.307, 1.369};
constexpr Shape shape3x2{"3:2", 1.47, 1.53};
constexpr Shape shape16x9{"16:9", 1.73, 1.813};
constexpr Shape shape185{"1.85:1", 1.813, 1.875, MXFRational{185, 100}};
constexpr Shape shape256x135{"256:135", 1.876, 1.934};
constexpr Shape shape2x1{"2:1", 1.96, 2.04};
constexpr Shape shape220{"2.2:1", 2.156, 2.244, MXFRational{22, 10}};
constexpr Shape shape239{"2.39:1", 2.339, 2.405, MXFRational{239, 100}};
constexpr Shape shape270{"2.7:1", 2.646, 2.74, MXFRational{27, 10}};

constexpr Shape shapes[] = {shape1x1,     shape6x5, shape4x3, shape3x2, shape16x9, shape185,
                            shape256x135, shape2x1, shape220, shape239, shape270};

/// The sensor ratios that have a name under one squeeze factor; `square` stands for every standard pixel.
struct NamedRatios {
  MXFRational pixel;
  std::string_view name;
  // Shorter rows end in default entries, which a search meets too.
  MXFRational displays[8];
};

// Under a squeeze factor these ratios already include the squeeze, unlike those that
// squeezedShapes is meant for: 512:189 is 2.709 and is named 2.7:1 as it stands. Multiplied by 2
// once more it would be 5.418, which no range holds.
constexpr NamedRatios namedRatios[] = {
    {square, shape185.name, {{3027, 1636}}},
    {square, shape16x9.name, {{2717, 1528}, {2837, 1596}, {1513, 851}, {2025, 1139}, {1079, 607}}},
    {square,
     shape256x135.name,
     {{362, 191}, {480, 253}, {1009, 532}, {1513, 798}, {2160, 1139}, {1079, 569}, {624, 329}}},
    {square, shape239.name, {{1024, 429}, {685, 287}, {432, 181}}},
    {square, shape4x3.name, {{256, 189}, {1448, 1069}}},
    {square, shape6x5.name, {{512, 429}, {2896, 2427}, {1457, 1214}}},
    {square, shape3x2.name, {{3, 2}}},
    {squeeze200, shape270.name, {{512, 189}, {8, 3}, {2896, 1069}}},
    {squeeze200, shape239.name, {{1024, 429}, {5792, 2427}, {1457, 607}}},
    {squeeze180, shape270.name, {{27, 10}}},
    {squeeze150, shape2x1.name, {{2, 1}, {128, 63}, {2172, 1069}}},
    {squeeze150, shape270.name, {{8, 3}, {8151, 3056}, {2837, 1064}, {4539, 1702}, {6075, 2278}, {3237, 1214}}},
    {squeeze130,
     shape239.name,
     {{104, 45}, {35321, 15280}, {36881, 15960}, {19669, 8510}, {5265, 2278}, {14027, 6070}}},
    {squeeze130, shape16x9.name, {{1664, 945}, {26, 15}, {9412, 5345}}},
    {squeeze125,
     shape239.name,
     {{64, 27}, {780, 329}, {905, 382}, {600, 253}, {5045, 2128}, {7565, 3192}, {2700, 1139}, {5395, 2276}}},
    {squeeze125, shape185.name, {{15, 8}}},
};

/// The shapes that any other ratio, times the squeeze factor, can have.
struct SqueezedShape {
  MXFRational pixel;
  Shape shape;
};

// Here the squeeze is still to be multiplied in: 4:3 under 2:1 gives 2.667, hence 2.7:1. Under
// 13:10, 16:9 gives 2.311, short of the 2.339 where shape239 starts, so that row brings its own
// range. 33:20 has no row in either table and so never gets a name.
constexpr SqueezedShape squeezedShapes[] = {
    {squeeze200, shape239},
    {squeeze200, shape270},
    {squeeze180, shape270},
    {squeeze150, shape2x1},
    {squeeze150, shape270},
    {squeeze130, shape16x9},
    {squeeze130, {shape239.name, 2.3, 2.32}},
    {squeeze125, shape185},
    {squeeze125, shape239},
};

constexpr auto knownGeometry = "recognized aspectRatio and displaySize";

// A zero denominator gives an infinity or NaN, which no Shape holds.
float toFloat(const MXFRational& ratio) {
  return static_cast<float>(ratio.numerator) / static_cast<float>(ratio.denominator);
}

// Null for a value in a gap between ranges, such as 2.1, which lies between 2.04 and 2.156.
const Shape* findShape(float value) {
  return util::find_row(shapes, [&](const Shape& shape) { return shape.holds(value); });
}

MXFRational standardDefinitionPixel(const MXFRational& display, const QormPictureSize& size,
                                    const QormPictureSize& size625, const QormPictureSize& size525) {
  // Every display ratio other than 4:3 takes the wide pixel.
  const bool narrow = display == MXFAspectRatios::ratio4x3;
  if (size == size625) return narrow ? narrow625 : wide625;
  util::assert_true(size == size525, knownGeometry);
  return narrow ? narrow525 : wide525;
}

// Finds the pixel for which display ratio = pixel ratio x width / frame height. It is compared by
// cross-multiplication, so nothing is rounded: 1440x1080 shown at 16:9 gives 17280 and 12960, and
// 17280 x 3 equals 12960 x 4, so the pixel is 4/3.
MXFRational highDefinitionPixel(const MXFRational& display, const QormPictureSize& size, bool progressive) {
  // A product of three 32-bit numbers can need more than 64 bits.
  const auto width = __int128{display.numerator} * getFrameHeight(size, progressive);
  const auto height = __int128{display.denominator} * size.width;
  const auto fits = [&](const MXFRational& pixel) {
    // With both products zero, every pixel would seem to fit.
    return height != 0 && width * pixel.denominator == height * pixel.numerator;
  };
  return util::require_row(derivable, fits, knownGeometry);
}

}  // namespace

// Only the formats that go to highDefinitionPixel depend on `progressive`. The others must have
// one of two exact sizes, and the 525-line one differs by format: 243 lines for D10 and
// Uncompressed, 240 for DV and KMProxy.
MXFRational derivePixelAspectRatio(QormPictureFormat format, const MXFRational& display,
                                   const QormPictureSize& sampledSize, bool progressive) {
  using enum QormPictureFormat;
  if (display == MXFAspectRatios::none) return MXFAspectRatios::none;
  switch (format) {
    case D10:
    case Uncompressed: return standardDefinitionPixel(display, sampledSize, size720x288, size720x243);
    case DV: return standardDefinitionPixel(display, sampledSize, size720x288, size720x240);
    case KMProxy: return standardDefinitionPixel(display, sampledSize, size352x288, size352x240);
    case MPEGHD:
    case BrevanRaw:
    case AVC:
    case VC3:
    case ProRes:
    case RZTA:
    case HEVC: return highDefinitionPixel(display, sampledSize, progressive);
  }
  util::fail_assertion("valid essence format");
}

std::string formatPixelAspectRatio(const MXFRational& pixel) {
  if (pixel == MXFAspectRatios::none) return {};
  // Other squeeze factors are written as a decimal to one, such as "1.3:1" for 13:10.
  if (util::contains(standard, pixel) || pixel == squeeze200) return formatRatio(pixel, ':');
  return formatDecimal(static_cast<double>(pixel.numerator) / pixel.denominator, 4) + ":1";
}

std::string formatAspectRatio(const MXFRational& display, const MXFRational& pixel) {
  if (display == MXFAspectRatios::none) return {};
  const auto squeeze = util::contains(standard, pixel) ? square : pixel;
  // The exact ratios have to come before the ranges: 15:8 under 5:4 is 1.85:1 here, but 1.875 x
  // 1.25 = 2.344 would fall into the range of 2.39:1.
  const auto* named = util::find_row(
      namedRatios, [&](const auto& row) { return row.pixel == squeeze && util::contains(row.displays, display); });
  if (named) return std::string(named->name);
  if (squeeze == square) {
    const auto* shape = findShape(toFloat(display));
    // Without a squeeze, a ratio outside all ranges is still written as a plain ratio; an
    // anamorphic one ends up empty below.
    return shape ? std::string(shape->name) : formatRatio(display, ':');
  }
  const auto* squeezed = util::find_row(squeezedShapes, [&](const auto& row) {
    return row.pixel == squeeze && row.shape.holds(toFloat(squeeze) * toFloat(display));
  });
  return std::string(squeezed ? squeezed->shape.name : "");
}

// Names such as "1.85:1" take their value from the table, here 185/100; all other text goes to
// readRatio. A name does not bring back the exact ratio it was made from: 1448:1069 is written as
// "4:3".
MXFRational readAspectRatio(std::string_view text) {
  const auto* shape = util::find_row(shapes, &Shape::name, text);
  return shape && shape->decimalValue ? *shape->decimalValue : readRatio(text, ':');
}

std::string_view getSensorShapeName(const QormPictureSize& size) {
  if (size.height == 0) return {};
  const auto* shape = findShape(static_cast<float>(size.width) / static_cast<float>(size.height));
  if (!shape) return {};
  // Only the name differs from that of a display ratio: 4096x2160 is 1.896 and gives "17:9".
  return shape->name == shape256x135.name ? "17:9" : shape->name;
}

}  // namespace qorm::nrt
