#pragma once

#include <string>

#include "client.hpp"

namespace qorm::test::mp4 {

/// Everything that the library says about a file, from a call of each of its getters.
std::string survey(Client& file);

}  // namespace qorm::test::mp4
