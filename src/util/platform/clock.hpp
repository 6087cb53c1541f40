#pragma once

#include <ctime>

namespace qorm::util::platform {

/// The system clock's time, broken down in UTC.
std::tm utcNow();

}  // namespace qorm::util::platform
