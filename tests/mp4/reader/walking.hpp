#pragma once

// What the tests of the walk share: a walk of a movie built by hand, what it gives, and the entries and parameter sets
// that they build.

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "movies.hpp"
#include "mp4/reader/walk.hpp"
#include "mxf/dm/packages.hpp"
#include "product/driver/bitstream/syntax_writer.hpp"

namespace qorm::test::mp4 {

inline MP4FileContents walk(const std::string& file, ErrorHandler* errors = nullptr) {
  std::istringstream stream(file);
  InputLocator locator;
  return walkMP4File(stream, errors, locator);
}

inline std::string movie(const std::vector<Track>& tracks) { return moov(traks(tracks)); }
inline QormDefaultMetadata recordOf(const std::string& file) { return *walk(file).masterMetadata; }

inline EssenceDescriptors descriptorsOf(const std::string& file) {
  return collectEssenceDescriptors(findFileSourcePackage(*walk(file).preface->getContentStorage()));
}

inline std::shared_ptr<MP4VideoSubDescriptor> subDescriptorOf(const std::string& file) {
  return findMP4SubDescriptor(*walk(file).preface);
}

/// Main 10, high tier, level 5.1; `siblings` follow the "hvcC" box.
inline std::string hevcEntry(const std::vector<std::string>& arrays, std::size_t missingArrays = 0,
                             std::uint16_t width = 320, std::uint16_t height = 240, const std::string& siblings = {}) {
  auto hvcC = u8(1) + u8(0x22) + u32(0) + u8(0xB0) + zeros(5) + u8(153) + u16(0xF000) + u32(0xFCFDFAFA) + u16(0) +
              u8(0x0C) + u8(arrays.size() + missingArrays);
  for (const auto& array : arrays) hvcC += array;
  return visualEntry("hvc1", box("hvcC", hvcC) + siblings, width, height);
}

/// A sequence parameter set of 320 x 240 pictures, NAL unit header first. The profiles from 100 on tell the chroma
/// format and the depth of both components, as 8 + `depthMinus8`. `frameCoding` gives frame_mbs_only_flag and, where
/// that is 0, mb_adaptive_frame_field_flag.
inline std::string sequenceParameterSet(std::uint8_t profile, std::uint32_t chromaFormat, std::uint32_t depthMinus8,
                                        const std::string& frameCoding = "1") {
  auto syntax = "0 11 00111" + field("u8", profile) + "u8=0 u8=13 ue=0";
  if (profile >= 100) {
    syntax += field("ue", chromaFormat) + (chromaFormat == 3 ? "0" : "") + field("ue", depthMinus8) +
              field("ue", depthMinus8) + "0 0";
  }
  // Frame numbers of 4 bits, picture order by them, one reference frame, 20 x 15 macroblocks of frames or 20 x 15
  // pairs of them with `frameCoding`, no VUI.
  return textOf(payload(syntax + " ue=0 ue=2 ue=1 0 ue=19 ue=14 " + frameCoding + " 1 0 0"));
}

}  // namespace qorm::test::mp4
