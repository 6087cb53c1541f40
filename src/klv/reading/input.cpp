#include "klv/reading/input.hpp"

#include <algorithm>
#include <limits>
#include <utility>

#include "util/arithmetic.hpp"

namespace qorm {
namespace {

void checkRead(bool ok) { klvutil::report_fatal(ok, MXFDiagnosticIds::klvStreamFailure, KLVInput::readFailure); }

void checkSeek(bool ok) { klvutil::report_fatal(ok, MXFDiagnosticIds::klvStreamFailure, "unsuccessful seekg()"); }

}  // namespace

void KLVInput::readFromStream(char* data, std::uint64_t size) {
  checkRead(!stream_.read(data, static_cast<std::streamsize>(size)).fail());
}

// Fill often ends just beyond the buffer. The next one must be fetched in any case, so a seek would save nothing.
void KLVInput::skipBeyondBuffer(std::uint64_t count) {
  constexpr std::uint64_t shortestSeek = 512;
  checkSeek(util::checked_add(position_, count).has_value());
  const auto buffered = GetArea::size(*stream_.rdbuf());
  if (buffered != 0 && count - buffered < shortestSeek && takeBuffered(buffered)) {
    count -= buffered;
    if (!peekFindsEnd() && takeBuffered(count)) return;
  }
  seekForward(count);
}

void KLVInput::seekForward(std::uint64_t count) {
  klvutil::clear_eof(stream_);
  stream_.seekg(static_cast<std::streamoff>(count), std::ios::cur);
  checkSeek(!stream_.fail());
  hasSought_ = true;
}

void KLVInput::ignore(std::uint64_t count) {
  // To `ignore`, the largest count means "without limit".
  constexpr std::uint64_t longestStep = std::numeric_limits<std::streamsize>::max() - 1;
  while (count > 0) {
    const auto step = std::min(count, longestStep);
    stream_.ignore(static_cast<std::streamsize>(step));
    klvutil::report_fatal(!stream_.fail() && std::cmp_equal(stream_.gcount(), step), MXFDiagnosticIds::klvStreamFailure,
                          "unsuccessful ignore()");
    klvutil::clear_eof(stream_);  // It may have looked at the byte after the last.
    count -= step;
  }
}

bool KLVInput::peekFindsEnd() {
  if (stream_.peek() != std::istream::traits_type::eof()) return false;
  checkRead(!stream_.bad());  // An input error between two elements is not the end of the file.
  stream_.setstate(std::ios::eofbit);
  return true;
}

void KLVInput::checkSkippedBytesExist() {
  if (!std::exchange(hasSought_, false)) return;
  auto& buffer = *stream_.rdbuf();
  const auto here = buffer.pubseekoff(0, std::ios::cur, std::ios::in);
  const auto end = buffer.pubseekoff(0, std::ios::end, std::ios::in);
  if (end == std::streampos(-1)) return;
  const bool returned = buffer.pubseekpos(here, std::ios::in) == here;
  if (!returned || here - end > 0) stream_.setstate(std::ios::failbit);
  checkSeek(!stream_.fail());
}

}  // namespace qorm
