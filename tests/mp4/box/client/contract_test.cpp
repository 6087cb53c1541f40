// What holds for the interface as a whole, checked by calling all of it.
#include <random>

#include "clips.hpp"
#include "full_movie.hpp"
#include "survey.hpp"

namespace qorm::test::mp4 {
namespace {

class EachFault : public testing::TestWithParam<Host::Fault> {};

TEST_P(EachFault, FailsOneCallCleanlyAndTheRetryIsRight) {
  const zr7_play_init_opt options{1 << 20, 10, 1, 0, 0};
  for (const std::string& bytes : {fullMovie(), readFile(avClip())}) {
    // The clean run gives both the transcript to expect and the number of calls, each of which is
    // then struck in a run of its own.
    Client faultless(bytes, options);
    const std::string expected = survey(faultless);
    const std::uint64_t calls =
        GetParam() == Host::Fault::allocation ? faultless.host.allocations : faultless.host.reads;
    for (std::uint64_t call = 0; call < calls && !HasFailure(); ++call) {
      Client file(Host{bytes, GetParam(), call}, options);
      EXPECT_TRUE(survey(file) == expected) << "call " << call;
      // A fault that was never spent would make the comparison above prove nothing.
      EXPECT_EQ(file.host.fault, Host::Fault::none);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Interface, EachFault,
                         testing::Values(Host::Fault::allocation, Host::Fault::read, Host::Fault::throwingRead));

TEST(Interface, RefusesEveryNullPointer) {
  Client file(fullMovie());
  file.tryingNulls = true;
  survey(file);
  const zr7_play_track_duration_ctrl control{0, 0};
  for (const int kind : {0, 1, 3}) EXPECT_EQ(file.code(zr7_play_cache_ctrl, kind, &control), ZR7_ERR_ARGUMENT);
  void* context = nullptr;
  EXPECT_EQ(zr7_com_init(nullptr, &context), ZR7_ERR_ARGUMENT);
  EXPECT_EQ(zr7_play_init(file.com, &file.host, nullptr, &context, &file.status), ZR7_ERR_ARGUMENT);
  // Closing null is allowed. The codes are joined with |, so a failure of either shows.
  EXPECT_EQ(zr7_com_fin(nullptr) | zr7_play_fin(nullptr), ZR7_OK);
}

TEST(Interface, SurvivesDamagedFiles) {
  // The fixed seed makes a failing round repeat exactly.
  std::mt19937 random(5);
  // 7, 8 and 9 lie around the eight bytes of a box header, and the large values at the limits of
  // signed and unsigned 32-bit numbers.
  constexpr std::uint32_t values[] = {0, 1, 2, 7, 8, 9, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
  for (std::uint32_t round = 0; round < 1500 && !HasFailure(); ++round) {
    std::string bytes = fullMovie();
    for (int i = 0; i < 3; ++i) {
      // At most four bytes are replaced, so they stay within the file and keep its length.
      const std::size_t at = random() % (bytes.size() - 4);
      const std::string value = random() % 2 ? u32(values[random() % std::size(values)]) : u8(random());
      bytes.replace(at, value.size(), value);
    }
    if (round % 10 == 0) bytes.resize(random() % bytes.size());
    // Rounds 0 to 3 go through the four combinations of the two options.
    Client file(bytes, {0, 0, round % 2, 0, round / 2 % 2});
    survey(file);
    // A damaged count or size must not lead to a large allocation.
    EXPECT_LE(file.host.largestAllocation, 128u * 1024) << "round " << round;
  }
}

TEST(Memory, StaysUnderTheCapsAndReturnsToItsBaseline) {
  EXPECT_THAT(Client(fullMovie()).use(1).memory(), FieldsAre(0, 0, 0, 131072, 0, 131072));
  EXPECT_EQ(Client("", {1 << 20, 101, 0, 0, 0}).opened, ZR7_ERR_ARGUMENT);
  // What an empty file's context uses is the least cap that opens: one byte less is refused as an
  // argument.
  const std::uint64_t context = Client("", {1 << 20, 0, 0, 0, 0}).memory().pool1_used;
  EXPECT_EQ(Client("", {context, 0, 0, 0, 0}).opened, ZR7_OK);
  EXPECT_EQ(Client("", {context - 1, 0, 0, 0, 0}).opened, ZR7_ERR_ARGUMENT);
  EXPECT_EQ(Client(fullMovie(), {2000, 10, 0, 0, 0}).opened, ZR7_ERR_MEMORY);

  Client uncapped(fullMovie());
  // 40 percent of 50,000 gives the second pool 20,000 bytes and leaves 30,000 to the first.
  Client capped(fullMovie(), {50'000, 40, 0, 0, 0});
  const zr7_com_memory_manager_info baseline = capped.memory();
  EXPECT_THAT(baseline, FieldsAre(30'000, testing::Gt(0u), 30'000 - baseline.pool1_used, 20'000, _, _));
  EXPECT_TRUE(survey(capped) == survey(uncapped));
  // Whatever the survey opened has to be given back, in both pools.
  EXPECT_THAT(capped.memory(), FieldsAre(_, baseline.pool1_used, _, _, baseline.pool2_used, _));
}

TEST(Tracks, KeepAnsweringAfterAnotherIsRefused) {
  const std::string tables = oneChunk({1, 2, 3}, 10, 0);
  const std::string sbgp = fullBox("sbgp", "roll" + u32(0));
  Client file(moov(trak({.tables = tables}) + trak({.tables = tables + sbgp + sbgp}) +
                   trak({.tables = fullBox("stts", u32(0), 1)})),
              cachesOf(8000));
  // Using a track twice is no error, and the single unuse at the end undoes both.
  file.use(1).use(1);
  const std::pair<int, zr7_retcode> refusals[] = {
      {2, ZR7_ERR_MEMORY}, {3, ZR7_ERR_FORMAT}, {4, ZR7_ERR_NOT_FOUND}, {0, ZR7_ERR_ARGUMENT}};
  for (const auto& [track, code] : refusals) {
    EXPECT_EQ(file.code(zr7_play_use_track, track), code);
    EXPECT_EQ(file.code(zr7_play_unuse_track, track), track == 0 ? ZR7_ERR_ARGUMENT : ZR7_ERR_STATE);
    // Samples of 1 and 2 bytes come before the third in a chunk at 0, hence offset 3.
    EXPECT_EQ(file.get(zr7_play_get_sample_info_by_sampleno, 1, 3, 0).offset, 3u);
  }
  EXPECT_EQ(file.code(zr7_play_unuse_track, 1), ZR7_OK);
  // With track 1 out of use its memory is free, so the track refused above for want of memory now
  // fits.
  EXPECT_EQ(file.code(zr7_play_use_track, 2), ZR7_OK);
}

}  // namespace
}  // namespace qorm::test::mp4
