#pragma once

#include <string>
#include <string_view>

#include <qorm/product/metadata/essence_format.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

namespace qorm::nrt {

/// One of the known pixel aspect ratios; 0/0 if `display` is not given.
MXFRational derivePixelAspectRatio(QormPictureFormat format, const MXFRational& display,
                                   const QormPictureSize& sampledSize, bool progressive);

/// Empty if `pixel` is not given.
std::string formatPixelAspectRatio(const MXFRational& pixel);

/// The customary name of a display aspect ratio; empty if it is not given, or anamorphic without a name.
std::string formatAspectRatio(const MXFRational& display, const MXFRational& pixel);
MXFRational readAspectRatio(std::string_view text);

/// What a codec name calls the shape of a sensor area; empty if it has no name.
std::string_view getSensorShapeName(const QormPictureSize& size);

}  // namespace qorm::nrt
