/*
 * Reads the clock through `gmtime_r`, which fills a local value, so threads share no buffer.
 */
#include "util/platform/clock.hpp"

namespace qorm::util::platform {

std::tm utcNow() {
  const auto now = std::time(nullptr);
  std::tm calendar{};
  gmtime_r(&now, &calendar);
  return calendar;
}

}  // namespace qorm::util::platform
