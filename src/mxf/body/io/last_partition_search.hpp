#pragma once

// Finds the last partition of a file that has neither a random index pack nor a link to its footer.

#include <cstdint>
#include <iosfwd>

#include "klv/reading/input_locator.hpp"
#include "mxf/body/index/partition_index.hpp"

namespace qorm {

/// A footer usually lies within this many bytes of the end.
inline constexpr std::int64_t firstSearchChunkSize = 10'240;
inline constexpr std::int64_t searchChunkStep = 6 << 20;

/// Scans backwards from the end of the stream, chunk by chunk, down to the last partition of `index`. Returns the file
/// offset of the last complete partition pack, or 0. Each chunk without one draws a warning, with `locator` at its
/// start; both pointers may be null.
std::uint64_t findLastPartitionPack(std::istream& stream, const MXFPartitionIndex& index, std::int64_t chunkSize,
                                    std::int64_t step, ErrorHandler* errorHandler, InputLocator* locator);

/// The file offset of the last complete partition pack in the first run of readable KLV that begins between `start`
/// and `end` (-1 for no end), or 0.
std::uint64_t scanForPartitionPack(std::istream& stream, std::int64_t start, std::int64_t end);

}  // namespace qorm
