#include "mp4/box/runtime/common_context.hpp"

#include "mp4/box/runtime/arithmetic.hpp"

namespace qorm::zr7 {
namespace {

constexpr std::uint64_t defaultCacheBudget = std::uint64_t{128} * 1024;
constexpr std::uint32_t blockMark = "ZR7"_cc;

PoolAccount& accountOf(CommonContext& com, Pool pool) { return pool == Pool::caches ? com.caches : com.structures; }

struct zr7_mem_header {
  Pool pool;
  std::uint32_t size;
};

std::optional<zr7_mem_header> zr7_l_com_get_mem_header(const std::uint8_t* header) {
  const Pool pool{header[3]};
  const std::uint32_t size = loadWord(header + 4);
  if (loadBigEndian(header, 3) != blockMark || size < blockHeaderSize) return std::nullopt;
  if (pool != Pool::structures && pool != Pool::caches) return std::nullopt;
  return zr7_mem_header{pool, size};
}

}  // namespace

Status zr7_l_com_init_mem_mgr(CommonContext& com, std::uint64_t total, std::uint32_t cachePercent,
                              std::uint64_t leastStructures) {
  std::uint64_t structures = 0;
  std::uint64_t caches = defaultCacheBudget;
  if (total != 0) {
    if (cachePercent > maxPercent) return ZR7_ERR_ARGUMENT;
    caches = percentOf(total, cachePercent);
    structures = total - caches;
    if (structures < leastStructures) return ZR7_ERR_ARGUMENT;
  }
  com.limited = total != 0;
  com.structures = {.cap = structures, .used = 0};
  com.caches = {.cap = caches, .used = 0};
  return ZR7_OK;
}

void* zr7_l_com_malloc(CommonContext& com, Pool pool, std::uint64_t size) {
  if (size > maxUInt32 - blockHeaderSize) return nullptr;
  const std::uint64_t total = size + blockHeaderSize;
  PoolAccount& account = accountOf(com, pool);
  if (com.limited && total > account.free()) return nullptr;

  auto* const block = static_cast<std::uint8_t*>(com.callbacks.malloc(com.callbacks.user, total));
  if (!block) return nullptr;
  zr7_l_memset(com, block, 0, total);
  const std::uint64_t header = std::uint64_t{blockMark} << 40 | static_cast<std::uint64_t>(pool) << 32 | total;
  for (std::uint32_t i = 0; i < blockHeaderSize; ++i) block[i] = static_cast<std::uint8_t>(header >> (56 - 8 * i));
  if (com.limited) account.used += total;
  return block + blockHeaderSize;
}

void zr7_l_com_free(CommonContext& com, void* block) {
  if (reinterpret_cast<std::uintptr_t>(block) < blockHeaderSize) return;
  std::uint8_t* const start = static_cast<std::uint8_t*>(block) - blockHeaderSize;
  const auto header = zr7_l_com_get_mem_header(start);
  if (!header) return;
  zr7_l_memset(com, start, 0, blockHeaderSize);
  com.callbacks.free(com.callbacks.user, start);
  if (com.limited) accountOf(com, header->pool).used -= header->size;
}

char* zr7_l_strncpy(const CommonContext& com, char* destination, std::uint64_t capacity, const char* source,
                    std::uint64_t count) {
  if (count == 0) return destination;
  if (count > capacity) return nullptr;
  destination[count - 1] = '\0';
  return com.callbacks.strncpy(com.callbacks.user, destination, capacity, source, count - 1);
}

}  // namespace qorm::zr7
