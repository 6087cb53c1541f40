#pragma once

#include <qorm/klv/diagnostics.hpp>

namespace qorm::MXFDiagnosticIds {

/// A camera, lens or GPS set holds an item that its class does not know; it is kept as a dark property.
inline constexpr MXFDiagnosticId unrecognizedAcquisitionItem{MXFDiagnosticFamily::acquisition, 1};
/// A dark property of an acquisition set has no local tag that it could be written under.
inline constexpr MXFDiagnosticId unsupportedAcquisitionKey{MXFDiagnosticFamily::acquisition, 2};

}  // namespace qorm::MXFDiagnosticIds
