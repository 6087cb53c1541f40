#pragma once

#include <memory>
#include <type_traits>
#include <vector>

#include <qorm/mxf/metadata/property.hpp>

namespace qorm {

/// A shared pointer to `T` that is as const as `Owner`.
template <class T, class Owner>
using ElementPointer = std::shared_ptr<std::conditional_t<std::is_const_v<Owner>, const T, T>>;

/// The elements of class `T` in a batch of `owner`, in order: `elementsOf<TimelineTrack>(package,
/// GenericPackage::tracks)`. Null elements are left out, and an absent batch has none.
template <class T, class Owner, class Set, class Target>
auto elementsOf(Owner& owner, const ReferenceBatchProperty<Set, Target>& property) {
  std::vector<ElementPointer<T, Owner>> elements;
  const StrongReferences& batch = owner.*property.member;
  for (std::size_t i = 0; batch.isPresent() && i < batch.count(); ++i) {
    if (auto element = std::dynamic_pointer_cast<T>(batch.at(i))) elements.push_back(std::move(element));
  }
  return elements;
}

/// The first of `elementsOf`, or null.
template <class T, class Owner, class Set, class Target>
ElementPointer<T, Owner> firstOf(Owner& owner, const ReferenceBatchProperty<Set, Target>& property) {
  const auto elements = elementsOf<T>(owner, property);
  return elements.empty() ? nullptr : elements.front();
}

}  // namespace qorm
