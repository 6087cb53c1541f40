#pragma once

#include <cstdint>

#include <qorm/klv/key.hpp>
#include <qorm/product/metadata/picture_geometry.hpp>
#include <qorm/util/rational.hpp>

// RAW, R-ZTA, VC-3 and ProRes, whose `profileAndLevel` is a code that stands for one coding label. What a rule does
// not cover throws `util::assertion_failure`.

namespace qorm {

/// Bits 8 to 11 of a RAW code.
enum class BrevanRawFamily : std::uint16_t { m83 = 0x300, m71 = 0x400 };

constexpr BrevanRawFamily getBrevanRawFamily(std::uint16_t code) { return static_cast<BrevanRawFamily>(code & 0xF00); }

/// What a RAW code of 0 stands for.
inline constexpr std::uint16_t defaultBrevanRawCode = 0x321;

std::uint16_t getBrevanRawProfileAndLevel(const KLVKey& coding);
const KLVKey& getBrevanRawPictureEssenceCoding(std::uint16_t code);
std::uint32_t getBrevanRawStoredWidth(std::uint32_t displayWidth, std::uint16_t code);
std::uint32_t getBrevanRawStoredHeight(std::uint32_t displayHeight, std::uint16_t code);

/// The low four bits of an R-ZTA code.
enum class RZTAProfile : std::uint16_t { standard = 1, mm = 4 };

constexpr RZTAProfile getRZTAProfile(std::uint16_t code) { return static_cast<RZTAProfile>(code & 0xF); }

std::uint16_t getRZTAProfileAndLevel(const KLVKey& coding);
const KLVKey& getRZTAPictureEssenceCoding(std::uint16_t code);
QormPictureSize getRZTAStoredSize(std::uint16_t code, const QormPictureSize& displaySize);

/// Whether a known sensor stores pictures of `displaySize` in `storedSize`.
bool isRZTAStoredSize(const QormPictureSize& storedSize, const QormPictureSize& displaySize);

/// The reduced ratio of a known sensor size, else 0/0.
MXFRational getRawAspectRatio(const QormPictureSize& displaySize);

/// The one VC-3 compression ID for 4:4:4 pictures.
inline constexpr std::uint16_t vc3RGB444Code = 1256;

std::uint16_t getVC3ProfileAndLevel(const KLVKey& coding);
const KLVKey& getVC3PictureEssenceCoding(std::uint16_t code);
QormPictureSize getVC3SampledSize(std::uint16_t code);
std::uint32_t getVC3StoredWidth(std::uint32_t displayWidth, std::uint16_t code);
std::uint32_t getVC3ComponentDepth(std::uint16_t code);

bool isKnownProResCoding(const KLVKey& coding);
std::uint16_t getProResProfileAndLevel(const KLVKey& coding);
const KLVKey& getProResPictureEssenceCoding(std::uint16_t code);
QormSubsampling getProResSubsampling(std::uint16_t code);

}  // namespace qorm
