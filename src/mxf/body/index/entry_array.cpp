/*
 * Converts index entries to and from their batch form: a count and an item length of four bytes
 * each, then the entries one after another. Both directions take the size of an entry from the
 * same calculation. The encoder applies it to the first entry and holds the others to it, while
 * the decoder uses the caller's two counts and steps by the length in the header.
 */
#include "mxf/body/index/entry_array.hpp"

#include <algorithm>

namespace qorm {
namespace {

constexpr std::uint32_t entrySize(std::uint8_t sliceCount, std::uint8_t posTableCount) {
  // One byte each for the temporal offset, key frame offset and flags, and eight for the stream
  // offset. With two slices and no positions, an entry takes 11 + 2 * 4 = 19 bytes.
  constexpr std::uint32_t fixedFieldsSize = 11;
  return static_cast<std::uint32_t>(fixedFieldsSize + sliceCount * sizeof(std::uint32_t) +
                                    posTableCount * util::ValueCoder<MXFRational>::size);
}

// The casts wrap at 256: that many slice offsets count as 0, and the length check in
// `encodeIndexEntries` then throws.
constexpr std::uint32_t entrySize(const MXFIndexEntry& entry) {
  return entrySize(static_cast<std::uint8_t>(entry.sliceOffsets.size()),
                   static_cast<std::uint8_t>(entry.posTable.size()));
}

template <class T>
std::vector<T> readValues(util::ByteReader& in, std::uint8_t count) {
  std::vector<T> values(count);
  for (auto& value : values) value = in.read<T>();
  return values;
}

}  // namespace

util::Bytes encodeIndexEntries(const std::vector<MXFIndexEntry>& entries) {
  const auto itemLength = entries.empty() ? 0 : entrySize(entries.front());
  util::Bytes out;
  util::externalize_all(out, static_cast<std::uint32_t>(entries.size()), itemLength);
  for (const auto& entry : entries) {
    const auto start = out.size();
    util::externalize_all(out, entry.temporalOffset, entry.keyFrameOffset, entry.flags, entry.streamOffset);
    for (const auto offset : entry.sliceOffsets) util::externalize(out, offset);
    for (const auto& position : entry.posTable) util::externalize(out, position);
    util::assert_true(out.size() - start == itemLength, "valid index entry externalize()");
  }
  return out;
}

std::vector<MXFIndexEntry> decodeIndexEntries(util::ByteSpan bytes, std::uint8_t sliceCount,
                                              std::uint8_t posTableCount) {
  util::ByteReader in(bytes);
  const auto count = in.read<std::uint32_t>();
  const auto itemLength = in.read<std::uint32_t>();
  const auto size = entrySize(sliceCount, posTableCount);
  // Also keeps the subtraction in the loop from wrapping below zero. An empty batch may state any
  // length, such as the 0 that the encoder writes.
  util::assert_true(count == 0 || itemLength >= size, "valid index entry external length");

  std::vector<MXFIndexEntry> entries;
  entries.reserve(std::min<std::size_t>(count, in.remaining() / size));  // never more than the bytes can hold
  for (std::uint32_t i = 0; i < count; ++i) {
    // Braces guarantee evaluation from left to right, so the reads follow the byte order. As
    // arguments of an ordinary call they could run in any order.
    entries.push_back({in.read<std::int8_t>(), in.read<std::int8_t>(), in.read<std::uint8_t>(),
                       in.read<std::uint64_t>(), readValues<std::uint32_t>(in, sliceCount),
                       readValues<MXFRational>(in, posTableCount)});
    in.skip(itemLength - size);
  }
  return entries;
}

}  // namespace qorm
