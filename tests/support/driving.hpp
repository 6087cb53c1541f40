#pragma once

// Whole files from a record and some frames. It needs only the public headers, and no test framework.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <qorm/product/api/package_metadata.hpp>
#include <qorm/product/api/writer.hpp>
#include <qorm/product/driver/driver.hpp>

namespace qorm::test {

using Frames = std::vector<util::Bytes>;

/// Bytes that it does not own.
class SpanBuffer : public QormSourceBuffer {
 public:
  explicit SpanBuffer(util::ByteSpan bytes) : bytes_(bytes) {}

  const std::uint8_t* getData() const override { return bytes_.data(); }
  std::uint64_t getSize() const override { return bytes_.size(); }

 private:
  util::ByteSpan bytes_;
};

inline QormSource::Buffer bufferOf(util::ByteSpan bytes) { return std::make_shared<SpanBuffer>(bytes); }

/// Bytes in no short period, which differ with `seed`.
inline util::Bytes noise(std::size_t size, std::uint32_t seed = 0) {
  util::Bytes bytes(size);
  for (auto *byte = bytes.data(), *end = byte + size; byte != end; ++byte) {
    seed = seed * 1'664'525 + 1'013'904'223;
    *byte = static_cast<std::uint8_t>(seed >> 24);
  }
  return bytes;
}

/// Gives its frames in turn, over and over, with noise for the record's 48 kHz sound and its ANC data.
class FrameSource : public QormSource {
 public:
  /// It has as many edit units as the record's duration, or as frames if that is unknown.
  FrameSource(std::shared_ptr<QormDefaultMetadata> clip, Frames pictures)
      : record(std::move(clip)),
        frames(std::move(pictures)),
        editUnits(record->duration >= 0 ? record->duration : std::ssize(frames)),
        cbe(record->maxGOP == 1) {
    // The proxy system item of uncompressed pictures carries none.
    if (getPictureFormat(record->essenceFormat) != QormPictureFormat::Uncompressed) {
      packageMetadata = createQormPackageMetadata(record->sourcePackageUID, {});
    }
  }

  util::ByteSpan picture(std::int64_t editUnit) const {
    return frames[static_cast<std::size_t>(editUnit) % frames.size()];
  }

  /// Valid until the next call.
  util::ByteSpan sound(std::int64_t editUnit, std::uint32_t track) {
    const auto samplesBefore = [&](std::int64_t n) {
      return static_cast<std::size_t>(n * 48000 * record->editRate.denominator / record->editRate.numerator);
    };
    const auto samples = samplesBefore(editUnit + 1) - samplesBefore(editUnit);
    const auto slice = [&](std::size_t size) {
      const auto offset = (static_cast<std::size_t>(editUnit) * 16 + track) % 1024;
      if (noise_.size() < size + 1024) noise_ = noise(size + 1024);
      return util::ByteSpan(noise_).subspan(offset, size);
    };
    if (record->essenceFormat != QormEssenceFormats::d10) {
      return slice(samples * ((record->quantizationBits + 7) / 8) *
                   std::max(record->getAudioTrackChannelCount(track), 1U));
    }
    const auto validChannels = (1U << record->audioChannelCount) - 1;
    d10Sound_ = {0, static_cast<std::uint8_t>(samples), static_cast<std::uint8_t>(samples >> 8),
                 static_cast<std::uint8_t>(validChannels)};
    util::append(d10Sound_, slice(32 * samples));
    return d10Sound_;
  }

  std::shared_ptr<QormMasterMetadata> getMasterMetadata() override { return record; }
  std::shared_ptr<MXFUIDGenerator> getUIDGenerator() override { return generator; }
  bool isSegmented() override { return segmented; }
  bool isCBE() override { return cbe; }
  bool nextEditUnit() override { return ++current < editUnits; }
  MXFGCLocalItems getPackageMetadata() override { return packageMetadata; }
  Buffer getCompoundBuffer() override { return bufferOf(picture(current)); }
  Buffer getPictureBuffer(QormEssenceFormat, std::uint32_t) override { return bufferOf(picture(current)); }
  Buffer getSoundBuffer(QormEssenceFormat, std::uint32_t track) override { return bufferOf(sound(current, track)); }
  Buffer getDataBuffer() override { return bufferOf(ancData); }

  std::shared_ptr<QormDefaultMetadata> record;
  Frames frames;
  std::int64_t editUnits;
  bool cbe;
  bool segmented = false;
  std::shared_ptr<MXFUIDGenerator> generator;
  util::Bytes ancData = noise(100);
  MXFGCLocalItems packageMetadata;  ///< The source package's UMID, in every edit unit.
  std::int64_t current = -1;

 private:
  util::Bytes noise_;
  util::Bytes d10Sound_;
};

/// Writes the source's file from its first edit unit; a null `configuration` is the default one.
inline void drive(const std::shared_ptr<FrameSource>& source, std::shared_ptr<QormWriter> writer,
                  std::shared_ptr<QormDriverConfiguration> configuration = nullptr) {
  source->current = -1;
  createQormDriver(source, std::move(configuration))->drive(std::move(writer));
}

/// The bytes of that file.
inline std::string driven(const std::shared_ptr<FrameSource>& source,
                          std::shared_ptr<QormDriverConfiguration> configuration = nullptr) {
  const auto stream = std::make_shared<std::ostringstream>();
  drive(source, createQormWriter(stream), std::move(configuration));
  return std::move(*stream).str();
}

}  // namespace qorm::test
