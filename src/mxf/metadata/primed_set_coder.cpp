/*
 * Writes a primed set as the events of a local set. The length is announced before any item, so
 * `getPrimedSetLength` must count exactly what `codePrimedSet` emits: the same properties, without
 * the pseudo ones, and the same form of length for each item. Both therefore share
 * `isPseudoProperty` and `itemBERForm`.
 */
#include "mxf/metadata/primed_set_coder.hpp"

#include <set>
#include <vector>

#include "klv/coding.hpp"
#include "klv/emit.hpp"

namespace qorm {
namespace {

constexpr std::uint8_t itemBERForm(const util::Bytes& value) {
  return value.size() < noBERForm ? shortBERForm : fourByteBERForm;
}

// With the hint C, A, X and the properties A, B, C, the order is C, A, B: B is appended, and X is
// dropped because the set lacks it.
std::vector<KLVKey> getWriteOrder(const MXFPropertyMap& properties) {
  std::vector<KLVKey> order;
  if (const auto hint = properties.find(MXFPseudoPropertyKeys::propertyOrderHint); hint != properties.end()) {
    util::internalize(hint->second, order);
  }
  const std::set<KLVKey> hinted(order.begin(), order.end());
  // A repeated label would be written twice, though the length counts it once.
  util::assert_true(hinted.size() == order.size(), "no repeated properties in primed set order hint");
  for (const auto& [label, value] : properties) {
    if (!hinted.contains(label)) order.push_back(label);
  }
  std::erase_if(order, [&](const KLVKey& label) { return isPseudoProperty(label) || !properties.contains(label); });
  return order;
}

}  // namespace

std::uint64_t getPrimedSetLength(const MXFPrimedSet& set) {
  std::uint64_t length = 0;
  for (const auto& [label, value] : set.properties) {
    if (!isPseudoProperty(label)) length += klvutil::local_item_overhead(set.setKey, itemBERForm(value)) + value.size();
  }
  return length;
}

void codePrimedSet(KLVHandler& out, const MXFPrimerTagMap& primer, const MXFPrimedSet& set,
                   std::uint8_t berLengthForm) {
  const auto type = getLocalSetType(set.setKey);
  util::assert_true(type.tagType == KLVTagType::twoBytes, "supported primed set tag type");
  const bool berItems = type.lengthType == KLVLengthType::ber;

  if (out.startLocalSet(set.setKey, getPrimedSetLength(set), type.tagType, type.lengthType)) {
    for (const auto& label : getWriteOrder(set.properties)) {
      const auto entry = primer.find(label);
      util::assert_true(entry != primer.end(), "valid primed set property key");
      const auto& value = set.properties.at(label);
      // The form depends on the size of the value, so it is set anew before each item.
      if (berItems) out.berLengthForm(itemBERForm(value));
      klvutil::emit_local_item(out, entry->second, value);
    }
  }
  // Fired even if `out` declined the set, and its items were skipped.
  out.endLocalSet(set.setKey);
  if (berItems) out.berLengthForm(berLengthForm);
}

}  // namespace qorm
