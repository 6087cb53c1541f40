#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <qorm/product/driver/configuration.hpp>

#include "product/driver/configuration/essence_elements.hpp"

namespace qorm {

/// The source's picture: from the general getter, or else from that of the format.
QormSource::Buffer getPictureElement(QormSource& source, QormEssenceFormat format, std::uint32_t elementNumber);

/// Counts the samples of one sound element from the first edit unit on. Each edit unit holds its own: the fewest or the
/// most that it lasts, so that those of all edit units so far are less than a sample off their time, as the 1602 and
/// 1601 samples of 29.97 frames a second are whichever of the five of their cycle comes first.
class SoundElementClock {
 public:
  /// @throws util::assertion_failure unless both rates are positive.
  SoundElementClock(const SoundElementLayout& layout, const MXFRational& editRate);

  const KLVKey& key() const { return layout_.key; }
  /// Takes the element of the next edit unit, before it goes out.
  /// @throws util::assertion_failure, naming the sizes due, if its `length` bytes hold other samples.
  void take(std::uint64_t length, std::size_t index);

 private:
  SoundElementLayout layout_;
  // An edit unit lasts `wholeSamples_` and `partSamples_` / `partsPerSample_` samples.
  std::int64_t wholeSamples_ = 0;
  std::int64_t partSamples_ = 0;
  std::int64_t partsPerSample_ = 1;
  // The time of the edit units so far, in the same measure, and the samples given for it.
  std::int64_t dueSamples_ = 0;
  std::int64_t duePart_ = 0;
  std::int64_t givenSamples_ = 0;
};

/// Takes the essence elements of the current edit unit from a source to a writer's handlers. It owns nothing.
struct ElementWriter {
  /// Each element goes in a padded or aligned item, and a new slice begins after each of variable size.
  void write(const std::vector<QormEssenceElement>& elements) const;

  QormSource& source;
  QormEssenceFormat format;
  const QormGCEssenceKeyClassifier* classifier;  ///< Null knows no key.
  MXFGCStructureHandler& structure;
  MXFGCEssenceHandler& essence;
  std::optional<std::uint32_t> pictureSize;         ///< The bytes of each picture, where the descriptor fixes them.
  std::span<SoundElementClock> soundElements = {};  ///< Those whose samples are counted.

 private:
  void writeElement(const QormEssenceElement& element, std::size_t index) const;
};

}  // namespace qorm
