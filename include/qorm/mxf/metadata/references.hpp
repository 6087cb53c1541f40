#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <qorm/mxf/metadata/metadata_root.hpp>

// What the reference properties of `property.hpp` are stored in. Set classes use those macros, not these classes.

namespace qorm {

/// The name of a property in messages: the class that declares it, a point and the property.
struct PropertyName {
  const char* setClass;
  const char* property;
};

QORM_EXPORT std::string toString(const PropertyName& name);

/// Throws `util::assertion_failure` with the name and " is present".
[[noreturn]] QORM_EXPORT void failAbsent(const PropertyName& name);

/// Keeps an owned object alive. Letting go never recurses, so a file may nest its sets to any depth.
class QORM_EXPORT StrongReference {
 public:
  StrongReference() = default;
  explicit StrongReference(std::shared_ptr<MetadataRoot> target) : target_(std::move(target)) {}
  StrongReference(StrongReference&&) noexcept = default;
  StrongReference& operator=(StrongReference&& other) noexcept;
  ~StrongReference();

  const std::shared_ptr<MetadataRoot>& get() const { return target_; }

  /// Moves the ownership of `owner` from the present target to `target`.
  void set(MetadataRoot& owner, std::shared_ptr<MetadataRoot> target);

 private:
  std::shared_ptr<MetadataRoot> target_;
};

/// An ordered batch of owned objects.
class QORM_EXPORT StrongReferences {
 public:
  /// An optional batch is absent until its first insertion.
  StrongReferences(const PropertyName& name, bool required) : name_(name), present_(required) {}

  bool isPresent() const { return present_; }
  std::size_t count() const;
  const std::shared_ptr<MetadataRoot>& at(std::size_t index) const;

  void insert(MetadataRoot& owner, std::size_t index, std::shared_ptr<MetadataRoot> target);
  void add(MetadataRoot& owner, std::shared_ptr<MetadataRoot> target);
  void erase(MetadataRoot& owner, std::size_t index);

  /// Makes the batch absent. The links from its elements to their owner stay.
  void drop();

 private:
  void checkIndex(bool valid) const;

  PropertyName name_;
  bool present_;
  std::vector<StrongReference> elements_;
};

}  // namespace qorm
