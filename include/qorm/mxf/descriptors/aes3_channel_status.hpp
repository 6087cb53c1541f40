#pragma once

#include <array>
#include <cstdint>

#include <qorm/util/value_coding.hpp>

namespace qorm {

/// The channel-status block of one AES3 channel, in transmission order.
struct AES3ChannelStatusData {
  using Array = std::array<std::uint8_t, 24>;

  // Flags of byte 0.
  static constexpr std::uint8_t professionalUse = 0x01;
  static constexpr std::uint8_t nonAudio = 0x02;

  bool operator==(const AES3ChannelStatusData&) const = default;

  Array bytes{professionalUse};
};

template <>
struct util::ValueCoder<AES3ChannelStatusData> {
  static constexpr std::size_t size = 24;
  static AES3ChannelStatusData read(ByteReader& in) { return {in.read<AES3ChannelStatusData::Array>()}; }
  static void write(Bytes& out, const AES3ChannelStatusData& status) { append(out, status.bytes); }
};

}  // namespace qorm
