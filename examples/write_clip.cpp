// write_clip OUT.mxf [FRAMES]
//
// Writes colour bars and a tone as 10-bit uncompressed 625-line video with Broadcast Wave sound.

#include <charconv>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <iostream>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <qorm/qorm.hpp>

#include "files.hpp"

namespace {

struct Essence : qorm::QormSourceBuffer {
  const std::uint8_t* getData() const override { return bytes.data(); }
  std::uint64_t getSize() const override { return bytes.size(); }

  void appendLittleEndian(std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> 8 * i));
  }

  std::vector<std::uint8_t> bytes;
};

/// 608 stored lines of 720 pixels. Four words, of three samples each, hold six pixels.
std::shared_ptr<Essence> makeColourBars() {
  constexpr std::uint32_t bars[][3] = {{940, 512, 512}, {646, 176, 567}, {525, 625, 176}, {450, 289, 231},
                                       {335, 735, 793}, {260, 399, 848}, {139, 848, 457}, {64, 512, 512}};
  auto picture = std::make_shared<Essence>();
  for (int line = 0; line < 608; ++line) {
    for (int x = 0; x < 720; x += 6) {
      const auto& [y, cb, cr] = bars[x / 90];
      picture->appendLittleEndian(cb | y << 10 | cr << 20, 4);
      picture->appendLittleEndian(y | cb << 10 | y << 20, 4);
      picture->appendLittleEndian(cr | y << 10 | cb << 20, 4);
      picture->appendLittleEndian(y | cr << 10 | y << 20, 4);
    }
  }
  return picture;
}

/// One frame of 1 kHz at -18 dBFS, in 24 bits at 48 kHz.
std::shared_ptr<Essence> makeTone() {
  auto sound = std::make_shared<Essence>();
  for (int i = 0; i < 1920; ++i) {
    const auto sample = std::lround(std::sin(2 * std::numbers::pi * i / 48) * (1 << 20));
    sound->appendLittleEndian(static_cast<std::uint32_t>(sample), 3);
  }
  return sound;
}

std::shared_ptr<qorm::QormMasterMetadata> describeClip(std::int64_t frames) {
  auto clip = std::make_shared<qorm::QormDefaultMetadata>();
  clip->identification = {L"Qorm", L"write_clip", {1, 0, 0, 0, 1}, L"1.0", qorm::MXFUID()};
  clip->materialPackageUID = qorm::UMID();
  clip->sourcePackageUID = qorm::UMID();
  clip->indexSID = 1;
  clip->bodySID = 2;

  clip->essenceFormat = qorm::makeEssenceFormat(qorm::QormPictureFormat::Uncompressed, qorm::QormSoundFormat::BWF);
  clip->editRate = {25, 1};
  clip->duration = frames;
  clip->startTimecode = std::int64_t{10} * 60 * 60 * 25;

  clip->sampledSize = {720, 288};  // one field
  clip->aspectRatio = {4, 3};
  clip->subsampling = {2, 1};
  clip->componentDepth = 10;

  clip->audioChannelCount = 2;  // two mono tracks
  clip->quantizationBits = 24;
  return clip;
}

class BarsAndTone : public qorm::QormSource {
 public:
  explicit BarsAndTone(std::int64_t frames) : frames_(frames) {}

  std::shared_ptr<qorm::QormMasterMetadata> getMasterMetadata() override { return describeClip(frames_); }
  bool isCBE() override { return true; }
  bool nextEditUnit() override { return written_++ < frames_; }
  Buffer getPictureBuffer(qorm::QormEssenceFormat, std::uint32_t) override { return bars_; }
  Buffer getSoundBuffer(qorm::QormEssenceFormat, std::uint32_t) override { return tone_; }

 private:
  std::int64_t frames_;
  std::int64_t written_ = 0;
  Buffer bars_ = makeColourBars();
  Buffer tone_ = makeTone();
};

std::int32_t parseFrames(std::string_view text) {
  std::int32_t frames = 0;
  const auto* end = text.data() + text.size();
  if (std::from_chars(text.data(), end, frames).ptr != end || frames < 1) {
    throw std::invalid_argument("FRAMES must be a positive number");
  }
  return frames;
}

void writeClip(const std::string& path, std::int64_t frames) {
  qorm::file_sink file;
  try {
    file.open(path, std::ios::out);
    const auto stream = std::make_shared<boost::iostreams::stream<qorm::file_sink>>(file);
    // Lets the device's failure, as of a full disk, through the writer, which would say only "successful write()".
    stream->exceptions(std::ios::badbit);
    const auto writer = qorm::createQormWriter(stream);
    qorm::createQormDriver(std::make_shared<BarsAndTone>(frames))->drive(writer);
    file.close();
  } catch (const std::ios_base::failure& failure) {
    refuseFile(path, failure);
  }
}

}  // namespace

int main(int argc, char* argv[]) try {
  // A write past a limit on the size of files then fails with EFBIG, and is told, where the signal would end the
  // program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc != 2 && argc != 3) throw std::invalid_argument("usage: write_clip OUT.mxf [FRAMES]");
  writeClip(argv[1], argc == 3 ? parseFrames(argv[2]) : 50);
} catch (const std::exception& failure) {
  std::cerr << "write_clip: " << failure.what() << '\n';
  return 2;
}
