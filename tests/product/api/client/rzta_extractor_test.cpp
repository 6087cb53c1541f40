/*
 * Checks that an extractor placed between an essence reader and a client delivers as many leading
 * bytes of an R-ZTA frame as a header parser asks for, and leaves the rest unread. The fixture is
 * itself that parser: a test sets answer, sends a file through read, and compares the recorded
 * elements and the number of bytes taken from the stream.
 */
#include "files.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr auto rztaKey = "06.0E.2B.34.01.02.01.06.0E.06.0D.03.19.01.45.00"_ul;

class Extractor : public testing::Test, public QormRZTAHeaderParser {
 protected:
  Extractor() {
    // The pattern repeats after 251 bytes, so a head taken from a wrong offset, say 128 bytes
    // late, differs from the expected one.
    for (std::size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i % 251);
    extractor->setEssenceHandler(unowned(client));
    extractor->setHeaderParser(unowned(*this));
  }

  std::uint64_t parseHeader(const std::uint8_t* header, std::uint64_t size, std::uint64_t length) override {
    EXPECT_EQ(textOf({header, size}), frame.substr(0, 128));
    // Not equality, because one test claims a length far beyond the data.
    EXPECT_GE(length, frame.size());
    return answer;
  }

  /// Returns how many bytes were read.
  std::uint64_t read(const std::string& bytes) {
    client.elements.clear();
    const auto stream = std::make_shared<WatchedStream>(bytes);
    const auto reader = createQormReader(stream, unvalidated);
    reader->setGCEssenceHandler(extractor->getEssenceHandler());
    reader->read();
    return static_cast<std::uint64_t>(stream->bytesRead);
  }

  std::string twoFrames() const { return essenceFile({{rztaKey, frame}, {soundKey, "s"}, {rztaKey, frame}}).bytes(); }

  std::string frame = std::string(300'000, 0);
  std::uint64_t answer = 0;
  ContainerRecorder client;
  std::shared_ptr<QormRZTAPartialExtractor> extractor = createQormRZTAPartialExtractor();
};

TEST_F(Extractor, ReadsOnlyTheHeadThatTheParserAsksFor) {
  std::uint64_t headersOnly = 0;
  util::Bytes memory(frame.size());
  for (auto* buffer : {static_cast<std::uint8_t*>(nullptr), memory.data()}) {
    client.essenceBuffer = buffer;
    // The parser's 128 bytes are read in any case, so 0, 5 and 128 cost the same and 129 costs one
    // byte more per frame.
    for (const auto wanted : std::initializer_list<std::uint64_t>{0, 5, 128, 129, 200'000, 1000, ~0ULL}) {
      answer = wanted;
      // substr stops at the end, so the largest request means the whole frame.
      const auto head = frame.substr(0, wanted);
      const auto bytesRead = read(twoFrames());
      if (wanted == 0) headersOnly = bytesRead;
      EXPECT_TRUE(client.values("picture") == std::vector(2, head)) << wanted;
      EXPECT_THAT(client.values("sound"), ElementsAre("s"));
      EXPECT_EQ(bytesRead, headersOnly + 2 * (std::max<std::size_t>(head.size(), 128) - 128));
    }
  }
  EXPECT_LT(headersOnly, 1000U);
  // The last request was for everything, with memory as the client's buffer.
  EXPECT_TRUE(textOf(memory) == frame);
}

TEST_F(Extractor, SkipsOrPassesWhatItIsNotAskedToCut) {
  answer = 2000;
  client.wanted = false;
  EXPECT_LT(read(twoFrames()), 1000U);
  EXPECT_THAT(client.elements, IsEmpty());

  client.wanted = true;
  read(essenceFile({{pictureKey, frame}}).bytes());
  EXPECT_TRUE(client.values("picture") == std::vector{frame});
  extractor->setHeaderParser(nullptr);
  read(twoFrames());
  EXPECT_TRUE(client.values("picture") == std::vector(2, frame));

  extractor->setEssenceHandler(nullptr);
  EXPECT_LT(read(twoFrames()), 1000U);
}

TEST_F(Extractor, RefusesShortElementsAndDoesNotTrustLongOnes) {
  for (const std::size_t size : {0U, 127U}) {
    EXPECT_EQ(brokenCondition([&] {
                read(essenceFile({{rztaKey, frame.substr(0, size)}}).bytes());
              }),
              "valid R-ZTA header length");
  }
  auto bytes = twoFrames();
  // The four length bytes after the 16-byte key give way to eight, which claim 2^55 - 1 bytes. The
  // failure must come from reading past the data.
  bytes.replace(bytes.find(textOf(rztaKey.bytes)) + 16, 4, textOf(fromHex("87 7FFFFFFFFFFFFF")));
  answer = ~0ULL;
  EXPECT_THAT(thrownMessage<klvutil::parse_error>([&] { read(bytes); }), HasSubstr("unsuccessful read()"));
}

}  // namespace
}  // namespace qorm::test
