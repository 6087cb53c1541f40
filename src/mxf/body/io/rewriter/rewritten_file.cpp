#include "mxf/body/io/rewriter/rewritten_file.hpp"

#include <istream>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/reading/input.hpp"
#include "klv/reading/streams.hpp"
#include "mxf/body/io/seeking.hpp"

namespace qorm {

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
    const auto& next = *(&record + 1);
    if (next.thisPartition > record.thisPartition && end > index.packStart(next)) return false;
  }
  return end <= mxfutil::streamSize(stream);
}

}  // namespace qorm
