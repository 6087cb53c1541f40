#pragma once

#include <qorm/klv/diagnostics.hpp>

namespace qorm::MXFDiagnosticIds {

/// No header partition follows the run-in, or the operational pattern allows no run-in.
inline constexpr MXFDiagnosticId invalidRunIn{MXFDiagnosticFamily::structure, 1};
/// An element lies outside every partition, or in an index where only segments and fill belong.
inline constexpr MXFDiagnosticId unexpectedKLV{MXFDiagnosticFamily::structure, 2};
/// The header metadata or the index does not end where its byte count says.
inline constexpr MXFDiagnosticId sectionByteCount{MXFDiagnosticFamily::structure, 3};
/// A partition pack cannot be decoded.
inline constexpr MXFDiagnosticId invalidPartitionValue{MXFDiagnosticFamily::structure, 4};
/// The random index pack cannot be decoded, or does not list the partitions of the file.
inline constexpr MXFDiagnosticId randomIndexValue{MXFDiagnosticFamily::structure, 5};
/// One fill item follows another.
inline constexpr MXFDiagnosticId adjacentFillItems{MXFDiagnosticFamily::structure, 6};
/// The random index pack is needed but missing, or is not the last thing in the file.
inline constexpr MXFDiagnosticId randomIndexPresence{MXFDiagnosticFamily::structure, 7};
/// The partitions are not a header, then bodies, then a footer.
inline constexpr MXFDiagnosticId partitionOrder{MXFDiagnosticFamily::structure, 8};
/// The MXF version is invalid or incompatible.
inline constexpr MXFDiagnosticId unsupportedVersion{MXFDiagnosticFamily::structure, 9};
/// The minor MXF version is earlier or later than those implemented.
inline constexpr MXFDiagnosticId versionLevel{MXFDiagnosticFamily::structure, 10};
/// A partition pack misstates its own offset.
inline constexpr MXFDiagnosticId thisPartitionOffset{MXFDiagnosticFamily::structure, 11};
/// A partition pack misstates the offset of the one before it.
inline constexpr MXFDiagnosticId previousPartitionOffset{MXFDiagnosticFamily::structure, 12};
/// A partition pack misstates the offset of the footer.
inline constexpr MXFDiagnosticId footerPartitionOffset{MXFDiagnosticFamily::structure, 13};
/// A partition pack misstates how much of its essence container came before it.
inline constexpr MXFDiagnosticId bodyOffsetValue{MXFDiagnosticFamily::structure, 14};
/// The header metadata does not end on the alignment grid.
inline constexpr MXFDiagnosticId headerByteCountAlignment{MXFDiagnosticFamily::structure, 15};
/// The index does not end on the alignment grid.
inline constexpr MXFDiagnosticId indexByteCountAlignment{MXFDiagnosticFamily::structure, 16};
/// A partition has an index SID without index bytes, or the reverse, or both without a segment.
inline constexpr MXFDiagnosticId indexSIDConsistency{MXFDiagnosticFamily::structure, 17};
/// A partition has a body offset without a body SID, or a footer has a body SID.
inline constexpr MXFDiagnosticId bodySIDConsistency{MXFDiagnosticFamily::structure, 18};
/// The backward search for the last partition pack found none in a stretch of the file.
inline constexpr MXFDiagnosticId partitionPackSearch{MXFDiagnosticFamily::structure, 19};

}  // namespace qorm::MXFDiagnosticIds
