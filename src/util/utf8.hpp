#pragma once

#include <string>

namespace qorm::util {

/// @throws std::exception if `text` holds something that is no Unicode character.
std::string to_utf8(const std::wstring& text);

}  // namespace qorm::util
