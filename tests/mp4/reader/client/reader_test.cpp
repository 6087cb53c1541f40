/*
 * Exercises the random access MP4 reader on small streams, most of them built in memory, and
 * compares what its handlers receive with expected event strings, error reports and exceptions.
 * The first read walks the file structure, and later reads reuse that walk until initialize() is
 * called or a walk fails. Several tests lean on this order: an early read does the walk, so a
 * failure injected afterwards strikes only the step being tested.
 */
#include <fstream>

#include <boost/numeric/conversion/cast.hpp>

#include <qorm/mp4/reader/random_reader.hpp>
#include <qorm/product/metadata/metadata_model.hpp>

#include "../movies.hpp"
#include "support/error_recorder.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm::test::mp4 {
namespace {

using testing::ElementsAre;

// Reading this sample delivers its system and picture items but also reports one length form
// error, which is why error lists below contain an entry even when the read succeeds.
const std::string shortFormSample = realtimeSample(ltc(0, 25), setKey + u8(0));
// The empty middle sample still counts as an edit unit, so ranges over this file run from 0 to 3.
const std::string threeEditUnits = withSamples({shortFormSample, "", shortFormSample});

/// Holds on to its locator after the end of the stream.
struct ClingingErrorRecorder : ErrorRecorder {
  void endStream() override { ++streamsEnded; }
};

// The reader gets unowned pointers to the stream and to the recorders, so member order matters:
// the stream must exist before the reader is created, and the reader, declared last, is destroyed
// before either of them.
struct Opened : Recording {
  explicit Opened(const std::string& bytes)
      : stream(bytes), reader(attachTo(createQormMP4RandomReader(unowned<std::istream>(stream)))) {
    reader->setErrorHandler(unowned(errors));
  }

  WatchedStream stream;
  ClingingErrorRecorder errors;
  std::shared_ptr<QormRandomReader> reader;
};

TEST(MP4RandomReader, NeedsAStreamAndHasNoInitializingHandlers) {
  EXPECT_EQ(brokenCondition([] { createQormMP4RandomReader(nullptr); }), "stream is present");
  const auto reader = createQormMP4RandomReader(streamOf());
  const auto condition = "initializing handlers supported for MP4 reader";
  EXPECT_EQ(brokenCondition([&] { reader->getInitializingStructureHandler(); }), condition);
  EXPECT_EQ(brokenCondition([&] { reader->getInitializingIndexHandler(); }), condition);
}

TEST(MP4RandomReader, SaysWhyItCannotReadAStream) {
  const std::pair<std::shared_ptr<std::istream>, std::string> cases[] = {
      {std::make_shared<std::ifstream>("missing.mp4", std::ios::binary), "input stream is not good()"},
      {std::make_shared<UnseekableStream>(moov(traks({videoTrack()}))), "MP4 needs an input stream that can seek"},
  };
  for (const auto& [stream, message] : cases) {
    const auto reader = createQormMP4RandomReader(stream);
    ErrorRecorder errors;
    reader->setErrorHandler(unowned(errors));
    // Creating the reader on an unusable stream succeeds. The first read fails, and the same text
    // must reach both the exception and the error handler.
    EXPECT_EQ(thrownMessage<klvutil::parse_error>([&] { reader->readMetadata(0); }), message);
    EXPECT_THAT(errors.reports, ElementsAre("fatal: " + message));
    EXPECT_THAT(errors.ids, ElementsAre(MXFDiagnosticIds::klvStreamFailure));
  }
}

TEST(MP4RandomReader, ReadsAStreamThatThrowsWhereItFails) {
  Opened file(threeEditUnits + xmlBox("<a/>"));
  // With failbit in the mask, a read that runs past the end throws by itself, so the walk has to
  // find the end of the file without letting that escape.
  file.stream.exceptions(std::ios::failbit | std::ios::badbit);
  file.reader->readMetadata(0);
  EXPECT_THAT(file.metadata.events, ElementsAre("start", "model", "xml <a/>", "end"));
  file.reader->readAllEditUnits(1);
  EXPECT_THAT(file.errors.reports, ElementsAre("error: invalid realtime metadata set length form"));  // The samples'.
}

TEST(MP4RandomReader, ModelsPicturesWhoseFirstLastsNoTime) {
  auto pictures = videoTrack();
  // The stts entries give one picture of duration 0, then three of 1000. The rate must not rest on
  // the leading zero, and the duration counts pictures: 1 + 3 = 4.
  pictures.tables =
      table("stts", 2, {1, 0, 3, 1000}) + table("stsc", 3, {1, 4, 1}) + constantStsz(1, 4) + table("stco", 1, {8});
  Opened file(moov(traks({pictures})));
  file.reader->readMetadata(0);
  const auto record = createQormMasterMetadata(file.metadata.kept.preface());
  EXPECT_THAT(record->getEditRate(), testing::FieldsAre(25, 1));
  EXPECT_EQ(record->getDuration(), 4);
}

TEST(MP4RandomReader, ReadsAnyRangeThatExists) {
  constexpr auto most = std::numeric_limits<std::int64_t>::max();
  // A negative count means up to the end, whatever its size. Start 3 is the end itself and permits
  // an empty range, while start 4 is refused even for count 0. In the last row 1 + most would
  // overflow, so the bounds check cannot simply add the two.
  const std::tuple<std::int64_t, std::int64_t, std::string> cases[] = {
      {0, -1, "start ( ) ( ) ( ) end"},
      {1, -7, "start ( ) ( ) end"},
      {2, 1, "start ( ) end"},
      {3, 0, "start end"},
      {3, -1, "start end"},
      {3, 1, ""},
      {4, 0, ""},
      {4, -1, ""},
      {-1, 1, ""},
      {-most - 1, -1, ""},
      {1, most, ""},
  };
  for (const auto& row : cases) {
    Opened file(threeEditUnits);
    const auto broken = brokenCondition([&] { file.reader->readEditUnits(9, std::get<0>(row), std::get<1>(row)); });
    EXPECT_EQ(file.body.events, std::get<2>(row));
    // A refused range delivers nothing, not even "start".
    EXPECT_EQ(broken, file.body.events.empty() ? "edit units in essence" : "");
    EXPECT_EQ(file.errors.streamsStarted, 2) << "one for the walk, one for the read";
    EXPECT_EQ(file.errors.streamsEnded, 2);
  }
}

TEST(MP4RandomReader, ReadsSamplesOnlyForAHandlerAndReportsTheFormOnceARead) {
  Opened file(threeEditUnits);
  file.reader->readAllEditUnits(1);
  file.reader->readEditUnit(1, 2);
  EXPECT_THAT(file.system.events, ElementsAre("system", "picture", "system", "picture", "system", "picture"));
  EXPECT_EQ(file.system.packs.back().continuityCount, 2);
  // The first read meets two faulty samples but reports only the one at 36; 81 comes from the
  // separate read of unit 2.
  EXPECT_THAT(file.errors.positions, ElementsAre(36, 81));

  // The error handler alone is still reason enough to read the samples, so a third report arrives.
  file.reader->setSDTICPSystemHandler(nullptr);
  file.reader->readAllEditUnits(1);
  EXPECT_EQ(file.errors.reports.size(), 3u);

  file.reader->setErrorHandler(nullptr);
  file.stream.onRead = [] { ADD_FAILURE() << "nobody wants the samples"; };
  file.reader->readAllEditUnits(1);
}

TEST(MP4RandomReader, StopsAtAFatalSample) {
  Opened file(withSamples({"", realtimeSample("", "no key"), shortFormSample}));
  EXPECT_THROW(file.reader->readAllEditUnits(1), std::runtime_error);
  EXPECT_EQ(file.body.events, "start ( ) (");
  EXPECT_EQ(file.errors.streamsEnded, 1);
}

TEST(MP4RandomReader, DeliversXMLWithoutPaddingOrReportsItsLoss) {
  Opened blank(threeEditUnits + xmlBox(zeros(3)));
  blank.reader->readMetadata(7);
  EXPECT_THAT(blank.metadata.events, ElementsAre("start", "model", "xml ", "end"));

  Opened file(threeEditUnits + xmlBox("<a/>"));
  // Does the walk while the stream still works, so that the failure set up next hits only the XML.
  // The loss is then a plain error, and the metadata still ends normally.
  file.reader->readEditUnit(1, 0);
  file.stream.onRead = failRead;
  file.reader->readMetadata(0);
  EXPECT_THAT(file.metadata.events, ElementsAre("start", "model", "end"));
  EXPECT_EQ(file.errors.reports.back(), "error: error reading NRT XML metadata");
  EXPECT_EQ(file.errors.ids.back(), MXFDiagnosticIds::klvStreamFailure);
  EXPECT_THAT(file.errors.positions, ElementsAre(36, -1));
}

TEST(MP4RandomReader, WalksOnceUnlessInitializedAndForgetsAFailedWalk) {
  const auto stream = streamOf(threeEditUnits);
  Recording got;
  const auto reader = got.attachTo(createQormMP4RandomReader(stream));
  reader->readStructure();
  // Emptying the stream proves that readIndex works from the walk already done.
  stream->str("");
  reader->readIndex(0, false);
  EXPECT_THAT(std::tie(got.index.starts, got.index.ends), testing::FieldsAre(1, 1));
  EXPECT_THROW(reader->initialize(false), util::assertion_failure);
  // Had the failed initialize() left the earlier walk in place, this read would succeed.
  EXPECT_THROW(reader->readMetadata(0), util::assertion_failure);

  stream->str(moov(traks({videoTrack(visualEntry("apch"))})));
  reader->readMetadata(0);
  EXPECT_FALSE(findMP4SubDescriptor(*got.metadata.kept.preface())) << "that of the AVC file is gone";
}

// The sanitizers look for leaks here.
TEST(MP4RandomReader, PassesOnTheStreamsExceptionAtAnyRead) {
  int failingRead = 0;
  // Each pass fails one read later than the pass before, until a pass finishes without reaching
  // its failing read.
  for (bool failed = true; failed; ++failingRead) {
    Opened file(videoProfile(1, 0x10001) + box("free", zeros(70000)) + moov(traks({videoTrack()})) + xmlBox("<a/>"));
    // Without badbit in the mask, the stream would swallow an exception thrown by its buffer and
    // merely set the flag.
    file.stream.exceptions(std::ios::badbit);
    int reads = 0;
    file.stream.onRead = [&] {
      if (reads++ == failingRead) failRead();
    };
    failed = !thrownMessage<DeviceFailure>([&] { file.reader->readMetadata(0); }).empty();
    EXPECT_EQ(failed, reads > failingRead);
    file.stream.onRead = [] {};
    file.reader->readMetadata(0);
    EXPECT_THAT(file.metadata.events, testing::Contains("xml <a/>"));
  }
  // The counter also advances after the clean pass: with 3 reads, passes 0 to 2 fail, pass 3
  // succeeds and the value ends at 4.
  EXPECT_GT(failingRead, 3);
}

TEST(MP4RandomReader, ReadsOrRefusesEveryDamagedCopy) {
  const auto intact = threeEditUnits + xmlBox("<a/>") + videoProfile(50000, 0x10001);
  std::size_t refused = 0;
  for (std::size_t i = 0; i < intact.size(); ++i) {
    // Byte i becomes 0xFF, then 0, and finally the file is cut off just before it.
    for (const auto& rest : {"\xFF" + intact.substr(i + 1), u8(0) + intact.substr(i + 1), std::string()}) {
      Opened file(intact.substr(0, i) + rest);
      // Numeric conversion errors derive from std::bad_cast rather than std::runtime_error, hence
      // the second handler. Any other exception type fails the test.
      try {
        file.reader->readMetadata(0);
        file.reader->readAllEditUnits(1);
      } catch (const std::runtime_error&) {
        ++refused;
      } catch (const boost::numeric::positive_overflow&) {
        ++refused;
      }
      ASSERT_EQ(file.errors.streamsStarted, file.errors.streamsEnded) << i;
    }
  }
  EXPECT_GT(refused, 0u);
  // There are three copies per byte, so for 100 bytes at most 199 of 300 may be refused. This
  // keeps a reader that rejects nearly everything from passing.
  EXPECT_LT(refused, 2 * intact.size());
}

}  // namespace
}  // namespace qorm::test::mp4
