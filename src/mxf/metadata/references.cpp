/*
 * Holds the owning links between metadata objects and frees long chains of them without deep
 * recursion. Dropped targets pass through release, which queues nested ones per thread, while set,
 * insert and erase also tell the owner about the change. A batch can be absent, or present but
 * empty.
 */
#include <qorm/mxf/metadata/references.hpp>

namespace qorm {
namespace {

using WorkList = std::vector<std::shared_ptr<MetadataRoot>>;

// Set only while this thread destroys a tree of objects.
thread_local WorkList* releasing = nullptr;

// Destroying an object releases its children. Those calls only queue them for the outermost one.
void release(std::shared_ptr<MetadataRoot> object) {
  if (!object) return;
  if (releasing) return releasing->push_back(std::move(object));
  WorkList waiting;
  releasing = &waiting;
  object.reset();
  // Each round lets go of one object, whose own references queue more. For a chain A, B, C,
  // resetting A queues B and destroying B queues C, so the stack depth stays constant.
  while (!waiting.empty()) {
    const auto next = std::move(waiting.back());
    waiting.pop_back();
  }
  releasing = nullptr;
}

}  // namespace

std::string toString(const PropertyName& name) { return std::string(name.setClass) + "." + name.property; }

void failAbsent(const PropertyName& name) { util::fail_assertion(toString(name) + " is present"); }

StrongReference& StrongReference::operator=(StrongReference&& other) noexcept {
  release(std::exchange(target_, std::move(other.target_)));
  return *this;
}

StrongReference::~StrongReference() { release(std::move(target_)); }

void StrongReference::set(MetadataRoot& owner, std::shared_ptr<MetadataRoot> target) {
  // Must run before the assignment, while the reference still holds the old target.
  owner.swapOwnership(target_, target);
  *this = StrongReference(std::move(target));
}

std::size_t StrongReferences::count() const {
  if (!present_) failAbsent(name_);
  return elements_.size();
}

const std::shared_ptr<MetadataRoot>& StrongReferences::at(std::size_t index) const {
  checkIndex(index < count());
  return elements_[index].get();
}

void StrongReferences::insert(MetadataRoot& owner, std::size_t index, std::shared_ptr<MetadataRoot> target) {
  // The size is read directly because count() fails on an absent batch, which a first insertion
  // makes present.
  checkIndex(index <= elements_.size());
  owner.takeOwnership(target);
  elements_.emplace(elements_.begin() + static_cast<std::ptrdiff_t>(index), std::move(target));
  present_ = true;
}

void StrongReferences::add(MetadataRoot& owner, std::shared_ptr<MetadataRoot> target) {
  insert(owner, elements_.size(), std::move(target));
}

void StrongReferences::erase(MetadataRoot& owner, std::size_t index) {
  // The owner is told while the element still exists, and at() rejects a bad index before anything
  // changes.
  owner.releaseOwnership(at(index));
  elements_.erase(elements_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StrongReferences::drop() {
  elements_.clear();
  present_ = false;
}

void StrongReferences::checkIndex(bool valid) const {
  if (!valid) util::fail_assertion("valid " + toString(name_) + " index");
}

}  // namespace qorm
