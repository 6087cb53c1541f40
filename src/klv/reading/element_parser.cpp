/*
 * Walks KLV input by recursive descent and turns each element into start, value and end events on
 * the handler. The key's kind decides whether the contents are nested elements, local items,
 * variable-length items or a plain value. Contents that the handler declines at the start event
 * are skipped, and the end event still follows. Group lengths are checked against the input's
 * position, so all bytes must be taken through that one input.
 */
#include "klv/reading/element_parser.hpp"

#include <algorithm>
#include <string>

namespace qorm {
namespace {

constexpr std::uint64_t pieceSize = 65536;
constexpr int maxNestedSets = 64;

}  // namespace

void KLVElementParser::parseElement(int enclosingSets) {
  const auto key = input_.readKey();
  const auto kind = getKind(key);
  // Each set within a set recurses, so this bounds the stack: a set inside 63 others is parsed,
  // and one inside 64 fails before its length is read.
  if (kind == KLVKind::universalSet && enclosingSets == maxNestedSets) failUnimplementedCoding(key);

  const auto element = readStart(kind, key);
  if (element.sendTo(handler_)) {
    parseContents(element, enclosingSets);
  } else if (kind != KLVKind::label) {
    input_.skip(element.length);
  }
  KLVElementEnd{kind, key}.sendTo(handler_);
}

KLVElementStart KLVElementParser::readStart(KLVKind kind, const KLVKey& key) {
  KLVElementStart element{kind, key};
  if (kind != KLVKind::label) element.length = readLength();
  if (kind == KLVKind::localSet) {
    const auto type = getLocalSetType(key);
    element.tagType = type.tagType;
    element.lengthType = type.lengthType;
  } else if (kind == KLVKind::variableLengthPack) {
    element.lengthType = getVariableLengthPackType(key);
  } else if (kind == KLVKind::wrapper) {
    element.simple = getWrapperType(key);
  }
  return element;
}

void KLVElementParser::parseContents(const KLVElementStart& element, int enclosingSets) {
  switch (element.kind) {
    case KLVKind::universalSet: return parseItems(element, [&] { parseElement(enclosingSets + 1); });
    case KLVKind::localSet: return parseItems(element, [&] { parseLocalItem(element); });
    case KLVKind::variableLengthPack: return parseItems(element, [&] { parseVariableLengthItem(element); });
    default: return readValue(element.length);
  }
}

template <class ParseItem>
void KLVElementParser::parseItems(const KLVElementStart& group, ParseItem parseItem) {
  const auto start = static_cast<std::uint64_t>(input_.position());
  const auto consumed = [&] { return static_cast<std::uint64_t>(input_.position()) - start; };
  while (consumed() < group.length) parseItem();
  // An item that overruns its group is noticed only here, after its events have fired. In a group
  // of 10 bytes, two items of 6 end at 12 and fail.
  if (consumed() != group.length) {
    klvutil::fail_parse(MXFDiagnosticIds::klvGroupLength,
                        std::string("incorrect ") + getKindName(group.kind) + " length");
  }
}

void KLVElementParser::parseLocalItem(const KLVElementStart& set) {
  const auto tag = static_cast<std::uint32_t>(input_.readNumber(getTagSize(set.tagType)));
  const auto length = readItemLength(set.lengthType);
  readOrSkipValue(handler_.startLocalItem(tag, length), length);
  handler_.endLocalItem(tag);
}

void KLVElementParser::parseVariableLengthItem(const KLVElementStart& pack) {
  const auto length = readItemLength(pack.lengthType);
  readOrSkipValue(handler_.startVariableLengthItem(length), length);
  handler_.endVariableLengthItem();
}

std::uint64_t KLVElementParser::readLength() {
  const auto [length, form] = input_.readBERLength();
  // The handler learns of a new form before the start event whose length is coded in it.
  if (form != berForm_) {
    berForm_ = form;
    handler_.berLengthForm(form);
  }
  return length;
}

std::uint64_t KLVElementParser::readItemLength(KLVLengthType type) {
  return type == KLVLengthType::ber ? readLength() : input_.readNumber(getLengthFieldSize(type, berForm_));
}

void KLVElementParser::readOrSkipValue(bool wanted, std::uint64_t length) {
  wanted ? readValue(length) : input_.skip(length);
}

void KLVElementParser::readValue(std::uint64_t length) {
  for (std::uint64_t done = 0; done < length;) {
    // The chunk is preset to all that is left, which the handler may narrow. For a length of 100,
    // choosing 30 bytes at offset 20 skips 20, delivers 30, and asks again with 50 left.
    auto offset = done;
    auto size = length - done;
    char* buffer = nullptr;
    if (!handler_.valueChunk(length, offset, size, buffer)) return input_.skip(length - done);

    // Subtracting from `length` avoids a sum that could wrap. A chunk must also end beyond `done`,
    // or the loop would make no progress.
    const bool inside = offset >= done && offset <= length && size <= length - offset;
    util::assert_true(inside && offset + size > done, "valid chunk offset");
    if (offset > done) input_.skip(offset - done);
    if (buffer) {
      input_.read(buffer, size);
      handler_.value(buffer, size);
    } else {
      readInPieces(size);
    }
    done = offset + size;
  }
}

void KLVElementParser::readInPieces(std::uint64_t size) {
  if (!piece_) piece_ = std::make_unique_for_overwrite<char[]>(pieceSize);
  // For example, 150000 bytes arrive as pieces of 65536, 65536 and 18928.
  while (size > 0) {
    const auto count = std::min(size, pieceSize);
    input_.read(piece_.get(), count);
    handler_.value(piece_.get(), count);
    size -= count;
  }
}

}  // namespace qorm
