#pragma once

// What all fuzz targets share.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace qorm::fuzz {

/// One input: a few bytes that choose what the client does, then the hostile content.
class Input {
 public:
  static constexpr std::size_t choiceBytes = 16;

  explicit Input(std::string_view bytes);

  /// The next choice, below `count`, which is at most 256. Once all are used up, each is 0.
  std::uint32_t choose(std::uint32_t count);
  bool flip() { return choose(2) != 0; }
  /// Mostly a small number; else a power of two or its neighbour, of either sign.
  std::int64_t number();

  std::string content;

 private:
  std::string_view choices_;
};

/// Stands between the pieces of a content that has several.
inline constexpr std::string_view separator = "NEXT";

std::vector<std::string_view> split(std::string_view content);

/// Each target defines this.
void run(Input& input);

/// Ends the process with a finding unless `holds`.
void require(bool holds, const char* condition);

/// Whether this is one of the three exceptions by which the library refuses a file.
bool isRefusal(const std::exception& failure);

/// False if `operation` is refused, or throws one of `Documented`. Any other exception is a finding.
template <class... Documented>
bool attempt(auto operation) {
  try {
    operation();
    return true;
  } catch (const std::exception& failure) {
    if (!(isRefusal(failure) || ... || dynamic_cast<const Documented*>(&failure))) throw;
    return false;
  }
}

/// Reads the first and the last byte, so that the sanitizer checks the range.
void touch(const std::uint8_t* data, std::uint64_t size);

}  // namespace qorm::fuzz
