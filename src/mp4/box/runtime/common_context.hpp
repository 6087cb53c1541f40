#pragma once

#include <cstdint>

#include "mp4/box/runtime/result.hpp"

namespace qorm::zr7 {

enum class Pool : std::uint8_t { structures = 1, caches = 2 };

struct PoolAccount {
  std::uint64_t cap;
  std::uint64_t used;

  std::uint64_t free() const { return used < cap ? cap - used : 0; }
};

/// The client's callbacks and the accounts of the two pools. It starts zero-filled.
struct CommonContext {
  zr7_init callbacks;
  bool limited;  ///< Otherwise the caps are not enforced and use is not counted.
  PoolAccount structures;
  PoolAccount caches;
};

/// Every block of a pool is preceded by "ZR7", the pool's number and the size of the whole, big endian.
inline constexpr std::uint32_t blockHeaderSize = 8;

/// Sets the caps and restarts the accounts. A `total` of 0 lifts the caps and gives the caches their default budget.
Status zr7_l_com_init_mem_mgr(CommonContext& com, std::uint64_t total, std::uint32_t cachePercent,
                              std::uint64_t leastStructures);

/// A zero-filled block, or null.
void* zr7_l_com_malloc(CommonContext& com, Pool pool, std::uint64_t size);

/// Does nothing for null, or for a block whose header is damaged.
void zr7_l_com_free(CommonContext& com, void* block);

inline void zr7_l_memset(const CommonContext& com, void* block, int value, std::uint64_t count) {
  com.callbacks.memset(com.callbacks.user, block, value, count);
}

inline void zr7_l_memcpy(const CommonContext& com, void* destination, std::uint64_t capacity, const void* source,
                         std::uint64_t count) {
  com.callbacks.memcpy(com.callbacks.user, destination, capacity, source, count);
}

inline void zr7_l_memmove(const CommonContext& com, void* destination, std::uint64_t capacity, const void* source,
                          std::uint64_t count) {
  com.callbacks.memmove(com.callbacks.user, destination, capacity, source, count);
}

inline int zr7_l_memcmp(const CommonContext& com, const void* a, const void* b, std::uint64_t count) {
  return com.callbacks.memcmp(com.callbacks.user, a, b, count);
}

/// Copies up to `count` - 1 characters and always terminates them. A count above the capacity copies nothing and
/// gives null.
char* zr7_l_strncpy(const CommonContext& com, char* destination, std::uint64_t capacity, const char* source,
                    std::uint64_t count);

}  // namespace qorm::zr7
