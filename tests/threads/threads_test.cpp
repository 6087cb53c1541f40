// Threads that each use objects of their own. `./dev test tsan` runs this under ThreadSanitizer.

#include <future>
#include <latch>

#include <qorm/qorm.hpp>

#include "support/clips.hpp"
#include "support/error_recorder.hpp"
#include "support/essence.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

struct DurationKeeper : NonRealTimeMetadataHandler {
  void nonRealTimeMetadata(const NonRealTimeMetadata& record) override {
    duration = record.masterMetadata->getDuration();
  }

  // Stays 0 if the handler is never called, which the comparison with a record of ten edit units
  // reveals.
  std::int64_t duration = 0;
};

// Takes one clip through the library: write it, read it back with standard validation, add AS-11
// metadata and rewrite the header in the same stream, then code the metadata as a document and
// parse that again. Each step uses the result of the one before.
void writeValidateAndRewrite(const std::shared_ptr<FrameSource>& source) {
  const auto stream = streamOf(driven(source));
  Recording read;
  const auto errors = std::make_shared<ErrorRecorder>();
  const auto reader = read.attachTo(createQormReader(stream, QormValidationMode::STANDARD));
  reader->setErrorHandler(errors);
  reader->read();
  EXPECT_THAT(errors->reports, testing::IsEmpty());

  const auto preface = read.metadata.kept.preface();
  appendQormAS11Metadata(preface, std::make_shared<QormDefaultAS11Metadata>());
  // Reading to the end can leave the end and fail flags set, and with the fail flag the stream
  // would refuse further work.
  stream->clear();
  const auto rewriter = learnedRewriter(stream);
  rewriter->selectMetadataPartition(0, false);
  rewriter->getMetadataHandler()->startMetadata();
  rewriter->getMetadataHandler()->model({preface});
  rewriter->getMetadataHandler()->endMetadata();

  NonRealTimeMetadata document;
  document.masterMetadata = createQormMasterMetadata(preface);
  const auto parsed = std::make_shared<DurationKeeper>();
  // The coder passes its output straight to the parser, which reports to `parsed`.
  createNonRealTimeMetadataCoder(createNonRealTimeMetadataParser(parsed))->nonRealTimeMetadata(document);
  EXPECT_EQ(parsed->duration, source->record->duration);
}

void codeAcquisitionMetadata() {
  const auto items = createMXFAcquisitionMetadataModelCoder()->code({CameraUnitMetadata::create()});
  EXPECT_EQ(createMXFAcquisitionMetadataModelParser()->parse(items).size(), 1U);
}

// Each call opens the file anew, so threads share the path but no stream. The 5 is the frame count
// given to ffmpeg.
void readMP4(const std::filesystem::path& path) {
  Recording read;
  read.attachTo(createQormMP4RandomReader(openFile(path)))->readMetadata(0);
  EXPECT_EQ(createQormMasterMetadata(read.metadata.kept.preface())->getDuration(), 5);
}

TEST(Threads, DoNotDisturbEachOther) {
  // Made before any thread starts, so the threads only read it.
  const auto mp4 = clip("brief.mp4", "-f lavfi -i testsrc2=s=1280x720:r=25 -frames:v 5 -c:v libx264 -preset ultrafast");
  // Each format occurs twice, so that equal as well as different code paths run side by side.
  const std::vector formats{QormPictureFormat::AVC, QormPictureFormat::AVC, QormPictureFormat::HEVC,
                            QormPictureFormat::HEVC};
  std::vector<std::shared_ptr<FrameSource>> sources;
  for (const auto format : formats) sources.push_back(sourceFor(wellFilledRecord(format)));

  // All start at once, so that they meet in whatever the library sets up on first use.
  std::latch ready(std::ssize(sources));
  std::vector<std::future<void>> threads;
  for (const auto& source : sources) {
    // The async policy is required: a deferred task would run only in get() and wait at the latch
    // for others that have not started. The captured references stay valid because `sources` no
    // longer changes and all tasks are joined below.
    threads.push_back(std::async(std::launch::async, [&] {
      ready.arrive_and_wait();
      writeValidateAndRewrite(source);
      codeAcquisitionMetadata();
      readMP4(mp4);
    }));
  }
  // Waits for the thread and rethrows what it threw, so an exception fails the test.
  for (auto& thread : threads) thread.get();
}

}  // namespace
}  // namespace qorm::test
