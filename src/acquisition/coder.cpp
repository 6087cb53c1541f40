/*
 * Codes each acquisition metadata object as one KLV local set and returns the sets as local items,
 * in the order given. The factory for the object's dynamic type makes the properties; the dark
 * ones are then sorted into private items, which get tags of their own, and the rest, which are
 * dropped with a warning. The set and its tag map finally go through a KLV writer into bytes.
 */
#include <algorithm>
#include <optional>
#include <sstream>

#include <qorm/acquisition/coding.hpp>
#include <qorm/acquisition/diagnostics.hpp>
#include <qorm/acquisition/factories.hpp>
#include <qorm/mxf/metadata/keys.hpp>

#include "klv/writer.hpp"
#include "mxf/metadata/primed_set_coder.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

constexpr auto instanceUIDLabel = MXFStandardKeys::MetadataRoot::instanceUID.ul;

bool isPrivateKey(const KLVKey& key) {
  return PrivateAcquisitionKeys::items.matches(key) || PrivateAcquisitionKeys::orderHints.matches(key);
}

// The primer maps labels to tags, so the user of a tag is found by a scan. A static tag whose
// property is absent from the set counts as free.
bool writesTag(const MXFPrimedSet& set, const MXFPrimerTagMap& primer, std::uint16_t tag) {
  return std::any_of(primer.begin(), primer.end(),
                     [&](const auto& entry) { return entry.second == tag && set.properties.contains(entry.first); });
}

/// The set of `object` without the dark properties that have no tag.
MXFPrimedSet codeSet(const std::shared_ptr<AcquisitionMetadataObject>& object, const std::vector<KLVKey>& darkKeys,
                     AcquisitionMetadataObjectFactory& factory) {
  auto set = factory.code(object).first;
  if (!std::all_of(darkKeys.begin(), darkKeys.end(), isPrivateKey)) {
    for (const auto& key : darkKeys) {
      if (!isPrivateKey(key)) set.properties.erase(key);
    }
    // One of them may have stood under the label of a real property.
    set.properties[instanceUIDLabel] = util::encode(object->getInstanceUID());
    // Codes the real properties again, since the erasure above may have removed one that shares
    // its label with a dark key.
    factory.codeItems(*object, set.properties);
  }
  // The parser gives a zero UID to a set that has none, so leaving it out here restores the set as
  // it was read.
  if (object->getInstanceUID() == MXFUID::zero()) set.properties.erase(instanceUIDLabel);
  return set;
}

class MXFAcquisitionMetadataModelCoderImpl final : public MXFAcquisitionMetadataModelCoder {
 public:
  void setErrorHandler(std::shared_ptr<ErrorHandler> handler) override {
    // The registry gets its copy first, because the move below empties `handler`.
    modelFactory_.setErrorHandler(handler);
    errorHandler_ = std::move(handler);
  }

  MXFGCLocalItems code(const AcquisitionMetadataObjects& objects) override {
    MXFGCLocalItems items;
    for (const auto& object : objects) items.emplace_back(klvMetadataTag, codeObject(object));
    return items;
  }

 private:
  AcquisitionMetadataObjectFactory& factoryOf(const AcquisitionMetadataObject* object) {
    // The null test comes first because `typeid` of a dereferenced null pointer throws
    // `std::bad_typeid`.
    const auto codesObject = [&](const auto& factory) { return object && factory->canCode(typeid(*object)); };
    const auto& factory =
        util::require_row(modelFactory_.getFactories(), codesObject, "valid acquisition metadata type");
    // The cast is unchecked: every factory in the registry must derive from
    // `AcquisitionMetadataObjectFactory`.
    return static_cast<AcquisitionMetadataObjectFactory&>(*factory);
  }

  util::Bytes codeObject(const std::shared_ptr<AcquisitionMetadataObject>& object) {
    auto& factory = factoryOf(object.get());
    const auto& staticTags = factory.getSetPrimer();
    const auto darkKeys = object->getDarkPropertyKeys();
    auto set = codeSet(object, darkKeys, factory);

    std::optional<MXFPrimerTagMap> extendedTags;
    for (const auto& key : darkKeys) {
      if (PrivateAcquisitionKeys::orderHints.matches(key)) continue;
      if (!isPrivateKey(key)) {
        warnUnsupported(key);
      } else if (writesTag(set, staticTags, getPrivateItemTag(key))) {
        // The real property keeps the tag. In a user-defined set that has its identifier, for
        // example, a private item with tag 0xE000 is dropped.
        warnUnsupported(key);
        set.properties.erase(key);
      } else {
        // The static tags are shared by all objects of the type, so they are copied before the
        // first addition.
        if (!extendedTags) extendedTags = staticTags;
        extendedTags->emplace(key, getPrivateItemTag(key));
      }
    }
    return write(set, extendedTags ? *extendedTags : staticTags);
  }

  static util::Bytes write(const MXFPrimedSet& set, const MXFPrimerTagMap& tags) {
    std::ostringstream out;
    GenericKLVWriter writer(out);
    writer.startStream(true);
    writer.berLengthForm(fourByteBERForm);
    codePrimedSet(writer, tags, set, fourByteBERForm);
    writer.endStream(false);
    // The view points into the stream's buffer, so the bytes are copied out before `out` is
    // destroyed.
    const auto bytes = out.view();
    return {bytes.begin(), bytes.end()};
  }

  void warnUnsupported(const KLVKey& key) const {
    if (const auto handler = errorHandler_) {
      handler->warning(MXFDiagnosticIds::unsupportedAcquisitionKey,
                       "unsupported dark acquisition metadata key - " + toString(key));
    }
  }

  MXFAcquisitionMetadataModelFactory modelFactory_;
  std::shared_ptr<ErrorHandler> errorHandler_;
};

}  // namespace

std::shared_ptr<MXFAcquisitionMetadataModelCoder> createMXFAcquisitionMetadataModelCoder() {
  return std::make_shared<MXFAcquisitionMetadataModelCoderImpl>();
}

}  // namespace qorm
