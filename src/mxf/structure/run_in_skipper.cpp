/*
 * Reads past the run-in and the first 11 bytes of the header partition key, then steps back over
 * those bytes so that the caller can read the key from its start. Stream trouble and a missing key
 * are reported under different identifiers, and both end in an exception.
 */
#include "mxf/structure/run_in_skipper.hpp"

#include <istream>

#include <qorm/mxf/structure/keys.hpp>

#include "klv/reading/streams.hpp"
#include "mxf/structure/report.hpp"

namespace qorm {
namespace {

/// The bytes that a run-in must not contain (SMPTE ST 377-1).
constexpr auto headerKeyPrefix = std::span(MXFStandardKeys::openIncompleteHeaderPartition.bytes).first<11>();

}  // namespace

std::uint32_t MXFRunInSkipper::skipRunIn(std::istream& in, std::uint32_t maxRunIn) const {
  const auto checkStream = [this](bool ok, const char* message) {
    if (!ok) mxfutil::report_fatal(MXFDiagnosticIds::klvStreamFailure, message, errorHandler_);
  };
  checkStream(in.good(), "input stream is not good()");

  const auto runIn = klvutil::read_past(in, headerKeyPrefix, maxRunIn);
  // End of file passes this check, so a file that ends without the key is reported as an invalid
  // run-in and not as a stream failure.
  checkStream(in.good() || in.eof(), "unsuccessful get()");
  if (!runIn) mxfutil::report_fatal(MXFDiagnosticIds::invalidRunIn, "invalid run-in", errorHandler_);

  const auto result = klvutil::step_back(in, headerKeyPrefix);
  checkStream(result != klvutil::StepBack::seekFailed, "unsuccessful seekg()");
  checkStream(result != klvutil::StepBack::putbackFailed, "unsuccessful putback()");
  return static_cast<std::uint32_t>(*runIn);
}

}  // namespace qorm
