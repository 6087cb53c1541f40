/*
 * Turns elements held in memory into start, value and end events. Values and items are sent only
 * if the matching start event returns true, but the end event follows either way, so a normal run
 * leaves starts and ends paired. The lengths of sets and packs are summed beforehand, because the
 * start event announces them before the first item.
 */
#include "klv/emit.hpp"

namespace qorm::klvutil {
namespace {

// An empty value sends no value event, just the start and end around it.
void emit_value(KLVHandler& handler, util::ByteSpan bytes) {
  if (!bytes.empty()) handler.value(util::as_chars(bytes.data()), bytes.size());
}

}  // namespace

void emit_individual_item(KLVHandler& handler, const KLVKey& key, const char* data, std::uint64_t size) {
  if (handler.startIndividualItem(key, size)) handler.value(data, size);
  handler.endIndividualItem(key);
}

void emit_fixed_length_pack(KLVHandler& handler, const KLVKey& key, util::ByteSpan bytes) {
  if (handler.startFixedLengthPack(key, bytes.size())) emit_value(handler, bytes);
  handler.endFixedLengthPack(key);
}

void emit_local_set(KLVHandler& handler, const KLVKey& key, std::span<const KLVLocalItem> items, std::uint8_t berForm) {
  const auto type = getLocalSetType(key);
  // With two-byte tags and two-byte lengths, three items holding 10 bytes in total give 3 * 4 + 10
  // = 22.
  auto length = items.size() * local_item_overhead(key, berForm);
  for (const auto& [tag, value] : items) length += value.size();

  if (handler.startLocalSet(key, length, type.tagType, type.lengthType)) {
    for (const auto& [tag, value] : items) emit_local_item(handler, tag, value);
  }
  handler.endLocalSet(key);
}

void emit_variable_length_pack(KLVHandler& handler, const KLVKey& key, std::span<const util::Bytes> items,
                               std::uint8_t berForm) {
  const auto lengthType = getVariableLengthPackType(key);
  // Pack items have a length field but no tag: two 5-byte items with four-byte lengths give 2 * 4
  // + 10 = 18.
  std::uint64_t length = items.size() * getLengthFieldSize(lengthType, berForm);
  for (const auto& item : items) length += item.size();

  if (handler.startVariableLengthPack(key, length, lengthType)) {
    for (const auto& item : items) {
      if (handler.startVariableLengthItem(item.size())) emit_value(handler, item);
      handler.endVariableLengthItem();
    }
  }
  handler.endVariableLengthPack(key);
}

void emit_local_item(KLVHandler& handler, std::uint32_t tag, util::ByteSpan bytes) {
  if (handler.startLocalItem(tag, bytes.size())) emit_value(handler, bytes);
  handler.endLocalItem(tag);
}

std::uint64_t local_item_overhead(const KLVKey& key, std::uint8_t berForm) {
  const auto type = getLocalSetType(key);
  return std::uint64_t{getTagSize(type.tagType)} + getLengthFieldSize(type.lengthType, berForm);
}

}  // namespace qorm::klvutil
