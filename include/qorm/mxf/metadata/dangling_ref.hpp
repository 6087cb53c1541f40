#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include <qorm/mxf/metadata/metadata_root.hpp>

namespace qorm {

/// A reference that has been read while its target may not have been. It keeps its owner alive.
class QORM_EXPORT dangling_ref_base {
 public:
  virtual ~dangling_ref_base() = default;

  /// True if resolving it makes the referring object the target's owner.
  virtual bool isStrong() const = 0;

  /// @throws util::assertion_failure if `target` has the wrong class or cannot be owned; nothing changes then.
  virtual void resolve(const std::shared_ptr<MetadataRoot>& target) = 0;

 protected:
  template <class Target>
  static std::shared_ptr<Target> convert(const std::shared_ptr<MetadataRoot>& target) {
    auto converted = std::dynamic_pointer_cast<Target>(target);
    util::assert_true(converted, "object is value type");
    return converted;
  }
};

/// Unresolved references by the instance UID of their target.
using DanglingReferences = std::multimap<MXFUID, std::shared_ptr<dangling_ref_base>>;

/// A single reference.
template <class Owner, class Target>
class dangling_ref_t final : public dangling_ref_base {
 public:
  using Setter = void (Owner::*)(std::shared_ptr<Target>);

  dangling_ref_t(std::shared_ptr<Owner> owner, Setter setter, bool strong)
      : owner_(std::move(owner)), setter_(setter), strong_(strong) {}

  bool isStrong() const override { return strong_; }
  void resolve(const std::shared_ptr<MetadataRoot>& target) override { (*owner_.*setter_)(convert<Target>(target)); }

 private:
  std::shared_ptr<Owner> owner_;
  Setter setter_;
  bool strong_;
};

/// Which elements of one batch of references have been resolved.
class QORM_EXPORT BatchProgress {
 public:
  /// Adds an unresolved element and returns its place in the batch.
  std::size_t append();
  bool isResolved(std::size_t place) const { return resolved_[place]; }
  std::size_t countResolvedBefore(std::size_t place) const;
  void markResolved(std::size_t place);

 private:
  std::vector<char> resolved_;
  std::size_t resolvedCount_ = 0;
  std::size_t resolvedEnd_ = 0;  ///< Nothing is resolved from here on.
};

/// One element of a batch. In whatever order the elements are resolved, the batch ends in file order.
template <class Owner, class Target>
class dangling_vector_ref_t final : public dangling_ref_base {
 public:
  using Inserter = void (Owner::*)(std::size_t, std::shared_ptr<Target>);

  /// `previous` is the record of the element before this one, or null for the first.
  dangling_vector_ref_t(std::shared_ptr<Owner> owner, Inserter inserter,
                        const std::shared_ptr<dangling_vector_ref_t>& previous, bool strong)
      : owner_(std::move(owner)),
        inserter_(inserter),
        batch_(previous ? previous->batch_ : std::make_shared<BatchProgress>()),
        place_(batch_->append()),
        strong_(strong) {}

  bool isStrong() const override { return strong_; }

  void resolve(const std::shared_ptr<MetadataRoot>& target) override {
    util::assert_true(!batch_->isResolved(place_), "is still dangling");
    (*owner_.*inserter_)(batch_->countResolvedBefore(place_), convert<Target>(target));
    batch_->markResolved(place_);
  }

 private:
  std::shared_ptr<Owner> owner_;
  Inserter inserter_;
  std::shared_ptr<BatchProgress> batch_;
  std::size_t place_;
  bool strong_;
};

/// A dark property that holds an instance UID.
template <class Target>
class dangling_dark_ref_t final : public dangling_ref_base {
 public:
  dangling_dark_ref_t(std::shared_ptr<MetadataRoot> owner, const KLVKey& property)
      : owner_(std::move(owner)), property_(property) {}

  bool isStrong() const override { return true; }

  void resolve(const std::shared_ptr<MetadataRoot>& target) override {
    owner_->setReferenceDarkProperty(property_, convert<Target>(target));
  }

 private:
  std::shared_ptr<MetadataRoot> owner_;
  KLVKey property_;
};

}  // namespace qorm
