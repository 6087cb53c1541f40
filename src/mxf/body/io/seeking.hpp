#pragma once

// Every operation on a seekable file positions the stream itself, and is not hindered by an earlier one that failed.

#include <cstdint>
#include <functional>
#include <ios>
#include <iosfwd>

#include <qorm/klv/handler.hpp>

namespace qorm::mxfutil {

/// Clears the end-of-file and failure flags. A bad stream stays bad.
void clearReadFlags(std::ios& stream);

/// Whether the stream could be positioned. If not, it has failed.
bool seekTo(std::istream& stream, std::streamoff offset, std::ios::seekdir origin = std::ios::beg);

/// Leaves the stream at its end.
std::int64_t streamSize(std::istream& stream);

/// A stretch of a file; an `end` of -1 means that it has none.
struct Stretch {
  std::int64_t start;
  std::int64_t end = -1;
};

/// Whether a read that the stream's end has ended, at that position, has all that the file should hold there.
using HoldsAll = std::function<bool(std::int64_t end)>;

/// Reads the KLV of `stretch` until a handler sets `stop`, which is cleared first.
/// @throws klvutil::parse_error, after a fatal report, if the stream ends where `holdsAll` says it may not: just as
/// if it had ended inside a key there.
void readKLV(std::istream& stream, Stretch stretch, KLVHandler& handler, bool& stop,
             ErrorHandler* errorHandler = nullptr, const HoldsAll& holdsAll = {});

/// Reports a fatal finding at `position`, as for a stream that ends where the file should hold more, and throws the
/// `klvutil::parse_error` of one.
[[noreturn]] void failCutShort(ErrorHandler* errorHandler, std::int64_t position);

/// Measures the run-in from where the stream stands, and leaves it at the header partition pack.
std::uint32_t skipRunIn(std::istream& stream, ErrorHandler* errorHandler);

}  // namespace qorm::mxfutil
