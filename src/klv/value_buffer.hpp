#pragma once

// Collecting the pieces of a value.

#include <algorithm>
#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm::klvutil {

/// Empties `buffer` for a value that announces `length` bytes. The length may be a lie, so room is made only for the
/// first piece; the buffer grows as bytes arrive.
inline void begin_value(util::Bytes& buffer, std::uint64_t length) {
  constexpr std::uint64_t trustedLength = 65536;
  buffer.clear();
  buffer.reserve(std::min(length, trustedLength));
}

inline void append_value(util::Bytes& buffer, const char* data, std::uint64_t size) {
  util::append(buffer, util::as_bytes(data, size));
}

}  // namespace qorm::klvutil
