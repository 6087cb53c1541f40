/*
 * Times the library's writer against a bare loop of write calls on the same pictures and sound.
 * Each case makes its source once, then hands two passes to the comparison, one for each way of
 * writing, and both write to a new scratch file. The pictures are held in memory once and repeated
 * by count.
 */
#include <fcntl.h>
#include <unistd.h>

#include "measuring.hpp"
#include "support/driving.hpp"
#include "support/elementary_streams.hpp"
#include "support/records.hpp"

namespace qorm::bench {
namespace {

using Source = std::shared_ptr<test::FrameSource>;

/// Repeats the pictures of `stream` until they make a gigabyte, with two sound tracks.
Source gigabyteOf(const std::shared_ptr<QormDefaultMetadata>& record, const std::filesystem::path& stream) {
  auto pictures = test::accessUnits(stream);
  // The division rounds down, so one more repeat takes the total past a gigabyte: a stream of
  // 150,000,000 bytes gives 6 + 1 = 7, or 1,050,000,000 bytes.
  const auto repeats = 1'000'000'000 / std::filesystem::file_size(stream) + 1;
  record->duration = static_cast<std::int64_t>(repeats * pictures.size());
  return std::make_shared<test::FrameSource>(record, std::move(pictures));
}

Source avcLongGOP() {
  const auto record = test::wellFilledRecord(QormPictureFormat::AVC);
  record->sampledSize = {1920, 1080};
  // AVC codes whole macroblocks of 16 lines, and 1080 is not a multiple of 16, so 1088 lines are
  // stored.
  record->storedSize = {1920, 1088};
  record->profileAndLevel = 0x6429;
  record->bitRate = 50'000'000;
  return gigabyteOf(record, test::videoStream("pictures.h264", "1920x1080", 24,
                                              "-vf noise=alls=20:allf=t -pix_fmt yuv420p -c:v libx264 -preset veryfast "
                                              "-b:v 50M -maxrate 50M -bufsize 25M -g 12 -bf 2"));
}

Source vc3() {
  const auto record = test::wellFilledRecord(QormPictureFormat::VC3);
  record->profileAndLevel = 1237;
  return gigabyteOf(record, test::videoStream("pictures.dnxhd", "1920x1080", 10, "-pix_fmt yuv422p -b:v 120M"));
}

/// Only making the file counts, not removing it.
template <class Write>
Pass intoNewFile(Write write) {
  return [=] {
    const test::ScratchFile file("written.mxf");
    return milliseconds([&] { write(file.path()); });
  };
}

/// The same essence with nothing around it, in one call for each edit unit.
Pass plainWriteLoop(const Source& source) {
  auto units = source->frames;
  for (auto& unit : units) {
    // Every unit gets the sound of edit unit 0, joined in memory here so that the timed loop only
    // writes.
    for (const auto track : {0U, 1U}) util::append(unit, source->sound(0, track));
  }
  return intoNewFile([units, count = static_cast<std::size_t>(source->editUnits)](const std::filesystem::path& path) {
    const PlainFile file(path, O_WRONLY | O_CREAT);
    for (std::size_t i = 0; i < count; ++i) {
      // The index wraps to repeat the pictures: with 24 units, edit unit 24 writes unit 0 again.
      const auto& unit = units[i % units.size()];
      // A short write fails the check as an error does, since the count must equal the size of the
      // unit.
      util::assert_true(write(file.descriptor(), unit.data(), unit.size()) == std::ssize(unit), "all is written");
    }
  });
}

// Takes a function, not a source, so that registering a case does not yet encode its pictures.
Case driving(Source (*makeSource)()) {
  return [=](benchmark::State& state, Stream stream) {
    const auto source = makeSource();
    // Holds source and stream by reference, so its passes must run before this case returns.
    const auto drive = [&](const auto& path) { test::drive(source, createQormWriter(openToWrite(path, stream))); };
    compare(state, intoNewFile(drive), plainWriteLoop(source), {1.2, "ms; a plain write loop"});
  };
}

const bool added[] = {
    addCase("drive/avc", 9, driving(avcLongGOP)),
    addCase("drive/vc3", 9, driving(vc3)),
};

}  // namespace
}  // namespace qorm::bench
