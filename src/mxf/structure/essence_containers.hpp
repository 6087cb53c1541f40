#pragma once

#include <cstddef>

#include <qorm/klv/key.hpp>

namespace qorm {

/// The byte of a D-10 (SMPTE ST 386) or DV (SMPTE ST 383) container label that tells bit rate and line standard.
inline constexpr std::size_t containerVariantByte = 14;

bool isD10EssenceContainer(const KLVKey& container);
bool isDVEssenceContainer(const KLVKey& container);

/// @throws util::assertion_failure unless `isD10EssenceContainer`.
bool is625LineD10EssenceContainer(const KLVKey& container);

/// @throws util::assertion_failure unless `isDVEssenceContainer`.
bool is625LineDVEssenceContainer(const KLVKey& container);

}  // namespace qorm
