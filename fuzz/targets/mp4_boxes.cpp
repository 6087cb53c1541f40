// The C interface of the MP4 box library. Its test client checks each call, and that all memory comes back.

#include "mp4/box/client/survey.hpp"
#include "mutators.hpp"
#include "target.hpp"

namespace qorm::fuzz {
namespace {

using test::mp4::Client;

/// Look-ups at places of the input's choice, in either direction and with all tracks sharing the caches.
void seek(Input& input, Client& file) {
  const auto tracks = std::min(file.get(zr7_play_get_track_num), 10U);
  for (std::uint32_t track = 1; track <= tracks; ++track) file.call(zr7_play_use_track, track);
  const auto track = 1 + input.choose(4);
  const auto inclusive = input.choose(2);
  void* const edits = file.open(zr7_play_init_elst, zr7_play_fin_elst, track);
  for (int i = 0; i < 4; ++i) {
    const auto sample = static_cast<std::uint64_t>(input.number());
    const auto time = sample << input.choose(12);
    file.call(zr7_play_get_mediatime_by_movietime, track, edits, inclusive, time);
    file.call(zr7_play_get_mediatime_by_sampleno, track, sample);
    file.call(zr7_play_get_sampleno_by_mediatime, track, time, inclusive);
    file.call(zr7_play_get_sample_info_by_sampleno, track, sample, 1);
    file.call(zr7_play_get_sample_info_by_mediatime, track, time, inclusive, 1);
    file.call(zr7_play_get_sbgp_info, track, 1);
    file.call(zr7_play_get_moof_sbgp_info, track, 1);
    for (const int forward : {0, 1}) {
      file.call(zr7_play_search_sync_sample_by_sampleno, track, sample, forward);
      file.call(zr7_play_search_sync_sample_by_mediatime, track, time, inclusive, forward);
    }
  }
}

}  // namespace

void run(Input& input) {
  GTEST_FLAG_SET(throw_on_failure, true);
  constexpr std::uint64_t cacheSizes[] = {0, 500, 3000, 20'000};
  auto options = test::mp4::cachesOf(cacheSizes[input.choose(4)]);
  options.walk_all_fragments = input.choose(2);
  options.composition_mode = input.choose(2);

  Client file(input.content, options);
  if (file.opened != ZR7_OK) return;
  input.flip() ? seek(input, file) : void(test::mp4::survey(file));
  require(file.host.largestAllocation <= 128 * 1024 + 64 * input.content.size(), "allocations follow the file's size");
}

}  // namespace qorm::fuzz

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t limit, unsigned seed) {
  return qorm::fuzz::mutateBoxes(data, size, limit, seed);
}
