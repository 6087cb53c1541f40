#pragma once

#include <array>
#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// One component of a pixel (SMPTE ST 377-1).
struct RGBAComponent {
  std::uint8_t code = 0;  ///< A character such as 'R', or 0 where the layout ends.
  std::uint8_t size = 0;  ///< In bits.

  bool operator==(const RGBAComponent&) const = default;
};

/// The components of a pixel, in the order in which they are stored.
struct RGBALayout {
  std::array<RGBAComponent, 8> components{};

  bool operator==(const RGBALayout&) const = default;
};

template <>
struct util::ValueCoder<RGBALayout> {
  static constexpr std::size_t size = 16;
  static RGBALayout read(ByteReader& in) {
    RGBALayout layout;
    for (auto& component : layout.components) component = {in.read<std::uint8_t>(), in.read<std::uint8_t>()};
    return layout;
  }
  static void write(Bytes& out, const RGBALayout& layout) {
    for (const auto& component : layout.components) externalize_all(out, component.code, component.size);
  }
};

}  // namespace qorm
