#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <qorm/util/assertion.hpp>

namespace qorm::test {

/// The condition that `action` breaks, or "" if it breaks none.
template <class Action>
std::string brokenCondition(Action&& action) {
  try {
    action();
  } catch (const util::assertion_failure& failure) {
    return std::string(failure.what()).substr(std::string_view("assertion failure: ").size());
  }
  return "";
}

/// The message of the `Exception` that `action` throws, or "" if it throws none.
template <class Exception, class Action>
std::string thrownMessage(Action&& action) {
  try {
    action();
  } catch (const Exception& exception) {
    return exception.what();
  }
  return "";
}

/// The bytes that pairs of hexadecimal digits spell; spaces and points between pairs are ignored.
inline std::vector<std::uint8_t> fromHex(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' || text[i] == '.') continue;
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(std::string(text.substr(i++, 2)), nullptr, 16)));
  }
  return bytes;
}

/// Streams and recorders hold bytes as text.
inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

}  // namespace qorm::test
