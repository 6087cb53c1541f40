#pragma once

// Seeking and searching in a client's input stream.

#include <cstdint>
#include <ios>
#include <iosfwd>
#include <optional>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/util/value_coding.hpp>

namespace qorm::klvutil {

/// Clears the end-of-file flag and leaves the others.
void clear_eof(std::ios& stream);

/// Whether the stream's buffer can tell its input position.
bool is_seekable(std::ios& stream);

/// Reads up to and including the next `prefix`, whose first byte must not occur in it again, and returns how many
/// bytes came before it. Gives up, with the bytes consumed, when those would be more than `limit` (-1 for none), or
/// at the end of the input, which sets the end-of-file and failure flags.
std::optional<std::uint64_t> read_past(std::istream& in, util::ByteSpan prefix, std::int64_t limit);

enum class StepBack { done, seekFailed, putbackFailed };

/// Returns to the start of `bytes`, which were read last: by seeking if the stream can, else by putting them back.
StepBack step_back(std::istream& in, util::ByteSpan bytes);

/// Moves to the next 06 0E 2B 34, if that begins within `limit` bytes (-1 for no limit).
bool find_smpte_key(std::istream& in, std::int64_t limit = -1);

struct BERLength {
  std::uint64_t length;
  std::uint8_t form;
};

/// @throws parse_error, after a fatal report to `handler` if there is one.
BERLength read_ber_length(std::istream& in, ErrorHandler* handler = nullptr);

}  // namespace qorm::klvutil
