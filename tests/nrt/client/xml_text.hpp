/*
 * Connects the library's XML event handlers to real XML text for the tests. toXML() sends a record
 * through a coder into XMLTextWriter, which builds the text; fromXML() goes the other way, from
 * expat through feedXML() into a parser that delivers to a RecordKeeper. expat runs without
 * namespace support, so handlers get an empty URI and a local name cut from the qName. An
 * exception thrown inside an expat callback is held in ExpatContext until the text has been
 * parsed.
 */
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include <expat.h>

#include <qorm/nrt/metadata.hpp>

// What a client writes to join the library to XML text.

namespace qorm::test {

/// Serialises events. An element without content is written in the short form.
struct XMLTextWriter : XMLContentHandler {
  static std::string escape(std::string_view raw) {
    std::string escaped;
    for (const char c : raw)
      escaped += c == '<' ? "&lt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : std::string(1, c);
    return escaped;
  }

  // Clears all members, so one writer can take several documents; a prefix mapping sent before
  // this would be lost.
  void startDocument() override { *this = {}; }
  void endDocument() override { text += '\n'; }
  void startPrefixMapping(const std::string& prefix, const std::string& uri) override {
    declarations += (prefix.empty() ? " xmlns" : " xmlns:") + prefix + "=\"" + uri + '"';
  }
  void endPrefixMapping(const std::string& prefix) override { endedPrefixes += '(' + prefix + ')'; }
  void startElement(const std::string&, const std::string&, const std::string& qName,
                    const XMLAttributes& attributes) override {
    // Mappings arrive ahead of the element that declares them, so they are collected and then
    // moved into the next start tag.
    text += '<' + qName + std::exchange(declarations, {});
    for (const auto& attribute : attributes) text += ' ' + attribute.qName + "=\"" + escape(attribute.value) + '"';
    text += '>';
    endOfStartTag = text.size();
  }
  void endElement(const std::string&, const std::string&, const std::string& qName) override {
    // An unchanged length means that nothing followed the start tag, and the slash goes in before
    // its last character. The text is then one longer, so the parent's end does not take the
    // parent for empty.
    if (text.size() == endOfStartTag) {
      text.insert(text.size() - 1, "/");
    } else {
      text += "</" + qName + '>';
    }
  }
  void characters(const std::string& chunk) override { text += escape(chunk); }
  void ignorableWhitespace(const std::string&) override {}
  void processingInstruction(const std::string&, const std::string&) override {}
  void skippedEntity(const std::string&) override {}

  std::string text;
  std::string declarations;
  std::string endedPrefixes;
  std::size_t endOfStartTag = 0;
};

inline std::string toXML(const NonRealTimeMetadata& record) {
  const auto writer = std::make_shared<XMLTextWriter>();
  createNonRealTimeMetadataCoder(writer)->nonRealTimeMetadata(record);
  return writer->text;
}

/// Exceptions must not unwind through expat, so the first one waits here.
struct ExpatContext {
  static void send(void* self, auto event) {
    auto& context = *static_cast<ExpatContext*>(self);
    try {
      // After a failure expat still reads on, but the handler gets no more events.
      if (!context.failure) event(context.target);
    } catch (...) {
      context.failure = std::current_exception();
    }
  }
  // Without a colon find() gives npos, and npos + 1 is 0, so the whole name is returned; lib:Alias
  // gives Alias.
  static std::string localName(const std::string& qName) { return qName.substr(qName.find(':') + 1); }

  XMLContentHandler& target;
  std::exception_ptr failure;
};

/// Sends `handler` the events of `xml`, which expat gets `chunkSize` bytes at a time.
inline void feedXML(XMLContentHandler& handler, std::string_view xml, std::size_t chunkSize = 1 << 20) {
  ExpatContext context{handler, nullptr};
  const std::unique_ptr<XML_ParserStruct, decltype(&XML_ParserFree)> expat(XML_ParserCreate(nullptr), XML_ParserFree);
  XML_SetUserData(expat.get(), &context);
  XML_SetStartElementHandler(expat.get(), [](void* self, const char* name, const char** pairs) {
    XMLAttributes attributes;
    // The array ends with a null name. As the URI is empty, p:a and a count as the same name, and
    // the first is kept.
    for (; *pairs; pairs += 2) attributes.add({"", ExpatContext::localName(pairs[0]), pairs[0], pairs[1]});
    ExpatContext::send(
        self, [&](XMLContentHandler& to) { to.startElement("", ExpatContext::localName(name), name, attributes); });
  });
  XML_SetEndElementHandler(expat.get(), [](void* self, const char* name) {
    ExpatContext::send(self, [&](XMLContentHandler& to) { to.endElement("", ExpatContext::localName(name), name); });
  });
  XML_SetCharacterDataHandler(expat.get(), [](void* self, const char* data, int size) {
    ExpatContext::send(self, [&](XMLContentHandler& to) { to.characters(std::string(data, data + size)); });
  });
  handler.startDocument();
  while (!xml.empty()) {
    const auto chunk = xml.substr(0, chunkSize);
    xml.remove_prefix(chunk.size());
    // chunkSize must be above 0, or xml would never get shorter. The last argument is true for the
    // chunk that empties xml, which tells expat that the document is complete.
    if (!XML_Parse(expat.get(), chunk.data(), static_cast<int>(chunk.size()), xml.empty())) {
      throw std::runtime_error(XML_ErrorString(XML_GetErrorCode(expat.get())));
    }
  }
  // A handler that failed gets no endDocument(). Malformed text throws above, even if a handler
  // had failed before.
  if (context.failure) std::rethrow_exception(context.failure);
  handler.endDocument();
}

struct RecordKeeper : NonRealTimeMetadataHandler {
  void nonRealTimeMetadata(const NonRealTimeMetadata& metadata) override { record = metadata; }

  NonRealTimeMetadata record;
};

inline NonRealTimeMetadata fromXML(std::string_view xml, std::size_t chunkSize = 1 << 20) {
  const auto keeper = std::make_shared<RecordKeeper>();
  feedXML(*createNonRealTimeMetadataParser(keeper), xml, chunkSize);
  return keeper->record;
}

}  // namespace qorm::test
