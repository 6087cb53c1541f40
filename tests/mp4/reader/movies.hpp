#pragma once

// Small MP4 files and realtime-metadata samples, built by hand.

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include <qorm/mxf/descriptors/mp4_video.hpp>
#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

#include "support/model_recorder.hpp"
#include "support/mp4_boxes.hpp"
#include "support/watched_stream.hpp"

namespace qorm::test::mp4 {

inline util::Bytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

inline const std::string setKey = u32(0x060E2B34) + "set key tail";

inline std::string realtimeTag(std::uint16_t tag, const std::string& value) {
  return u16(tag) + u16(value.size()) + value;
}

/// The LTC of 01:02:`seconds`; `rest` is its last seven bytes.
inline std::string ltc(std::uint16_t frame, std::uint16_t rate, std::uint8_t flags = 0, std::uint32_t seconds = 3,
                       const std::string& rest = zeros(7)) {
  return realtimeTag(0xF001, u8(flags) + u8(1) + u8(2) + u8(seconds) + u16(frame) + u16(rate) + u8(0) + rest);
}

inline std::string realtimeSample(const std::string& tags, const std::string& sets = {}, std::size_t extra = 0) {
  return u16(8 + tags.size()) + u16(0) + u16(sets.size()) + u16(extra) + tags + sets + zeros(extra);
}

/// Level 4, lengths of two bytes, and the parameter sets `sps` and "pps"; `siblings` follow the "avcC" box.
inline std::string avcEntry(std::uint8_t profile = 77, const std::string& extension = {}, std::uint16_t width = 1920,
                            std::uint16_t height = 1080, const std::string& siblings = {},
                            const std::string& sps = "sps") {
  const auto avcC = u8(1) + u8(profile) + u8(0) + u8(40) + u8(0xFD) + u8(0xE1) + nalUnit(sps) + u8(1) + nalUnit("pps");
  return visualEntry("avc1", box("avcC", avcC + extension) + siblings, width, height);
}

/// A track of two samples.
inline Track trackOf(const std::string& handler, const std::vector<std::string>& entries, std::uint32_t timescale,
                     std::uint32_t delta) {
  return {.handler = handler, .timescale = timescale, .entries = entries, .tables = oneChunk({1, 1}, delta, 8)};
}

inline Track videoTrack(const std::string& entry = avcEntry()) { return trackOf("vide", {entry}, 25000, 1000); }

inline std::string traks(const std::vector<Track>& tracks) {
  std::string boxes;
  for (std::uint32_t id = 0; auto track : tracks) {
    track.id = ++id;
    boxes += trak(track);
  }
  return boxes;
}

inline std::string xmlBox(const std::string& text) { return fullBox("meta", fullBox("xml ", text)); }

/// A profile box with one video entry. `pixelAspect` has the horizontal factor in its high half.
inline std::string videoProfile(std::uint32_t kilobitRate, std::uint32_t pixelAspect) {
  return makerBox("PROF", words({0, 1}) + fullBox("VPRF", words({0, 0, 0, 0, 0, kilobitRate, 0, 0, 0, pixelAspect})));
}

/// A file without "ftyp" whose timed-metadata track has `samples`, from byte 8 on.
inline std::string withSamples(const std::vector<std::string>& samples, const Track& video = videoTrack()) {
  std::string data;
  std::vector<std::uint32_t> sizes;
  for (const auto& sample : samples) {
    data += sample;
    sizes.push_back(static_cast<std::uint32_t>(sample.size()));
  }
  return box("mdat", data) + moov(traks({video, {.handler = "meta", .tables = oneChunk(sizes, 40, 8)}}));
}

/// The last sub-descriptor of the picture, if it is that of MP4.
inline std::shared_ptr<MP4VideoSubDescriptor> findMP4SubDescriptor(Preface& preface) {
  const auto picture = findDescriptor<PictureDescriptor>(preface);
  if (!picture->hasGenericSubDescriptors()) return nullptr;
  const auto last = picture->getGenericSubDescriptorAt(picture->getGenericSubDescriptorCount() - 1);
  return std::dynamic_pointer_cast<MP4VideoSubDescriptor>(last);
}

struct DeviceFailure : std::exception {};

inline void failRead() { throw DeviceFailure(); }

}  // namespace qorm::test::mp4
