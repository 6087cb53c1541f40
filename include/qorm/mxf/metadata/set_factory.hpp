#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include <qorm/mxf/metadata/property_row.hpp>

namespace qorm {

/// The factory of a set class that serves only as a base: it adds the properties of `SetClass` to those of `Base`,
/// the factory of the class's base.
template <class SetClass, class Base>
class QORM_EXPORT AbstractSetFactory : public Base {
 public:
  using Base::getSetKey;
  using Base::getType;

  const std::type_info& getType() const override { return typeid(Set); }
  const KLVKey& getSetKey() const override { return setKey_; }

  void parseProperties(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
                       DanglingReferences& references) override {
    checkClass(object.get());
    for (const auto& row : rows_) row.parse(properties, object, references, *this);
    Base::parseProperties(properties, object, references);
  }

  void codeProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                      MetadataChildren& children) override {
    codeBaseProperties(object, properties, children);
    for (const auto& row : rows_) row.code(*object, properties, children);
  }

 protected:
  using Set = SetClass;

  /// The order of the rows is that of reports and of children. Further arguments go to `Base`.
  template <class... BaseArguments>
  explicit AbstractSetFactory(const KLVKey& setKey, std::initializer_list<PropertyRow> rows = {},
                              const BaseArguments&... baseArguments)
      : Base(baseArguments...), setKey_(setKey), rows_(rows) {
    for (const auto& row : rows_) this->getSetPrimer().emplace(row.entry().ul, row.entry().localTag);
  }

  const std::vector<PropertyRow>& rows() const { return rows_; }

  /// The first half of `codeProperties`, for a factory that orders its children otherwise.
  void codeBaseProperties(const std::shared_ptr<const MetadataRoot>& object, MXFPropertyMap& properties,
                          MetadataChildren& children) {
    checkClass(object.get());
    Base::codeProperties(object, properties, children);
  }

  static void checkClass(const MetadataRoot* object) {
    if (!dynamic_cast<const Set*>(object)) util::fail_assertion(std::string("object is a ") + Set::className);
  }

 private:
  KLVKey setKey_;
  std::vector<PropertyRow> rows_;
};

/// The factory of a set class: its key, and one row for each property that the class declares.
///
///     struct TakeFactory : SetFactory<Take, DescriptiveMetadataObjectFactory> {
///       TakeFactory()
///           : SetFactory(takeKey, {{Set::number, MXFPrimerEntry::dynamicTag, numberLabel},
///                                  {Set::remark, MXFPrimerEntry::dynamicTag, remarkLabel}}) {}
///     };
template <class SetClass, class Base>
class QORM_EXPORT SetFactory : public AbstractSetFactory<SetClass, Base> {
 public:
  std::shared_ptr<MetadataRoot> create() override { return SetClass::create(); }

 protected:
  using AbstractSetFactory<SetClass, Base>::AbstractSetFactory;
};

}  // namespace qorm
