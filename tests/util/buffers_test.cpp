/*
 * Checks the limits of the in-memory streams and buffers: seeks to outside the bytes, empty input,
 * and growth without spare capacity.
 */
#include <limits>

#include "support/expect.hpp"
#include "util/byte_buffer.hpp"
#include "util/vector_stream.hpp"

namespace qorm {
namespace {

TEST(VectorStream, SeeksOnlyWithinItsBytes) {
  const util::Bytes bytes{1, 2, 3};
  util::vector_istream in(bytes);
  EXPECT_EQ(in.seekg(-1, std::ios::end).get(), 3);
  EXPECT_TRUE(in.seekg(3));
  // From position 3 these lead to 4, to -1, and to a sum that overflows.
  for (const auto offset : {std::streamoff{1}, std::streamoff{-4}, std::numeric_limits<std::streamoff>::max()}) {
    EXPECT_FALSE(in.seekg(offset, std::ios::cur));
    // tellg() returns -1 while the fail flag is set.
    in.clear();
    EXPECT_EQ(in.tellg(), 3);
  }
  EXPECT_FALSE(util::vector_istream({}).seekg(0));
}

TEST(ByteBuffer, KeepsItsBytesAndGrowsExactly) {
  const util::Bytes bytes{1, 2, 3};
  const auto* first = bytes.data();
  util::byte_buffer buffer;
  buffer.append(nullptr, nullptr);
  buffer.assign(first, first + 3);
  buffer.append(first, first + 1);
  EXPECT_EQ(util::Bytes(buffer.data(), buffer.data() + buffer.size()), (util::Bytes{1, 2, 3, 1}));
  // Exactly 3 + 1, with no room reserved ahead.
  EXPECT_EQ(buffer.capacity(), 4U);
  EXPECT_EQ(test::brokenCondition([&] { buffer.append(first + 1, first); }), "valid range to append");
}

}  // namespace
}  // namespace qorm
