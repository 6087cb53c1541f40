/*
 * Keeps a window of one track fragment's samples in memory, to be looked up by decode time or
 * handed to a visitor in order. Reading goes through readMore(), which extends the last run by a
 * block or, once that is complete, adds the next "trun" with addRun(); makeRoom() drops the
 * earliest runs when the budget is short. A time must be held, as after readUntil(), before
 * describe() takes it. That sets position_, which the sync searches need; readUntil() and
 * readAll() clear it, since reading can drop the run it points into.
 */
#include "mp4/box/fragments/track_fragment.hpp"

#include <algorithm>
#include <utility>

namespace qorm::zr7 {

zr7_traf_cache::zr7_traf_cache(const Source& file, const zr7_box_record& moof, const FragmentHeader& header,
                               zr7_dece_traf boxes, Timeline before, std::uint64_t budget)
    : file_(&file),
      moof_(moof),
      header_(header),
      boxes_(std::move(boxes)),
      before_(before),
      beforeLastBlock_(before),
      timeline_(before),
      endTime_(before.end),
      budgetLeft_(budget - boxes_.cost),
      unread_(file, header.children, fragmentFraming),
      runs_(file.com()) {}

bool zr7_traf_cache::holds(std::uint64_t time) const {
  return !runs_.empty() && runs_.front().first().time <= time && time < heldEnd() && time < handOver();
}

// A time at or past handOver() is not held however much is read, so the loop then runs to the end
// of the fragment and gives false.
Result<bool> zr7_traf_cache::readUntil(std::uint64_t time) {
  position_.reset();
  // Records before the first held one are gone, so reading restarts at the first child box with
  // the timeline it had then. endTime_ stays, as it tells of the furthest sample ever read.
  if (!runs_.empty() && time < runs_.front().first().time) {
    while (!runs_.empty()) dropFirstRun();
    unread_ = Children(*file_, header_.children, fragmentFraming);
    timeline_ = before_;
  }
  while (!holds(time)) {
    if (!ZR7_TRY(readMore())) return false;
  }
  return true;
}

Status zr7_traf_cache::readAll(std::uint64_t fileSize, SampleStretchVisitor& visitor) {
  position_.reset();
  fileSize_ = fileSize;
  for (;;) {
    // An incomplete run is extended by the next read, so its end is noted beforehand and only the
    // samples after it are visited. A new run is visited from its first sample.
    const bool goesOn = !runs_.empty() && !runs_.back().complete();
    const RunPoint from = goesOn ? runs_.back().end() : RunPoint{};
    if (!ZR7_TRY(readMore())) return ZR7_OK;
    const zr7_trun_cache& run = runs_.back();
    run.visitStretches(goesOn ? from : run.first(), fileSize, visitor);
  }
}

Status zr7_traf_cache::reachSample(const zr7_tfra_entry& entry) {
  if (entry.moofOffset != moof_.box.offset) return ZR7_ERR_FORMAT;
  // Sample numbers count from 1 and indexes from 0: a run holding indexes 50 to 99 has
  // first().index 50 and end().index 100, and so holds samples 51 to 100.
  const auto holdsSample = [&entry](const zr7_trun_cache& run) {
    return run.samples().number == entry.trunNumber && run.first().index < entry.sampleNumber &&
           entry.sampleNumber <= run.end().index;
  };
  do {
    if (!ZR7_TRY(readMore())) return ZR7_ERR_FORMAT;
  } while (!holdsSample(runs_.back()));
  return ZR7_OK;
}

Result<std::uint64_t> zr7_traf_cache::describe(std::uint64_t time, bool withChunk, zr7_play_sample_info& info) {
  moveTo(time);
  const zr7_trun_cache& run = *position_->run;
  const RunPoint sample = position_->sample;
  const SampleEntry entry = run.entry(sample.index);
  info.size = entry.size;
  info.offset = sample.position;
  info.duration = entry.duration;
  info.is_sync = entry.isSync();
  info.dependency = entry.dependency();
  info.composition_offset = entry.compositionOffset;
  info.composition_offset_signed = run.header().hasSignedCompositionOffsets();
  info.description_index = header_.descriptionIndex;
  if (withChunk) {
    // The rest of the chunk includes the current sample: at index 3 in a run of 10, the count is
    // 7.
    const RunPoint end = ZR7_TRY(endOf(run));
    info.chunk_rest_size = end.position - sample.position;
    info.chunk_rest_duration = end.time - sample.time;
    info.chunk_rest_count = end.index - sample.index;
  }
  info.aux.moof_payload_offset = moof_.payload.offset;
  ZR7_TRY(boxes_.describe(*currentSample(), run.samples(), withChunk, info.aux));
  return sample.time;
}

std::optional<std::uint32_t> zr7_traf_cache::currentSample() const {
  if (!position_) return std::nullopt;
  // firstSample counts from 1 and the index from 0, so index 2 of a run that follows 10 samples
  // gives 11 + 2 = 13.
  return position_->run->samples().firstSample + position_->sample.index;
}

std::uint64_t zr7_traf_cache::handOver() const { return next_ && next_->decodeTime ? *next_->decodeTime : maxUInt64; }

std::uint64_t zr7_traf_cache::nextSyncCandidate() const {
  return std::min(position_->run->nextSyncTime(position_->sample), handOver());
}

std::uint64_t zr7_traf_cache::previousSyncCandidateEnd() const {
  const zr7_trun_cache& run = *position_->run;
  // The held part of the run is searched first. Failing that, a sample in the block read last can
  // use the sync end noted before that block, which may lie in records already dropped.
  if (const auto syncEnd = run.lastSyncEnd(run.first(), position_->sample)) return *syncEnd;
  // A sample that had to be read lies in the last block, so a search never reads the same stretch over and over.
  return position_->sample.time >= beforeLastBlock_.end ? beforeLastBlock_.syncEnd : run.first().time;
}

std::uint64_t zr7_traf_cache::presentedEnd() const {
  std::uint64_t latest = endTime_;
  for (const zr7_trun_cache& run : runs_) latest = std::max(latest, run.presentedEnd());
  return latest;
}

/// Reads the next block of records, of a new run if the last one is complete. False at the end of the track fragment.
Result<bool> zr7_traf_cache::readMore() {
  if (runs_.empty() || runs_.back().complete()) {
    const auto trun = ZR7_TRY(unread_.next("trun"_cc));
    if (!trun) return false;
    ZR7_TRY(addRun(trun->payload));
  }
  zr7_trun_cache& run = runs_.back();
  const RunPoint blockStart = run.end();
  if (!run.complete()) ZR7_TRY(run.readBlock(*file_));
  // This must come before timeline_ moves on. A block without a sync sample keeps the earlier
  // syncEnd.
  beforeLastBlock_ = timeline_;
  timeline_ = {run.end().time, run.lastSyncEnd(blockStart, run.end()).value_or(timeline_.syncEnd)};
  endTime_ = std::max(endTime_, timeline_.end);
  return true;
}

Status zr7_traf_cache::addRun(zr7_location payload) {
  std::uint32_t number = 1;
  std::uint64_t samplesBefore = 0;
  RunPoint start{.time = startTime(), .position = header_.baseDataOffset};
  // These values are copied out now because makeRoom() below may drop the previous run.
  if (!runs_.empty()) {
    const zr7_trun_cache& previous = runs_.back();
    number = previous.samples().number + 1;
    samplesBefore = previous.samples().lastSample();
    start = {.time = previous.end().time, .position = previous.end().position};
  }

  const TrunHeader header = ZR7_TRY(TrunHeader::read(*file_, payload, header_.defaults));
  bool lost = false;
  if (fileSize_) {
    // Where readAll reads, a run whose data have no place in the file is lost, and so is one that goes on from it.
    // Past the end, its sums could leave the 64-bit range too.
    const auto placed =
        header.placeIn(*fileSize_, header_.baseDataOffset, lastRunLost_ ? std::nullopt : std::optional(start.position));
    lost = !placed;
    // The positions of a lost run count from 0, which keeps their sums small.
    start.position = placed.value_or(0);
  } else {
    start.position = ZR7_TRY(header.dataPosition(header_.baseDataOffset, start.position));
  }
  const std::uint32_t firstSample = ZR7_TRY(narrowTo32Bits(samplesBefore + 1));
  // Called for its check alone: the number of the run's last sample must fit in 32 bits as well.
  ZR7_TRY(narrowTo32Bits(samplesBefore + header.sampleCount()));
  Bytes records = ZR7_TRY(makeRoom(header));
  zr7_trun_cache& run = *ZR7_TRY(runs_.append(header, number, firstSample, start, std::move(records)));
  budgetLeft_ -= run.cost();
  if (lost) run.markLost();
  lastRunLost_ = lost;
  return ZR7_OK;
}

/// Room for all records of a run, at the cost of earlier runs, or else for as many as the whole budget holds.
Result<Bytes> zr7_traf_cache::makeRoom(const TrunHeader& header) {
  const std::uint64_t recordSize = header.recordSize();
  std::uint64_t size = header.sizeOfRecords(header.sampleCount());
  while (budgetLeft_ < trunCost + size && !runs_.empty()) dropFirstRun();
  // At least one record must fit, or nothing if the run has no records to store.
  if (budgetLeft_ < trunCost + std::min(size, recordSize)) return ZR7_ERR_MEMORY;
  // Rounded down to whole records: with 1000 bytes left after trunCost and records of 12 bytes, 83
  // records take 996. The check above keeps the subtraction from wrapping.
  if (budgetLeft_ < trunCost + size) size = (budgetLeft_ - trunCost) / recordSize * recordSize;
  return Bytes::zeroFilled(file_->com(), size, Pool::caches);
}

void zr7_traf_cache::dropFirstRun() {
  // The cost has to be read before the run is removed.
  budgetLeft_ += runs_.front().cost();
  runs_.remove(runs_.front());
}

void zr7_traf_cache::moveTo(std::uint64_t time) {
  // The search goes on from the current run unless the time lies before it. It has no check for
  // the end of the list, so some run must hold the time.
  Runs::Iterator run = position_ && position_->run->first().time <= time ? position_->run : runs_.begin();
  while (!run->holds(time)) ++run;
  position_ = {run, run->find(time, position_ && position_->run == run ? position_->sample : run->first())};
}

Result<RunPoint> zr7_traf_cache::endOf(const zr7_trun_cache& run) {
  if (run.complete()) return run.end();
  // Run numbers start at 1, so the initial 0 matches no run. The end of a run stays the same as
  // its records come and go, so the sum is made once for repeated calls on one run.
  if (summedRun_ != run.samples().number) {
    summedRunEnd_ = ZR7_TRY(run.header().readToEnd(*file_, run.end()));
    summedRun_ = run.samples().number;
  }
  return summedRunEnd_;
}

}  // namespace qorm::zr7
