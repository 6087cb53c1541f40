#pragma once

#include <qorm/klv/diagnostics.hpp>

namespace qorm::MXFDiagnosticIds {

/// A set lacks a required property.
inline constexpr MXFDiagnosticId missingProperty{MXFDiagnosticFamily::metadata, 1};
/// A property's value cannot be decoded, or lies outside what the property may hold.
inline constexpr MXFDiagnosticId invalidProperty{MXFDiagnosticFamily::metadata, 2};
/// A set holds a property twice.
inline constexpr MXFDiagnosticId repeatedProperty{MXFDiagnosticFamily::metadata, 3};
/// A set's length or its items' lengths are not coded in the usual way.
inline constexpr MXFDiagnosticId nonStandardLengthCoding{MXFDiagnosticFamily::metadata, 4};
/// The primer pack cannot be decoded; the standard primer is used in its place.
inline constexpr MXFDiagnosticId invalidPrimer{MXFDiagnosticFamily::metadata, 5};
/// The primer gives a standard tag to another label.
inline constexpr MXFDiagnosticId nonStandardPrimerKey{MXFDiagnosticFamily::metadata, 6};
/// The primer gives a standard label another tag.
inline constexpr MXFDiagnosticId nonStandardPrimerTag{MXFDiagnosticFamily::metadata, 7};
/// The primer gives one tag to two labels.
inline constexpr MXFDiagnosticId inconsistentPrimerKey{MXFDiagnosticFamily::metadata, 8};
/// The primer gives one label two tags.
inline constexpr MXFDiagnosticId inconsistentPrimerTag{MXFDiagnosticFamily::metadata, 9};
/// A set uses a tag that the primer lacks.
inline constexpr MXFDiagnosticId tagMissingInPrimer{MXFDiagnosticFamily::metadata, 10};
/// A dark property that should be a reference holds no instance UID.
inline constexpr MXFDiagnosticId invalidReferenceDarkProperty{MXFDiagnosticFamily::metadata, 11};
/// No factory knows a set, so it is dropped.
inline constexpr MXFDiagnosticId darkMetadata{MXFDiagnosticFamily::metadata, 12};
/// Two sets have one instance UID.
inline constexpr MXFDiagnosticId duplicateInstanceUID{MXFDiagnosticFamily::metadata, 13};
/// A set is the target of two strong references.
inline constexpr MXFDiagnosticId referencedObjectOwned{MXFDiagnosticFamily::metadata, 14};
/// A set stands before its owner.
inline constexpr MXFDiagnosticId backwardStrongReference{MXFDiagnosticFamily::metadata, 15};
/// A reference's target has the wrong class, or would own its owner.
inline constexpr MXFDiagnosticId invalidReference{MXFDiagnosticFamily::metadata, 16};
/// References remain unresolved at the end of the header metadata.
inline constexpr MXFDiagnosticId danglingReferences{MXFDiagnosticFamily::metadata, 17};
/// The first set is owned by another.
inline constexpr MXFDiagnosticId firstObjectNotRoot{MXFDiagnosticFamily::metadata, 18};
/// Sets besides the root have no owner.
inline constexpr MXFDiagnosticId unreferencedObjects{MXFDiagnosticFamily::metadata, 19};

}  // namespace qorm::MXFDiagnosticIds
