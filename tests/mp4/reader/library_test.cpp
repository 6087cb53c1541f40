/*
 * Calls the reader's stream callbacks directly on a window over an in-memory stream, and checks
 * the status codes, the bytes delivered and how often the stream itself is touched. A seek or read
 * leaves a position behind from which the next call goes on, so the order of the calls within a
 * test matters. The last test opens handles on a small built movie and checks which of them keep
 * the others alive.
 */
#include <algorithm>
#include <ios>
#include <sstream>
#include <string>

#include <boost/numeric/conversion/cast.hpp>

#include "movies.hpp"
#include "mp4/reader/handles.hpp"
#include "mp4/reader/stream_callbacks.hpp"
#include "support/expect.hpp"

namespace qorm::test::mp4 {
namespace {

const zr7_init& calls = zrwrap::streamCallbacks;

TEST(MP4StreamCallbacks, TellTheEndOfTheFileFromAFailure) {
  WatchedStream stream("0123456789");
  zrwrap::StreamWindow window(stream);
  auto* file = &window;
  char buffer[100] = {};
  std::uint64_t answer = 0;
  EXPECT_EQ(calls.fseek(file, -6, 2), ZR7_OK);
  EXPECT_EQ(calls.fseek(file, 2, 1), ZR7_OK);
  // Origin 5 is answered with ZR7_OK but moves nothing: 6 before the end of 10 bytes is 4, two
  // further is 6, and the read below still starts at 6.
  EXPECT_EQ(calls.fseek(file, 1, 5), ZR7_OK);
  EXPECT_EQ(calls.fsize(file, &answer), ZR7_OK);
  EXPECT_EQ(answer, 10u);
  EXPECT_EQ(calls.fread(file, buffer, 100, &answer), ZR7_OK);
  EXPECT_EQ(std::string(buffer, answer), "6789");
  EXPECT_EQ(calls.ftell(file, &answer), ZR7_OK);
  EXPECT_EQ(answer, 10u);

  EXPECT_EQ(calls.fseek(file, 11, 0), ZR7_ERR_IO);
  EXPECT_EQ(calls.fseek(file, 0, 0), ZR7_OK);
  EXPECT_EQ(calls.fread(file, nullptr, 1, &answer), ZR7_ERR_ARGUMENT);
  // 2^63 is one more than a signed 64-bit count holds, and the exception passes through the
  // callback instead of becoming a status.
  EXPECT_THROW(calls.fread(file, buffer, 1ULL << 63, &answer), boost::numeric::positive_overflow);
  stream.onRead = failRead;
  EXPECT_EQ(calls.fread(file, buffer, 1, &answer), ZR7_ERR_IO);
}

TEST(MP4StreamCallbacks, SeekWithinWhatTheyHaveReadWithoutTheStream) {
  std::string bytes;
  // A period of 251 is no power of two, so bytes taken from a wrong block offset differ from the
  // expected ones.
  for (int i = 0; i < 50'000; ++i) bytes += static_cast<char>(i % 251);
  WatchedStream stream(bytes);
  zrwrap::StreamWindow window(stream);
  std::string buffer(20'000, '\0');
  std::uint64_t count = 0;
  const auto readAt = [&](std::size_t offset, std::uint64_t size) {
    EXPECT_EQ(calls.fseek(&window, static_cast<std::int64_t>(offset), 0), ZR7_OK);
    EXPECT_EQ(calls.fread(&window, buffer.data(), size, &count), ZR7_OK);
    return buffer.substr(0, count);
  };
  EXPECT_EQ(readAt(10, 4), bytes.substr(10, 4));
  // Counted after the first read has filled the window from byte 10, so that the backward and
  // forward seeks below must leave both numbers alone.
  const auto seeks = stream.seeks;
  const auto reads = stream.reads;
  for (const std::size_t offset : {12U, 5'000U, 10U}) EXPECT_EQ(readAt(offset, 8), bytes.substr(offset, 8));
  EXPECT_EQ(std::pair(stream.seeks, stream.reads), std::pair(seeks, reads)) << "the stream is not called";

  // Past the window's end it is filled again from there, and a read larger than it goes straight to the stream.
  EXPECT_EQ(readAt(16'390, 8), bytes.substr(16'390, 8));
  EXPECT_EQ(stream.reads, reads + 1);
  EXPECT_EQ(readAt(1, 20'000), bytes.substr(1, 20'000));
  EXPECT_EQ(stream.reads, reads + 2);
  EXPECT_EQ(readAt(49'990, 100), bytes.substr(49'990));
  // The position counts the 10 bytes delivered, not the 100 asked for.
  EXPECT_EQ(calls.ftell(&window, &count), ZR7_OK);
  EXPECT_EQ(count, 50'000u);
}

/// Bytes of which those from `damaged` on cannot be read: a read that reaches them fails whole, as a device's may.
class DamagedBytes : public std::stringbuf {
 public:
  DamagedBytes(const std::string& bytes, std::streamoff damaged)
      : std::stringbuf(bytes, std::ios::in), damaged_(damaged) {}

 private:
  std::streamsize xsgetn(char* destination, std::streamsize size) override {
    // The size is first clipped to the bytes left. At 10, a read of 8 ends at 18 and passes; at 96
    // it ends at 104, beyond 100, and throws before copying.
    if (gptr() - eback() + std::min(size, egptr() - gptr()) > damaged_) throw std::ios::failure("disc error");
    return std::stringbuf::xsgetn(destination, size);
  }

  std::streamoff damaged_;
};

TEST(MP4StreamCallbacks, FailOnlyWhereTheBytesAskedForCannotBeRead) {
  DamagedBytes bytes(std::string(50'000, 'x'), 100);
  std::istream stream(&bytes);
  zrwrap::StreamWindow window(stream);
  char buffer[8] = {};
  std::uint64_t count = 0;
  EXPECT_EQ(calls.fseek(&window, 10, 0), ZR7_OK);
  EXPECT_EQ(calls.fread(&window, buffer, 8, &count), ZR7_OK) << "the window reaches the damage, but the read does not";
  EXPECT_EQ(std::string(buffer, count), "xxxxxxxx");
  // Goes on at byte 18, so the failed filling left neither an error state nor a moved position.
  EXPECT_EQ(calls.fread(&window, buffer, 8, &count), ZR7_OK);
  EXPECT_EQ(calls.fseek(&window, 96, 0), ZR7_OK);
  EXPECT_EQ(calls.fread(&window, buffer, 8, &count), ZR7_ERR_IO);
}

TEST(MP4StreamCallbacks, ReadNoFurtherThanTheEndThatTheyMeasured) {
  std::istringstream stream(std::string(20'000, 'x'));
  stream.exceptions(std::ios::failbit | std::ios::badbit);
  zrwrap::StreamWindow window(stream);
  char buffer[8] = {};
  std::uint64_t count = 0;
  // Measured first, so that filling the window at 19'000 can stop at the 1'000 bytes left; a
  // longer read would set failbit and throw.
  EXPECT_EQ(calls.fsize(&window, &count), ZR7_OK);
  EXPECT_EQ(calls.fseek(&window, 19'000, 0), ZR7_OK);
  EXPECT_EQ(calls.fread(&window, buffer, 8, &count), ZR7_OK) << "a stream that throws at its end is not read past it";
  EXPECT_EQ(calls.fseek(&window, 19'992, 0), ZR7_OK);
  EXPECT_EQ(calls.fread(&window, buffer, 8, &count), ZR7_OK);
  EXPECT_THROW(calls.fread(&window, buffer, 8, &count), std::ios::failure) << "as the stream itself does past it";
}

TEST(MP4StreamCallbacks, CopyNothingThatDoesNotFit) {
  char text[] = "abc";
  EXPECT_EQ(calls.strncpy(nullptr, text, 2, "xyz", 3), nullptr);
  EXPECT_EQ(calls.memcpy(nullptr, text, 2, "xyz", 3), nullptr);
  EXPECT_EQ(calls.memmove(nullptr, text + 1, 2, text, 2), text + 1);
  // The two refused copies left "abc" whole, and the overlapping move read "ab" before overwriting
  // it; a plain forward copy would give "aaa".
  EXPECT_STREQ(text, "aab");
}

TEST(MP4Handles, KeepTheContextsThatTheyWereMadeFrom) {
  std::istringstream bytes(moov(traks({videoTrack()})));
  zrwrap::StreamWindow stream(bytes);
  std::uint32_t boxStatus = 0;
  auto com = zrwrap::openCommon();
  auto play = zrwrap::openPlay(com, stream, boxStatus);
  EXPECT_FALSE(zrwrap::openMeta(play, ZR7_CONTAINER_MOVIE));
  EXPECT_EQ(brokenCondition([&] { zrwrap::openSampleDescriptions(play, 2); }), "initialise succeeded");

  ASSERT_EQ(zr7_play_use_track(play.get(), 1), ZR7_OK);
  auto stsd = zrwrap::openSampleDescriptions(play, 1);
  // A weak pointer watches without owning, so after both resets only the sample descriptions can
  // be keeping the common context alive.
  const std::weak_ptr watchedCom = com;
  com.reset();
  play.reset();
  EXPECT_FALSE(watchedCom.expired());
  stsd.reset();
  EXPECT_TRUE(watchedCom.expired());
}

}  // namespace
}  // namespace qorm::test::mp4
