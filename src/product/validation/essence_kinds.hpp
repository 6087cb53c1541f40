#pragma once

// What the validators' rules depend on: the mode, the MXF version and the kind of essence.

#include <concepts>
#include <cstdint>
#include <optional>

#include <qorm/klv/key.hpp>
#include <qorm/product/metadata/essence_format.hpp>
#include <qorm/product/validation/mode.hpp>

#include "mxf/structure/versions.hpp"

namespace qorm {

/// Whether the mode is one of the two for programme delivery, which share most of their rules.
constexpr bool isDeliveryMode(QormValidationMode::Enum mode) {
  return mode == QormValidationMode::AS11 || mode == QormValidationMode::RESTRICTED_AVC;
}

/// The formats that a file's picture and sound containers stand for. An unknown container is of no format.
class ValidatorEssenceKinds {
 public:
  explicit ValidatorEssenceKinds(const KLVKey& pictureContainer, const KLVKey& soundContainer = {});

  /// Whether the picture is of one of `formats`.
  bool is(std::same_as<QormPictureFormat> auto... formats) const { return ((picture_ == formats) || ...); }
  /// Whether the sound is of one of `formats`.
  bool has(std::same_as<QormSoundFormat> auto... formats) const { return ((sound_ == formats) || ...); }

  bool isKnown() const { return picture_.has_value(); }
  bool isMPEGFamily() const { return is(QormPictureFormat::MPEGHD, QormPictureFormat::AVC, QormPictureFormat::HEVC); }
  bool isRaw() const { return is(QormPictureFormat::BrevanRaw, QormPictureFormat::RZTA); }

 private:
  std::optional<QormPictureFormat> picture_;
  std::optional<QormSoundFormat> sound_;
};

// The standard-definition containers of SMPTE ST 384.
bool isUncompressed525LineContainer(const KLVKey& container);
bool isUncompressed625LineContainer(const KLVKey& container);

}  // namespace qorm
