#include "target.hpp"

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include <qorm/klv/diagnostics.hpp>
#include <qorm/util/assertion.hpp>

namespace qorm::fuzz {

Input::Input(std::string_view bytes) : choices_(bytes.substr(0, choiceBytes)) {
  content = bytes.substr(choices_.size());
}

std::uint32_t Input::choose(std::uint32_t count) {
  if (choices_.empty()) return 0;
  const auto choice = static_cast<std::uint8_t>(choices_.front());
  choices_.remove_prefix(1);
  return choice % count;
}

std::int64_t Input::number() {
  const auto choice = choose(256);
  if (choice < 128) return choice % 16;
  const auto power = std::uint64_t{1} << choice % 64;
  return static_cast<std::int64_t>(choice < 192 ? power - 1 : -power);
}

std::vector<std::string_view> split(std::string_view content) {
  std::vector<std::string_view> pieces;
  for (auto end = content.find(separator); end != content.npos; end = content.find(separator)) {
    pieces.push_back(content.substr(0, end));
    content.remove_prefix(end + separator.size());
  }
  pieces.push_back(content);
  return pieces;
}

void require(bool holds, const char* condition) {
  if (holds) return;
  std::fprintf(stderr, "ERROR: it does not hold that %s\n", condition);
  std::abort();
}

bool isRefusal(const std::exception& failure) {
  return dynamic_cast<const util::assertion_failure*>(&failure) ||
         dynamic_cast<const klvutil::parse_error*>(&failure) || typeid(failure) == typeid(std::runtime_error);
}

void touch(const std::uint8_t* data, std::uint64_t size) {
  if (size == 0) return;
  [[maybe_unused]] const volatile int sum = data[0] + data[size - 1];
}

}  // namespace qorm::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  qorm::fuzz::Input input({reinterpret_cast<const char*>(data), size});
  qorm::fuzz::run(input);
  return 0;
}
