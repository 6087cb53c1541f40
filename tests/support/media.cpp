/*
 * Makes and inspects test media by running ffmpeg and ffprobe through the shell. The commands pass
 * through `run`, which turns a failing exit status into an exception, and paths pass through
 * `quote` first. Clips and scratch files share one directory: clips stay there for later runs,
 * while a scratch file goes with its object.
 */
#include "support/media.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace qorm::test {
namespace {

std::filesystem::path mediaPath(const std::string& name) {
  std::filesystem::create_directories(QORM_TEST_MEDIA_DIR);
  return std::filesystem::path(QORM_TEST_MEDIA_DIR) / name;
}

std::string uniquePrefix() {
  // The process ID separates tests that run side by side, the counter the calls within one
  // process.
  static std::atomic<int> count = 0;
  return "scratch-" + std::to_string(getpid()) + "-" + std::to_string(++count) + "-";
}

// Encoders slice pictures by their number of threads, which by default follows the machine.
std::string withFixedThreads(std::string arguments) {
  // ffmpeg applies options to the output that follows them, so they must precede the "-" that
  // names the pipe: "-f dv - >" becomes "-f dv -threads 4 - >".
  constexpr std::string_view toPipe = " - >";
  return arguments.insert(arguments.size() - (arguments.ends_with(toPipe) ? toPipe.size() : 0), " -threads 4");
}

}  // namespace

std::string run(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) throw std::runtime_error("cannot start: " + command);
  std::string output;
  std::array<char, 4096> block{};
  while (const auto size = std::fread(block.data(), 1, block.size(), pipe)) output.append(block.data(), size);
  // Called only once the pipe is read to its end: pclose waits for the command, which could itself
  // be waiting for room in a full pipe.
  if (pclose(pipe) != 0) throw std::runtime_error("failed: " + command + "\n" + output);
  return output;
}

std::filesystem::path clip(std::string_view name, std::string_view arguments) {
  // The hash gives changed arguments a new file, so an older clip is not taken for theirs.
  auto path = mediaPath(std::to_string(std::hash<std::string_view>()(arguments)) + "-" + std::string(name));
  if (!std::filesystem::exists(path)) {
    // Tests run side by side: the lock spares a second encoding, the rename hides a half-written file.
    const ScratchFile partial(name);
    // The script tests for the clip again, since another process may have made it while this one
    // waited for the lock. `mv` runs only if ffmpeg succeeds, so a failed encoding leaves no clip
    // behind.
    const ScratchFile script("make.sh", "test -e " + quote(path) + " || { ffmpeg -nostdin -v error " +
                                            withFixedThreads(std::string(arguments)) + " " + partial.quoted() +
                                            " && mv " + partial.quoted() + " " + quote(path) + "; }");
    run("flock " + quote(path.string() + ".lock") + " sh " + script.quoted());
  }
  return path;
}

std::string frameDigests(const std::filesystem::path& path) {
  // The grep drops the header lines. It fails if no other line is left, so an empty result throws.
  return run("ffmpeg -v error -i " + quote(path) + " -map 0:v -map 0:a -c copy -f framemd5 - | grep -v '^#'");
}

std::vector<std::uint64_t> probeNumbers(const std::filesystem::path& path, const std::string& entry) {
  std::istringstream lines(
      run("ffprobe -v error -select_streams v -of default=nw=1:nk=1 -show_entries " + entry + " " + quote(path)));
  std::vector<std::uint64_t> numbers;
  for (std::uint64_t number = 0; lines >> number;) numbers.push_back(number);
  return numbers;
}

std::vector<std::string> extractPictures(const std::filesystem::path& path) {
  const auto all = run("ffmpeg -v error -i " + quote(path) + " -map 0:v -c copy -f rawvideo -");
  std::vector<std::string> packets;
  std::size_t offset = 0;
  for (const auto size : probeNumbers(path, "packet=size")) {
    // The raw output has no packet boundaries, so the sizes cut it: 100 and 80 give bytes 0 to 99
    // and 100 to 179.
    packets.push_back(all.substr(offset, size));
    offset += size;
  }
  return packets;
}

std::string readFile(const std::filesystem::path& path) {
  std::string bytes(std::filesystem::file_size(path), '\0');
  if (!std::ifstream(path, std::ios::binary).read(bytes.data(), std::ssize(bytes))) {
    throw std::runtime_error("cannot read " + path.string());
  }
  return bytes;
}

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  // Without the flush, an error in writing buffered bytes would show only in the destructor, where
  // it is lost.
  if (!std::ofstream(path, std::ios::binary).write(bytes.data(), std::ssize(bytes)).flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

ScratchFile::ScratchFile(std::string_view name) : path_(mediaPath(uniquePrefix() + std::string(name))) {}

// Once the delegated constructor returns, the destructor will run even if `writeFile` throws, so a
// partly written file is removed.
ScratchFile::ScratchFile(std::string_view name, std::string_view bytes) : ScratchFile(name) { writeFile(path_, bytes); }

ScratchFile::~ScratchFile() {
  std::error_code ignored;
  std::filesystem::remove(path_, ignored);
}

std::string ScratchFile::quoted() const { return quote(path_); }

std::string quote(const std::filesystem::path& path) {
  std::string quoted = "'";
  // A quote cannot be escaped inside single quotes, so the string is closed and reopened around
  // it: a'b becomes 'a'\''b'.
  for (const char c : path.string()) quoted += c == '\'' ? "'\\''" : std::string(1, c);
  return quoted + "'";
}

}  // namespace qorm::test
