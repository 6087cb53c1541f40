/*
 * Ties the properties that set classes declare to their coded bytes, in both directions. For each
 * kind of property there is one overload each of `isRequired`, `parse` and `code`, and overload
 * resolution picks the right one from the property's type. The constructor of a row makes that
 * choice once and keeps it as two function pointers, so that rows for different kinds and classes
 * share one type and fit in one table. Parsing stores a value in the object at once, but for a
 * reference it only records an entry that carries the setter. Coding yields the bytes and adds
 * strong targets to the children.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include <qorm/mxf/metadata/factory.hpp>
#include <qorm/mxf/metadata/property.hpp>

namespace qorm {

/// How each kind of property is read from and written to its value bytes.
namespace property_coding {

template <class Set, class T>
constexpr bool isRequired(const ValueProperty<Set, T>&) {
  return true;
}

// Also viable for an optional property, but the overload for `boost::optional` is more specialised
// and wins, so `T` here is the type that is decoded.
template <class Set, class T>
void parse(const ValueProperty<Set, T>& property, const std::shared_ptr<Set>& set, util::ByteSpan value,
           DanglingReferences&) {
  *set.*property.member = util::decode<T>(value);
}

template <class Set, class T>
boost::optional<util::Bytes> code(const ValueProperty<Set, T>& property, const Set& set, MetadataChildren&) {
  return util::encode(set.*property.member);
}

template <class Set, class T>
constexpr bool isRequired(const ValueProperty<Set, boost::optional<T>>&) {
  return false;
}

template <class Set, class T>
void parse(const ValueProperty<Set, boost::optional<T>>& property, const std::shared_ptr<Set>& set,
           util::ByteSpan value, DanglingReferences&) {
  *set.*property.member = util::decode<T>(value);
}

template <class Set, class T>
boost::optional<util::Bytes> code(const ValueProperty<Set, boost::optional<T>>& property, const Set& set,
                                  MetadataChildren&) {
  const auto& value = set.*property.member;
  // None means absent, which differs from a present value that happens to encode to no bytes.
  if (!value) return boost::none;
  return util::encode(*value);
}

template <class Set, class Target>
constexpr bool isRequired(const ReferenceProperty<Set, Target>& property) {
  return !property.has;
}

// The target may not have been read yet, so the property stays untouched here. The entry is filed
// under the target's instance UID.
template <class Set, class Target>
void parse(const ReferenceProperty<Set, Target>& property, const std::shared_ptr<Set>& set, util::ByteSpan value,
           DanglingReferences& references) {
  const bool strong = property.strength == ReferenceStrength::strong;
  references.emplace(util::decode<MXFUID>(value),
                     std::make_shared<dangling_ref_t<Set, Target>>(set, property.set, strong));
}

template <class Set, class Target>
boost::optional<util::Bytes> code(const ReferenceProperty<Set, Target>& property, const Set& set,
                                  MetadataChildren& children) {
  // This must precede the getter, which throws for an absent optional property.
  if (property.has && !(set.*property.has)()) return boost::none;
  const auto target = (set.*property.get)();
  // A property that is present can still give null: a setter was passed null, or the target of a
  // weak reference is gone. There is then no UID to write.
  if (!target) failAbsent({Set::className, property.name});
  // A weak target contributes its UID alone, since another object owns it.
  if (property.strength == ReferenceStrength::strong) children.push_back(target);
  return util::encode(target->getInstanceUID());
}

template <class Set, class Target>
constexpr bool isRequired(const ReferenceBatchProperty<Set, Target>& property) {
  return property.required;
}

template <class Set, class Target>
void parse(const ReferenceBatchProperty<Set, Target>& property, const std::shared_ptr<Set>& set, util::ByteSpan value,
           DanglingReferences& references) {
  std::shared_ptr<dangling_vector_ref_t<Set, Target>> element;
  for (const auto& uid : util::decode<std::vector<MXFUID>>(value)) {
    // Each entry is given the one before it, because the argument is read before `element` is
    // assigned. For the UIDs A, B, C, the entry of A gets null, that of B gets A's and that of C
    // gets B's. An empty batch records nothing.
    element = std::make_shared<dangling_vector_ref_t<Set, Target>>(set, property.insert, element, true);
    references.emplace(uid, element);
  }
}

// Needs no template, as `StrongReferences` is the same type whatever the target class.
QORM_EXPORT util::Bytes codeBatch(const StrongReferences& batch, const PropertyName& elementName,
                                  MetadataChildren& children);

template <class Set, class Target>
boost::optional<util::Bytes> code(const ReferenceBatchProperty<Set, Target>& property, const Set& set,
                                  MetadataChildren& children) {
  const auto& batch = set.*property.member;
  // A batch that is present but has no elements still goes on to be coded.
  if (!batch.isPresent()) return boost::none;
  return codeBatch(batch, {Set::className, property.elementName}, children);
}

}  // namespace property_coding

/// One row of a factory's table: a property as its class declares it, with its static tag and its label.
class QORM_EXPORT PropertyRow {
 public:
  // Keeps the address of `property`, which must therefore outlive the row, as the static members
  // of set classes do. `Set` is deduced as the class that declares the property, so a row for an
  // inherited property works on objects of every class derived from it.
  template <template <class, class> class Kind, class Set, class T>
  PropertyRow(const Kind<Set, T>& property, std::uint16_t tag, const KLVKey& label)
      : entry_{tag, label},
        name_{Set::className, property.name},
        required_(property_coding::isRequired(property)),
        property_(&property),
        parse_(parseAs<Kind<Set, T>, Set>),
        code_(codeAs<Kind<Set, T>, Set>) {}

  template <class Property>
  PropertyRow(const Property& property, const MXFPrimerEntry& entry)
      : PropertyRow(property, entry.localTag, entry.ul) {}

  const MXFPrimerEntry& entry() const { return entry_; }

  /// Reports a missing or invalid value through `factory`. `object` must be of the class that declares the property.
  void parse(const MXFPropertyMap& properties, const std::shared_ptr<MetadataRoot>& object,
             DanglingReferences& references, const MetadataRootFactory& factory) const;

  /// Writes nothing for an absent optional property. `object` must be of the class that declares the property.
  void code(const MetadataRoot& object, MXFPropertyMap& properties, MetadataChildren& children) const;

 private:
  // Restores the types that the row has erased. Neither cast is checked: an object of another
  // class would be undefined behaviour, not an error.
  template <class Property, class Set>
  static void parseAs(const void* property, const std::shared_ptr<MetadataRoot>& object, util::ByteSpan value,
                      DanglingReferences& references) {
    property_coding::parse(*static_cast<const Property*>(property), std::static_pointer_cast<Set>(object), value,
                           references);
  }

  template <class Property, class Set>
  static boost::optional<util::Bytes> codeAs(const void* property, const MetadataRoot& object,
                                             MetadataChildren& children) {
    return property_coding::code(*static_cast<const Property*>(property), static_cast<const Set&>(object), children);
  }

  MXFPrimerEntry entry_;
  PropertyName name_;
  bool required_;
  const void* property_;  ///< The static member of the set class; `parse_` and `code_` know its type.
  void (*parse_)(const void*, const std::shared_ptr<MetadataRoot>&, util::ByteSpan, DanglingReferences&);
  boost::optional<util::Bytes> (*code_)(const void*, const MetadataRoot&, MetadataChildren&);
};

}  // namespace qorm
