/*
 * Gets a stream's position with the end-of-file flag cleared, since `tellg` would fail on it, and
 * then restores the flag.
 */
#include "klv/reading/input_locator.hpp"

#include <istream>

#include "klv/reading/streams.hpp"

namespace qorm {

void InputLocator::tell(std::istream& in) {
  const auto endOfFile = in.rdstate() & std::ios::eofbit;
  klvutil::clear_eof(in);
  const bool good = in.good();
  position_ = good ? in.tellg() : std::streampos(-1);
  in.setstate(good ? endOfFile : endOfFile | std::ios::failbit);
}

}  // namespace qorm
