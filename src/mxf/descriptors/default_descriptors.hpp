#pragma once

// D-10 and DV have one raster for each line standard, so the container label settles their whole description.

#include <cstdint>
#include <memory>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

namespace qorm {

/// @throws util::assertion_failure if `container` is no D-10 label.
std::shared_ptr<CDCIPictureDescriptor> createD10PictureDescriptor(const KLVKey& container);

/// `version` is that of the Preface: it decides the colour siting of 625-line pictures.
/// @throws util::assertion_failure unless `container` is a label of DV at 25 or 50 Mbit/s.
std::shared_ptr<CDCIPictureDescriptor> createDVPictureDescriptor(const KLVKey& container, std::uint16_t version);

}  // namespace qorm
