#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <qorm/mxf/metadata/property.hpp>

#include "product/validation/overridable_locator.hpp"

namespace qorm {

/// `object` as a `T`, or null. The model keeps it alive for as long as the checks run.
template <class T, class Base>
const T* as(const Base* object) {
  return dynamic_cast<const T*>(object);
}
template <class T, class Base>
const T* as(const std::shared_ptr<Base>& object) {
  return as<T>(object.get());
}

template <class Set, class T>
using OptionalProperty = ValueProperty<Set, boost::optional<T>>;

/// The value of a property, as a `boost::optional` if the property is optional.
template <class Set, class Value>
const Value& valueOf(const std::type_identity_t<Set>& set, const ValueProperty<Set, Value>& property) {
  return set.*property.member;
}

/// What a finding is about: a set ("Preface"), or a property of one ("Preface.version").
class MetadataPath {
 public:
  MetadataPath(const char* path) : name_{path, nullptr} {}
  MetadataPath(const char* setName, const char* property) : name_{setName, property} {}
  /// Any of the properties that a set class declares.
  template <template <class, class> class Property, class Set, class Value>
  MetadataPath(const Property<Set, Value>& property) : name_{Set::className, property.name} {}

  std::string text() const { return name_.property ? toString(name_) : name_.setClass; }

 private:
  PropertyName name_;
};

/// Words the findings about header metadata, and points the locator at their subject while the error handler has them.
class MetadataReporter {
 public:
  /// A reporter without a subject. Either argument may be null.
  MetadataReporter(ErrorHandler* handler, QormOverridableLocator* locator) : handler_(handler), locator_(locator) {}

  MetadataReporter about(const MetadataRoot* subject) const;

  /// Points the locator at the subject for findings that others make.
  ScopedLocatorOverride locate() const { return {locator_, subject_}; }

  void warning(const MXFDiagnosticId& id, const std::string& message) const;
  void error(const MXFDiagnosticId& id, const std::string& message) const;

  // Unless `ok`, those named `report` give an error and the others a warning. All return `ok`.
  bool reportMissing(bool ok, const MetadataPath& path) const;
  bool warnMissing(bool ok, const MetadataPath& path) const;
  bool reportUnexpectedValue(bool ok, const MetadataPath& path) const;
  bool warnUnexpectedValue(bool ok, const MetadataPath& path) const;
  bool reportUnexpectedCount(bool ok, const MetadataPath& path) const;
  bool warnUnexpectedCount(bool ok, const MetadataPath& path) const;
  bool warnUnexpected(bool ok, const MetadataPath& path) const;

  /// Warns of each of the properties that `set` lacks, in order, and tells whether it has them all.
  template <class Set, class... Properties>
  bool warnAbsent(const Set& set, const Properties&... properties) const {
    bool all = true;
    ((all &= warnMissing(valueOf(set, properties).has_value(), properties)), ...);
    return all;
  }

  /// Warns of each of the properties that `set` has, in order.
  template <class Set, class... Properties>
  void warnPresent(const Set& set, const Properties&... properties) const {
    (warnUnexpected(!valueOf(set, properties), properties), ...);
  }

 private:
  ErrorHandler* handler_;
  QormOverridableLocator* locator_;
  const MetadataRoot* subject_ = nullptr;
};

}  // namespace qorm
