#pragma once

#include <locale>
#include <sstream>
#include <string>
#include <string_view>

namespace qorm::meridcore {

/// Reads numbers alike whatever the locale of the process is.
class istringstream_classic : public std::istringstream {
 public:
  explicit istringstream_classic(std::string_view text) : std::istringstream(std::string(text)) {
    imbue(std::locale::classic());
  }

  /// Whether every read succeeded and nothing is left, not even white space.
  bool usedUp() { return !fail() && peek() == traits_type::eof(); }
};

}  // namespace qorm::meridcore
