#pragma once

#include <qorm/klv/diagnostics.hpp>

namespace qorm::MXFDiagnosticIds {

/// An element of the generic container is neither a system element nor an essence element.
inline constexpr MXFDiagnosticId gcInvalidElement{MXFDiagnosticFamily::body, 1};
/// Belongs to the generic container's checks; none reports it.
inline constexpr MXFDiagnosticId gcReserved{MXFDiagnosticFamily::body, 2};
/// A system item, or a second kind of essence, appears in a container that began without a system item.
inline constexpr MXFDiagnosticId gcUnexpectedElement{MXFDiagnosticFamily::body, 3};
/// An essence element of 16 MiB or more needs a buffer of the handler's, or chunked delivery.
inline constexpr MXFDiagnosticId gcUnsupportedLength{MXFDiagnosticFamily::body, 4};

/// An index table segment holds a local tag that the library does not know.
inline constexpr MXFDiagnosticId indexUnsupportedTag{MXFDiagnosticFamily::body, 5};
/// The properties of an index table segment contradict each other.
inline constexpr MXFDiagnosticId indexInconsistentSegment{MXFDiagnosticFamily::body, 6};

/// A system element is none of those of an SDTI-CP system item.
inline constexpr MXFDiagnosticId sdticpInvalidElement{MXFDiagnosticFamily::body, 7};
/// The system metadata pack is missing or invalid.
inline constexpr MXFDiagnosticId sdticpSystemMetadata{MXFDiagnosticFamily::body, 8};
/// A system item holds two metadata sets of one kind.
inline constexpr MXFDiagnosticId sdticpExtraMetadata{MXFDiagnosticFamily::body, 9};
/// Control data is missing, was not announced, or is not exactly one block.
inline constexpr MXFDiagnosticId sdticpControlData{MXFDiagnosticFamily::body, 10};
/// The key of a metadata set announces another number of blocks than the set holds.
inline constexpr MXFDiagnosticId sdticpBlockCount{MXFDiagnosticFamily::body, 11};

/// Belongs to the proxy system item's checks; none reports it.
inline constexpr MXFDiagnosticId kmProxyReserved{MXFDiagnosticFamily::body, 12};
/// A system element is not the proxy system item.
inline constexpr MXFDiagnosticId kmProxyInvalidElement{MXFDiagnosticFamily::body, 13};
/// The proxy system item holds an item twice.
inline constexpr MXFDiagnosticId kmProxyRepeatedItem{MXFDiagnosticFamily::body, 14};
/// The proxy system item holds an item that the library does not know.
inline constexpr MXFDiagnosticId kmProxyUnrecognizedItem{MXFDiagnosticFamily::body, 15};
/// The proxy system item lacks its frame count or its timecodes.
inline constexpr MXFDiagnosticId kmProxyMissingItem{MXFDiagnosticFamily::body, 16};
/// An item of the proxy system item cannot be decoded, or the frame count is not the number of timecodes.
inline constexpr MXFDiagnosticId kmProxyInvalidValue{MXFDiagnosticFamily::body, 17};

/// The index places the start of an edit unit at an element that begins none.
inline constexpr MXFDiagnosticId gcEditUnitStart{MXFDiagnosticFamily::body, 18};

}  // namespace qorm::MXFDiagnosticIds
