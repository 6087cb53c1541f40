#include <map>
#include <utility>

#include <boost/variant/get.hpp>
#include <boost/variant/variant.hpp>

#include <qorm/mxf/metadata/metadata_root.hpp>
#include <qorm/mxf/metadata/references.hpp>

namespace qorm {
namespace {

/// Deeper than the sets of any real file lie.
constexpr int longestPlainWalk = 32;

using DarkValue = boost::variant<util::Bytes, StrongReference>;

const std::streampos& presentPosition(const std::optional<std::streampos>& position) {
  util::assert_true(position, "metadata object streampos is present");
  return *position;
}

}  // namespace

struct MetadataRoot::DarkProperties : std::map<KLVKey, DarkValue> {
  /// Null if the property holds the other kind of value.
  template <class Kind>
  const Kind* valueOf(const KLVKey& property) const {
    const auto found = find(property);
    util::assert_true(found != end(), "dark property is present");
    return boost::get<Kind>(&found->second);
  }
};

MetadataRoot::MetadataRoot() : darkProperties_(std::make_unique<DarkProperties>()) {}

MetadataRoot::~MetadataRoot() {
  // An object that was removed from a living owner may leave children behind, which then belong to that tree no more.
  if (hasEverOwned_) cutShortcutsUpwards();
}

void MetadataRoot::swapOwnership(const std::shared_ptr<MetadataRoot>& oldTarget,
                                 const std::shared_ptr<MetadataRoot>& newTarget) {
  if (oldTarget) util::assert_true(oldTarget->owner_.lock() == shared_from_this(), "current owner is this");
  if (newTarget) {
    util::assert_true(!newTarget->hasOwner(), "object is not owned");
    util::assert_true(newTarget != shared_from_this() && !isOwnedBy(*newTarget), "object does not own this");
  }
  if (oldTarget) {
    oldTarget->owner_.reset();
    cutShortcutsUpwards();
  }
  if (newTarget) {
    newTarget->owner_ = weak_from_this();
    hasEverOwned_ = true;
  }
}

/// `root` has no owner, so it can own this object only from the top of its tree.
bool MetadataRoot::isOwnedBy(const MetadataRoot& root) { return root.hasEverOwned_ && &findTop() == &root; }

// A file may have the top of one long chain sought once for each of its sets. So a long walk leaves a shortcut at every
// object that it passes, and the walks together take little more than linear time.
MetadataRoot& MetadataRoot::findTop() {
  auto* top = this;
  int steps = 0;
  for (; auto* next = top->nextTowardsTop(); ++steps) top = next;
  if (steps <= longestPlainWalk) return *top;

  if (!top->landmark_) top->landmark_ = std::make_shared<MetadataRoot*>(top);
  for (auto* object = this; object != top;) {
    std::exchange(object, object->nextTowardsTop())->shortcut_ = top->landmark_;
  }
  return *top;
}

MetadataRoot* MetadataRoot::nextTowardsTop() const {
  const auto landmark = shortcut_.lock();
  return landmark ? *landmark : owner_.lock().get();
}

/// Ends the shortcuts to this object and its owners: some may start in a part that has left their tree.
void MetadataRoot::cutShortcutsUpwards() {
  for (auto* object = this; object; object = object->owner_.lock().get()) {
    if (object->landmark_) object->landmark_.reset();
  }
}

void MetadataRoot::swapOwnership(const KLVKey& property, const std::shared_ptr<MetadataRoot>& newTarget) {
  const bool refers = hasDarkProperty(property) && isReferenceDarkProperty(property);
  swapOwnership(refers ? darkReference(property) : nullptr, newTarget);
}

std::vector<KLVKey> MetadataRoot::getDarkPropertyKeys() const {
  std::vector<KLVKey> keys;
  keys.reserve(darkProperties_->size());
  for (const auto& [key, value] : *darkProperties_) keys.push_back(key);
  return keys;
}

bool MetadataRoot::hasDarkProperty(const KLVKey& property) const { return darkProperties_->contains(property); }

bool MetadataRoot::isReferenceDarkProperty(const KLVKey& property) const {
  return darkProperties_->valueOf<StrongReference>(property) != nullptr;
}

void MetadataRoot::removeDarkProperty(const KLVKey& property) {
  swapOwnership(property, nullptr);
  darkProperties_->erase(property);
}

void MetadataRoot::setDarkProperty(const KLVKey& property, util::Bytes value) {
  swapOwnership(property, nullptr);
  darkProperties_->insert_or_assign(property, DarkValue(std::move(value)));
}

const util::Bytes& MetadataRoot::getDarkProperty(const KLVKey& property) const {
  const auto* value = darkProperties_->valueOf<util::Bytes>(property);
  util::assert_true(value, "property is a non-reference value");
  return *value;
}

void MetadataRoot::setReferenceDarkProperty(const KLVKey& property, std::shared_ptr<MetadataRoot> target) {
  swapOwnership(property, target);
  darkProperties_->insert_or_assign(property, DarkValue(StrongReference(std::move(target))));
}

const std::shared_ptr<MetadataRoot>& MetadataRoot::darkReference(const KLVKey& property) const {
  const auto* reference = darkProperties_->valueOf<StrongReference>(property);
  util::assert_true(reference, "property is a reference value");
  return reference->get();
}

const std::streampos& MetadataRoot::getStartStreampos() const { return presentPosition(start_); }

const std::streampos& MetadataRoot::getEndStreampos() const { return presentPosition(end_); }

}  // namespace qorm
