#pragma once

#include <istream>
#include <streambuf>

#include <qorm/util/value_coding.hpp>

namespace qorm::util {

/// A read-only stream buffer over bytes that it neither copies nor owns. Over no bytes, every read and seek fails.
class vector_streambuf : public std::streambuf {
 public:
  explicit vector_streambuf(ByteSpan bytes);

 protected:
  pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode mode) override;
  pos_type seekpos(pos_type position, std::ios::openmode mode) override;
};

/// Holds the buffer, so that it is constructed before the stream that uses it.
struct vector_istream_base {
  vector_streambuf buffer;
};

/// An input stream over bytes that must outlive it.
class vector_istream : private vector_istream_base, public std::istream {
 public:
  explicit vector_istream(ByteSpan bytes) : vector_istream_base{vector_streambuf(bytes)}, std::istream(&buffer) {}
};

}  // namespace qorm::util
