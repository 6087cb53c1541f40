#pragma once

#include <cstdint>
#include <span>

namespace qorm::util::platform {

/// Fills up to 256 bytes from the system's random source; false if it has none. No generator state is kept in the
/// process, so a forked child never repeats its parent.
bool fillRandom(std::span<std::uint8_t> bytes);

}  // namespace qorm::util::platform
