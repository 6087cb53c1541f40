/*
 * Sends whole MXF clips through the KLV reader and checks that nothing gets lost on the way. The
 * reader's events first drive a writer whose output must equal the input, then a verifier that
 * compares them with the finished copy, and then a census of elements and length forms. The last
 * test cuts a clip inside a value and expects a refusal.
 */
#include "support/clips.hpp"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "klv/element_events.hpp"
#include "klv/reading/reader.hpp"
#include "klv/verifying_handler.hpp"
#include "klv/writer.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm {
namespace {

using namespace test;

struct Census : KLVElementFunnel<DullKLVHandler> {
  void berLengthForm(std::uint8_t form) override { forms.insert(form); }
  // Declining the value lets the reader skip it, so only the structure is counted.
  bool startElement(const KLVElementStart&) override { return false; }
  void endElement(const KLVElementEnd&) override { ++elements; }

  std::set<int> forms;
  int elements = 0;
};

std::string copyOf(std::istream&& in) {
  std::ostringstream out;
  GenericKLVWriter writer(out);
  GenericKLVReader(&writer).read(in, 0);
  return out.str();
}

void readFileInto(KLVHandler& handler, const std::filesystem::path& path) {
  std::ifstream in(path);
  GenericKLVReader(&handler).read(in, 0);
}

TEST(KLVClips, AreCopiedByteForByteAndVerified) {
  const auto atom = clip("atom.mxf",
                         "-f lavfi -i testsrc2=s=1920x1080:r=25 -frames:v 2 -c:v dnxhd -b:v 36M -pix_fmt yuv422p "
                         "-fflags +bitexact -f mxf_opatom");
  Census census;
  std::vector<int> elementCounts;
  for (const auto& path : {mpeg2Clip(), dvClip(), d10Clip(), atom}) {
    const auto bytes = readFile(path);
    const auto copy = copyOf(std::ifstream(path));
    EXPECT_TRUE(copy == bytes) << path;
    EXPECT_TRUE(copyOf(UnseekableStream(bytes)) == bytes) << path;

    std::istringstream readBack(copy);
    VerifyingKLVHandler verifier(&readBack, nullptr);
    readFileInto(verifier, path);
    // The events come from the original while the verifier reads the copy, so it must have gone
    // through the copy to its last byte.
    EXPECT_EQ(readBack.tellg(), std::ssize(bytes));

    readFileInto(census, path);
    // The element count restarts for each clip, while `forms` gathers over all four.
    elementCounts.push_back(std::exchange(census.elements, 0));
  }
  // A picture that happens to end on the 512-byte grid has no fill item after it.
  const auto sizes = probeNumbers(mpeg2Clip(), "packet=size");
  // Key and length field take 16 + 4 bytes. A packet of 1004 bytes thus ends at 1024, twice 512,
  // and the clip has one element fewer.
  const auto unfilled = std::count_if(sizes.begin(), sizes.end(), [](auto size) { return (20 + size) % 512 == 0; });
  EXPECT_THAT(elementCounts, testing::ElementsAre(214 - unfilled, 54, 212, testing::_));
  EXPECT_THAT(census.forms, testing::ElementsAre(0x01, 0x81, 0x82, 0x83, 0x88));
}

TEST(KLVClips, AreRefusedWhenCutInsideAPicture) {
  const auto bytes = readFile(dvClip());
  const auto picture = bytes.find("\x06\x0E\x2B\x34\x01\x02\x01\x01\x0D\x01\x03\x01\x18");
  // Without a match, npos + 1000 would wrap round to 999 and cut the file somewhere else.
  ASSERT_NE(picture, std::string::npos);
  const ScratchFile cut("cut.mxf", bytes.substr(0, picture + 1000));
  std::ifstream in(cut.path());
  DullKLVHandler handler;
  ErrorRecorder errors;
  GenericKLVReader reader(&handler);
  reader.setErrorHandler(&errors);
  EXPECT_THROW(reader.read(in, 0), klvutil::parse_error);
  EXPECT_THAT(errors.reports, testing::ElementsAre("fatal: unsuccessful seekg()"));
}

}  // namespace
}  // namespace qorm
