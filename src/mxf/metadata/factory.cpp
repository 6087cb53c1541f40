/*
 * Translates between metadata objects and primed sets, which map property labels to coded bytes.
 * `parse` creates an object and fills it from the map. `code` fills a map from the object,
 * collects the objects it refers to, and then chooses the set key. Only the instance UID is
 * handled by name here; properties that the set primer does not list travel as dark properties. A
 * missing or invalid instance UID is reported to the error handler if there is one, while a wrong
 * set key or type is an assertion.
 */
#include <algorithm>
#include <limits>

#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "klv/coding.hpp"

namespace qorm {
namespace {

constexpr auto instanceUID = MXFStandardKeys::MetadataRoot::instanceUID;
constexpr auto instanceUIDName = "MetadataRoot.instanceUID";

// The codings of a local set with two-byte tags (SMPTE ST 336).
constexpr std::uint8_t twoByteLengths = 0x53;
constexpr std::uint8_t berLengths = 0x13;

// Changes just the coding byte, from 0x53 to 0x13. A key with another coding comes back as it is.
KLVKey withBERLengths(const KLVKey& setKey) {
  return setKey[keyCodingByte] == twoByteLengths ? setKey.with(keyCodingByte, berLengths) : setKey;
}

bool needsBERLengths(const MXFPropertyMap& properties) {
  return std::any_of(properties.begin(), properties.end(), [](const auto& property) {
    // A two-byte length reaches 65535, so a single value of 65536 bytes is enough to need BER
    // lengths for the whole set.
    return property.second.size() > std::numeric_limits<std::uint16_t>::max();
  });
}

}  // namespace

MXFMetadataFactory::~MXFMetadataFactory() = default;

// The primer also decides what counts as known: `parseProperties` turns each label that is not in
// it into a dark property.
MetadataRootFactory::MetadataRootFactory() : setPrimer_{{instanceUID.ul, instanceUID.localTag}} {}

MetadataRootFactory::~MetadataRootFactory() = default;

void MetadataRootFactory::setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) { errorHandler_ = handler; }

bool MetadataRootFactory::canParse(const KLVKey& setKey) {
  // The BER form of the key is accepted only where the factory allows it, in step with what `code`
  // may write.
  return setKey == getSetKey() || (allowBERLengths() && setKey == withBERLengths(getSetKey()));
}

MXFMetadataFactory::ParseResult MetadataRootFactory::parse(const MXFPrimedSet& set) {
  auto object = create();
  DanglingReferences references;
  parseProperties(set.properties, object, references);
  // A position of -1 means that the place in the stream is not known, so the object is not given
  // one.
  if (set.start != std::streampos(-1)) object->setStartStreampos(set.start);
  if (set.end != std::streampos(-1)) object->setEndStreampos(set.end);
  return {std::move(object), std::move(references)};
}

const std::type_info& MetadataRootFactory::getType(const KLVKey& setKey) {
  util::assert_true(canParse(setKey), "expected metadata set key");
  return getType();
}

bool MetadataRootFactory::canCode(const std::type_info& type) { return getType() == type; }

MXFMetadataFactory::CodeResult MetadataRootFactory::code(const std::shared_ptr<const MetadataRoot>& object) {
  MXFPrimedSet set;
  MetadataChildren children;
  codeProperties(object, set.properties, children);
  // Must follow `codeProperties`, as the sizes of the coded values decide between the two keys.
  set.setKey = allowBERLengths() && needsBERLengths(set.properties) ? withBERLengths(getSetKey()) : getSetKey();
  return {std::move(set), std::move(children)};
}

const MXFPrimerTagMap& MetadataRootFactory::getSetPrimer(const std::type_info& type) {
  util::assert_true(canCode(type), "expected metadata set type");
  return setPrimer_;
}

const KLVKey& MetadataRootFactory::getSetKey(const std::type_info& type) {
  util::assert_true(canCode(type), "expected metadata set type");
  return getSetKey();
}

void MetadataRootFactory::parseProperties(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
                                          DanglingReferences&) {
  // Neither a missing nor an invalid UID stops the parse: the object keeps the one it was created
  // with, and its other properties are still read.
  if (const auto found = properties.find(instanceUID.ul); found == properties.end()) {
    firePropertyRequiredError(instanceUIDName);
  } else {
    try {
      object->setInstanceUID(util::decode<MXFUID>(found->second));
    } catch (const util::assertion_failure& failure) {
      firePropertyInternalizeError(instanceUIDName, failure);
    }
  }
  for (const auto& [label, value] : properties) {
    // Keeps the bytes unread, so that `codeProperties` can write them back unchanged.
    if (!setPrimer_.contains(label)) object->setDarkProperty(label, value);
  }
}

void MetadataRootFactory::codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                                         MetadataChildren& children) {
  properties[instanceUID.ul] = util::encode(object->getInstanceUID());
  for (const auto& label : object->getDarkPropertyKeys()) {
    // A dark reference is written as the UID of its target. The target joins the children, so that
    // the caller learns of an object the set now points to.
    if (object->isReferenceDarkProperty(label)) {
      auto target = object->getReferenceDarkProperty<MetadataRoot>(label);
      util::assert_true(target, "MetadataRoot.referenceDarkProperty is present");
      properties[label] = util::encode(target->getInstanceUID());
      children.push_back(std::move(target));
    } else {
      properties[label] = object->getDarkProperty(label);
    }
  }
}

// With this answer `code` keeps the plain set key whatever the sizes, and `canParse` refuses the
// BER form.
bool MetadataRootFactory::allowBERLengths() { return false; }

void MetadataRootFactory::firePropertyRequiredError(const std::string& name) const {
  if (const auto handler = getErrorHandler()) handler->error(MXFDiagnosticIds::missingProperty, "missing " + name);
}

void MetadataRootFactory::firePropertyInternalizeError(const std::string& name, const std::exception& failure) const {
  if (const auto handler = getErrorHandler()) {
    handler->error(MXFDiagnosticIds::invalidProperty, "invalid " + name + " value - " + failure.what());
  }
}

}  // namespace qorm
