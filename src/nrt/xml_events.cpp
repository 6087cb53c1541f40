/*
 * Keeps XML attributes in the order of their arrival, with two indexes that find them by qualified
 * name or by URI and local name.
 */
#include <utility>

#include <qorm/nrt/xml_events.hpp>

namespace qorm {

bool XMLAttributes::add(XMLAttribute attribute) {
  // A clash in either name refuses the attribute, before anything has changed.
  if (find(attribute.qName) || find(attribute.uri, attribute.localName)) return false;
  const auto position = attributes_.size();
  const auto& added = attributes_.emplace_back(std::move(attribute));
  // The indexes hold positions rather than pointers, so they stay right when the container moves
  // its elements.
  byQName_.emplace(added.qName, position);
  byURIAndLocalName_.emplace(std::pair(added.uri, added.localName), position);
  return true;
}

const XMLAttribute* XMLAttributes::find(std::string_view qName) const {
  const auto found = byQName_.find(qName);
  return found == byQName_.end() ? nullptr : &attributes_[found->second];
}

const XMLAttribute* XMLAttributes::find(std::string_view uri, std::string_view localName) const {
  const auto found = byURIAndLocalName_.find({std::string(uri), std::string(localName)});
  return found == byURIAndLocalName_.end() ? nullptr : &attributes_[found->second];
}

XMLContentHandler::~XMLContentHandler() = default;

}  // namespace qorm
