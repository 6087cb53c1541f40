#pragma once

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/expect.hpp"

namespace qorm::test {

using Bytes = std::vector<std::uint8_t>;

/// The bits of syntax elements written apart by spaces: "0110" stands for itself, "u8=77" is 77 in eight bits, "ue=3"
/// and "se=-2" are Exp-Golomb codes, and "*4" after any of them repeats it.
inline std::string bitsOf(const std::string& syntax) {
  const auto binary = [](std::uint64_t value, std::uint64_t width) {
    std::string digits;
    while (width-- > 0) digits += value >> width & 1 ? '1' : '0';
    return digits;
  };
  const auto golomb = [&](std::int64_t value) {
    const auto code = static_cast<std::uint64_t>(value) + 1;
    return std::string(std::bit_width(code) - 1, '0') + binary(code, std::bit_width(code));
  };
  std::string bits;
  std::istringstream elements(syntax);
  for (std::string element; elements >> element;) {
    const auto star = element.find('*');
    auto code = element.substr(0, star);
    if (const auto equals = code.find('='); equals != std::string::npos) {
      const std::int64_t value = std::stoll(code.substr(equals + 1));
      code = code.starts_with("ue")   ? golomb(value)
             : code.starts_with("se") ? golomb(value > 0 ? 2 * value - 1 : -2 * value)
                                      : binary(static_cast<std::uint64_t>(value), std::stoul(code.substr(1)));
    }
    for (auto times = star == std::string::npos ? 1 : std::stoi(element.substr(star + 1)); times > 0; --times)
      bits += code;
  }
  return bits;
}

/// Those bits with a stop bit, alignment and emulation prevention.
inline Bytes payload(const std::string& syntax) {
  auto bits = bitsOf(syntax) + '1';
  bits.resize((bits.size() + 7) / 8 * 8, '0');
  Bytes bytes;
  for (std::size_t i = 0; i < bits.size(); i += 8) {
    const auto byte = static_cast<std::uint8_t>(std::stoi(bits.substr(i, 8), nullptr, 2));
    if (byte <= 3 && bytes.size() >= 2 && bytes.back() == 0 && bytes[bytes.size() - 2] == 0) bytes.push_back(3);
    bytes.push_back(byte);
  }
  return bytes;
}

/// A byte stream of NAL units, each given with its header.
inline Bytes annexB(const std::vector<std::string>& units) {
  Bytes stream;
  for (const auto& unit : units) {
    stream.insert(stream.end(), {0, 0, 1});
    for (const auto byte : payload(unit)) stream.push_back(byte);
  }
  return stream;
}

inline std::string field(const std::string& descriptor, std::int64_t value) {
  return " " + descriptor + "=" + std::to_string(value) + " ";
}

template <class Parser>
auto parse(Parser&& parser, const Bytes& element) {
  return parser.parse(element.data(), element.data() + element.size());
}

/// The record that `parseRecord` makes of `syntax`, which it must read to the last bit.
template <class Record, class Reader>
Record parsed(void (*parseRecord)(Record&, Reader&), const std::string& syntax) {
  const auto bytes = payload(syntax);
  Reader in(bytes.data(), bytes.data() + bytes.size());
  Record record;
  parseRecord(record, in);
  EXPECT_LE(in.bits_remaining(), 8u);
  return record;
}

/// An element and the condition that it breaks, if any.
struct Refusal {
  Bytes element;
  std::string condition;
};

template <class Action>
void expectRefusals(Action action, const std::vector<Refusal>& cases) {
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const auto& element = cases[i].element;
    EXPECT_EQ(brokenCondition([&] { action(element.data(), element.data() + element.size()); }), cases[i].condition)
        << "case " << i;
  }
}

}  // namespace qorm::test
