#pragma once

// What the examples share of files: naming the file, and the words of the system, where one cannot be used.

#include <filesystem>
#include <ios>
#include <stdexcept>
#include <string>
#include <string_view>

/// A folder opens as a file that cannot be read, which would say no more than "Is a directory".
inline void requireFile(const std::string& path) {
  if (std::filesystem::is_directory(path)) throw std::invalid_argument(path + " is a folder: name a file in it");
}

/// In a handler of what the file device threw: says what went wrong with `path` in the words of the system, which
/// the device's message holds between the call and the category ("bad open: No such file or directory: iostream
/// error").
[[noreturn]] inline void refuseFile(const std::string& path, const std::ios_base::failure& failure) {
  constexpr std::string_view call = "bad ";
  const auto category = ": " + failure.code().message();
  std::string_view reason = failure.what();
  if (const auto end = reason.find(": "); reason.starts_with(call) && end != reason.npos) reason.remove_prefix(end + 2);
  if (reason.ends_with(category)) reason.remove_suffix(category.size());
  throw std::runtime_error(path + ": " + std::string(reason));
}
