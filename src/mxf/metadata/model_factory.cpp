/*
 * Makes several metadata factories act as one. `canParse` and `canCode` search the members from
 * `getFactories` in order and note the first that accepts in two maps, by set key and by type. The
 * other lookups consult only these maps, so a key or type that no successful query has recorded
 * fails an assertion. After a set is parsed, its dark properties that `isReferenceDarkProperty`
 * names join the references of the result, to be resolved by the caller.
 */
#include <qorm/mxf/metadata/diagnostics.hpp>
#include <qorm/mxf/metadata/model_factory.hpp>

namespace qorm {
namespace {

// A null member fails here, before anything is called through it.
MXFMetadataFactory& present(const std::shared_ptr<MXFMetadataFactory>& member) {
  util::assert_true(member, "metadata factory is present");
  return *member;
}

}  // namespace

MXFMetadataModelFactory::MXFMetadataModelFactory() = default;

MXFMetadataModelFactory::~MXFMetadataModelFactory() = default;

void MXFMetadataModelFactory::setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) {
  // The handler is held weakly, so it may be gone by the time there is an error to report.
  errorHandler_ = handler;
  for (const auto& member : getFactories()) present(member).setErrorHandler(handler);
}

bool MXFMetadataModelFactory::canParse(const KLVKey& setKey) {
  if (bySetKey_.contains(setKey)) return true;
  for (const auto& member : getFactories()) {
    if (present(member).canParse(setKey)) {
      // The type is recorded too, so once a set key has been accepted, objects of its type can be
      // coded without a call of `canCode`.
      remember(member, setKey, member->getType(setKey));
      return true;
    }
  }
  return false;
}

MXFMetadataFactory::ParseResult MXFMetadataModelFactory::parse(const MXFPrimedSet& set) {
  auto result = memberFor(set.setKey).parse(set);
  // Must come before `addDarkReferences`, which dereferences the object.
  util::assert_true(result.first, "metadata factory has created object");
  addDarkReferences(set.setKey, result);
  return result;
}

const std::type_info& MXFMetadataModelFactory::getType(const KLVKey& setKey) {
  return memberFor(setKey).getType(setKey);
}

bool MXFMetadataModelFactory::canCode(const std::type_info& type) {
  if (byType_.contains(type)) return true;
  for (const auto& member : getFactories()) {
    if (present(member).canCode(type)) {
      remember(member, member->getSetKey(type), type);
      return true;
    }
  }
  return false;
}

MXFMetadataFactory::CodeResult MXFMetadataModelFactory::code(const std::shared_ptr<const MetadataRoot>& object) {
  util::assert_true(object, "can handle metadata type");
  // The member is chosen by the type of the object itself, not of the pointer, so the null check
  // has to precede this dereference.
  const auto& target = *object;
  return memberFor(typeid(target)).code(object);
}

const MXFPrimerTagMap& MXFMetadataModelFactory::getSetPrimer(const std::type_info& type) {
  return memberFor(type).getSetPrimer(type);
}

const KLVKey& MXFMetadataModelFactory::getSetKey(const std::type_info& type) { return memberFor(type).getSetKey(type); }

bool MXFMetadataModelFactory::isReferenceDarkProperty(const KLVKey&, const KLVKey&) { return false; }

void MXFMetadataModelFactory::fireReferenceDarkPropertyInternalizeError(const KLVKey& property,
                                                                        const std::exception& failure) const {
  if (const auto handler = errorHandler_.lock()) {
    handler->error(MXFDiagnosticIds::invalidReferenceDarkProperty,
                   "invalid reference dark property (" + toString(property) + ") value - " + failure.what());
  }
}

MXFMetadataFactory& MXFMetadataModelFactory::memberFor(const KLVKey& setKey) const {
  const auto found = bySetKey_.find(setKey);
  util::assert_true(found != bySetKey_.end(), "can handle metadata set key");
  return *found->second;
}

MXFMetadataFactory& MXFMetadataModelFactory::memberFor(const std::type_info& type) const {
  const auto found = byType_.find(type);
  util::assert_true(found != byType_.end(), "can handle metadata type");
  return *found->second;
}

void MXFMetadataModelFactory::remember(const std::shared_ptr<MXFMetadataFactory>& member, const KLVKey& setKey,
                                       const std::type_info& type) {
  // Both entries are overwritten. If two set keys lead to the same type through different members,
  // the type belongs to the member found last, while each key keeps its own.
  bySetKey_[setKey] = member;
  byType_[type] = member;
}

void MXFMetadataModelFactory::addDarkReferences(const KLVKey& setKey, ParseResult& result) {
  auto& [object, references] = result;
  for (const auto& property : object->getDarkPropertyKeys()) {
    // A property that already holds a reference is skipped first, since `getDarkProperty` below
    // accepts only bytes.
    if (object->isReferenceDarkProperty(property) || !isReferenceDarkProperty(setKey, property)) continue;
    try {
      // The key is the UID of the target, by which `MXFMetadataModelParser` finds the object to
      // resolve the reference with.
      references.emplace(util::decode<MXFUID>(object->getDarkProperty(property)),
                         std::make_shared<dangling_dark_ref_t<MetadataRoot>>(object, property));
    } catch (const util::assertion_failure& failure) {
      // A value that does not decode as a UID is reported, and the property keeps its bytes. The
      // loop goes on with the next one.
      fireReferenceDarkPropertyInternalizeError(property, failure);
    }
  }
}

MXFMetadataFactoryRegistry::MXFMetadataFactoryRegistry(MXFMetadataFactories members) : members_(std::move(members)) {}

MXFMetadataFactoryRegistry::~MXFMetadataFactoryRegistry() = default;

}  // namespace qorm
