/*
 * Fills a span through `getentropy`, which fails for more than 256 bytes.
 */
#include "util/platform/entropy.hpp"

#include <sys/random.h>

namespace qorm::util::platform {

bool fillRandom(std::span<std::uint8_t> bytes) { return getentropy(bytes.data(), bytes.size()) == 0; }

}  // namespace qorm::util::platform
