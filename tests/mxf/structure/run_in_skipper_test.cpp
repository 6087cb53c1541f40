/*
 * Checks that the skipper consumes a run-in, returns its size and leaves the stream at the first
 * byte of the header key, whether or not the stream can seek. A failure is thrown and reported
 * once as fatal with the same message.
 */
#include <qorm/mxf/structure/diagnostics.hpp>

#include "mxf/structure/splitting.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;

TEST(MXFRunInSkipper, LeavesTheStreamAtTheHeaderKey) {
  // The second run-in is the start of a key broken off after 10 bytes: the search must begin again
  // there and still find the real key. The last one has the greatest length accepted.
  for (const auto& runIn : {std::string(), keyed(headerKey).substr(0, 10), bytesOf("06"), std::string(65535, '\xFF')}) {
    std::istringstream file(runIn + keyed(headerKey));
    UnseekableStream pipe(runIn + keyed(headerKey), 5);
    for (std::istream* in : std::initializer_list<std::istream*>{&file, &pipe}) {
      EXPECT_EQ(MXFRunInSkipper().skipRunIn(*in), runIn.size());
      EXPECT_EQ(std::string(std::istreambuf_iterator<char>(*in), {}), keyed(headerKey));
    }
  }
}

/// Yields its bytes, and can neither seek nor put back; after them it fails.
struct BrokenBuffer : std::stringbuf {
  using std::stringbuf::stringbuf;

  pos_type seekoff(off_type, std::ios::seekdir, std::ios::openmode) override { throw std::ios::failure("no seeking"); }
  int_type uflow() override { throw std::ios::failure("input/output error"); }
  int_type pbackfail(int_type) override { return traits_type::eof(); }
  // Called before reading, this lets all bytes of a key be put back but the first.
  void forgetFirstByte() { setg(eback() + 1, gptr(), egptr()); }
};

TEST(MXFRunInSkipper, ReportsEveryFailureAsFatal) {
  const auto expectFailure = [](std::istream& in, const MXFDiagnosticId& id, const std::string& message) {
    ErrorRecorder errors;
    MXFRunInSkipper skipper;
    skipper.setErrorHandler(&errors);
    EXPECT_EQ(thrownMessage<std::runtime_error>([&] { skipper.skipRunIn(in); }), message);
    EXPECT_THAT(errors.reports, ElementsAre("fatal: " + message));
    EXPECT_THAT(errors.ids, ElementsAre(id));
  };
  std::istringstream tooLong(std::string(65536, '\0') + keyed(headerKey)), tooShort(keyed(headerKey).substr(0, 10));
  expectFailure(tooLong, MXFDiagnosticIds::invalidRunIn, "invalid run-in");
  // The search gives up after 65536 bytes without reading further.
  EXPECT_EQ(tooLong.tellg(), 65536);
  expectFailure(tooShort, MXFDiagnosticIds::invalidRunIn, "invalid run-in");
  // The call before has used up the stream, so this one fails at the start.
  expectFailure(tooShort, MXFDiagnosticIds::klvStreamFailure, "input stream is not good()");

  BrokenBuffer failing("run-in"), forgetful(keyed(headerKey));
  std::istream in(&failing);
  expectFailure(in, MXFDiagnosticIds::klvStreamFailure, "unsuccessful get()");
  forgetful.forgetFirstByte();
  // rdbuf() also clears the error state that the failed read left.
  in.rdbuf(&forgetful);
  expectFailure(in, MXFDiagnosticIds::klvStreamFailure, "unsuccessful putback()");
}

}  // namespace
}  // namespace qorm
