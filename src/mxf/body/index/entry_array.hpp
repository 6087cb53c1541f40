#pragma once

// The batch of index entries. Their size depends on two other properties of the segment, so it has no `ValueCoder`.

#include <cstdint>
#include <vector>

#include <qorm/mxf/body/index/segment.hpp>

namespace qorm {

/// @throws util::assertion_failure unless all entries have as many slice offsets and positions as the first.
util::Bytes encodeIndexEntries(const std::vector<MXFIndexEntry>& entries);

/// Bytes beyond an entry's fields, and after the last entry, are ignored.
/// @throws util::assertion_failure if there are too few.
std::vector<MXFIndexEntry> decodeIndexEntries(util::ByteSpan bytes, std::uint8_t sliceCount,
                                              std::uint8_t posTableCount);

}  // namespace qorm
