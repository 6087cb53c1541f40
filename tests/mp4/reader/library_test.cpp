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
  std::istream* file = &stream;
  char buffer[100] = {};
  std::uint64_t answer = 0;
  EXPECT_EQ(calls.fseek(file, -6, 2), ZR7_OK);
  EXPECT_EQ(calls.fseek(file, 2, 1), ZR7_OK);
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
  EXPECT_THROW(calls.fread(file, buffer, 1ULL << 63, &answer), boost::numeric::positive_overflow);
  stream.onRead = failRead;
  EXPECT_EQ(calls.fread(file, buffer, 1, &answer), ZR7_ERR_IO);
}

TEST(MP4StreamCallbacks, CopyNothingThatDoesNotFit) {
  char text[] = "abc";
  EXPECT_EQ(calls.strncpy(nullptr, text, 2, "xyz", 3), nullptr);
  EXPECT_EQ(calls.memcpy(nullptr, text, 2, "xyz", 3), nullptr);
  EXPECT_EQ(calls.memmove(nullptr, text + 1, 2, text, 2), text + 1);
  EXPECT_STREQ(text, "aab");
}

TEST(MP4Handles, KeepTheContextsThatTheyWereMadeFrom) {
  std::istringstream stream(moov(traks({videoTrack()})));
  std::uint32_t boxStatus = 0;
  auto com = zrwrap::openCommon();
  auto play = zrwrap::openPlay(com, stream, boxStatus);
  EXPECT_FALSE(zrwrap::openMeta(play, ZR7_CONTAINER_MOVIE));
  EXPECT_EQ(brokenCondition([&] { zrwrap::openSampleDescriptions(play, 2); }), "initialise succeeded");

  ASSERT_EQ(zr7_play_use_track(play.get(), 1), ZR7_OK);
  auto stsd = zrwrap::openSampleDescriptions(play, 1);
  const std::weak_ptr watchedCom = com;
  com.reset();
  play.reset();
  EXPECT_FALSE(watchedCom.expired());
  stsd.reset();
  EXPECT_TRUE(watchedCom.expired());
}

}  // namespace
}  // namespace qorm::test::mp4
