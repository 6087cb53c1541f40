#include <array>
#include <cctype>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include <qorm/product/api/random_reader.hpp>

#include "client.hpp"
#include "clips.hpp"
#include "measuring.hpp"

namespace qorm::bench {
namespace {

using enum QormValidationMode::Enum;

Pass plainReadLoop(const Clip& clip) {
  return [path = clip.path()] {
    // Some processors copy several times slower to an address just past the start of a page.
    alignas(4096) static std::array<char, 0x2'0000> block;
    return milliseconds([&] {
      const PlainFile file(path, O_RDONLY);
      while (read(file.descriptor(), block.data(), block.size()) > 0) continue;
    });
  };
}

Pass sequentialRead(const Clip& clip, Stream stream, QormValidationMode::Enum mode) {
  return [=, path = clip.path()] {
    return milliseconds([&] { util::assert_true(readAll(path, stream, mode) == clip.editUnits(), "all is read"); });
  };
}

Case reading(const Clip& clip, double target) {
  return [=](benchmark::State& state, Stream stream) {
    compare(state, sequentialRead(clip, stream, NONE), plainReadLoop(clip), {target, "ms; a plain read loop"});
  };
}

Case validating(const Clip& clip) {
  return [=](benchmark::State& state, Stream stream) {
    compare(state, sequentialRead(clip, stream, STANDARD), sequentialRead(clip, stream, NONE),
            {1.15, "ms; the read without validation"});
  };
}

/// The milliseconds from ffprobe's open of the file to its close of it: its own work, without its start-up and exit.
/// Those take several times as long, and vary by more from one run to the next, so that its time less that of a run
/// that only starts up could be less than nothing. strace, tracing these two calls alone, stops ffprobe at each until
/// it has noted the time, so the time between them is never less than the work.
double ffprobeWork(const std::filesystem::path& path) {
  std::istringstream calls(
      test::run("strace -f --seccomp-bpf -qq -e trace=openat,close -e signal=none "
                "--relative-timestamps=ns -o /dev/fd/3 ffprobe -v error -show_streams " +
                test::quote(path) + " 3>&1 >/dev/null"));
  const auto opening = "openat(AT_FDCWD, \"" + path.string() + "\", ";
  std::string closing;  // the call that closes the file, once it is open
  double seconds = 0;   // since it was opened
  for (std::string line; std::getline(calls, line);) {
    std::istringstream fields(line);
    int process = 0;
    double sincePrevious = 0;
    std::string call;
    std::getline(fields >> process >> sincePrevious >> std::ws, call);
    if (closing.empty()) {
      if (call.starts_with(opening)) closing = "close(" + call.substr(call.rfind("= ") + 2);
      continue;
    }
    seconds += sincePrevious;
    if (call.starts_with(closing) && !std::isdigit(static_cast<unsigned char>(call[closing.size()]))) {
      return seconds * 1000;
    }
  }
  throw std::runtime_error("ffprobe did not open and close " + path.string());
}

/// Also tells the best time of the same open as the first of a new process.
void opening(benchmark::State& state, Stream stream) {
  const auto path = hourClip.path();
  const auto firstOfProcess = [&] {
    return std::stod(test::run(test::quote(QORM_OPEN_ONCE) + " " + test::quote(path) + " " + nameOf(stream)));
  };
  const auto best = bestTimes(state, {[&] { return milliseconds([&] { readModel(path, stream); }); },
                                      [&] { return ffprobeWork(path); }, firstOfProcess});
  report(state, best[0], best[1], {1, "ms; ffprobe, from its open of the file to its close"});
  std::array<char, 96> label{};
  std::snprintf(label.data(), label.size(),
                "ms; ffprobe, from its open of the file to its close; first of a process: %.1f ms", best[2]);
  state.SetLabel(label.data());
}

/// Each pass draws other edit units, from a reader that has opened the file already.
Pass randomReads(const Clip& clip, Stream stream) {
  constexpr int count = 1000;
  const auto reader = createQormRandomReader(openToRead(clip.path(), stream), NONE);
  reader->initialize(false);
  return [=, client = attachClient(*reader), random = std::mt19937()]() mutable {
    std::uniform_int_distribution<std::int64_t> editUnit(0, clip.editUnits() - 1);
    client->pictures = 0;
    return milliseconds([&] {
      for (int i = 0; i < count; ++i) reader->readEditUnit(0, editUnit(random));
      util::assert_true(client->pictures == count, "all is read");
    });
  };
}

void seeking(benchmark::State& state, Stream stream) {
  compare(state, randomReads(hourClip, stream), randomReads(minuteClip, stream), {1.5, "ms; in a one-minute file"});
}

/// Keeps the segments of an index.
struct Segments : MXFIndexHandler {
  void start() override {}
  void end() override {}
  void indexTableSegment(const MXFIndexTableSegment& segment) override { list.push_back(segment); }

  std::vector<MXFIndexTableSegment> list;
};

/// The clip's index with a segment for each second, and with `nested`, as a crafted footer could repeat it: in
/// segments that lie inside those, an edit unit shorter at each end.
std::vector<MXFIndexTableSegment> indexBySecond(QormRandomReader& reader, bool nested) {
  const auto index = std::make_shared<Segments>();
  reader.setIndexHandler(index);
  reader.readIndex(0, false);
  std::vector<MXFIndexTableSegment> seconds, inside;
  for (const auto& segment : index->list) {
    for (std::size_t first = 0; first < segment.indexEntryArray.size(); first += 25) {
      const auto take = [&](std::size_t from, std::size_t count) {
        auto part = segment;
        part.indexStartPosition = segment.indexStartPosition + static_cast<std::int64_t>(from);
        const auto entries = segment.indexEntryArray.begin() + static_cast<std::ptrdiff_t>(from);
        part.indexEntryArray.assign(entries, entries + static_cast<std::ptrdiff_t>(count));
        part.indexDuration = static_cast<std::int64_t>(count);
        return part;
      };
      const auto count = std::min<std::size_t>(25, segment.indexEntryArray.size() - first);
      seconds.push_back(take(first, count));
      if (count > 2) inside.push_back(take(first + 1, count - 2));
    }
  }
  if (nested) seconds.insert(seconds.end(), inside.begin(), inside.end());
  return seconds;
}

/// Reads every edit unit, one by one, with the clip's index given by the second, and nested segments if asked.
Pass everyEditUnitBySecond(const Clip& clip, Stream stream, bool nested) {
  const auto scanned = createQormRandomReader(openToRead(clip.path(), stream), NONE);
  const auto segments = indexBySecond(*scanned, nested);
  const auto reader = createQormRandomReader(openToRead(clip.path(), stream), NONE);
  scanned->setStructureHandler({reader, &reader->getInitializingStructureHandler()});
  scanned->readStructure();
  auto& index = reader->getInitializingIndexHandler();
  index.start();
  for (const auto& segment : segments) index.indexTableSegment(segment);
  index.end();
  return [=, client = attachClient(*reader)] {
    client->pictures = 0;
    return milliseconds([&] {
      for (std::int64_t editUnit = 0; editUnit < clip.editUnits(); ++editUnit) reader->readEditUnit(0, editUnit);
      util::assert_true(client->pictures == clip.editUnits(), "all is read");
    });
  };
}

/// A lookup must not look at every segment that a crafted index repeats.
void seekingThroughNestedSegments(benchmark::State& state, Stream stream) {
  compare(state, everyEditUnitBySecond(hourClip, stream, true), everyEditUnitBySecond(hourClip, stream, false),
          {1.3, "ms; the same index without the nested segments"});
}

double peakMemory(const Clip& clip, Stream stream) {
  return std::stod(test::run(test::quote(QORM_PEAK_MEMORY) + " " + test::quote(clip.path()) + " " + nameOf(stream)));
}

void memory(benchmark::State& state, Stream stream) {
  while (state.KeepRunning()) report(state, peakMemory(gigabyteClip, stream), 32, {1, "MiB resident; the limit"});
}

void memoryGrowth(benchmark::State& state, Stream stream) {
  while (state.KeepRunning()) {
    report(state, peakMemory(gigabyteClip, stream), peakMemory(hundredMegabyteClip, stream),
           {1.1, "MiB resident; at 100 MB"});
  }
}

/// What validation keeps of each edit unit, such as the places that the index gives, must not add up.
void memoryPerEditUnit(benchmark::State& state, Stream stream) {
  while (state.KeepRunning()) {
    report(state, peakMemory(threeHourClip, stream) - peakMemory(threeHourClip.lasting(160), stream), 0.5,
           {1, "MiB resident above 4,000 edit units at 270,000; the limit"});
  }
}

const bool added[] = {
    addCase("read/gigabyte", 15, reading(gigabyteClip, 1.3)),
    addCase("read/hour", 15, reading(hourClip, 5)),
    addCase("validate/gigabyte", 15, validating(gigabyteClip)),
    addCase("validate/hour", 15, validating(hourClip)),
    addCase("open/hour", 40, opening),
    addCase("seek/hour", 50, seeking),
    addCase("seek/nested-index", 9, seekingThroughNestedSegments),
    addCase("memory/gigabyte", 1, memory),
    addCase("memory/growth", 1, memoryGrowth),
    addCase("memory/edit-units", 1, memoryPerEditUnit),
};

}  // namespace
}  // namespace qorm::bench
