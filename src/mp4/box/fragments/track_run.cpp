#include "mp4/box/fragments/track_run.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "mp4/box/tables/budget.hpp"

namespace qorm::zr7 {
namespace {

constexpr std::uint32_t recordFields = TrunHeader::durationPresent | TrunHeader::sizePresent |
                                       TrunHeader::flagsPresent | TrunHeader::compositionOffsetPresent;
constexpr std::uint32_t fieldSize = TrunHeader::fieldSize;
static_assert(static_cast<std::size_t>(std::popcount(recordFields)) * fieldSize == largestTrunRecord);

/// The fields of a record, by the four flags of the run that say which it has. Counted once here, as a machine without
/// an instruction for it would count them in a call for every run.
constexpr std::uint32_t recordFlagsShift = 8;
static_assert(recordFields == 0xFu << recordFlagsShift);
constexpr auto fieldsByFlags = [] {
  std::array<std::uint8_t, 16> counts{};
  for (std::uint32_t flags = 0; flags < counts.size(); ++flags)
    counts[flags] = static_cast<std::uint8_t>(std::popcount(flags));
  return counts;
}();

/// The point `count` samples like `sample` further on.
Result<RunPoint> advance(RunPoint point, const SampleEntry& sample, std::uint32_t count) {
  point.index += count;
  point.time = ZR7_TRY(zr7_l_calc_offset(point.time, std::uint64_t{sample.duration} * count));
  point.position = ZR7_TRY(zr7_l_calc_offset(point.position, std::uint64_t{sample.size} * count));
  return point;
}

/// The sum of `count` big-endian words, each `stride` bytes after the one before, in two sums that do not wait on each
/// other.
std::uint64_t sumOfWordsApart(const std::uint8_t* words, std::uint32_t count, std::uint32_t stride) {
  // By index, as a pointer stepped past the last pair would point past the records.
  std::uint64_t even = 0;
  std::uint64_t odd = 0;
  std::uint32_t i = 0;
  for (; count - i >= 2; i += 2) {
    even += loadWord(words + std::size_t{i} * stride);
    odd += loadWord(words + std::size_t{i + 1} * stride);
  }
  if (i != count) even += loadWord(words + std::size_t{i} * stride);
  return even + odd;
}

/// The sum of `count` big-endian words that lie one after another, as the sizes of a run whose records hold sizes alone
/// do, the usual run of a sound track. They are taken 16 bytes at a time, whose bytes of each weight are summed apart
/// in 16-bit lanes and weighed at the end. A lane takes a byte from each block: after 64 blocks the four lanes of one
/// weight still add up to less than 2^16.
std::uint64_t sumOfWords(const std::uint8_t* words, std::uint32_t count) {
  using Lanes = std::uint16_t __attribute__((vector_size(16)));
  constexpr std::uint32_t wordsPerBlock = sizeof(Lanes) / fieldSize;
  constexpr std::uint32_t blocksPerSum = 64;
  if constexpr (std::endian::native != std::endian::little) return sumOfWordsApart(words, count, fieldSize);
  // The two bytes of a weight, each in a 16-bit half of the 32-bit sum of the lanes that hold it.
  const auto lanesOf = [](const Lanes& lanes) {
    std::uint64_t halves[2];
    std::memcpy(halves, &lanes, sizeof(halves));
    const std::uint64_t pairs = halves[0] + halves[1];
    const std::uint64_t both = (pairs & maxUInt32) + (pairs >> 32);
    return std::pair{both & 0xFFFF, both >> 16};
  };
  std::uint64_t sum = 0;
  while (count >= wordsPerBlock) {
    // Little-endian lanes: those of `first` hold bytes 0 and 2 of each word, the most significant first, those of
    // `second` bytes 1 and 3.
    Lanes first{};
    Lanes second{};
    const std::uint32_t blocks = std::min(count / wordsPerBlock, blocksPerSum);
    for (std::uint32_t i = 0; i < blocks; ++i, words += sizeof(Lanes)) {
      Lanes block;
      std::memcpy(&block, words, sizeof(block));
      first += block & 0xFF;
      second += block >> 8;
    }
    count -= blocks * wordsPerBlock;
    const auto [byte0, byte2] = lanesOf(first);
    const auto [byte1, byte3] = lanesOf(second);
    sum += (byte0 << 24) + (byte1 << 16) + (byte2 << 8) + byte3;
  }
  for (; count != 0; --count, words += fieldSize) sum += loadWord(words);
  return sum;
}

}  // namespace

static_assert(PoolList<zr7_trun_cache>::itemCost + blockHeaderSize <= trunCost);

Result<TrunHeader> TrunHeader::read(const Source& file, zr7_location payload, const SampleEntry& defaults) {
  // Every run of every fragment comes this way: its fixed part is read where the source holds it, not copied.
  constexpr std::uint32_t fullBoxSize = 4;
  constexpr std::uint32_t longest = fullBoxSize + 3 * fieldSize;
  std::array<std::uint8_t, longest> buffer;
  const std::uint32_t available = static_cast<std::uint32_t>(std::min<std::uint64_t>(payload.size, longest));
  const auto bytes = ZR7_TRY(file.bytesAt(payload.offset, std::span(buffer).first(available)));
  if (available < fullBoxSize || bytes[0] > 1) return ZR7_ERR_FORMAT;
  TrunHeader header;
  header.version_ = bytes[0];
  const std::uint32_t flags = static_cast<std::uint32_t>(loadBigEndian(bytes.data() + 1, 3));
  header.flags_ = static_cast<std::uint16_t>(flags);
  header.defaultDuration_ = defaults.duration;
  header.defaultSize_ = defaults.size;
  header.defaultFlags_ = defaults.flags;
  std::uint32_t fixedSize = fullBoxSize + fieldSize;
  if (flags & dataOffsetPresent) fixedSize += fieldSize;
  if (flags & firstSampleFlagsPresent) fixedSize += fieldSize;
  if (available < fixedSize) return ZR7_ERR_FORMAT;
  const std::uint8_t* field = bytes.data() + fullBoxSize;
  const auto take = [&field] { return loadWord(std::exchange(field, field + fieldSize)); };
  const std::uint32_t count = take();
  if (flags & dataOffsetPresent) header.dataOffset_ = static_cast<std::int32_t>(take());
  if (flags & firstSampleFlagsPresent) header.firstSampleFlags_ = take();

  const zr7_location rest = payload.after(fixedSize);
  const std::uint32_t recordSize = fieldsByFlags[(flags & recordFields) >> recordFlagsShift] * fieldSize;
  if (recordSize == 0 && rest.size != 0) return ZR7_ERR_IO;
  header.records_ = recordSize == 0 ? TableLayout{.count = count} : tableIn(rest, recordSize, count);
  return header;
}

bool TrunHeader::hasCompositionOffsets() const { return flags_ & compositionOffsetPresent; }

Result<std::uint64_t> TrunHeader::dataPosition(std::uint64_t base, std::uint64_t previousEnd) const {
  return hasDataOffset() ? zr7_l_calc_offset(base, dataOffset_) : previousEnd;
}

Result<RunPoint> TrunHeader::readRecords(const Source& file, RunPoint from, std::uint32_t count,
                                         std::uint8_t* records) const {
  if (recordSize() == 0) return advance(from, {.duration = defaultDuration_, .size = defaultSize_}, count);
  ZR7_TRY(file.read(records_.entry(from.index).offset, {records, sizeOfRecords(count)}));
  for (std::uint32_t i = 0; i < count; ++i) {
    from = ZR7_TRY(advance(from, decode(from.index, records + sizeOfRecords(i)), 1));
  }
  return from;
}

Result<std::uint64_t> TrunHeader::readDataSize(const Source& file) const {
  if (!(flags_ & sizePresent)) return std::uint64_t{defaultSize_} * sampleCount();
  constexpr std::uint32_t bufferSize = 4000;
  std::array<std::uint8_t, bufferSize> buffer;
  const std::uint32_t step = bufferSize / recordSize();
  const std::uint32_t sizeAt = flags_ & durationPresent ? fieldSize : 0;
  std::uint64_t sum = 0;
  for (std::uint32_t done = 0; done < sampleCount();) {
    const std::uint32_t count = std::min(step, sampleCount() - done);
    const auto records = ZR7_TRY(file.bytesAt(records_.entry(done).offset, {buffer.data(), sizeOfRecords(count)}));
    sum += recordSize() == fieldSize ? sumOfWords(records.data(), count)
                                     : sumOfWordsApart(records.data() + sizeAt, count, recordSize());
    done += count;
  }
  return sum;
}

Result<RunPoint> TrunHeader::readToEnd(const Source& file, RunPoint from) const {
  constexpr std::uint32_t bufferSize = 4000;
  std::array<std::uint8_t, bufferSize> buffer;
  const std::uint32_t step = recordSize() == 0 ? maxUInt32 : bufferSize / recordSize();
  while (from.index < sampleCount()) {
    from = ZR7_TRY(readRecords(file, from, std::min(step, sampleCount() - from.index), buffer.data()));
  }
  return from;
}

Result<RunTimes> TrunHeader::readTimes(const Source& file, std::uint64_t start) const {
  RunPoint point{.time = start};
  if (!(flags_ & (durationPresent | compositionOffsetPresent))) {
    const std::uint64_t end = ZR7_TRY(advance(point, {.duration = defaultDuration_}, sampleCount())).time;
    return RunTimes{end, end};
  }
  constexpr std::uint32_t bufferSize = 4000;
  std::array<std::uint8_t, bufferSize> buffer;
  const std::uint32_t step = bufferSize / recordSize();
  std::uint64_t presented = 0;
  while (point.index < sampleCount()) {
    const std::uint32_t count = std::min(step, sampleCount() - point.index);
    const RunPoint end = ZR7_TRY(readRecords(file, point, count, buffer.data()));
    // As zr7_trun_cache::presentedEnd takes them.
    for (std::uint32_t i = 0; hasCompositionOffsets() && i < count; ++i) {
      const SampleEntry sample = decode(point.index, buffer.data() + sizeOfRecords(i));
      const bool negative = hasSignedCompositionOffsets() && static_cast<std::int32_t>(sample.compositionOffset) < 0;
      const std::uint64_t sampleEnd = point.time + sample.duration;  // Checked as it was read.
      if (!negative) {
        presented = std::max(presented, sampleEnd > maxUInt64 - sample.compositionOffset
                                            ? maxUInt64
                                            : sampleEnd + sample.compositionOffset);
      }
      point.time = sampleEnd;
      ++point.index;
    }
    point = end;
  }
  return RunTimes{point.time, std::max(point.time, presented)};
}

zr7_trun_cache::zr7_trun_cache(const TrunHeader& header, std::uint32_t number, std::uint32_t firstSample,
                               RunPoint start, Bytes records)
    : header_(header),
      number_(number),
      firstSample_(firstSample),
      first_(start),
      end_(start),
      records_(std::move(records)) {}

std::uint64_t zr7_trun_cache::cost() const { return trunCost + records_.size(); }

Status zr7_trun_cache::readBlock(const Source& file) {
  const std::uint32_t recordSize = header_.recordSize();
  std::uint32_t count = header_.sampleCount() - end_.index;
  if (recordSize != 0) {
    const std::uint32_t capacity = records_.size() / recordSize;
    count = std::min({count, capacity, maxEntriesPerRead});
    const std::uint32_t held = end_.index - first_.index;
    if (const std::uint32_t kept = capacity - count; held > kept) {
      first_ = pointOf(end_.index - kept);
      zr7_l_memmove(file.com(), records_.data(), records_.size(), records_.data() + header_.sizeOfRecords(held - kept),
                    header_.sizeOfRecords(kept));
    }
  }
  end_ = ZR7_TRY(header_.readRecords(file, end_, count, recordOf(end_.index)));
  return ZR7_OK;
}

RunPoint zr7_trun_cache::pointOf(std::uint32_t index) const {
  if (header_.recordSize() == 0) {
    const SampleEntry sample = entry(index);
    return {index, first_.time + std::uint64_t{sample.duration} * index,
            first_.position + std::uint64_t{sample.size} * index};
  }
  RunPoint point = first_;
  while (point.index < index) point = next(point);
  return point;
}

RunPoint zr7_trun_cache::find(std::uint64_t time, RunPoint near) const {
  if (header_.recordSize() == 0) return pointOf(static_cast<std::uint32_t>((time - first_.time) / entry(0).duration));
  if (time < near.time && time - first_.time < near.time - time) near = first_;
  while (time < near.time) near = previous(near);
  for (RunPoint after = next(near); after.time <= time; after = next(after)) near = after;
  return near;
}

std::uint64_t zr7_trun_cache::nextSyncTime(RunPoint sample) const {
  for (RunPoint point = next(sample); point.index < end_.index; point = next(point)) {
    if (entry(point.index).isSync()) return point.time;
    if (header_.recordSize() == 0) break;  // All but the first sample are alike.
  }
  return end_.time;
}

std::optional<std::uint64_t> zr7_trun_cache::lastSyncEnd(RunPoint from, RunPoint point) const {
  while (point.index > from.index) {
    const SampleEntry sample = entry(point.index - 1);
    if (sample.isSync() && sample.duration != 0) return point.time;
    const bool alikeBackToFirst = header_.recordSize() == 0 && point.index > 1;
    point = alikeBackToFirst ? pointOf(1) : previous(point);
  }
  return std::nullopt;
}

std::uint64_t zr7_trun_cache::presentedEnd() const {
  std::uint64_t latest = end_.time;
  if (!header_.hasCompositionOffsets()) return latest;
  for (RunPoint point = first_; point.index < end_.index; point = next(point)) {
    const SampleEntry sample = entry(point.index);
    const bool negative =
        header_.hasSignedCompositionOffsets() && static_cast<std::int32_t>(sample.compositionOffset) < 0;
    if (negative) continue;  // A sample that a negative offset moves earlier does not end the run later.
    const std::uint64_t end = point.time + sample.duration;  // Checked when it was read.
    latest = std::max(latest, end > maxUInt64 - sample.compositionOffset ? maxUInt64 : end + sample.compositionOffset);
  }
  return latest;
}

void zr7_trun_cache::visitStretches(RunPoint from, std::uint64_t fileSize, SampleStretchVisitor& visitor) const {
  if (from.index == end_.index) return;
  const SampleEntry firstSample = entry(from.index);
  if (lost_) fileSize = 0;
  // The offset of a stretch of a lost run, whose positions count from 0, lies past any file.
  const auto offsetOf = [this](const RunPoint& point) { return lost_ ? maxUInt64 : point.position; };
  if (header_.recordSize() == 0) {  // All the samples take the defaults.
    const std::uint64_t count = end_.index - from.index;
    const std::uint64_t size = firstSample.size;
    if (lost_) {
      visitor.visit({from.time, count, firstSample.duration, maxUInt64, count * size});
      return;
    }
    // As each takes as many bytes, those that end within the file come first.
    std::uint64_t within = from.position > fileSize ? 0 : count;
    if (within != 0 && size != 0) within = std::min(count, (fileSize - from.position) / size);
    if (within != 0) visitor.visit({from.time, within, firstSample.duration, from.position, within * size});
    if (within != count) {
      visitor.visit({from.time + within * firstSample.duration, count - within, firstSample.duration,
                     from.position + within * size, (count - within) * size});
    }
    return;
  }
  // The sums over held samples were checked when they were read.
  const auto endsPast = [this, fileSize](RunPoint point, const SampleEntry& sample) {
    return lost_ || point.position + sample.size > fileSize;
  };
  SampleStretch stretch{from.time, 0, firstSample.duration, offsetOf(from), 0};
  bool past = endsPast(from, firstSample);
  for (RunPoint point = from; point.index < end_.index;) {
    const SampleEntry sample = entry(point.index);
    const bool samplePast = endsPast(point, sample);
    if (sample.duration != stretch.duration || samplePast != past) {
      visitor.visit(stretch);
      stretch = {point.time, 0, sample.duration, offsetOf(point), 0};
      past = samplePast;
    }
    ++stretch.count;
    stretch.size += sample.size;
    point = {point.index + 1, point.time + sample.duration, point.position + sample.size};
  }
  visitor.visit(stretch);
}

// The sums over held samples were checked when they were read.
RunPoint zr7_trun_cache::next(RunPoint point) const {
  const SampleEntry sample = entry(point.index);
  return {point.index + 1, point.time + sample.duration, point.position + sample.size};
}

RunPoint zr7_trun_cache::previous(RunPoint point) const {
  const SampleEntry sample = entry(point.index - 1);
  return {point.index - 1, point.time - sample.duration, point.position - sample.size};
}

}  // namespace qorm::zr7
