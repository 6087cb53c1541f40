#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <qorm/product/driver/configuration.hpp>

namespace qorm {

/// The source's picture: from the general getter, or else from that of the format.
QormSource::Buffer getPictureElement(QormSource& source, QormEssenceFormat format, std::uint32_t elementNumber);

/// Takes the essence elements of the current edit unit from a source to a writer's handlers. It owns nothing.
struct ElementWriter {
  /// Each element goes in a padded or aligned item, and a new slice begins after each of variable size.
  void write(const std::vector<QormEssenceElement>& elements) const;

  QormSource& source;
  QormEssenceFormat format;
  const QormGCEssenceKeyClassifier* classifier;  ///< Null knows no key.
  MXFGCStructureHandler& structure;
  MXFGCEssenceHandler& essence;
  std::optional<std::uint32_t> pictureSize;  ///< The bytes of each picture, where the descriptor fixes them.

 private:
  void writeElement(const QormEssenceElement& element, std::size_t index) const;
};

}  // namespace qorm
