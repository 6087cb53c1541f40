#pragma once

// Bytes that are inserted or removed blindly break the lengths around them, and reading stops there. These mutators
// also change one element of the content and correct those lengths. They have the contract of
// `LLVMFuzzerCustomMutator`.

#include <cstddef>
#include <cstdint>

namespace qorm::fuzz {

/// A fill item that follows the change takes up the difference, so that offsets stay true.
std::size_t mutateKLV(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

std::size_t mutateBoxes(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace qorm::fuzz
