/*
 * Stores parameter sets as a 32-bit entry count, then for each entry a type byte, a completeness
 * flag, a 32-bit set count and the sets; read and write must keep the same order.
 */
#include <qorm/mxf/descriptors/mp4_video.hpp>

namespace qorm {

MP4ParameterSets util::ValueCoder<MP4ParameterSets>::read(ByteReader& in) {
  MP4ParameterSets entries;
  for (auto entriesLeft = in.read<std::uint32_t>(); entriesLeft > 0; --entriesLeft) {
    auto& entry = entries[in.read<std::uint8_t>()];
    // If a type occurs twice, the later entry replaces the earlier.
    entry = {.complete = in.read<bool>(), .sets = {}};
    for (auto setsLeft = in.read<std::uint32_t>(); setsLeft > 0; --setsLeft) entry.sets.push_back(in.read<Bytes>());
  }
  return entries;
}

void util::ValueCoder<MP4ParameterSets>::write(Bytes& out, const MP4ParameterSets& entries) {
  externalize(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [type, entry] : entries) {
    externalize_all(out, type, entry.complete, static_cast<std::uint32_t>(entry.sets.size()));
    for (const auto& set : entry.sets) externalize(out, set);
  }
}

}  // namespace qorm
