#pragma once

#include <cstddef>
#include <memory>
#include <utility>

#include <boost/optional/optional.hpp>

#include <qorm/mxf/metadata/references.hpp>

// A set class declares each property in one line:
//
//     class Take : public DescriptiveMetadataObject {
//       QORM_SET_CLASS(Take)
//
//       QORM_REQUIRED(std::uint32_t, Number, number, 1)
//       QORM_OPTIONAL(std::wstring, Remark, remark)
//     };
//
// The arguments are the type, the stem of the accessors (`getNumber`, `setNumber`) and the name in messages
// ("Take.number"). The line also declares `Take::number`, which the class's `SetFactory` names in its table.
//
// Setters check no value. Reading an absent property, an index out of range and a breach of the rules of ownership
// (see `MetadataRoot`) throw `util::assertion_failure` and change nothing.

namespace qorm {

/// A value property as its factory sees it. `Value` is a `boost::optional` if the property is optional.
template <class Set, class Value>
struct ValueProperty {
  const char* name;
  Value Set::*member;
};

enum class ReferenceStrength { weak, strong };

/// A single reference as its factory sees it.
template <class Set, class Target>
struct ReferenceProperty {
  const char* name;
  ReferenceStrength strength;
  void (Set::*set)(std::shared_ptr<Target>);
  std::shared_ptr<const Target> (Set::*get)() const;
  bool (Set::*has)() const;  ///< Null if the property is required.
};

/// A batch of strong references as its factory sees it.
template <class Set, class Target>
struct ReferenceBatchProperty {
  const char* name;
  const char* elementName;
  bool required;
  void (Set::*insert)(std::size_t, std::shared_ptr<Target>);
  StrongReferences Set::*member;
};

template <class T>
const T& presentValue(const boost::optional<T>& property, const PropertyName& name) {
  if (!property) failAbsent(name);
  return *property;
}

}  // namespace qorm

// The arguments are types and names being declared, which cannot stand in parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)

/// Opens a set class that serves only as a base.
#define QORM_ABSTRACT_SET_CLASS(Class) \
 private:                              \
  using ThisSet = Class;               \
                                       \
 public:                               \
  static constexpr const char* className = #Class;

/// Opens a set class, and gives it `create()`. That is a template only so that it costs no compile time until called.
#define QORM_SET_CLASS(Class)            \
  QORM_ABSTRACT_SET_CLASS(Class)         \
  template <class Set = Class>           \
  static std::shared_ptr<Set> create() { \
    return std::make_shared<Set>();      \
  }

/// `getStem` and `setStem`. Further arguments initialise the value; a batch of values is a `std::vector`.
#define QORM_REQUIRED(Type, Stem, name, ...)             \
 private:                                                \
  Type name##_{__VA_ARGS__};                             \
                                                         \
 public:                                                 \
  const Type& get##Stem() const { return name##_; }      \
  void set##Stem(const Type& value) { name##_ = value; } \
  static constexpr ::qorm::ValueProperty<ThisSet, Type> name{#name, &ThisSet::name##_};

/// `getStem`, `setStem`, `hasStem` and `removeStem`.
#define QORM_OPTIONAL(Type, Stem, name)                                                       \
 private:                                                                                     \
  boost::optional<Type> name##_;                                                              \
                                                                                              \
 public:                                                                                      \
  const Type& get##Stem() const { return ::qorm::presentValue(name##_, {className, #name}); } \
  void set##Stem(const Type& value) { name##_ = value; }                                      \
  bool has##Stem() const { return name##_.has_value(); }                                      \
  void remove##Stem() { name##_ = boost::none; }                                              \
  static constexpr ::qorm::ValueProperty<ThisSet, boost::optional<Type>> name{#name, &ThisSet::name##_};

/// A getter that passes the object's constness on to the target.
#define QORM_REFERENCE_GETTERS(Target, signature, target)                                \
  std::shared_ptr<Target> signature { return std::static_pointer_cast<Target>(target); } \
  std::shared_ptr<const Target> signature const { return std::static_pointer_cast<const Target>(target); }

/// `getStem`, which may give null, and `setStem`. The object owns the target.
#define QORM_STRONG_REFERENCE(Target, Stem, name)                                                            \
 private:                                                                                                    \
  ::qorm::StrongReference name##_;                                                                           \
                                                                                                             \
 public:                                                                                                     \
  QORM_REFERENCE_GETTERS(Target, get##Stem(), name##_.get())                                                 \
  void set##Stem(std::shared_ptr<Target> target) { name##_.set(*this, std::move(target)); }                  \
  static constexpr ::qorm::ReferenceProperty<ThisSet, Target> name{#name, ::qorm::ReferenceStrength::strong, \
                                                                   &ThisSet::set##Stem, &ThisSet::get##Stem, nullptr};

/// The same, with `hasStem` and `removeStem`. A removed target still counts as owned while this object lives: set the
/// reference to null first to give the target to another.
#define QORM_OPTIONAL_STRONG_REFERENCE(Target, Stem, name)                                             \
 private:                                                                                              \
  boost::optional<::qorm::StrongReference> name##_;                                                    \
                                                                                                       \
 public:                                                                                               \
  QORM_REFERENCE_GETTERS(Target, get##Stem(), ::qorm::presentValue(name##_, {className, #name}).get()) \
  void set##Stem(std::shared_ptr<Target> target) {                                                     \
    swapOwnership(name##_ ? name##_->get() : nullptr, target);                                         \
    name##_.emplace(std::move(target));                                                                \
  }                                                                                                    \
  bool has##Stem() const { return name##_.has_value(); }                                               \
  void remove##Stem() { name##_ = boost::none; }                                                       \
  static constexpr ::qorm::ReferenceProperty<ThisSet, Target> name{                                    \
      #name, ::qorm::ReferenceStrength::strong, &ThisSet::set##Stem, &ThisSet::get##Stem, &ThisSet::has##Stem};

/// An optional reference that does not own its target; `getStem` gives null once the target is gone.
#define QORM_WEAK_REFERENCE(Target, Stem, name)                                                         \
 private:                                                                                               \
  boost::optional<std::weak_ptr<Target>> name##_;                                                       \
                                                                                                        \
 public:                                                                                                \
  QORM_REFERENCE_GETTERS(Target, get##Stem(), ::qorm::presentValue(name##_, {className, #name}).lock()) \
  void set##Stem(std::shared_ptr<Target> target) { name##_.emplace(std::move(target)); }                \
  bool has##Stem() const { return name##_.has_value(); }                                                \
  void remove##Stem() { name##_ = boost::none; }                                                        \
  static constexpr ::qorm::ReferenceProperty<ThisSet, Target> name{                                     \
      #name, ::qorm::ReferenceStrength::weak, &ThisSet::set##Stem, &ThisSet::get##Stem, &ThisSet::has##Stem};

#define QORM_REFERENCE_BATCH(Target, Stem, name, element, required)                         \
 private:                                                                                   \
  ::qorm::StrongReferences name##_{{className, #name}, required};                           \
                                                                                            \
 public:                                                                                    \
  std::size_t get##Stem##Count() const { return name##_.count(); }                          \
  QORM_REFERENCE_GETTERS(Target, get##Stem##At(std::size_t index), name##_.at(index))       \
  void add##Stem(std::shared_ptr<Target> target) { name##_.add(*this, std::move(target)); } \
  void insert##Stem##At(std::size_t index, std::shared_ptr<Target> target) {                \
    name##_.insert(*this, index, std::move(target));                                        \
  }                                                                                         \
  void remove##Stem##At(std::size_t index) { name##_.erase(*this, index); }                 \
  static constexpr ::qorm::ReferenceBatchProperty<ThisSet, Target> name{                    \
      #name, #element, required, &ThisSet::insert##Stem##At, &ThisSet::name##_};

/// `getStemCount`, `getStemAt`, `addStem`, `insertStemAt` and `removeStemAt`; `element` names one target in messages.
#define QORM_STRONG_REFERENCES(Target, Stem, name, element) QORM_REFERENCE_BATCH(Target, Stem, name, element, true)

/// The same, with `hasPlural` and `removePlural`. The first insertion makes the batch present. Targets removed with the
/// whole batch still count as owned while this object lives; `removeStemAt` frees one for another owner.
#define QORM_OPTIONAL_STRONG_REFERENCES(Target, Stem, Plural, name, element) \
  QORM_REFERENCE_BATCH(Target, Stem, name, element, false)                   \
  bool has##Plural() const { return name##_.isPresent(); }                   \
  void remove##Plural() { name##_.drop(); }

// NOLINTEND(bugprone-macro-parentheses)
