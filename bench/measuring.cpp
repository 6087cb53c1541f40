/*
 * Registers cases for both kinds of stream, runs their passes in turn, and hands the best times to
 * the reporter as counters and a label.
 */
#include "measuring.hpp"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <unistd.h>

namespace qorm::bench {

bool addCase(const std::string& name, int rounds, const Case& run) {
  for (const auto stream : {Stream::fstream, Stream::device}) {
    const auto fullName = name + "/" + nameOf(stream);
    // The count of iterations is fixed, so `bestTimes` makes exactly `rounds` rounds, and manual
    // time makes the library use what `SetIterationTime` is given.
    benchmark::RegisterBenchmark(fullName.c_str(), run, stream)->Iterations(rounds)->UseManualTime();
  }
  return true;
}

std::vector<double> bestTimes(benchmark::State& state, const std::vector<Pass>& passes) {
  std::vector best(passes.size(), std::numeric_limits<double>::infinity());
  while (state.KeepRunning()) {
    for (std::size_t i = 0; i < passes.size(); ++i) {
      const auto time = passes[i]();
      best[i] = std::min(best[i], time);
      // Only the first pass counts as the iteration's time, in seconds rather than milliseconds.
      if (i == 0) state.SetIterationTime(time / 1000);
    }
  }
  return best;
}

void report(benchmark::State& state, double measured, double against, const Target& target) {
  // RatioReporter looks these four names up with `at`, which throws if one is missing.
  state.counters = {
      {"measured", measured}, {"against", against}, {"ratio", measured / against}, {"target", target.ratio}};
  state.SetLabel(target.meaning);
}

void compare(benchmark::State& state, const Pass& measured, const Pass& against, const Target& target) {
  const auto best = bestTimes(state, {measured, against});
  report(state, best[0], best[1], target);
}

// The mode 0666 matters only when `flags` make `open` create the file.
PlainFile::PlainFile(const std::filesystem::path& path, int flags) : descriptor_(open(path.c_str(), flags, 0666)) {
  util::assert_true(descriptor_ >= 0, "the file opens");
}

PlainFile::~PlainFile() { close(descriptor_); }

}  // namespace qorm::bench
