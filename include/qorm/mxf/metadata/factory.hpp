#pragma once

#include <exception>
#include <memory>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/mxf/metadata/dangling_ref.hpp>
#include <qorm/mxf/metadata/primed_set.hpp>
#include <qorm/mxf/metadata/primer.hpp>

namespace qorm {

/// The targets of an object's strong references, in the order in which their sets are to follow its own.
using MetadataChildren = std::vector<std::shared_ptr<const MetadataRoot>>;

/// Turns sets into objects and objects into sets.
class QORM_EXPORT MXFMetadataFactory {
 public:
  /// The new object, and the references that its set names.
  using ParseResult = std::pair<std::shared_ptr<MetadataRoot>, DanglingReferences>;
  using CodeResult = std::pair<MXFPrimedSet, MetadataChildren>;

  virtual ~MXFMetadataFactory();

  /// The handler is held weakly: once it is destroyed, reports are dropped.
  virtual void setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) = 0;

  virtual bool canParse(const KLVKey& setKey) = 0;
  /// Missing and invalid properties are reported, and keep their defaults.
  virtual ParseResult parse(const MXFPrimedSet& set) = 0;
  virtual const std::type_info& getType(const KLVKey& setKey) = 0;

  /// A factory codes exactly its own class, not those derived from it.
  virtual bool canCode(const std::type_info& type) = 0;
  /// @throws util::assertion_failure if a required reference is null.
  virtual CodeResult code(const std::shared_ptr<const MetadataRoot>& object) = 0;
  /// Every property that the class knows, with its static tag or `MXFPrimerEntry::dynamicTag`.
  virtual const MXFPrimerTagMap& getSetPrimer(const std::type_info& type) = 0;
  virtual const KLVKey& getSetKey(const std::type_info& type) = 0;
};

/// The base of every factory of one set class. It handles the instance UID and the dark properties.
///
/// The factories form the same tree as the set classes, and each level handles only the properties that its class
/// adds: it parses its own and then calls its base, and calls its base before it codes its own. `SetFactory` does
/// that from a table.
class QORM_EXPORT MetadataRootFactory : public MXFMetadataFactory {
 public:
  MetadataRootFactory();
  ~MetadataRootFactory() override;

  void setErrorHandler(const std::shared_ptr<ErrorHandler>& handler) override;
  bool canParse(const KLVKey& setKey) override;
  ParseResult parse(const MXFPrimedSet& set) override;
  const std::type_info& getType(const KLVKey& setKey) override;
  bool canCode(const std::type_info& type) override;
  CodeResult code(const std::shared_ptr<const MetadataRoot>& object) override;
  const MXFPrimerTagMap& getSetPrimer(const std::type_info& type) override;
  const KLVKey& getSetKey(const std::type_info& type) override;

  virtual std::shared_ptr<MetadataRoot> create() = 0;
  virtual const std::type_info& getType() const = 0;
  virtual const KLVKey& getSetKey() const = 0;

  virtual void parseProperties(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
                               DanglingReferences& references);
  virtual void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                              MetadataChildren& children);

  /// True if values may exceed 65,535 bytes. The set is then also read with BER item lengths, and written with them
  /// when it has to be.
  virtual bool allowBERLengths();

  /// For constructors to fill. A property that is not in it is dark.
  MXFPrimerTagMap& getSetPrimer() { return setPrimer_; }

  std::shared_ptr<ErrorHandler> getErrorHandler() const { return errorHandler_.lock(); }
  // For a factory that parses a property by hand. `name` is the one in messages, such as "Track.trackID".
  void firePropertyRequiredError(const std::string& name) const;
  void firePropertyInternalizeError(const std::string& name, const std::exception& failure) const;

 private:
  MXFPrimerTagMap setPrimer_;
  std::weak_ptr<ErrorHandler> errorHandler_;
};

}  // namespace qorm
