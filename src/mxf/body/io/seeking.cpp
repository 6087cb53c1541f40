/*
 * Positions seekable streams and reads KLV from a stretch of one, failing where the stream ends
 * too early. Given a `holdsAll` test, `readKLV` puts a check between the reader and the client's
 * handler, which turns an unexpected end into the parse error that `failCutShort` throws without
 * reading. Each seek first clears what an earlier failure left behind.
 */
#include "mxf/body/io/seeking.hpp"

#include <istream>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/klv/filter.hpp>

#include "klv/reading/input.hpp"
#include "klv/reading/input_locator.hpp"
#include "klv/reading/reader.hpp"
#include "klv/report.hpp"
#include "mxf/structure/run_in_skipper.hpp"
#include "util/cleanup.hpp"

namespace qorm::mxfutil {
namespace {

constexpr auto streamFailure = MXFDiagnosticIds::klvStreamFailure;

/// Lets a read that ends with its stream fail as one that ends inside a key, where the file should hold more.
class StreamEndCheck final : public DullKLVFilter {
 public:
  StreamEndCheck(KLVHandler& next, const HoldsAll& holdsAll, ErrorHandler* errorHandler)
      : DullKLVFilter(&next), holdsAll_(holdsAll), errorHandler_(errorHandler) {}

  void setLocator(Locator* locator) override {
    // Kept because `endStream` asks it for the position, so a locator must have been set by then.
    locator_ = locator;
    DullKLVFilter::setLocator(locator);
  }

  void endStream(bool interrupted) override {
    // An interrupted stream is passed on unjudged, as it did not have to reach the end.
    if (interrupted || holdsAll_(std::streamoff(locator_->getPosition()))) return DullKLVFilter::endStream(interrupted);
    if (errorHandler_) errorHandler_->fatal(streamFailure, KLVInput::readFailure);
    // The client still learns that the stream is over, but an exception from it must not displace
    // the parse error thrown next.
    util::ignoring_exceptions([&] { DullKLVFilter::endStream(true); });
    klvutil::fail_parse(streamFailure, KLVInput::readFailure);
  }

 private:
  const HoldsAll& holdsAll_;
  ErrorHandler* errorHandler_;
  Locator* locator_ = nullptr;
};

}  // namespace

void clearReadFlags(std::ios& stream) {
  // `clear` throws if a bad bit remains and the stream's exception mask includes it.
  util::ignoring_exceptions([&] { stream.clear(stream.rdstate() & std::ios::badbit); });
}

bool seekTo(std::istream& stream, std::streamoff offset, std::ios::seekdir origin) {
  clearReadFlags(stream);
  return !stream.seekg(offset, origin).fail();
}

std::int64_t streamSize(std::istream& stream) {
  seekTo(stream, 0, std::ios::end);
  // `tellg` gives -1 on a failed stream, so this also catches a seek that failed.
  const std::streamoff size = stream.tellg();
  util::assert_true(size >= 0, "successful tellg()");
  return size;
}

void readKLV(std::istream& stream, Stretch stretch, KLVHandler& handler, bool& stop, ErrorHandler* errorHandler,
             const HoldsAll& holdsAll) {
  seekTo(stream, stretch.start);  // the reader reports a failure
  stop = false;
  StreamEndCheck checked(handler, holdsAll, errorHandler);
  // An empty `holdsAll` tests as false, and the reader then speaks to the handler directly.
  GenericKLVReader reader(holdsAll ? &checked : &handler);
  reader.setErrorHandler(errorHandler);
  reader.read(stream, stretch.start, stretch.end, stop);
}

void failCutShort(ErrorHandler* errorHandler, std::int64_t position) {
  if (errorHandler) {
    InputLocator locator;
    locator.setPosition(position);
    errorHandler->setLocator(&locator);
    errorHandler->startStream();
    util::with_cleanup([&] { errorHandler->fatal(streamFailure, KLVInput::readFailure); },
                       [&] { errorHandler->endStream(); });
  }
  // Reached when the error handler returns normally, so that the function throws in any case.
  klvutil::fail_parse(streamFailure, KLVInput::readFailure);
}

std::uint32_t skipRunIn(std::istream& stream, ErrorHandler* errorHandler) {
  MXFRunInSkipper skipper;
  skipper.setErrorHandler(errorHandler);
  return skipper.skipRunIn(stream);
}

}  // namespace qorm::mxfutil
