#include "mutators.hpp"

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/mp4_boxes.hpp"
#include "target.hpp"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace qorm::fuzz {
namespace {

using test::mp4::bigEndian;

/// A big-endian length in the input.
struct LengthField {
  std::size_t position;
  std::size_t width;
};

/// A KLV element, an item of a local set, or a box.
struct Element {
  std::size_t start;
  std::size_t valueStart;
  std::size_t end;
  LengthField length;
  std::optional<std::size_t> parent;
  bool isFill = false;
};

class Mutation {
 public:
  Mutation(std::string_view input, unsigned seed) : bytes_(input), random_(seed) {}

  void findKLV() {
    constexpr std::size_t keySize = 16;
    for (auto at = bytes_.find("\x06\x0E\x2B\x34"); at < bytes_.size() && bytes_.size() - at > keySize;) {
      const auto form = numberAt({at + keySize, 1});
      const auto length = form < 0x80 ? LengthField{at + keySize, 1} : LengthField{at + keySize + 1, form - 0x80};
      if (!add(at, length, {})) return;
      elements_.back().isFill = bytes_.compare(at + 8, 4, "\x03\x01\x02\x10") == 0;
      const auto end = elements_.back().end;
      if (bytes_[at + 5] == '\x53') findLocalItems(elements_.size() - 1);
      at = end;
    }
  }

  void findBoxes(std::size_t at, std::size_t end, std::optional<std::size_t> parent) {
    constexpr std::size_t headerSize = 8;
    constexpr std::size_t mostBoxes = 1000;
    // Children follow fixed fields of many sizes, so anything that looks like a box counts as one.
    while (at + headerSize <= end && elements_.size() < mostBoxes) {
      const auto size = numberAt({at, 4});
      if (size < headerSize || size > end - at || bytes_[at + 4] < '0') {
        ++at;
        continue;
      }
      elements_.push_back({at, at + headerSize, at + size, {at, 4}, parent});
      if (bytes_.compare(at + 4, 4, "mdat") != 0) findBoxes(at + headerSize, at + size, elements_.size() - 1);
      at += size;
    }
  }

  std::size_t applyTo(std::uint8_t* data, std::size_t size, std::size_t maxSize) {
    if (size > Input::choiceBytes && below(8) == 0) {
      data[below(Input::choiceBytes)] = static_cast<std::uint8_t>(random_());
      return size;
    }
    if (elements_.empty() || below(4) == 0) return LLVMFuzzerMutate(data, size, maxSize);
    change(below(elements_.size()));
    return bytes_.copy(reinterpret_cast<char*>(data), maxSize);
  }

 private:
  std::size_t below(std::size_t count) { return random_() % count; }

  std::size_t numberAt(const LengthField& field) const {
    std::size_t number = 0;
    for (const char byte : bytes_.substr(field.position, field.width)) {
      number = number << 8 | static_cast<std::uint8_t>(byte);
    }
    return number;
  }

  std::string textOf(std::size_t start, std::size_t end) const { return bytes_.substr(start, end - start); }

  /// Adds an element whose value follows its length, if it fits.
  bool add(std::size_t start, const LengthField& length, std::optional<std::size_t> parent) {
    const auto limit = parent ? elements_[*parent].end : bytes_.size();
    const auto valueStart = length.position + length.width;
    if (length.width > 8 || valueStart > limit || numberAt(length) > limit - valueStart) return false;
    elements_.push_back({start, valueStart, valueStart + numberAt(length), length, parent});
    return true;
  }

  void findLocalItems(std::size_t set) {
    for (auto at = elements_[set].valueStart; add(at, {at + 2, 2}, set);) at = elements_.back().end;
  }

  void change(std::size_t index) {
    const auto& element = elements_[index];
    const auto& other = elements_[below(elements_.size())];
    const auto value = textOf(element.valueStart, element.end);
    switch (below(12)) {
      case 0: return replace(element.start, element.end, "", element.parent);
      case 1: return replace(element.start, element.start, textOf(other.start, other.end), element.parent);
      case 2: return replace(element.start, element.start, textOf(element.start, element.end), element.parent);
      case 3: return replace(element.valueStart, element.end, textOf(other.valueStart, other.end), index);
      case 4:
      case 5: return replace(element.valueStart, element.end, withExtremeNumber(value), index);
      case 6: return replace(element.valueStart, element.end, mutated(value, value.size() + 64), index);
      case 7: return replace(element.start, element.valueStart, withOtherName(element, other), {});
      default: return replace(element.start, element.end, mutatedInPlace(element), {});
    }
  }

  /// The header of `element` with one byte changed, or with the key or tag of `other`.
  std::string withOtherName(const Element& element, const Element& other) {
    auto header = textOf(element.start, element.valueStart);
    const auto nameSize = std::min<std::size_t>(element.length.position - element.start, 16);
    if (nameSize != 0 && other.end - other.start >= nameSize && below(2) == 0) {
      return header.replace(0, nameSize, bytes_, other.start, nameSize);
    }
    header[below(header.size())] = static_cast<char>(below(256) >> below(8));
    return header;
  }

  std::string withExtremeNumber(std::string value) {
    const auto width = std::min(std::size_t{1} << below(4), value.size());
    if (width == 0) return value;
    const auto highestBit = std::uint64_t{1} << (8 * width - 1);
    const auto number = (below(2) == 0 ? highestBit : 0) + below(4) - 2;
    const auto position = below(2) == 0 ? below(value.size() / width) * width : below(value.size() - width + 1);
    return value.replace(position, width, bigEndian(number, static_cast<int>(width)));
  }

  static std::string mutated(std::string bytes, std::size_t maxSize) {
    if (maxSize == 0) return bytes;
    const auto size = bytes.size();
    bytes.resize(maxSize);
    bytes.resize(LLVMFuzzerMutate(reinterpret_cast<std::uint8_t*>(bytes.data()), size, maxSize));
    return bytes;
  }

  std::string mutatedInPlace(const Element& element) {
    const auto value = textOf(element.valueStart, element.end);
    auto changed = mutated(value, value.size());
    changed.resize(value.size());
    return textOf(element.start, element.valueStart) + changed;
  }

  /// Replaces a range of the value of `owner`. All sizes are modulo a power of two, so a loss is a large growth.
  void replace(std::size_t start, std::size_t end, const std::string& text, std::optional<std::size_t> owner) {
    const auto growth = text.size() - (end - start);
    const auto fill = std::find_if(elements_.begin(), elements_.end(), [&](const Element& element) {
      return element.isFill && element.start >= end && element.end - element.valueStart + end - start >= text.size();
    });
    if (fill != elements_.end()) {
      const auto size = fill->end - fill->valueStart;
      bytes_.replace(fill->valueStart, size, size - growth, '\0');
      addTo(fill->length, -growth);
    }
    for (; owner; owner = elements_[*owner].parent) addTo(elements_[*owner].length, growth);
    bytes_.replace(start, end - start, text);
  }

  void addTo(const LengthField& field, std::size_t growth) {
    bytes_.replace(field.position, field.width, bigEndian(numberAt(field) + growth, static_cast<int>(field.width)));
  }

  std::string bytes_;
  std::minstd_rand random_;
  std::vector<Element> elements_;
};

}  // namespace

std::size_t mutateKLV(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  Mutation mutation({reinterpret_cast<const char*>(data), size}, seed);
  mutation.findKLV();
  return mutation.applyTo(data, size, maxSize);
}

std::size_t mutateBoxes(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed) {
  Mutation mutation({reinterpret_cast<const char*>(data), size}, seed);
  mutation.findBoxes(Input::choiceBytes, size, {});
  return mutation.applyTo(data, size, maxSize);
}

}  // namespace qorm::fuzz
