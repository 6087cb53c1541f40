/*
 * Answers questions about single samples of an unfragmented track: their time, size, place in the
 * file, sync state and chunk. Each answer combines several tables, read through caches whose
 * capacities come from the track's budget. Run tables keep a cursor and the size sums slide, so
 * lookups change state that later ones reuse, and samples asked for in order are cheap. Sample and
 * chunk numbers count from 1, while table entries count from 0.
 */
#include "mp4/box/tables/sample_tables.hpp"

#include <algorithm>

namespace qorm::zr7 {
namespace {

// An absent table becomes one without entries, so that its cache can be built regardless. Where
// absence matters, methods ask `boxes_`.
TableLayout orEmpty(const std::optional<TableLayout>& table) { return table.value_or(TableLayout()); }

}  // namespace

SampleTables::SampleTables(const Source& file, const zr7_trak_smplgrp& boxes, const TrackBudget& budget)
    : file_(file),
      boxes_(boxes),
      stts_(file, orEmpty(boxes.stts), budget.capacities[sttsTable], budget.bytesOf(sttsTable)),
      ctts_(file, orEmpty(boxes.ctts), budget.capacities[cttsTable], budget.bytesOf(cttsTable)),
      stsc_(file, orEmpty(boxes.stsc), budget.capacities[stscTable], budget.bytesOf(stscTable),
            ChunkRuns{orEmpty(boxes.chunkOffsets).count}),
      sizes_(file, boxes.sizes ? boxes.sizes->table : TableLayout(), budget.capacities[sizeTable]),
      chunkOffsets_(file, orEmpty(boxes.chunkOffsets), budget.capacities[chunkOffsetTable]),
      stss_(file, orEmpty(boxes.stss), budget.capacities[stssTable]),
      sdtp_(file, orEmpty(boxes.sdtp), budget.capacities[sdtpTable]),
      uncheckedChunkRuns_(std::min(budget.capacities[stscTable], maxEntriesPerRead)) {
  if (boxes.aux.complete()) aux_.emplace(file, boxes.aux, 0);
}

Status SampleTables::checkTimeTable() const {
  // A missing box is a broken file, whereas a track without samples merely has nothing to find.
  if (!boxes_.stts || !boxes_.sizes) return ZR7_ERR_FORMAT;
  return boxes_.sampleCount() == 0 ? ZR7_ERR_NOT_FOUND : ZR7_OK;
}

Result<TimedSample> SampleTables::timeOf(std::uint32_t sample) {
  ZR7_TRY(checkTimeTable());
  // The time runs may count more samples than the track has, so they cannot be left to refuse
  // this.
  if (sample > boxes_.sampleCount()) return ZR7_ERR_NOT_FOUND;
  // With runs of 3 samples lasting 100 and 5 lasting 50, sample 5 falls in the run that starts at
  // sample 4 and time 300, so its time is 300 + 1 * 50 = 350.
  const auto [start, run] = ZR7_TRY(stts_.findSample(sample));
  return TimedSample{sample, start.time + (sample - start.sample) * run.value, run.value};
}

Result<TimedSample> SampleTables::sampleAt(std::uint64_t time) {
  ZR7_TRY(checkTimeTable());
  const auto [start, run] = ZR7_TRY(stts_.findTime(time));
  // In runs of 3 samples lasting 100 and 5 lasting 50, time 370 skips 70 / 50 = 1 sample of the
  // second run and gives sample 5, with its start at 350.
  const std::uint64_t skipped = (time - start.time) / run.value;  // A run that holds a time has a duration.
  const std::uint32_t sample = ZR7_TRY(narrowTo32Bits(start.sample + skipped));
  return TimedSample{sample, start.time + skipped * run.value, run.value};
}

Result<std::uint64_t> SampleTables::mediaDuration() {
  if (!boxes_.sizes) return ZR7_ERR_FORMAT;
  // Comes before the check of the time table, so an empty track has duration 0 even without
  // "stts".
  if (boxes_.sampleCount() == 0) return std::uint64_t{0};
  ZR7_TRY(checkTimeTable());
  const auto [start, run] = ZR7_TRY(stts_.findSample(boxes_.sampleCount()));
  return zr7_l_calc_offset(start.time, run.length().time);
}

Status SampleTables::visitDurations(SampleStretchVisitor& visitor) {
  const std::uint32_t count = boxes_.sampleCount();
  if (count == 0) return ZR7_OK;
  ZR7_TRY(checkTimeTable());
  // The runs end short of the samples, or pass them: then the last is cut to them and the time sums cannot wrap.
  std::uint64_t sample = 1;
  ZR7_TRY(stts_.visitRuns([&](const RunSums& start, const DurationRuns::Run& run) {
    if (run.count == 0) return true;
    // For 8 samples and two runs of 5, the second stretch is cut to 8 + 1 - 6 = 3.
    const std::uint64_t length = std::min<std::uint64_t>(run.count, count + 1 - sample);
    visitor.visit({start.time, length, run.value, 0, 0});
    sample += length;
    return sample <= count;
  }));
  // Runs that end too early are noticed only here, after the visitor was given their stretches.
  return sample <= count ? ZR7_ERR_NOT_FOUND : ZR7_OK;
}

Result<bool> SampleTables::isSync(std::uint32_t sample) {
  if (!boxes_.stss) return true;
  if (sample > boxes_.sampleCount()) return false;
  return ZR7_TRY(stss_.around(sample)).atOrAfter == sample;
}

Result<std::uint32_t> SampleTables::searchSync(std::uint32_t sample, bool forward) {
  // Also keeps `sample + 1` below from wrapping at the largest sample number.
  if (forward && sample == boxes_.sampleCount()) return ZR7_ERR_NOT_FOUND;
  std::uint64_t sync = forward ? sample + 1 : sample - 1;
  if (boxes_.stss) {
    // Going forward, the search starts one later so that it cannot find `sample` itself. With sync
    // samples 1, 31 and 61, sample 31 leads forward to 61 and back to 1.
    const SyncTable::Neighbours neighbours = ZR7_TRY(stss_.around(forward ? sample + 1 : sample));
    sync = forward ? neighbours.atOrAfter : neighbours.before;
  }
  if (sync == 0 || sync > boxes_.sampleCount()) return ZR7_ERR_NOT_FOUND;
  return static_cast<std::uint32_t>(sync);
}

Result<SampleSpan> SampleTables::describe(std::uint32_t sample, bool withChunk, zr7_play_sample_info& info) {
  // Must be set before the offset and the rest of the chunk are worked out, as both use it.
  info.size = static_cast<std::uint32_t>(ZR7_TRY(sizeAt(sample - 1)));
  const TimedSample timed = ZR7_TRY(timeOf(sample));
  info.duration = timed.duration;
  if (boxes_.ctts) info.composition_offset = ZR7_TRY(ctts_.findSample(sample)).run.value;
  info.composition_offset_signed = boxes_.signedCompositionOffsets;
  info.is_sync = ZR7_TRY(isSync(sample));
  if (boxes_.sdtp) info.dependency = ZR7_TRY(dependencyOf(sample));

  const SampleSpan chunk = ZR7_TRY(chunkOf(sample, info.description_index));
  const std::uint64_t chunkOffset = ZR7_TRY(chunkOffsets_.value(chunk.number - 1));
  // The sum includes the sample itself, so that a sequential pass never looks back across the edge of the window.
  const std::uint64_t upToSample = ZR7_TRY(sizeOf(chunk.firstSample - 1, sample, upToSample_));
  // For a chunk at 5000 with sizes 100, 200 and 300, the third sample has a sum of 600 and lies at
  // 5000 + 600 - 300 = 5300.
  info.offset = ZR7_TRY(zr7_l_calc_offset(chunkOffset, upToSample - info.size));
  if (withChunk) ZR7_TRY(describeRestOfChunk(timed, chunk, info));
  return chunk;
}

Status SampleTables::describeAux(std::uint32_t sample, const SampleSpan& chunk, bool withChunk,
                                 zr7_aux_sample_info& aux) {
  // `chunk` must be the one that holds `sample`, as `describe` returns it. The "senc" flags are
  // reported even without a complete pair of boxes.
  if (aux_) ZR7_TRY(aux_->describe(sample, chunk, withChunk, aux));
  describeEncryption(boxes_.sencFlags, aux);
  return ZR7_OK;
}

Result<SbgpCaches*> SampleTables::sampleGroups() {
  ZR7_TRY(sbgp_.reserve(file_.com(), boxes_.sbgp.size(), Pool::caches));
  // The caches are built on the first call. If an append fails, the next call goes on after those
  // already there.
  while (sbgp_.size() < boxes_.sbgp.size()) {
    ZR7_TRY(sbgp_.append(file_.com(), {file_, boxes_.sbgp[sbgp_.size()]}, Pool::caches));
  }
  return &sbgp_;
}

Result<std::uint64_t> SampleTables::sizeAt(std::uint32_t index) {
  if (boxes_.sizes->constantSize != 0) return boxes_.sizes->constantSize;
  if (!boxes_.sizes->halfBytes) return sizes_.value(index);
  // Two sizes share a byte, the earlier one in its high half: 0x5A holds 5 for index 0 and 10 for
  // index 1.
  const std::uint8_t byte = *ZR7_TRY(sizes_.entry(index / 2));
  return bitField(byte, index % 2 == 0 ? 4 : 0, 4);
}

Result<std::uint64_t> SampleTables::sizesFrom(std::uint32_t first) {
  // A sum of its own leaves the sliding sums of sequential lookups where they are.
  SlidingSum sum;
  return sizeOf(first - 1, boxes_.sampleCount(), sum);
}

/// The sizes of the samples after `skipped` up to `last`.
Result<std::uint64_t> SampleTables::sizeOf(std::uint32_t skipped, std::uint64_t last, SlidingSum& sum) {
  // A chunk that claims samples beyond the last is refused here, which also makes the cast to 32
  // bits below lossless.
  if (last > boxes_.sampleCount()) return ZR7_ERR_FORMAT;
  if (boxes_.sizes->constantSize != 0) return (last - skipped) * boxes_.sizes->constantSize;
  return sum.over(skipped, static_cast<std::uint32_t>(last), [this](std::uint32_t index) { return sizeAt(index); });
}

Result<std::uint8_t> SampleTables::dependencyOf(std::uint32_t sample) {
  // A table that is too short is refused for every sample, not just for those it lacks.
  if (sdtp_.count() != 0 && sdtp_.count() < boxes_.sampleCount()) return ZR7_ERR_FORMAT;
  return *ZR7_TRY(sdtp_.entry(sample - 1));
}

Result<SampleSpan> SampleTables::chunkOf(std::uint32_t sample, std::uint32_t& descriptionIndex) {
  if (!boxes_.stsc || !boxes_.chunkOffsets) return ZR7_ERR_FORMAT;
  // A table that contradicts itself near its start is refused for every sample, not only for the later ones.
  for (; uncheckedChunkRuns_ > 0; --uncheckedChunkRuns_) {
    // On failure the counter stays as it is, so the next call meets the same bad run again. Once
    // it reaches 0, the check is over for good.
    ZR7_TRY(ChunkRuns{chunkOffsets_.count()}.read(stsc_.window(), uncheckedChunkRuns_ - 1));
  }

  const auto [start, run] = ZR7_TRY(stsc_.findSample(sample));
  // If a run starts at sample 9 and chunk 3 with 4 samples a chunk, sample 14 is 5 into it: chunk
  // 3 + 5 / 4 = 4, whose first sample is 14 - 5 % 4 = 13.
  const auto intoRun = static_cast<std::uint32_t>(sample - start.sample);
  descriptionIndex = run.descriptionIndex;
  return SampleSpan{.number = run.firstChunk + intoRun / run.samplesPerChunk,
                    .firstSample = sample - intoRun % run.samplesPerChunk,
                    .sampleCount = run.samplesPerChunk};
}

Status SampleTables::describeRestOfChunk(const TimedSample& sample, const SampleSpan& chunk,
                                         zr7_play_sample_info& info) {
  // The rest includes the sample itself. This sum comes first because it refuses a last sample
  // beyond the track, on which the cast below relies.
  info.chunk_rest_size = info.size + ZR7_TRY(sizeOf(sample.number, chunk.lastSample(), afterSample_));
  const auto last = static_cast<std::uint32_t>(chunk.lastSample());
  // The time of the last sample is kept, so going through a chunk in order looks it up once.
  if (lastOfChunk_.number != last) lastOfChunk_ = ZR7_TRY(timeOf(last));
  // With durations of 100, sample 14 of a chunk that ends with 16 gets 1500 + 100 - 1300 = 300,
  // for 3 samples.
  info.chunk_rest_duration = lastOfChunk_.time + lastOfChunk_.duration - sample.time;
  info.chunk_rest_count = last - sample.number + 1;
  return ZR7_OK;
}

}  // namespace qorm::zr7
