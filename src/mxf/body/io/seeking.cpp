#include "mxf/body/io/seeking.hpp"

#include <istream>

#include "klv/reading/reader.hpp"
#include "mxf/structure/run_in_skipper.hpp"
#include "util/cleanup.hpp"

namespace qorm::mxfutil {

void clearReadFlags(std::ios& stream) {
  util::ignoring_exceptions([&] { stream.clear(stream.rdstate() & std::ios::badbit); });
}

bool seekTo(std::istream& stream, std::streamoff offset, std::ios::seekdir origin) {
  clearReadFlags(stream);
  return !stream.seekg(offset, origin).fail();
}

std::int64_t streamSize(std::istream& stream) {
  seekTo(stream, 0, std::ios::end);
  const std::streamoff size = stream.tellg();
  util::assert_true(size >= 0, "successful tellg()");
  return size;
}

void readKLV(std::istream& stream, Stretch stretch, KLVHandler& handler, bool& stop, ErrorHandler* errorHandler) {
  seekTo(stream, stretch.start);  // the reader reports a failure
  stop = false;
  GenericKLVReader reader(&handler);
  reader.setErrorHandler(errorHandler);
  reader.read(stream, stretch.start, stretch.end, stop);
}

std::uint32_t skipRunIn(std::istream& stream, ErrorHandler* errorHandler) {
  MXFRunInSkipper skipper;
  skipper.setErrorHandler(errorHandler);
  return skipper.skipRunIn(stream);
}

}  // namespace qorm::mxfutil
