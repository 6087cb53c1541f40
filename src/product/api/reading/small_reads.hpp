#pragma once

#include <functional>
#include <iosfwd>

namespace qorm {

/// Runs `scan`. If `stream` is over a `tolvar::kex_source`, its reads are small meanwhile and not afterwards, whatever
/// they were before.
void withSmallReads(std::istream* stream, const std::function<void()>& scan);

}  // namespace qorm
