#pragma once

// The value of the random index pack. It ends with the overall length of the pack, key and length field included, so
// its coding depends on the form of that field.

#include <cstdint>
#include <vector>

#include <qorm/mxf/structure/partition_pack.hpp>

namespace qorm {

/// With `berLengthForm` 0, the overall length is not checked.
/// @throws util::assertion_failure if the value is malformed.
std::vector<MXFRandomIndexEntry> readRandomIndexEntries(util::ByteSpan value, std::uint8_t berLengthForm);

namespace util {

void externalize(Bytes& out, const std::vector<MXFRandomIndexEntry>& entries, std::uint8_t berLengthForm, bool clear);

}  // namespace util
}  // namespace qorm
