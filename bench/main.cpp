// Prints one line a case: what was measured, what it is held against, their ratio, and the most that the ratio may be.

#include <cstdio>
#include <exception>

#include <benchmark/benchmark.h>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
  void PrintHeader(const Run&) override {
    std::printf("%-26s %10s %10s %6s %6s\n", "case", "measured", "against", "ratio", "target");
  }

  void PrintRunData(const Run& run) override {
    const auto figure = [&](const char* name) { return run.counters.at(name).value; };
    std::printf("%-26s %10.2f %10.2f %6.2f %6.2f %-6s %s\n", run.run_name.function_name.c_str(), figure("measured"),
                figure("against"), figure("ratio"), figure("target"),
                figure("measured") <= figure("target") * figure("against") ? "met" : "MISSED",
                run.report_label.c_str());
    std::fflush(stdout);
  }
};

}  // namespace

int main(int argc, char* argv[]) try {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
} catch (const std::exception& failure) {
  std::fprintf(stderr, "bench: %s\n", failure.what());
  return 1;
}
