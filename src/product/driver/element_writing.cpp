/*
 * Fetches the essence elements of an edit unit from the source, checks their sizes and hands them
 * to the essence handler inside padded or aligned items. write() walks the elements in order;
 * writeElement() finds the buffer by key and runs the checks before delivery, so an element that
 * fails one does not reach the handler. The sound clocks live outside the element writer and carry
 * their counts from one edit unit to the next.
 */
#include "product/driver/element_writing.hpp"

#include <algorithm>
#include <string>

#include "klv/coding.hpp"
#include "product/metadata/container_rules.hpp"
#include "product/metadata/essence_labels.hpp"
#include "util/arithmetic.hpp"
#include "util/hex.hpp"

namespace qorm {
namespace {

using Buffer = QormSource::Buffer;
using PictureGetter = Buffer (QormSource::*)();
using Delivery = void (MXFGCEssenceHandler::*)(const KLVKey&, const std::uint8_t*, std::uint64_t);

// Keeps the two together so that deliver() need not classify the key again. The buffer may be
// null, which counts as length 0.
struct FetchedElement {
  Buffer buffer;
  Delivery delivery;  ///< The handler's operation for this kind of element.
};

PictureGetter findFallback(QormPictureFormat format) {
  using enum QormPictureFormat;
  switch (format) {
    case D10: return &QormSource::getD10PictureBuffer;
    case MPEGHD: return &QormSource::getMPEGPictureBuffer;
    case BrevanRaw: return &QormSource::getRawPictureBuffer;
    case AVC: return &QormSource::getAVCPictureBuffer;
    default: return nullptr;
  }
}

// The general getter comes first. D10 ignores the element number, AES3 has a fallback that takes
// it, and other formats return null, which makes an empty element.
Buffer getSoundElement(QormSource& source, QormEssenceFormat format, std::uint32_t elementNumber) {
  const bool isD10 = format == QormEssenceFormats::d10;
  if (auto buffer = source.getSoundBuffer(format, isD10 ? 0 : elementNumber)) return buffer;
  if (isD10) return source.getD10SoundBuffer();
  return getSoundFormat(format) == QormSoundFormat::AES3 ? source.getAES3SoundBuffer(elementNumber) : nullptr;
}

// The first test that accepts the key decides. A key that none accepts, or any key without a
// classifier, ends in the assertion.
FetchedElement fetch(QormSource& source, QormEssenceFormat format, const QormGCEssenceKeyClassifier* classifier,
                     const KLVKey& key) {
  using Handler = MXFGCEssenceHandler;
  if (classifier) {
    const auto number = key[elementNumberByte];
    if (classifier->isPictureElement(key)) return {getPictureElement(source, format, number), &Handler::pictureElement};
    if (classifier->isSoundElement(key)) return {getSoundElement(source, format, number), &Handler::soundElement};
    if (classifier->isDataElement(key)) return {source.getDataBuffer(), &Handler::dataElement};
    if (classifier->isCompoundElement(key)) return {source.getCompoundBuffer(), &Handler::compoundElement};
  }
  util::fail_assertion("supported Qorm Driver essence element key");
}

/// The element must take its size exactly, or leave room for a fill item.
void checkFits(const QormEssenceElement& element, std::size_t index, std::uint64_t length) {
  // With a size of 0x1800, an element of 0x1800 bytes passes, while one of 0x17FF leaves a single
  // byte, too few for a fill item, and fails. The size in the message then includes the smallest
  // fill.
  auto needed = getElementSize(length, element.berLengthForm);
  if (needed != element.size) needed += util::smallestFillSize;
  if (needed <= element.size) return;
  util::fail_assertion("valid CBE element size 0x" + util::to_hex(needed, 1) + ", element " + std::to_string(index) +
                       ", expected maximum size 0x" + util::to_hex(element.size, 1));
}

/// A decoder takes the size of a picture from the descriptor, so the file holds no other.
void checkPictureSize(std::uint32_t expected, std::size_t index, std::uint64_t length) {
  if (length == expected) return;
  util::fail_assertion("valid picture element size " + std::to_string(length) + ", element " + std::to_string(index) +
                       ", expected size " + std::to_string(expected));
}

std::string describeSizes(std::uint64_t fewest, std::uint64_t most) {
  return std::to_string(fewest) + (most != fewest ? " or " + std::to_string(most) : "");
}

void deliver(MXFGCEssenceHandler& handler, const KLVKey& key, const FetchedElement& element, std::uint64_t length) {
  std::uint8_t* destination = nullptr;
  if (!handler.wantsEssence(key, length, destination)) return;
  // The buffer may be null when the length is 0, so it is not touched then.
  const auto* data = length != 0 ? element.buffer->getData() : nullptr;
  // The handler may have named memory of its own; the bytes go there, and the delivery then gets
  // that address.
  if (destination) {
    std::copy_n(data, length, destination);
    data = destination;
  }
  (handler.*element.delivery)(key, data, length);
}

}  // namespace

// Null means that the general getter gave nothing and the format's own getter is missing or gave
// nothing either. Those getters take no element number, so they can serve element 0 alone.
Buffer getPictureElement(QormSource& source, QormEssenceFormat format, std::uint32_t elementNumber) {
  if (auto buffer = source.getPictureBuffer(format, elementNumber)) return buffer;
  const auto fallback = findFallback(getPictureFormat(format));
  if (!fallback) return nullptr;
  util::assert_true(elementNumber == 0, "supported picture element channel");
  return (source.*fallback)();
}

SoundElementClock::SoundElementClock(const SoundElementLayout& layout, const MXFRational& editRate) : layout_(layout) {
  // A rate of 48000/1 at 30000/1001 gives 48048000 over 30000, which is 1601 whole samples and a
  // part of 18000/30000. The remainder stays an integer, so no rounding error builds up over a
  // long file.
  auto samples = std::int64_t{layout.samplingRate.numerator} * editRate.denominator;
  auto editUnits = std::int64_t{layout.samplingRate.denominator} * editRate.numerator;
  if (editUnits < 0) {  // the same ratio, as -25/-1 is 25/1
    samples = -samples;
    editUnits = -editUnits;
  }
  util::assert_true(samples > 0 && editUnits > 0, "positive sound sampling and edit rates");
  wholeSamples_ = samples / editUnits;
  partSamples_ = samples % editUnits;
  partsPerSample_ = editUnits;
}

// At 1601 and 18000/30000 samples, the first edit unit may hold 1601 or 1602. After two of 1602,
// 3204 are given, and the third brings the time to 4804 and 24000/30000, so it must hold 1601.
void SoundElementClock::take(std::uint64_t length, std::size_t index) {
  auto due = dueSamples_ + wholeSamples_;
  auto duePart = duePart_ + partSamples_;
  if (duePart >= partsPerSample_) {
    duePart -= partsPerSample_;
    ++due;
  }
  const auto fewest = std::max(due - givenSamples_, wholeSamples_);
  const auto most = std::min(due + (duePart != 0) - givenSamples_, wholeSamples_ + (partSamples_ != 0));
  const auto sizeOf = [&](std::int64_t n) {
    return layout_.headerSize + static_cast<std::uint64_t>(n) * layout_.blockSize;
  };
  // Samples of no bytes, as a record without quantization bits has, leave only the header to hold.
  const auto given = layout_.blockSize == 0
                         ? fewest
                         : static_cast<std::int64_t>((length - std::min<std::uint64_t>(length, layout_.headerSize)) /
                                                     layout_.blockSize);
  // Converting back to bytes refuses a length that ends inside a block or is shorter than the
  // header. The counts move on only after this test, so a refused element leaves them as they
  // were.
  if (sizeOf(given) == length && given >= fewest && given <= most) {
    dueSamples_ = due;
    duePart_ = duePart;
    givenSamples_ += given;
    return;
  }
  util::fail_assertion("valid sound element size " + std::to_string(length) + ", element " + std::to_string(index) +
                       ", expected size " + describeSizes(sizeOf(fewest), sizeOf(most)));
}

void ElementWriter::write(const std::vector<QormEssenceElement>& elements) const {
  for (std::size_t i = 0; i < elements.size(); ++i) {
    const auto& element = elements[i];
    if (element.cbe) {
      structure.startPaddedItem(element.size);
      writeElement(element, i);
      structure.endPaddedItem();
      continue;
    }
    structure.startAlignedItem(element.size);
    writeElement(element, i);
    structure.endAlignedItem();
    // The caller opens the first structure element and ends the last, so no new one starts after
    // the final item. These breaks match the slices of the delta entries.
    if (i + 1 < elements.size()) {
      structure.endElement();
      structure.startElement();
    }
  }
}

void ElementWriter::writeElement(const QormEssenceElement& element, std::size_t index) const {
  const auto fetched = fetch(source, format, classifier, element.key);
  const auto length = fetched.buffer ? fetched.buffer->getSize() : 0;
  if (pictureSize && element.key == getPictureElementKey(getPictureFormat(format))) {
    checkPictureSize(*pictureSize, index, length);
  }
  const auto sound = std::find_if(soundElements.begin(), soundElements.end(),
                                  [&](const SoundElementClock& clock) { return clock.key() == element.key; });
  if (sound != soundElements.end()) sound->take(length, index);
  if (element.cbe) checkFits(element, index, length);

  const bool hasOwnForm = element.berLengthForm != fourByteBERForm;
  if (hasOwnForm) essence.berLengthForm(element.berLengthForm);
  deliver(essence, element.key, fetched, length);
  // Elements in the four-byte form do not set it themselves, so it is restored for those that
  // follow.
  if (hasOwnForm) essence.berLengthForm(fourByteBERForm);
}

}  // namespace qorm
