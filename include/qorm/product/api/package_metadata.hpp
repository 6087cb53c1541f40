#pragma once

// The package metadata of SDTI-CP system items (SMPTE ST 331).

#include <cstdint>
#include <string>
#include <utility>

#include <qorm/mxf/body/system/sdticp.hpp>
#include <qorm/util/umid.hpp>

namespace qorm {

/// The tag of the item that holds the package's UMID.
inline constexpr std::uint32_t umidMetadataTag = packageMetadataUMIDTag;
/// The tag of the items that hold KLV.
inline constexpr std::uint32_t klvMetadataTag = 0x88;

/// The items for `MXFSDTICPSystemHandler::packageMetadata`: the UMID, then `klv` unless it is empty.
QORM_EXPORT MXFGCLocalItems createQormPackageMetadata(const UMID& umid, const util::Bytes& klv);

/// The last UMID among `items`, or the zero one, and the bytes of the last KLV item, or none.
/// @throws util::assertion_failure if a UMID has neither 32 nor 64 bytes.
QORM_EXPORT std::pair<UMID, util::Bytes> parseQormPackageMetadata(const MXFGCLocalItems& items);

/// An essence mark of 8-bit text as one KLV triplet; no bytes at all for an empty text.
/// @throws util::assertion_failure if the text takes 16 MiB or more.
QORM_EXPORT util::Bytes createQormPackageKLVMetadata(const std::string& text);
/// The same in UTF-16.
/// @throws util::assertion_failure also for a character beyond U+10FFFF.
QORM_EXPORT util::Bytes createQormPackageKLVMetadata(const std::wstring& text);

/// The text of the last essence mark in `klv`, or an empty one. Bytes of 8-bit text become the characters 00h to FFh.
/// @throws klvutil::parse_error for malformed KLV, and `util::assertion_failure` for malformed UTF-16.
QORM_EXPORT std::wstring parseQormPackageKLVMetadata(const util::Bytes& klv);

}  // namespace qorm
