/*
 * Reads the start values of a palette predictor, one list per colour component, using the sample
 * depth of the component as the field width.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "product/driver/bitstream/hevc/parser.hpp"

namespace qorm {

/// The initializers of a screen-content palette predictor, by colour component, then entry.
using PalettePredictor = std::vector<std::vector<std::uint16_t>>;

inline PalettePredictor parsePalettePredictor(HEVCParser::Reader& in, std::uint32_t entries, bool lumaOnly,
                                              std::uint8_t lumaDepthMinus8, std::uint8_t chromaDepthMinus8) {
  PalettePredictor predictor(lumaOnly ? 1 : 3);
  for (std::size_t component = 0; component < predictor.size(); ++component) {
    // Depths are coded as offsets from 8, so a 2 makes each entry 10 bits wide.
    const unsigned depth = (component == 0 ? lumaDepthMinus8 : chromaDepthMinus8) + 8U;
    predictor[component].resize(in.checkedCount(entries));
    for (auto& initializer : predictor[component]) in.u(depth, initializer);
  }
  return predictor;
}

}  // namespace qorm
