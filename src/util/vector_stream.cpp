/*
 * Lets a standard input stream read and seek over existing bytes in place.
 */
#include "util/vector_stream.hpp"

namespace qorm::util {

vector_streambuf::vector_streambuf(ByteSpan bytes) {
  // The pointers stay null, which seekoff takes as failure.
  if (bytes.empty()) return;
  auto* first = const_cast<char*>(as_chars(bytes.data()));  // a get area is never written to
  setg(first, first, first + bytes.size());
}

std::streambuf::pos_type vector_streambuf::seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode) {
  char* origin = direction == std::ios::beg ? eback() : direction == std::ios::cur ? gptr() : egptr();
  // Offsets are compared before a pointer is formed. The end itself is a legal target, and a
  // refused seek leaves the position alone.
  if (!origin || offset < eback() - origin || offset > egptr() - origin) return off_type{-1};
  setg(eback(), origin + offset, egptr());
  return gptr() - eback();
}

std::streambuf::pos_type vector_streambuf::seekpos(pos_type position, std::ios::openmode mode) {
  return seekoff(position, std::ios::beg, mode);
}

}  // namespace qorm::util
