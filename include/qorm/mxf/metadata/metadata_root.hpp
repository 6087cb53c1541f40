#pragma once

#include <ios>
#include <memory>
#include <optional>
#include <vector>

#include <qorm/klv/key.hpp>
#include <qorm/util/uid.hpp>

namespace qorm {

/// The base of every metadata object: its identity, its place in the tree of owners, the properties that its factory
/// does not know, and where it was read.
///
/// An object has at most one owner, which keeps it alive, and no object owns itself, however indirectly. An object
/// must be held by a shared pointer before it owns another. Every failure is a `util::assertion_failure` that leaves
/// the objects as they were.
class QORM_EXPORT MetadataRoot : public std::enable_shared_from_this<MetadataRoot> {
 public:
  /// The instance UID is a new UUID.
  MetadataRoot();
  MetadataRoot(const MetadataRoot&) = delete;
  MetadataRoot& operator=(const MetadataRoot&) = delete;
  virtual ~MetadataRoot();

  void setInstanceUID(const MXFUID& uid) { instanceUID_ = uid; }
  const MXFUID& getInstanceUID() const { return instanceUID_; }

  /// True while the object that took this one still exists.
  bool hasOwner() const { return !owner_.expired(); }

  /// Gives up `oldTarget`, which this object must own, and takes `newTarget`, which must have no owner. Either may be
  /// null. Only the links from the targets to their owner change: holding the pointers is the caller's business.
  void swapOwnership(const std::shared_ptr<MetadataRoot>& oldTarget, const std::shared_ptr<MetadataRoot>& newTarget);
  /// The same, giving up the object that the dark property refers to, if any.
  void swapOwnership(const KLVKey& property, const std::shared_ptr<MetadataRoot>& newTarget);
  void takeOwnership(const std::shared_ptr<MetadataRoot>& target) { swapOwnership(nullptr, target); }
  void releaseOwnership(const std::shared_ptr<MetadataRoot>& target) { swapOwnership(target, nullptr); }

  /// The labels of the dark properties, in ascending order. Each holds either bytes or a strong reference.
  std::vector<KLVKey> getDarkPropertyKeys() const;
  bool hasDarkProperty(const KLVKey& property) const;
  bool isReferenceDarkProperty(const KLVKey& property) const;
  void removeDarkProperty(const KLVKey& property);

  void setDarkProperty(const KLVKey& property, util::Bytes value);
  const util::Bytes& getDarkProperty(const KLVKey& property) const;

  /// This object becomes the owner of `target`.
  void setReferenceDarkProperty(const KLVKey& property, std::shared_ptr<MetadataRoot> target);
  template <class T>
  std::shared_ptr<T> getReferenceDarkProperty(const KLVKey& property) const {
    const auto& target = darkReference(property);
    auto converted = std::dynamic_pointer_cast<T>(target);
    util::assert_true(converted || !target, "property is a T reference value");
    return converted;
  }

  /// Where the value of the object's set began in the stream that it was read from.
  const std::streampos& getStartStreampos() const;
  void setStartStreampos(const std::streampos& position) { start_ = position; }
  void removeStartStreampos() { start_.reset(); }
  bool hasStartStreampos() const { return start_.has_value(); }

  /// Where it ended.
  const std::streampos& getEndStreampos() const;
  void setEndStreampos(const std::streampos& position) { end_ = position; }
  void removeEndStreampos() { end_.reset(); }
  bool hasEndStreampos() const { return end_.has_value(); }

 private:
  struct DarkProperties;

  const std::shared_ptr<MetadataRoot>& darkReference(const KLVKey& property) const;
  bool isOwnedBy(const MetadataRoot& root);
  MetadataRoot& findTop();
  MetadataRoot* nextTowardsTop() const;
  void cutShortcutsUpwards();

  std::weak_ptr<MetadataRoot> owner_;
  std::weak_ptr<MetadataRoot*> shortcut_;    ///< To the landmark of an indirect owner; only in very deep trees.
  std::shared_ptr<MetadataRoot*> landmark_;  ///< Points at this object. Dropping it ends all shortcuts that lead here.
  bool hasEverOwned_ = false;
  MXFUID instanceUID_;
  std::unique_ptr<DarkProperties> darkProperties_;
  std::optional<std::streampos> start_;
  std::optional<std::streampos> end_;
};

}  // namespace qorm
