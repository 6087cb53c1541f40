// Movies from ffmpeg, and by hand those with boxes that it does not write.

#include <algorithm>
#include <cctype>

#include "mp4/box/client/full_movie.hpp"
#include "seeds/seeds.hpp"
#include "support/media.hpp"
#include "support/mp4_boxes.hpp"

namespace qorm::fuzz {
namespace {

using namespace test::mp4;

std::vector<std::string> moviesOfFFmpeg() {
  const std::string input = "-f lavfi -i color=s=64x64:r=25:d=0.24 -f lavfi -i sine=r=48000:d=0.01 ";
  const std::string avc = "-c:v libx264 -g 3 -bf 1 -c:a aac ";
  std::vector<std::string> movies;
  for (const auto& options :
       {avc + "-timecode 01:00:00:00", avc + "-movflags frag_keyframe", avc + "-movflags frag_keyframe+empty_moov+dash",
        avc + "-encryption_scheme cenc-aes-ctr -encryption_key " + std::string(32, '1') + " -encryption_kid " +
            std::string(32, '2'),
        std::string("-c:v libx265 -x265-params log-level=none:info=0 -tag:v hvc1 -c:a pcm_s16be -f mov"),
        std::string("-c:v prores_ks -c:a pcm_s24le -f mov")}) {
    movies.push_back(test::readFile(test::clip("seed.mp4", input + options)));
  }
  return movies;
}

/// Compact sample sizes, and tables and runs that outgrow a small cache.
std::string movieWithLongTables() {
  std::vector<std::uint32_t> runs;
  std::vector<std::uint32_t> chunks;
  std::string trackRuns;
  for (std::uint32_t i = 1; i <= 40; ++i) {
    runs.insert(runs.end(), {1, i});
    chunks.insert(chunks.end(), {i, 1, 1});
    trackRuns += i % 4 == 0 ? trun(20, 0x200, std::vector<std::uint32_t>(20, i)) : "";
  }
  const auto tables = table("stts", 2, runs) + table("ctts", 2, runs) + table("stsc", 3, chunks) +
                      table("co64", 2, runs) + fullBox("stz2", words({4, 40}) + std::string(20, '\x12'));
  const auto fragment = box("moof", traf(1, trackRuns) + traf(1, tfdt(5000) + trackRuns));
  const auto movie = moov(trak({.duration = 820, .tables = tables}) + box("mvex", trex(1, 10, 1)));
  return movie + fragment + mfra(1, {{820, movie.size()}, {1030, movie.size(), 2, 2}});
}

void addBoxTypes(Seeds& seeds, const std::string& target, const std::string& movie) {
  for (std::size_t at = 0; at + 8 <= movie.size(); ++at) {
    const auto type = movie.substr(at + 4, 4);
    const bool isText = std::all_of(type.begin(), type.end(), [](unsigned char c) { return std::isprint(c); });
    if (isText && movie.compare(at, 2, zeros(2)) == 0) seeds.addWord(target, type);
  }
}

}  // namespace

void addMP4Seeds(Seeds& seeds) {
  auto movies = moviesOfFFmpeg();
  movies.push_back(fullMovie());
  movies.push_back(movieWithLongTables());
  for (const auto& movie : cameraMovies()) movies.push_back(movie);
  for (const auto& movie : movies) {
    for (int i = 0; i < 4; ++i) seeds.add("mp4_boxes", movie, {i, i, i / 2, i / 2, 0, 1, 4, 9, 1, 7, 5, 7, 2, 0});
    seeds.add("mp4_reader", movie, {0, 0, 0, 1, 1});
    for (const auto* target : {"mp4_boxes", "mp4_reader"}) addBoxTypes(seeds, target, movie);
  }
}

}  // namespace qorm::fuzz
