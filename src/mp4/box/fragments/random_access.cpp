#include "mp4/box/fragments/random_access.hpp"

#include <algorithm>

#include "mp4/box/tables/table_cache.hpp"

namespace qorm::zr7 {
namespace {

constexpr std::uint64_t entryCost = 24;
constexpr std::uint64_t indexOverhead = 32;
constexpr std::uint64_t readCacheOverhead = 64;
static_assert(sizeof(zr7_tfra_entry) <= entryCost && blockHeaderSize <= indexOverhead);

zr7_tfra_entry zr7_l_play_frgmnt_get_tfra_entry(const zr7_l_tfra_info& tfra, const std::uint8_t* bytes) {
  const auto take = [&bytes](std::uint8_t width) { return loadBigEndian(std::exchange(bytes, bytes + width), width); };
  zr7_tfra_entry entry{};
  entry.time = take(tfra.timeWidth);
  entry.moofOffset = take(tfra.timeWidth);
  take(tfra.trafWidth);  // Only a track's first "traf" in a "moof" is ever read.
  entry.trunNumber = static_cast<std::uint32_t>(take(tfra.trunWidth));
  entry.sampleNumber = static_cast<std::uint32_t>(take(tfra.sampleWidth));
  return entry;
}

bool isEarlier(const zr7_tfra_entry& a, const zr7_tfra_entry& b) { return a.time < b.time; }

}  // namespace

Result<TfraEntries> zr7_l_play_frgmnt_get_tfra(const Source& file, const PoolArray<zr7_l_tfra_info>& mfra,
                                               std::uint32_t trackId, const TrackBudget& budget) {
  const std::uint64_t total = budget.tfraShare + budget.trafBudget;
  if (total <= readCacheOverhead) return ZR7_ERR_MEMORY;
  TfraEntries entries;
  const zr7_l_tfra_info* const tfra =
      std::find_if(mfra.begin(), mfra.end(), [trackId](const zr7_l_tfra_info& box) { return box.trackId == trackId; });
  if (budget.tfraShare < indexOverhead + entryCost || tfra == mfra.end()) return entries;

  const std::uint64_t inFile = tfra->entries.count;
  const std::uint64_t kept = std::min(inFile, (budget.tfraShare - indexOverhead) / entryCost);
  ZR7_TRY(entries.reserve(file.com(), kept, Pool::caches));
  const std::uint64_t readCapacity = (total - readCacheOverhead) / tfra->entries.entrySize;
  zr7_table_cache table(file, tfra->entries, std::clamp<std::uint64_t>(readCapacity, 1, maxEntriesPerRead));
  for (std::uint64_t i = 0; i < inFile; ++i) {
    if ((i + 1) * kept / inFile == i * kept / inFile) continue;
    const std::uint8_t* const bytes = ZR7_TRY(table.entry(i));
    ZR7_TRY(entries.append(file.com(), zr7_l_play_frgmnt_get_tfra_entry(*tfra, bytes), Pool::caches));
  }
  return entries;
}

std::uint64_t shareLeftBy(const TfraEntries& entries, const TrackBudget& budget) {
  const std::uint64_t used = entries.empty() ? 0 : indexOverhead + entries.size() * entryCost;
  return budget.tfraShare - std::min(budget.tfraShare, used);
}

void zr7_l_play_frgmnt_sort_tfra(TfraEntries& entries) {
  // Muxers write them in order: a check of each pair costs less than a sort, and where no two times are equal the
  // sorted order is that one.
  const auto unordered = [](const zr7_tfra_entry& a, const zr7_tfra_entry& b) { return !isEarlier(a, b); };
  if (std::adjacent_find(entries.begin(), entries.end(), unordered) == entries.end()) return;
  std::sort(entries.begin(), entries.end(), isEarlier);
}

const zr7_tfra_entry* zr7_l_play_frgmnt_search_tfra(const TfraEntries& entries, std::uint64_t time,
                                                    std::uint64_t adjustment) {
  // Not a standard search: times that wrap leave the entries unsorted.
  for (std::uint32_t low = 0, high = entries.size(); low < high;) {
    const std::uint32_t middle = low + (high - low) / 2;
    const std::uint64_t entryTime = entries[middle].time - adjustment;
    if (entryTime == time || high - low == 1) return entryTime <= time ? &entries[middle] : nullptr;
    (entryTime < time ? low : high) = middle;
  }
  return nullptr;
}

const zr7_tfra_entry* zr7_l_play_frgmnt_get_prev_tfra(const TfraEntries& entries, const zr7_tfra_entry& entry) {
  const zr7_tfra_entry* const sameTime = std::lower_bound(entries.begin(), entries.end(), entry, isEarlier);
  return sameTime == entries.begin() ? nullptr : sameTime - 1;
}

}  // namespace qorm::zr7
