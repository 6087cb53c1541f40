#include "mxf/body/io/rewriter/rewritten_file.hpp"

#include <istream>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/reading/input.hpp"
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

bool RewrittenFile::endsWithin(const MXFPartitionRecord& record, std::int64_t start, std::uint64_t size) {
  const auto end = util::saturating_add(start, size);
  if (&record != &index.partitions.back()) {
    const auto& next = *(&record + 1);
    if (next.thisPartition > record.thisPartition && end > index.packStart(next)) return false;
  }
  return end <= mxfutil::streamSize(stream);
}

}  // namespace qorm
