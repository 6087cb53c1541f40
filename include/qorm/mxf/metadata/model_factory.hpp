#pragma once

#include <map>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include <qorm/mxf/metadata/factory.hpp>

namespace qorm {

using MXFMetadataFactories = std::vector<std::shared_ptr<MXFMetadataFactory>>;

/// A registry: it hands each set key and each class to the first of its member factories that accepts it. Members may
/// be registries themselves.
///
/// `parse` and `getType` serve only keys that `canParse` has accepted, and the other operations only classes that
/// `canCode` or such a key has made known; anything else throws `util::assertion_failure`.
class QORM_EXPORT MXFMetadataModelFactory : public MXFMetadataFactory {
 public:
  MXFMetadataModelFactory();
  ~MXFMetadataModelFactory() override;

  void setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) override;
  bool canParse(const KLVKey& setKey) override;
  ParseResult parse(const MXFPrimedSet& set) override;
  const std::type_info& getType(const KLVKey& setKey) override;
  bool canCode(const std::type_info& type) override;
  CodeResult code(const std::shared_ptr<const MetadataRoot>& object) override;
  const MXFPrimerTagMap& getSetPrimer(const std::type_info& type) override;
  const KLVKey& getSetKey(const std::type_info& type) override;

  /// The members, in order of priority.
  virtual const MXFMetadataFactories& getFactories() = 0;

  /// True makes a dark property that holds an instance UID a strong reference. By default none is.
  virtual bool isReferenceDarkProperty(const KLVKey& setKey, const KLVKey& property);

  void fireReferenceDarkPropertyInternalizeError(const KLVKey& property, const std::exception& failure) const;

 private:
  MXFMetadataFactory& memberFor(const KLVKey& setKey) const;
  MXFMetadataFactory& memberFor(const std::type_info& type) const;
  void remember(const std::shared_ptr<MXFMetadataFactory>& member, const KLVKey& setKey, const std::type_info& type);
  void addDarkReferences(const KLVKey& setKey, ParseResult& result);

  std::map<KLVKey, std::shared_ptr<MXFMetadataFactory>> bySetKey_;
  std::map<std::type_index, std::shared_ptr<MXFMetadataFactory>> byType_;
  std::weak_ptr<ErrorHandler> errorHandler_;
};

/// A registry whose members are given when it is made.
class QORM_EXPORT MXFMetadataFactoryRegistry : public MXFMetadataModelFactory {
 public:
  explicit MXFMetadataFactoryRegistry(MXFMetadataFactories members);
  ~MXFMetadataFactoryRegistry() override;

  const MXFMetadataFactories& getFactories() override { return members_; }

 private:
  MXFMetadataFactories members_;
};

/// A new factory of each class, in order.
template <class... Factory>
MXFMetadataFactories makeFactories() {
  return {std::shared_ptr<MXFMetadataFactory>(std::unique_ptr<MXFMetadataFactory>(std::make_unique<Factory>()))...};
}

}  // namespace qorm
