#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <qorm/util/export.hpp>

namespace qorm {

struct XMLAttribute {
  std::string uri;  ///< Empty for an attribute without a namespace.
  std::string localName;
  std::string qName;  ///< As written, with its prefix.
  std::string value;

  bool operator==(const XMLAttribute&) const = default;
};

/// The attributes of one start tag, in document order.
class QORM_EXPORT XMLAttributes {
 public:
  /// Answers false, and adds nothing, if an attribute has this `qName`, or this `uri` and `localName`, already.
  bool add(XMLAttribute attribute);

  // Null if there is none.
  const XMLAttribute* find(std::string_view qName) const;
  const XMLAttribute* find(std::string_view uri, std::string_view localName) const;

  auto begin() const { return attributes_.begin(); }
  auto end() const { return attributes_.end(); }
  std::size_t size() const { return attributes_.size(); }
  bool empty() const { return attributes_.empty(); }

 private:
  std::vector<XMLAttribute> attributes_;
  // Positions in `attributes_`: a hostile tag may have too many attributes to search them one by one.
  std::map<std::string, std::size_t, std::less<>> byQName_;
  std::map<std::pair<std::string, std::string>, std::size_t> byURIAndLocalName_;
};

/// Receives an XML document as SAX events. The library reads and writes no XML text: a client joins these events to
/// its own parser or serialiser. Text is UTF-8, and arguments are valid only during the call. Namespace declarations
/// travel as prefix mappings, never as attributes.
class QORM_EXPORT XMLContentHandler {
 public:
  virtual ~XMLContentHandler();

  virtual void startDocument() = 0;
  virtual void endDocument() = 0;
  virtual void startPrefixMapping(const std::string& prefix, const std::string& uri) = 0;
  virtual void endPrefixMapping(const std::string& prefix) = 0;
  virtual void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                            const XMLAttributes& attributes) = 0;
  virtual void endElement(const std::string& uri, const std::string& localName, const std::string& qName) = 0;
  virtual void characters(const std::string& text) = 0;
  virtual void ignorableWhitespace(const std::string& text) = 0;
  virtual void processingInstruction(const std::string& target, const std::string& data) = 0;
  virtual void skippedEntity(const std::string& name) = 0;
};

}  // namespace qorm
