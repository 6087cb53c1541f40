/*
 * Searches a stream byte by byte for a prefix and steps back over it, so that a key search leaves
 * the stream at the key's first byte. It also tests whether a stream can seek, and reads single
 * BER lengths through a temporary input.
 */
#include "klv/reading/streams.hpp"

#include <istream>
#include <utility>

#include "klv/coding.hpp"
#include "klv/reading/input.hpp"

namespace qorm::klvutil {
namespace {

constexpr auto endOfInput = std::istream::traits_type::eof();

/// As `get()`, without its cost for each byte.
int next_byte(std::istream& in, std::streambuf& buffer) {
  auto byte = endOfInput;
  auto failure = std::ios::eofbit;
  // Calling the buffer directly bypasses the stream's own exception handling, so a throwing buffer
  // is turned into the bad flag here.
  try {
    byte = buffer.sbumpc();
  } catch (const std::exception&) {
    failure = std::ios::badbit;
  }
  if (byte == endOfInput) in.setstate(failure | std::ios::failbit);
  return byte;
}

}  // namespace

void clear_eof(std::ios& stream) { stream.clear(stream.rdstate() & ~std::ios::eofbit); }

bool is_seekable(std::ios& stream) {
  try {
    return stream.rdbuf() && stream.rdbuf()->pubseekoff(0, std::ios::cur, std::ios::in) != std::streampos(-1);
  } catch (...) {
    return false;
  }
}

std::optional<std::uint64_t> read_past(std::istream& in, util::ByteSpan prefix, std::int64_t limit) {
  util::assert_true(in.good(), "input stream is good()");
  auto& buffer = *in.rdbuf();
  std::size_t matched = 0;
  for (std::uint64_t count = 1;; ++count) {
    const auto byte = next_byte(in, buffer);
    if (byte == endOfInput) return std::nullopt;
    if (byte == prefix[matched]) {
      ++matched;
    } else {
      // The first byte does not recur in the prefix, so a failed match can only restart at this
      // byte. In 06 0E 06 0E 2B 34, the third byte takes `matched` from 2 to 1, and 2 is returned.
      matched = byte == prefix.front() ? 1 : 0;
    }
    const auto before = count - matched;
    if (matched == prefix.size()) return before;
    if (limit != -1 && std::cmp_greater(before, limit)) return std::nullopt;
  }
}

StepBack step_back(std::istream& in, util::ByteSpan bytes) {
  if (is_seekable(in)) {
    clear_eof(in);
    return in.seekg(-std::ssize(bytes), std::ios::cur).good() ? StepBack::done : StepBack::seekFailed;
  }
  // The byte read last must go back first.
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte) {
    if (!in.putback(static_cast<char>(*byte))) return StepBack::putbackFailed;
  }
  return StepBack::done;
}

bool find_smpte_key(std::istream& in, std::int64_t limit) {
  if (!read_past(in, smpteKeyPrefix, limit)) return false;
  const auto result = step_back(in, smpteKeyPrefix);
  util::assert_true(result != StepBack::seekFailed, "successful seekg()");
  util::assert_true(result != StepBack::putbackFailed, "successful putback()");
  return true;
}

BERLength read_ber_length(std::istream& in, ErrorHandler* handler) {
  try {
    // The temporary input only reads here, so neither its seekable flag nor its count from zero
    // matters.
    return KLVInput(in, false).readBERLength();
  } catch (const parse_error& error) {
    if (handler) handler->fatal(error.id(), error.what());
    throw;
  }
}

}  // namespace qorm::klvutil
