/*
 * Encodes each wchar_t as one code point, so a surrogate pair is refused, not joined.
 */
#include "util/utf8.hpp"

#include <cstdint>
#include <iterator>

#include <utf8.h>

namespace qorm::util {

std::string to_utf8(const std::wstring& text) {
  std::string bytes;
  for (const auto character : text) utf8::append(static_cast<std::uint32_t>(character), std::back_inserter(bytes));
  return bytes;
}

}  // namespace qorm::util
