/*
 * Converts the value of a random index pack from and to a list of entries. Both directions use the
 * same calculation of the overall length that closes the value, which depends on the entry count
 * and on the form of the length field.
 */
#include "mxf/structure/random_index.hpp"

#include "klv/coding.hpp"

namespace qorm {
namespace {

constexpr std::size_t entrySize = 12;
constexpr std::size_t overallLengthSize = 4;

std::uint64_t overallLength(std::size_t entryCount, std::uint8_t berLengthForm) {
  // Two entries make a value of 2 * 12 + 4 = 28 bytes.
  return getElementSize(entryCount * entrySize + overallLengthSize, berLengthForm);
}

}  // namespace

std::vector<MXFRandomIndexEntry> readRandomIndexEntries(util::ByteSpan value, std::uint8_t berLengthForm) {
  // A value of 28 bytes leaves 4 and holds two entries; an empty value leaves 0 and fails. Four
  // bytes alone pass as an empty list.
  util::assert_true(value.size() % entrySize == overallLengthSize, "valid RIP external length");
  util::ByteReader in(value);
  std::vector<MXFRandomIndexEntry> entries(value.size() / entrySize);
  // A braced list is evaluated from left to right, so the four-byte number is read before the
  // eight-byte one.
  for (auto& entry : entries) entry = {in.read<std::uint32_t>(), in.read<std::uint64_t>()};
  util::assert_true(berLengthForm == 0 || in.read<std::uint32_t>() == overallLength(entries.size(), berLengthForm),
                    "correct RIP overall length");
  return entries;
}

void util::externalize(Bytes& out, const std::vector<MXFRandomIndexEntry>& entries, std::uint8_t berLengthForm,
                       bool clear) {
  if (clear) out.clear();
  const auto length = static_cast<std::uint32_t>(overallLength(entries.size(), berLengthForm));
  for (const auto& entry : entries) externalize_all(out, entry.bodySID, entry.byteOffset);
  externalize(out, length);
}

}  // namespace qorm
