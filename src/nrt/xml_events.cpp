#include <utility>

#include <qorm/nrt/xml_events.hpp>

#include "util/lookup.hpp"

namespace qorm {

bool XMLAttributes::add(XMLAttribute attribute) {
  if (find(attribute.qName) || find(attribute.uri, attribute.localName)) return false;
  attributes_.push_back(std::move(attribute));
  return true;
}

const XMLAttribute* XMLAttributes::find(std::string_view qName) const {
  return util::find_row(attributes_, &XMLAttribute::qName, qName);
}

const XMLAttribute* XMLAttributes::find(std::string_view uri, std::string_view localName) const {
  return util::find_row(attributes_, [&](const auto& row) { return row.uri == uri && row.localName == localName; });
}

XMLContentHandler::~XMLContentHandler() = default;

}  // namespace qorm
