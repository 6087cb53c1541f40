#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "streams.hpp"

namespace qorm::bench {

using Case = std::function<void(benchmark::State&, Stream)>;

/// Registers `run` once for each kind of stream. The result is there to initialise a constant with.
bool addCase(const std::string& name, int rounds, const Case& run);

/// Does some work once, and returns the milliseconds that the part which counts took.
using Pass = std::function<double()>;

template <class Work>
double milliseconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// The best time of each pass. They take turns in every round, so that all meet the same load on the machine.
std::vector<double> bestTimes(benchmark::State& state, const std::vector<Pass>& passes);

/// The most that a figure may be, as a multiple of another.
struct Target {
  double ratio;
  const char* meaning;  ///< The unit of both figures, and what the second is.
};

void report(benchmark::State& state, double measured, double against, const Target& target);

/// Reports the best time of `measured` against that of `against`.
void compare(benchmark::State& state, const Pass& measured, const Pass& against, const Target& target);

/// A file descriptor, for the plain loops.
class PlainFile {
 public:
  /// `flags` are those of `open`.
  PlainFile(const std::filesystem::path& path, int flags);
  PlainFile(const PlainFile&) = delete;
  PlainFile& operator=(const PlainFile&) = delete;
  ~PlainFile();

  int descriptor() const { return descriptor_; }

 private:
  int descriptor_;
};

}  // namespace qorm::bench
