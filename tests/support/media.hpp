#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::test {

/// Runs a shell command and returns its standard output.
/// @throws std::runtime_error if the command fails.
std::string run(const std::string& command);

/// The file that `ffmpeg <arguments> <file>` makes; `name` gives the extension. With arguments that end in `- >`,
/// ffmpeg writes to a pipe. A clip is made once a build and shared by all tests, which must not change it.
std::filesystem::path clip(std::string_view name, std::string_view arguments);

/// A line for each picture and sound packet that ffmpeg finds, with its times, size and MD5.
std::string frameDigests(const std::filesystem::path& path);

/// What ffprobe gives for one numeric entry of the video, such as "packet=size" or "frame=pkt_pos".
std::vector<std::uint64_t> probeNumbers(const std::filesystem::path& path, const std::string& entry);

/// The picture packets as ffmpeg extracts them from a container, in coded order.
std::vector<std::string> extractPictures(const std::filesystem::path& path);

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, std::string_view bytes);

/// A path of the running test's own, removed at the end of the scope.
class ScratchFile {
 public:
  /// `name` gives the extension. The file is not created.
  explicit ScratchFile(std::string_view name);
  ScratchFile(std::string_view name, std::string_view bytes);
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;
  ~ScratchFile();

  const std::filesystem::path& path() const { return path_; }

  /// The path, quoted for the shell.
  std::string quoted() const;

 private:
  std::filesystem::path path_;
};

/// `path`, quoted for the shell.
std::string quote(const std::filesystem::path& path);

}  // namespace qorm::test
