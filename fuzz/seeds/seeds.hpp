#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <qorm/util/value_coding.hpp>

namespace qorm::fuzz {

/// The first inputs of the targets, and the words that the search may insert.
class Seeds {
 public:
  /// Each target gets a folder in `root`.
  explicit Seeds(std::filesystem::path root) : root_(std::move(root)) {}

  /// `choices` are the first answers of the target's `Input`.
  void add(const std::string& target, const std::string& content, const std::vector<int>& choices = {});
  void addWord(const std::string& target, const std::string& word);

 private:
  std::filesystem::path root_;
  int count_ = 0;
  std::set<std::pair<std::string, std::string>> words_;
};

inline std::string textOf(util::ByteSpan bytes) { return {bytes.begin(), bytes.end()}; }

/// The picture with only the first bytes of each header, and of its first slices.
util::Bytes pictureHeaders(const util::Bytes& picture);

/// MP4 files with realtime metadata, and with the kinds of PCM that ffmpeg does not write.
std::vector<std::string> cameraMovies();

void addMXFSeeds(Seeds& seeds);
void addPackageMetadataSeeds(Seeds& seeds);
void addPictureSeeds(Seeds& seeds);
void addXMLSeeds(Seeds& seeds);
void addMP4Seeds(Seeds& seeds);

}  // namespace qorm::fuzz
