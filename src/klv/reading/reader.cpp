/*
 * Runs one read of a stream: events pass through a filter that supplies positions, then through
 * the fill key filter, to the client's handler. For a seekable stream the positions come from the
 * input's own count, for others from a monitor that counts the bytes described by the events. A
 * parse error is reported as fatal first; then the handler's stream is ended, and last the error
 * handler's.
 */
#include "klv/reading/reader.hpp"

#include "klv/fill.hpp"
#include "klv/monitor.hpp"
#include "klv/reading/element_parser.hpp"
#include "klv/reading/teller.hpp"
#include "util/cleanup.hpp"

namespace qorm {
namespace {

/// One read: a stream of events on `handler`, within one on `errorHandler`. Both are ended whatever happens.
struct Reading {
  void run(Locator* locator) {
    if (!errorHandler) return readStream();
    errorHandler->setLocator(locator);
    errorHandler->startStream();
    util::with_cleanup([&] { readStream(); }, [&] { errorHandler->endStream(); });
  }

  void readStream() {
    try {
      readAndReport();
    } catch (...) {
      // An exception from `endStream` is dropped here, so that the caller gets the one that broke
      // off the read.
      util::ignoring_exceptions([&] { handler.endStream(true); });
      throw;
    }
    // This stands outside the `try`, so that a throw from it does not end the stream a second
    // time.
    handler.endStream(stop);
  }

  void readAndReport() {
    try {
      handler.startStream(true);
      if (!stop) readElements();
    } catch (const klvutil::parse_error& error) {
      if (errorHandler) errorHandler->fatal(error.id(), error.what());
      throw;
    }
  }

  void readElements() {
    KLVElementParser parser(input, handler);
    // The first key is read before any check for the end, so an empty stream is an error. With an
    // `end` of 100, an element that finishes at 99 is followed by another.
    do {
      parser.parse();
      util::assert_true(input.good(), "successful parse() implies input stream is good");
      // A read that ends early may be of a file that is still growing, so its last skip goes unchecked.
      if (stop || (end != -1 && input.position() >= end)) return;
    } while (!input.atEnd());
    input.checkSkippedBytesExist();
  }

  KLVInput& input;
  KLVHandler& handler;
  ErrorHandler* errorHandler;
  std::streamoff end;
  const bool& stop;
};

}  // namespace

KLVHandler* GenericKLVReader::getHandler() const {
  util::assert_true(handler_, "handler is present");
  return handler_;
}

ErrorHandler* GenericKLVReader::getErrorHandler() const {
  util::assert_true(errorHandler_, "error handler is present");
  return errorHandler_;
}

void GenericKLVReader::read(std::istream& in, std::streampos start) { read(in, start, -1); }

void GenericKLVReader::read(std::istream& in, std::streampos start, std::streampos end) {
  bool stop = false;
  read(in, start, end, stop);
}

void GenericKLVReader::read(std::istream& in, std::streampos start, std::streampos end, bool& stop) {
  KLVFillItemKeyFilter fillKeyFilter(getHandler(), klvutil::get_fill_item_key_version(in));
  fillKeyFilter.setErrorHandler(errorHandler_);
  klvutil::report_fatal(in.good(), MXFDiagnosticIds::klvStreamFailure, "input stream is not good()", errorHandler_);

  const bool seekable = klvutil::is_seekable(in);
  KLVInput input(in, seekable, start);
  if (seekable) {
    // Positions are counted on from `start`, so a stream standing elsewhere would shift them all.
    util::assert_true(in.tellg() == start, "correct currentPosition");
    KLVTeller teller(input, &fillKeyFilter);
    Reading{input, teller, errorHandler_, end, stop}.run(teller.getLocator());
  } else {
    KLVMonitor monitor(&fillKeyFilter);
    monitor.setPosition(start);
    Reading{input, monitor, errorHandler_, end, stop}.run(monitor.getLocator());
  }
}

}  // namespace qorm
