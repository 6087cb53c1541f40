// Owners of memory from the client's allocator. They stand in for the standard ones, which cannot report a refused
// allocation without throwing.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

#include "mp4/box/runtime/common_context.hpp"

namespace qorm::zr7 {

/// Zero-filled room for `count` objects, or null.
template <class T>
T* allocate(CommonContext& com, Pool pool, std::uint64_t count = 1) {
  static_assert(alignof(T) <= blockHeaderSize, "a block starts right after its header");
  std::uint64_t size = 0;
  if (__builtin_mul_overflow(count, sizeof(T), &size)) return nullptr;
  return static_cast<T*>(zr7_l_com_malloc(com, pool, size));
}

struct PoolDeleter {
  CommonContext* com = nullptr;

  template <class T>
  void operator()(T* object) const {
    std::destroy_at(object);
    zr7_l_com_free(*com, object);
  }
};

/// One object, which never moves. The padding of a record that is filled in place stays zero.
template <class T>
using PoolPtr = std::unique_ptr<T, PoolDeleter>;

template <class T, Pool pool = Pool::structures, class... Arguments>
Result<PoolPtr<T>> makePooled(CommonContext& com, Arguments&&... arguments) {
  T* const room = allocate<T>(com, pool);
  if (!room) return ZR7_ERR_MEMORY;
  return PoolPtr<T>(std::construct_at(room, std::forward<Arguments>(arguments)...), PoolDeleter{&com});
}

/// A sequence in one block.
template <class T>
class PoolArray {
 public:
  PoolArray() = default;
  PoolArray(PoolArray&& other) noexcept { swap(other); }
  PoolArray& operator=(PoolArray other) noexcept {
    swap(other);
    return *this;
  }
  ~PoolArray() {
    if (!items_) return;
    std::destroy_n(items_, size_);
    zr7_l_com_free(*com_, items_);
  }

  static Result<PoolArray> zeroFilled(CommonContext& com, std::uint64_t size, Pool pool = Pool::structures) {
    static_assert(std::is_trivial_v<T>);
    PoolArray array;
    ZR7_TRY(array.reserve(com, size, pool));
    array.size_ = array.capacity_;
    return array;
  }

  Status reserve(CommonContext& com, std::uint64_t capacity, Pool pool = Pool::structures) {
    if (capacity <= capacity_) return ZR7_OK;
    PoolArray larger;
    larger.com_ = &com;
    larger.items_ = allocate<T>(com, pool, capacity);
    if (!larger.items_) return ZR7_ERR_MEMORY;
    larger.capacity_ = static_cast<std::uint32_t>(capacity);  // No block reaches 4 GiB.
    for (T& item : *this) std::construct_at(larger.items_ + larger.size_++, std::move(item));
    swap(larger);
    return ZR7_OK;
  }

  /// Makes it `size` items long, for the caller to overwrite them all. Where its block holds that many it is kept, with
  /// whatever it held; otherwise it is given up for a zero-filled one.
  Status resizeForOverwrite(CommonContext& com, std::uint64_t size, Pool pool = Pool::structures) {
    static_assert(std::is_trivial_v<T>);
    if (size > capacity_) {
      *this = PoolArray();  // before the larger one is allocated, so that the two are never counted together
      *this = ZR7_TRY(zeroFilled(com, size, pool));
      return ZR7_OK;
    }
    size_ = static_cast<std::uint32_t>(size);
    return ZR7_OK;
  }

  /// Doubles the block when it is full, which moves the items.
  Status append(CommonContext& com, T item, Pool pool = Pool::structures) {
    if (size_ == capacity_) ZR7_TRY(reserve(com, std::max<std::uint64_t>(1, std::uint64_t{capacity_} * 2), pool));
    std::construct_at(items_ + size_++, std::move(item));
    return ZR7_OK;
  }

  /// The item numbered `number`, counting from 1.
  Result<T*> nth(std::uint32_t number) const {
    if (number == 0 || number > size_) return ZR7_ERR_NOT_FOUND;
    return items_ + (number - 1);
  }

  /// The number of the first item that matches, from the one numbered `start` on.
  template <class Predicate>
  Result<std::uint32_t> search(Predicate matches, std::uint32_t start = 1) const {
    for (std::uint32_t i = start - 1; i < size_; ++i) {
      if (matches(items_[i])) return i + 1;
    }
    return ZR7_ERR_NOT_FOUND;
  }

  /// Moves the items after `item` forward.
  void erase(T* item) {
    std::move(item + 1, end(), item);
    std::destroy_at(items_ + --size_);
  }

  bool empty() const { return size_ == 0; }
  std::uint32_t size() const { return size_; }
  T* data() const { return items_; }
  T* begin() const { return items_; }
  T* end() const { return items_ + size_; }
  T& operator[](std::uint32_t index) const { return view()[index]; }
  std::span<T> view() const { return {items_, size_}; }

 private:
  void swap(PoolArray& other) noexcept {
    std::swap(com_, other.com_);
    std::swap(items_, other.items_);
    std::swap(size_, other.size_);
    std::swap(capacity_, other.capacity_);
  }

  CommonContext* com_ = nullptr;
  T* items_ = nullptr;
  std::uint32_t size_ = 0;
  std::uint32_t capacity_ = 0;
};

using Bytes = PoolArray<std::uint8_t>;

/// A sequence in the cache pool whose items never move, and give their memory back one by one.
template <class T>
class PoolList {
  struct Node {
    template <class... Arguments>
    explicit Node(Arguments&&... arguments) : item(std::forward<Arguments>(arguments)...) {}

    T item;
    Node* next = nullptr;
  };

 public:
  /// What an item takes from the pool.
  static constexpr std::uint64_t itemCost = sizeof(Node) + blockHeaderSize;

  class Iterator {
   public:
    explicit Iterator(Node* node) : node_(node) {}

    T& operator*() const { return node_->item; }
    T* operator->() const { return &node_->item; }
    void operator++() { node_ = node_->next; }
    bool operator==(const Iterator&) const = default;

   private:
    Node* node_;
  };

  explicit PoolList(CommonContext& com) : com_(&com) {}
  PoolList(PoolList&& other) noexcept
      : com_(other.com_), first_(std::exchange(other.first_, nullptr)), last_(std::exchange(other.last_, nullptr)) {}
  ~PoolList() {
    while (!empty()) remove(front());
  }

  template <class... Arguments>
  Result<T*> append(Arguments&&... arguments) {
    Node* const node = ZR7_TRY(makePooled<Node, Pool::caches>(*com_, std::forward<Arguments>(arguments)...)).release();
    (last_ ? last_->next : first_) = node;
    last_ = node;
    return &node->item;
  }

  /// `item` must be in the list.
  void remove(const T& item) {
    Node* previous = nullptr;
    Node* node = first_;
    while (&node->item != &item) previous = std::exchange(node, node->next);
    (previous ? previous->next : first_) = node->next;
    if (node == last_) last_ = previous;
    PoolDeleter{com_}(node);
  }

  bool empty() const { return !first_; }
  T& front() const { return first_->item; }
  T& back() const { return last_->item; }
  Iterator begin() const { return Iterator(first_); }
  Iterator end() const { return Iterator(nullptr); }

 private:
  CommonContext* com_;
  Node* first_ = nullptr;
  Node* last_ = nullptr;
};

}  // namespace qorm::zr7
