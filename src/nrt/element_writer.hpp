/*
 * Turns nested function calls into the start, text and end events of an XMLContentHandler. Callers
 * list attributes as name and value pairs, from which makeAttributes builds the set to send, and
 * an ElementWriter adds the namespace and prefix of its elements. Elements nest by calling a
 * writer inside the content of another element.
 */
#pragma once

#include <initializer_list>
#include <string>
#include <utility>

#include <qorm/nrt/xml_events.hpp>

namespace qorm::nrt {

struct NameAndValue {
  enum Presence { unlessEmpty, always };

  const char* name;
  std::string value;
  Presence presence = unlessEmpty;
};

/// Attributes without a namespace.
inline XMLAttributes makeAttributes(std::initializer_list<NameAndValue> pairs) {
  XMLAttributes attributes;
  for (const auto& [name, value, presence] : pairs) {
    // An empty value is how a caller says that an optional attribute is absent.
    if (presence == NameAndValue::always || !value.empty()) attributes.add({"", name, name, value});
  }
  return attributes;
}

/// Sends the elements of one namespace. What `content` sends comes between the start and the end; if it throws, no
/// end is sent.
class ElementWriter {
 public:
  // Keeps a reference, so the handler must outlive the writer.
  ElementWriter(XMLContentHandler& handler, std::string prefix, std::string uri)
      : handler_(handler), prefix_(std::move(prefix)), uri_(std::move(uri)) {}

  void mapPrefix(auto content) const {
    handler_.startPrefixMapping(prefix_, uri_);
    content();
    handler_.endPrefixMapping(prefix_);
  }

  void element(const std::string& localName, const XMLAttributes& attributes, auto content) const {
    // Slope with the prefix cdl becomes cdl:Slope; with an empty prefix it stays Slope.
    const auto qName = prefix_.empty() ? localName : prefix_ + ':' + localName;
    handler_.startElement(uri_, localName, qName, attributes);
    content();
    handler_.endElement(uri_, localName, qName);
  }

  void emptyElement(const std::string& localName, std::initializer_list<NameAndValue> attributes) const {
    element(localName, makeAttributes(attributes), [] {});
  }

  void textElement(const std::string& localName, const std::string& text, const XMLAttributes& attributes = {}) const {
    element(localName, attributes, [&] { handler_.characters(text); });
  }

 private:
  XMLContentHandler& handler_;
  std::string prefix_;
  std::string uri_;
};

}  // namespace qorm::nrt
