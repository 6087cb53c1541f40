/*
 * Turns metadata into text that tests can compare and gives them quick access to a model's sets.
 * Overloads of one function render single values, and two collectors build facts from them, one
 * for a whole record and one for chosen properties of a set. The model wrapper is built from a
 * record, or around a preface that was parsed, and condenses its sets back to a record. A factory
 * registry for coding and parsing such models completes the set.
 */
#pragma once

// Records and sets as lists of facts, "name=value", so that a row of a table can state just those that it is about.

#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <qorm/mxf/descriptors/avc_video.hpp>
#include <qorm/mxf/descriptors/factories.hpp>
#include <qorm/mxf/descriptors/mpeg_video.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>
#include <qorm/mxf/dm/factories.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "mxf/dm/packages.hpp"
#include "support/counting_generator.hpp"
#include "support/expect.hpp"
#include "support/records.hpp"
#include "util/hex.hpp"

namespace qorm::test {

using Record = QormDefaultMetadata;
using RecordPointer = std::shared_ptr<Record>;
using Facts = std::vector<std::string>;

// Takes flags and single bytes as well, which come out as numbers: true is "1", and a byte is
// never printed as a character.
template <std::integral T>
std::string text(T number) {
  return std::to_string(number);
}
inline std::string text(const std::string& bytes) { return bytes; }
// Narrows each character by itself, so it suits plain ASCII names. Null characters are kept.
inline std::string text(const std::wstring& wide) { return {wide.begin(), wide.end()}; }
inline std::string text(const MXFRational& r) { return text(r.numerator) + "/" + text(r.denominator); }
inline std::string text(const QormPictureSize& size) { return text(size.width) + "x" + text(size.height); }
inline std::string text(const QormSubsampling& s) { return text(s.horizontal) + "," + text(s.vertical); }
inline std::string text(const QormVideoLineMap& map) { return text(map.first) + "," + text(map.second); }
// Cuts 8 bytes × 3 characters, so two labels that differ only in those bytes read the same.
inline std::string text(const KLVKey& label) { return toString(label).substr(24); }  // without the common prefix
inline std::string text(const UMID& umid) { return util::to_dotted_hex(umid.bytes); }
inline std::string text(const MXFTimestamp& time) { return util::to_dotted_hex(util::encode(time)); }
// 20 characters are seven bytes with their dots; later bytes do not take part in a comparison.
inline std::string text(const RGBALayout& layout) { return util::to_dotted_hex(util::encode(layout)).substr(0, 20); }
// Shows the first byte only, so tests that change a status should change that one.
inline std::string text(const AES3ChannelStatusData& status) { return util::to_hex(status.bytes[0]); }
inline std::string text(const QormIdentification& id) {
  return text(id.companyName + L"," + id.productName + L"," + id.versionString) + "," + toString(id.productUID) + "," +
         util::to_dotted_hex(util::encode(id.productVersion));
}
// Nested lists come out flat: {{1}, {2}} and {{1, 2}} both read "1,2", and an empty list is an
// empty string. The overloads for numbers and strings must stay above, because a call in a
// template finds them only if they are declared before it.
template <class T>
std::string text(const std::vector<T>& items) {
  std::string joined;
  for (const auto& item : items) joined += (joined.empty() ? "" : ",") + text(item);
  return joined;
}
// Keeps a missing value apart from a zero or an empty one.
template <class T>
std::string text(const boost::optional<T>& value) {
  return value ? text(*value) : "absent";
}

inline Facts factsOf(const Record& record) {
  Facts facts{"tracks=" + text(record.audioTrackChannelCounts), "rates=" + text(record.audioSamplingRates),
              "statuses=" + text(record.aes3ChannelStatus)};
// The getter list expands this once for each stored field, with the field's own name as the fact's
// name. A field added there joins the comparisons by itself, but its type needs a text overload.
// Computed getters expand to nothing.
#define QORM_FIELD(Type, getter, field, initial) facts.push_back(#field "=" + text(record.field));
#define QORM_COMPUTED(Type, getter, parameters, arguments)
  QORM_MASTER_METADATA_GETTERS(QORM_FIELD, QORM_COMPUTED)
#undef QORM_FIELD
#undef QORM_COMPUTED
  return facts;
}

/// Adds nothing if `set` is not of the property's class.
template <class Set, class Value>
void addFact(Facts& facts, const MetadataRoot& set, const ValueProperty<Set, Value>& property) {
  // The property's type names the class that owns it, so properties of several classes can be
  // asked of one set.
  const auto* typed = dynamic_cast<const Set*>(&set);
  if (typed) facts.push_back(property.name + ("=" + text(typed->*property.member)));
}

template <class... Property>
Facts factsOf(const MetadataRoot& set, const Property&... properties) {
  Facts facts;
  (addFact(facts, set, properties), ...);
  return facts;
}

/// Matches facts that include those of a list with spaces between them.
inline auto include(const std::string& list) {
  // Splits at white space, so a fact whose value contains a space cannot be listed. Order does not
  // matter, and facts left out of the list are not checked.
  std::istringstream in(list);
  return testing::IsSupersetOf(Facts(std::istream_iterator<std::string>(in), {}));
}

/// A model with short cuts to its sets.
struct Model {
  explicit Model(std::shared_ptr<Preface> root) : preface(std::move(root)) {}
  // Each model gets a generator of its own, so models built from equal records can be compared
  // byte by byte.
  explicit Model(const RecordPointer& record, bool alwaysCDCIForAVC = false)
      : Model(createQormMetadataModel(record, std::make_shared<CountingGenerator>(), {alwaysCDCIForAVC})) {}

  // Gives null if the result is not of the default record class.
  RecordPointer condense() const { return std::dynamic_pointer_cast<Record>(createQormMasterMetadata(preface)); }

  template <class Set>
  std::shared_ptr<Set> subDescriptor() const {
    // Needs a picture descriptor; do not call it on a model without one.
    return firstOf<Set>(*picture, GenericDescriptor::genericSubDescriptors);
  }

  // Members are initialised in the order of their declaration and each uses earlier ones: the
  // preface gives the storage, the storage the packages, and the source package the descriptors.
  // Keep this order.
  std::shared_ptr<Preface> preface;
  std::shared_ptr<ContentStorage> storage = preface->getContentStorage();
  std::shared_ptr<MaterialPackage> material = findMaterialPackage(*storage);
  std::shared_ptr<SourcePackage> source = findFileSourcePackage(*storage);
  // Null when the source package has a descriptor of another class.
  std::shared_ptr<MultipleDescriptor> multiple = std::dynamic_pointer_cast<MultipleDescriptor>(source->getDescriptor());
  std::shared_ptr<PictureDescriptor> picture = collectEssenceDescriptors(source).picture;
  std::vector<std::shared_ptr<SoundDescriptor>> sounds = collectEssenceDescriptors(source).sounds;
};

inline std::shared_ptr<Sequence> sequenceOf(GenericPackage& package, std::size_t trackIndex) {
  return std::dynamic_pointer_cast<Sequence>(package.getTrackAt(trackIndex)->getSegment());
}

/// In hexadecimal, with spaces between them.
inline std::string trackNumbersOf(const GenericPackage& package) {
  std::string numbers;
  for (const auto& track : elementsOf<Track>(package, GenericPackage::tracks)) {
    // A width of 1 drops leading zeros, so 0x05010100 reads "5010100" and a track without a number
    // reads "0".
    numbers += (numbers.empty() ? "" : " ") + util::to_hex(track->getTrackNumber(), 1);
  }
  return numbers;
}

struct ModelFactory : MXFMetadataFactoryRegistry {
  ModelFactory()
      : MXFMetadataFactoryRegistry(
            makeFactories<MXFFormatMetadataModelFactory, MXFMPEGMetadataModelFactory, MXFAES3MetadataModelFactory,
                          MXFVBIANCMetadataModelFactory, MXFBrevanTQWLModelFactory, MXFTextBasedDMModelFactory>()) {}
};

}  // namespace qorm::test
