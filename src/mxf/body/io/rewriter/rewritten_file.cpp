#include "mxf/body/io/rewriter/rewritten_file.hpp"

#include <algorithm>
#include <initializer_list>
#include <istream>
#include <numeric>
#include <string>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/reading/input.hpp"
#include "klv/reading/streams.hpp"
#include "mxf/body/io/seeking.hpp"

namespace qorm {

void RewrittenFile::forgetPlaces() {
  foundPlaces_.clear();
  claims_.clear();
}

void RewrittenFile::learnPlaces(const std::vector<MXFRandomIndexEntry>& entries) {
  foundPlaces_.resize(entries.size());
  std::ranges::transform(entries, foundPlaces_.begin(), &MXFRandomIndexEntry::byteOffset);
}

std::span<const std::size_t> RewrittenFile::claimantsOf(std::uint64_t thisPartition) {
  const auto& records = index.partitions;
  const auto claimedPlace = [&](std::size_t number) { return records[number].thisPartition; };
  // A new structure begins with `forgetPlaces`, records are only ever added, and a rewritten pack keeps its place.
  if (claims_.size() != records.size()) {
    claims_.resize(records.size());
    std::iota(claims_.begin(), claims_.end(), std::size_t{0});
    std::ranges::stable_sort(claims_, {}, claimedPlace);
  }
  const auto first = std::partition_point(claims_.begin(), claims_.end(),
                                          [&](std::size_t number) { return claimedPlace(number) < thisPartition; });
  const auto last = std::partition_point(first, claims_.end(),
                                         [&](std::size_t number) { return claimedPlace(number) == thisPartition; });
  return std::span(claims_).subspan(static_cast<std::size_t>(first - claims_.begin()),
                                    static_cast<std::size_t>(last - first));
}

KLVKey RewrittenFile::readKeyAt(std::int64_t position) {
  stream.clear();
  util::assert_true(mxfutil::seekTo(stream, position), "successful seekg()");
  return KLVInput(stream, true, position).readKey();
}

bool RewrittenFile::hasPackAt(std::int64_t position, const KLVKey& key) {
  const auto found = readKeyAt(position);
  return isPartitionPackKey(found) && found[partitionKindByte] == key[partitionKindByte];
}

std::optional<std::uint64_t> RewrittenFile::measurePackOf(const MXFPartitionRecord& record) {
  if (placeOf(record) != record.thisPartition || hasTwin(record)) return std::nullopt;
  if (readKeyAt(index.packStart(record)) != record.key || !isPartitionPackKey(record.key)) return std::nullopt;
  const auto [length, form] = klvutil::read_ber_length(stream);
  // What was read there for the record was no longer than this. A hostile length would wrap the size, so it is
  // compared first.
  if (length >= record.packByteCount) return std::nullopt;
  const auto size = getElementSize(length, form);
  if (size > record.packByteCount) return std::nullopt;
  util::Bytes value(length);
  if (!stream.read(util::as_chars(value.data()), std::ssize(value))) return std::nullopt;
  try {
    if (MXFPartitionPack(value) == record.pack) return size;
  } catch (const util::assertion_failure&) {
  }
  return std::nullopt;
}

bool RewrittenFile::endsWithin(const MXFPartitionRecord& record, std::int64_t start, std::uint64_t size) {
  const auto end = util::saturating_add(start, size);
  if (&record != &index.partitions.back()) {
    // Where the next pack says it lies may be further on than where it does, and a random index that a reader
    // passed on from the file may lie too.
    const auto& next = *(&record + 1);
    for (const auto place : {next.thisPartition, placeOf(next)}) {
      if (place > record.thisPartition && end > index.fileOffset(place)) return false;
    }
  }
  return end <= mxfutil::streamSize(stream);
}

std::string RewrittenFile::nameOf(const MXFPartitionRecord& record) const {
  const char* name = isHeaderPartitionKey(record.key) ? "header" : isFooterPartitionKey(record.key) ? "footer" : "body";
  return std::string("the ") + name + " partition at byte " + std::to_string(index.packStart(record));
}

std::size_t RewrittenFile::numberOf(const MXFPartitionRecord& record) const {
  return static_cast<std::size_t>(&record - index.partitions.data());
}

std::uint64_t RewrittenFile::placeOf(const MXFPartitionRecord& record) const {
  return foundPlaces_.size() == index.partitions.size() ? foundPlaces_[numberOf(record)] : record.thisPartition;
}

// Then either may be the one that was read there. The random index cannot tell which: a sequential reader passes on
// the file's own, which may lie.
bool RewrittenFile::hasTwin(const MXFPartitionRecord& record) {
  return std::ranges::any_of(claimantsOf(record.thisPartition), [&](std::size_t number) {
    const auto& other = index.partitions[number];
    return &other != &record && other.key == record.key && other.pack == record.pack;
  });
}

}  // namespace qorm
