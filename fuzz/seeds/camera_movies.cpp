#include "mp4/reader/movies.hpp"
#include "seeds/seeds.hpp"

namespace qorm::fuzz {

std::vector<std::string> cameraMovies() {
  using namespace test::mp4;
  const auto umid = realtimeTag(0xF002, std::string(32, 'u'));
  const auto sets = setKey + u32(0x83000002) + "ab" + setKey + u32(1) + "c";
  const std::vector samples{realtimeSample(ltc(4, 25) + umid, sets, 2), realtimeSample(ltc(5, 60, 0xFF))};
  const auto extras = videoProfile(50'000, 0x10001) + xmlBox("<a/>");
  std::vector movies{withSamples(samples) + extras,
                     withSamples(samples, videoTrack(avcEntry(122, u32(0xFE'FA'FA'00)))) + extras};
  for (const auto* format : {"ipcm", "fpcm"}) {
    const auto boxes = fullBox("pcmC", u16(0x0118)) + box("fcfg", u32(2) + u16(0x3380)) + fullBox("srat", u32(96000));
    movies.push_back(moov(traks({videoTrack(), trackOf("soun", {audioEntry(format, boxes)}, 48000, 1)})));
  }
  return movies;
}

}  // namespace qorm::fuzz
