/*
 * Works out where the auxiliary information of a sample lies and how large it is, by adding the
 * sizes that precede it to an offset from the other table. Both tables are read through caches of
 * a small fixed capacity. Two sliding sums live on between calls, which suits callers that ask for
 * samples in order.
 */
#include "mp4/box/tables/aux_info_cache.hpp"

#include <algorithm>

#include "mp4/box/tables/budget.hpp"

namespace qorm::zr7 {

static_assert(smallTableCapacity * sizeof(std::uint64_t) + blockHeaderSize <= saioCost);
static_assert(smallTableCapacity + blockHeaderSize <= saizCost);

AuxInfoCache::AuxInfoCache(const Source& file, const AuxBoxPair& boxes, std::uint64_t base)
    : offsets_(file, boxes.saio->offsets, smallTableCapacity),
      sizes_(file, boxes.saiz->sizes, smallTableCapacity),
      base_(base),
      type_(boxes.saiz->type),
      flags_(boxes.saiz->flags),
      defaultSize_(boxes.saiz->defaultSize) {}

Status AuxInfoCache::describe(std::uint32_t sample, const SampleSpan& chunk, bool withChunk, zr7_aux_sample_info& aux) {
  // A single offset serves all chunks, whose information then lies back to back from sample 1.
  // With base 0, offset 1000 and sizes 8, 8 and 16, sample 3 sums to 32, less its own 16, and lies
  // at 1016.
  const bool contiguous = offsets_.count() == 1;
  const std::uint64_t offset = ZR7_TRY(offsets_.value(contiguous ? 0 : chunk.number - 1));
  const std::uint64_t start = ZR7_TRY(zr7_l_calc_offset(base_, offset));

  // Both sums meet at the sample itself, so that a sequential pass never looks back across the edge of the window.
  const std::uint64_t upToSample = ZR7_TRY(sizeOf(contiguous ? 0 : chunk.firstSample - 1, sample, upToSample_));
  SlidingSum ownSum;
  const std::uint64_t own = ZR7_TRY(sizeOf(sample - 1, sample, ownSum));
  if (withChunk) aux.chunk_rest_aux_size = own + ZR7_TRY(sizeOf(sample, chunk.lastSample(), afterSample_));

  aux.flags |= ZR7_AUX_INFO;
  aux.saiz_flags = flags_;
  aux.aux_info_type = type_.type;
  aux.aux_info_type_parameter = type_.parameter;
  aux.aux_info_size = static_cast<std::uint8_t>(own);
  aux.aux_info_offset = ZR7_TRY(zr7_l_calc_offset(start, upToSample - own));
  return ZR7_OK;
}

Result<std::uint64_t> AuxInfoCache::sizeOf(std::uint32_t skipped, std::uint64_t last, SlidingSum& sum) {
  // Both ends are cut to the table: with 10 sizes, samples 13 to 15 become an empty range at 10
  // and sum to 0.
  const auto end = static_cast<std::uint32_t>(std::min<std::uint64_t>(last, sizes_.count()));
  const std::uint32_t first = std::min(skipped, end);
  if (defaultSize_ != 0) return std::uint64_t{end - first} * defaultSize_;
  return sum.over(first, end, [this](std::uint32_t index) { return sizes_.value(index); });
}

}  // namespace qorm::zr7
