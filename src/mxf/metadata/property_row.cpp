/*
 * Moves single properties between metadata objects and the raw property map, one row per property,
 * keyed by the row's UL. Strong references travel as a batch of instance UIDs, while the
 * referenced objects are handed back as children.
 */
#include <qorm/mxf/metadata/property_row.hpp>

namespace qorm {

util::Bytes property_coding::codeBatch(const StrongReferences& batch, const PropertyName& elementName,
                                       MetadataChildren& children) {
  std::vector<MXFUID> uids;
  for (std::size_t i = 0; i < batch.count(); ++i) {
    const auto& element = batch.at(i);
    // A null element has no instance UID to write, so the whole batch fails.
    if (!element) failAbsent(elementName);
    children.push_back(element);
    uids.push_back(element->getInstanceUID());
  }
  return util::encode(uids);
}

void PropertyRow::parse(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
                        DanglingReferences& references, const MetadataRootFactory& factory) const {
  const auto found = properties.find(entry_.ul);
  if (found == properties.end()) {
    if (required_) factory.firePropertyRequiredError(toString(name_));
    return;
  }
  try {
    parse_(property_, object, found->second, references);
  } catch (const util::assertion_failure& failure) {
    factory.firePropertyInternalizeError(toString(name_), failure);
  }
}

void PropertyRow::code(const MetadataRoot& object, MXFPropertyMap& properties, MetadataChildren& children) const {
  // An empty result adds no entry, so an absent value is left out rather than written as zero
  // bytes.
  if (auto value = code_(property_, object, children)) properties[entry_.ul] = std::move(*value);
}

}  // namespace qorm
