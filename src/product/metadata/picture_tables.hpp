#pragma once

#include <cstdint>

#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

namespace qorm {

/// The sizes that rules compare with. The sensor sizes of R-ZTA are in the table of `getRZTAStoredSize`.
namespace MXFPictureSizes {
inline constexpr QormPictureSize none{0, 0};
inline constexpr QormPictureSize size352x240{352, 240};
inline constexpr QormPictureSize size352x288{352, 288};
inline constexpr QormPictureSize size720x240{720, 240};
inline constexpr QormPictureSize size720x243{720, 243};
inline constexpr QormPictureSize size720x288{720, 288};
inline constexpr QormPictureSize size960x720{960, 720};
inline constexpr QormPictureSize size1280x720{1280, 720};
inline constexpr QormPictureSize size1440x540{1440, 540};
inline constexpr QormPictureSize size1440x1080{1440, 1080};
inline constexpr QormPictureSize size1920x540{1920, 540};
inline constexpr QormPictureSize size1920x1080{1920, 1080};
inline constexpr QormPictureSize size2048x1080{2048, 1080};
inline constexpr QormPictureSize size2048x1556{2048, 1556};
inline constexpr QormPictureSize size3840x2160{3840, 2160};
inline constexpr QormPictureSize size4096x2160{4096, 2160};
inline constexpr QormPictureSize size7680x4320{7680, 4320};
inline constexpr QormPictureSize size8192x4320{8192, 4320};
}  // namespace MXFPictureSizes

namespace MXFSubsamplings {
inline constexpr QormSubsampling none{0, 0};
inline constexpr QormSubsampling chroma444{1, 1};
inline constexpr QormSubsampling chroma422{2, 1};
inline constexpr QormSubsampling chroma420{2, 2};
inline constexpr QormSubsampling chroma411{4, 1};
}  // namespace MXFSubsamplings

/// Ratios of other sizes come from `getRawAspectRatio`.
namespace MXFAspectRatios {
inline constexpr MXFRational none{0, 0};
inline constexpr MXFRational ratio4x3{4, 3};
inline constexpr MXFRational ratio16x9{16, 9};
inline constexpr MXFRational ratio256x135{256, 135};  ///< 4096 x 2160.
inline constexpr MXFRational ratio512x389{512, 389};  ///< 2048 x 1556.
}  // namespace MXFAspectRatios

namespace MXFVideoLineMaps {
inline constexpr QormVideoLineMap none{0, 0};
inline constexpr QormVideoLineMap progressive720{26, 0};
inline constexpr QormVideoLineMap progressive1080{42, 0};
inline constexpr QormVideoLineMap progressive1556{32, 0};
inline constexpr QormVideoLineMap interlaced1080{21, 584};
// Interlaced pictures of standard definition that hold only the lines that they show begin where the picture does
// within the stored rasters below, 13 or 16 lines into fields that begin at line 7 (SMPTE ST 125, ITU-R BT.656). A
// picture of 480 lines leaves out the top three lines of each field of 486, so that its first field begins at line 23,
// as that of DV does. In each, the second field begins on the line below the first in the frame, 263 or 313 lines
// later: the first field is the top one.
inline constexpr QormVideoLineMap interlaced480{23, 286};
inline constexpr QormVideoLineMap interlaced486{20, 283};
inline constexpr QormVideoLineMap interlaced576{23, 336};
/// The stored rasters of D-10 and uncompressed pictures, which hold lines of the vertical interval above the picture.
inline constexpr QormVideoLineMap storedRaster525{7, 270};
inline constexpr QormVideoLineMap storedRaster625{7, 320};
/// DV's second field is the top one (SMPTE ST 383).
inline constexpr QormVideoLineMap dv525{23, 285};
inline constexpr QormVideoLineMap dv625{23, 335};
inline constexpr QormVideoLineMap kmProxy525{23, 286};
inline constexpr QormVideoLineMap kmProxy625{23, 336};
}  // namespace MXFVideoLineMaps

/// One field of a standard-definition picture that is stored with the lines of its vertical interval, as D-10 and
/// uncompressed pictures are.
struct StoredRaster {
  static constexpr std::uint32_t width = 720;

  std::uint32_t storedHeight;
  std::uint32_t displayHeight;
  QormVideoLineMap lineMap;
  std::int32_t displayYOffset;
};

inline constexpr StoredRaster raster525{256, 243, MXFVideoLineMaps::storedRaster525, 13};
inline constexpr StoredRaster raster625{304, 288, MXFVideoLineMaps::storedRaster625, 16};

/// The lines of both fields together.
constexpr std::uint64_t getFrameHeight(const QormPictureSize& size, bool progressive) {
  return std::uint64_t{size.height} * (progressive ? 1 : 2);
}

}  // namespace qorm
