#pragma once

#include <cstdint>

#include "product/driver/bitstream/picture_info.hpp"

// Quick looks at the start of one picture element. They keep no state, and throw `util::assertion_failure` for an
// element that holds no picture.

namespace qorm {

/// Whether the first slice is an IDR, I or SI slice.
bool isAVCIntraAccessUnit(const std::uint8_t* begin, const std::uint8_t* end);

/// Whether the first slice belongs to an intra random access point: a BLA, IDR or CRA picture.
bool isHEVCIRAPAccessUnit(const std::uint8_t* begin, const std::uint8_t* end);

/// The first picture header, with what the sequence and GOP headers before it say.
MPEGPictureInfo parseMPEG2PictureInfo(const std::uint8_t* begin, const std::uint8_t* end);

}  // namespace qorm
