#pragma once

#include <cstdint>

#include <qorm/klv/handler.hpp>
#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/mxf/metadata/primer.hpp>

namespace qorm {

inline bool isPseudoProperty(const KLVKey& label) { return MXFPseudoPropertyKeys::family.matches(label); }

/// The length of the value that `codePrimedSet` writes for `set`.
std::uint64_t getPrimedSetLength(const MXFPrimedSet& set);

/// Fires the events of one local set: first the properties that its order hint lists, then the others by label.
/// Pseudo-properties are left out. `out` is left in the form `berLengthForm`, which should be its current one.
/// @throws util::assertion_failure if `primer` lacks a label, or the set's tags are not two bytes wide.
void codePrimedSet(KLVHandler& out, const MXFPrimerTagMap& primer, const MXFPrimedSet& set, std::uint8_t berLengthForm);

}  // namespace qorm
