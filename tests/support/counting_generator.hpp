#pragma once

#include <cstdint>

#include <qorm/util/uid.hpp>

namespace qorm::test {

/// UIDs whose first byte counts from 1; the others are zero.
struct CountingGenerator : MXFUIDGenerator {
  MXFUID generate() override { return MXFUID({++count}); }
  std::uint8_t count = 0;
};

}  // namespace qorm::test
