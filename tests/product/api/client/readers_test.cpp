/*
 * Runs the sequential, random and partial readers over ffmpeg's clips, over files from the writer
 * and over bytes damaged on purpose. The usual pattern is to attach a Recording or an
 * ErrorRecorder to a reader, run an operation and compare what was recorded with ffmpeg's output,
 * with fixed counts or with another reader's events. Damage is placed by searching the bytes for a
 * key, so it needs no absolute file positions. Streams that count their bytes show what a reader
 * leaves unread.
 */
#include <fstream>

#include "files.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

std::string packetsOf(const std::filesystem::path& path, const std::string& stream) {
  return run("ffmpeg -v error -i " + quote(path) + " -map 0:" + stream + " -c copy -f data -");
}

std::string joined(const std::vector<std::string>& values) {
  std::string all;
  for (const auto& value : values) all += value;
  return all;
}

void readEverything(QormRandomReader& reader) {
  reader.readStructure();
  reader.readMetadata(QormRandomReader::automaticPartition);
  reader.readIndex(0, false);
  reader.readAllEditUnits(0);
}

void expectHDClip(const Recording& found) {
  ASSERT_EQ(found.structure.partitions.size(), 3U);
  EXPECT_EQ(found.structure.partitions[1].pack.thisPartition, 6144U);
  EXPECT_EQ(found.structure.partitions[2].key, footerKey);
  EXPECT_THAT(found.metadata.events, ElementsAre("start", "model", "end"));
  EXPECT_EQ(found.metadata.kept.models.at(0).size(), 1U);
  EXPECT_EQ(found.index.segments.at(0).indexEntryArray.size(), 25U);

  EXPECT_EQ(occurrences(found.body.events, "( picture sound )"), 25U);
  // Compared inside EXPECT_TRUE, because EXPECT_EQ would print the whole essence on a mismatch.
  EXPECT_TRUE(joined(found.body.values("picture")) == packetsOf(hdClip(), "v"));
  EXPECT_TRUE(joined(found.body.values("sound")) == packetsOf(hdClip(), "a"));
  EXPECT_EQ(found.body.elements.at(1).size, 5760U);

  ASSERT_EQ(found.system.packs.size(), 25U);
  for (std::size_t i = 0; i < 25; ++i) EXPECT_EQ(found.system.packs[i].continuityCount, i);
  EXPECT_EQ(textOf(std::span(found.system.packs[0].userStamp).first(5)), textOf(fromHex("81 00 00 00 10")));
  const auto umid = run("ffprobe -v error -select_streams v -show_entries stream_tags=file_package_umid -of csv=p=0 " +
                        quote(hdClip()));
  // ffprobe's value starts with 0x: skipping two characters and taking 64 hex digits gives the 32
  // bytes of the UMID and drops the line's end.
  EXPECT_EQ(parseQormPackageMetadata(found.system.sets.at(0)).first.bytes, fromHex(umid.substr(2, 64)));
}

TEST(Readers, AgreeWithFFmpeg) {
  Recording atRandom;
  readEverything(*atRandom.attachTo(createQormRandomReader(openFile<file_source>(hdClip()), unvalidated)));
  expectHDClip(atRandom);
  expectHDClip(Recording(std::make_shared<std::ifstream>(hdClip(), std::ios::binary)));
  // Eight bytes of run-in move everything in the stream, yet the expected positions stay, as a
  // pack counts from the header partition.
  expectHDClip(Recording(std::make_shared<UnseekableStream>("a run-in" + readFile(hdClip()))));
}

TEST(Readers, CrossPartitions) {
  const Recording whole(openFile(longClip()));
  EXPECT_EQ(occurrences(whole.body.events, "start"), 3U);
  const auto pictures = whole.body.values("picture");
  ASSERT_EQ(pictures.size(), 600U);
  EXPECT_TRUE(joined(pictures) == packetsOf(longClip(), "v"));

  // The four units straddle the border: were it at 250, units 248 to 251 would be read, which are
  // the pictures from begin + 248 up to but not including begin + 252.
  const auto secondBody = whole.index.segments.at(1).indexStartPosition;
  Recording some;
  some.attachTo(createQormRandomReader(openFile(longClip()), unvalidated))->readEditUnits(0, secondBody - 2, 4);
  // One start and one end although two body partitions are touched; reading the whole file gives
  // three starts.
  EXPECT_EQ(some.body.events, "start ( picture sound ) ( picture sound ) ( picture sound ) ( picture sound ) end");
  EXPECT_TRUE(some.body.values("picture") ==
              std::vector(pictures.begin() + secondBody - 2, pictures.begin() + secondBody + 2));
  EXPECT_THAT(some.structure.events, IsEmpty()) << "the scan is silent";
}

TEST(Readers, SkipWhatHasNoHandler) {
  const auto stream = std::make_shared<WatchedStream>(readFile(hdClip()));
  createQormReader(stream, unvalidated)->read();
  createQormRandomReader(stream, unvalidated)->readAllEditUnits(0);
  // Both readers share the stream and its counter, so the bound covers the sum of the two reads.
  EXPECT_LT(stream->bytesRead, 20'000);
}

TEST(Readers, RefuseANullStream) {
  EXPECT_EQ(brokenCondition([] { createQormReader(nullptr, unvalidated)->read(); }), "has stream");
  EXPECT_EQ(brokenCondition([] { createQormRandomReader(nullptr, unvalidated)->readEditUnit(0, 0); }), "has stream");
  EXPECT_EQ(brokenCondition([] { createQormPartialReader(nullptr)->readRunIn(); }), "has stream");
  // Reports failure through its result, so a null stream gives false here and no broken condition.
  EXPECT_FALSE(createQormPartialReader(nullptr)->readPartition(0));
}

TEST(RandomReader, NeedsNoScanOnceItIsToldTheFile) {
  const auto stream = std::make_shared<WatchedStream>(readFile(hdClip()));
  Recording found;
  const auto reader = found.attachTo(createQormRandomReader(stream, unvalidated));
  const auto teller = createQormRandomReader(openFile(hdClip()), unvalidated);
  // The teller reads a stream of its own and its events fill the reader's tables, so the watched
  // stream must stay untouched until an edit unit is asked for.
  teller->setStructureHandler(unowned(reader->getInitializingStructureHandler()));
  teller->setIndexHandler(unowned(reader->getInitializingIndexHandler()));
  teller->readStructure();
  teller->readIndex(0, false);

  reader->readStructure();
  reader->readIndex(0, true);
  EXPECT_EQ(stream->bytesRead, 0);
  EXPECT_EQ(found.structure.partitions.size(), 3U);
  // With true passed to readIndex, the offset is a position in the file: 6656, which is 512 past
  // the body partition at 6144.
  EXPECT_EQ(found.index.segments.at(0).indexEntryArray.at(0).streamOffset, 6144U + 512);
  reader->readEditUnit(0, 7);
  EXPECT_EQ(found.system.packs.at(0).continuityCount, 7);
  EXPECT_EQ(brokenCondition([&] { reader->readMetadata(3); }), "found partition");

  // startStructure without endStructure leaves the telling unfinished, and the reader then refuses
  // the operation instead of scanning the file itself.
  const auto halfTold = createQormRandomReader(stream, unvalidated);
  halfTold->getInitializingStructureHandler().startStructure();
  EXPECT_EQ(brokenCondition([&] { halfTold->readMetadata(0); }), "is initialized");
}

TEST(RandomReader, ScansAFileWhoseScanFailsOnlyWhenAskedTo) {
  // No partition pack within the run-in's 64 KiB, which each scan reads.
  const auto stream = std::make_shared<WatchedStream>(std::string(100'000, 'x'));
  const auto reader = createQormRandomReader(stream, unvalidated);
  const auto failure = thrownMessage<std::exception>([&] { reader->readEditUnit(0, 0); });
  ASSERT_NE(failure, "");
  const auto read = stream->bytesRead;
  // Each of these must rethrow the failure of the first scan without touching the stream again,
  // which the unchanged byte count shows.
  const std::function<void()> operations[] = {
      [&] { reader->readMetadata(0); },        [&] { reader->readIndex(0, false); },
      [&] { reader->readEditUnits(0, 0, 2); }, [&] { reader->readAllEditUnits(0); },
      [&] { reader->readStructure(); },
  };
  for (const auto& operation : operations) EXPECT_EQ(thrownMessage<std::exception>(operation), failure);
  EXPECT_EQ(stream->bytesRead, read);
  // The failed scan may have left error bits on the stream, and with them set the new scan could
  // not read.
  stream->clear();
  EXPECT_EQ(thrownMessage<std::exception>([&] { reader->initialize(false); }), failure);
  EXPECT_GT(stream->bytesRead, read);
}

TEST(PartialReader, ReadsEachPartitionThatTheRandomIndexNames) {
  const auto reader = createQormPartialReader(openFile(longClip()));
  EXPECT_EQ(brokenCondition([&] { reader->readRandomIndex(); }), "has structure handler");
  Recording found;
  found.attachTo(reader);
  EXPECT_EQ(reader->readRunIn(), 0U);
  ASSERT_TRUE(reader->readRandomIndex());
  const auto entries = found.structure.randomIndexEntries;
  ASSERT_EQ(entries.size(), 5U);
  for (const auto& entry : entries) {
    EXPECT_TRUE(reader->readPartition(static_cast<std::streamoff>(entry.byteOffset)));
    EXPECT_EQ(found.structure.partitions.back().pack.thisPartition, entry.byteOffset);
  }
  EXPECT_EQ(found.index.segments.size(), 3U);
  EXPECT_FALSE(reader->readPartition(static_cast<std::streamoff>(std::filesystem::file_size(longClip()))));
  EXPECT_FALSE(reader->readPartition(1));
  EXPECT_TRUE(reader->readPartition(0));
  // The header was read twice, in the loop and again just above, and no other partition delivers a
  // model.
  EXPECT_EQ(found.metadata.kept.models.size(), 2U);
}

TEST(Readers, ReportAnIndexLostToADamagedKeyAndAPartialReadCutShort) {
  const auto clean = readFile(op1aClip());
  auto bytes = clean;
  // The last hits are taken, and the assertion that the footer precedes the segment makes sure
  // that it is the footer's index that gets damaged.
  const auto segment = bytes.rfind(textOf(MXFStandardKeys::indexTableSegment.bytes));
  const auto footer = bytes.rfind(textOf(footerKey.bytes));
  ASSERT_LT(footer, segment);
  bytes.at(segment + 12) = 0;
  // Counts two kinds of report, the set no longer recognised and the segment then missed; each
  // reader must give two in total on damaged bytes and none on clean ones.
  const auto lost = [&](const ErrorRecorder& errors) {
    return std::ranges::count_if(errors.reports, [](const std::string& report) {
      return report.starts_with("error: unexpected local set in index - ") ||
             report == "error: missing index table segment";
    });
  };

  const auto lostInEachReader = [&](const std::string& file) {
    ErrorRecorder sequential, random, partial;
    const auto reader = createQormReader(streamOf(file), QormValidationMode::STANDARD);
    reader->setErrorHandler(unowned(sequential));
    reader->read();
    const auto randomReader = createQormRandomReader(streamOf(file), QormValidationMode::STANDARD);
    randomReader->setErrorHandler(unowned(random));
    randomReader->initialize(false);
    const auto partialReader = createQormPartialReader(streamOf(file));
    partialReader->setErrorHandler(unowned(partial));
    EXPECT_TRUE(partialReader->readPartition(static_cast<std::streamoff>(footer)));
    return std::vector{lost(sequential), lost(random), lost(partial)};
  };
  EXPECT_THAT(lostInEachReader(clean), ElementsAre(0, 0, 0));
  EXPECT_THAT(lostInEachReader(bytes), ElementsAre(2, 2, 2));

  const auto cut = createQormPartialReader(streamOf(clean.substr(0, segment + 100)));
  ErrorRecorder cutShort;
  cut->setErrorHandler(unowned(cutShort));
  EXPECT_FALSE(cut->readPartition(static_cast<std::streamoff>(footer)));
  EXPECT_THAT(cutShort.reports, ElementsAre("fatal: unsuccessful seekg()"));  // past the segment, which is skipped
}

TEST(Readers, MakeSmallReadsOnlyWhileTheyLookAtThePartitionsOfAPartialSource) {
  struct Watcher : DullMXFStructureHandler {
    void partition(const KLVKey&, const MXFPartitionPack&, std::uint64_t) override {
      seen = device.hints();
      if (fails) throw std::logic_error("handler");
    }
    file_device device;
    int seen = -1;
    bool fails = false;
  };
  for (const bool fails : {false, true}) {
    const auto stream = openFile<tolvar::kex_source>(hdClip());
    Watcher watcher;
    // The copy shares its state with the stream's device: hints set here reach the reader, and
    // closing it below makes the stream fail.
    watcher.device = **stream;
    watcher.fails = fails;
    // Sets the low bit beforehand, so that a reader which merely restored the old value would end
    // at 0x101 and not at 0x100.
    watcher.device.hints(0x101);
    const auto reader = createQormRandomReader(stream, unvalidated);
    reader->setStructureHandler(unowned(watcher));
    EXPECT_EQ(thrownMessage<std::logic_error>([&] { reader->initialize(false); }), fails ? "handler" : "");
    EXPECT_EQ(watcher.device.hints(), 0x100);

    const auto partial = createQormPartialReader(stream);
    partial->setStructureHandler(unowned(watcher));
    // The partial reader turns the handler's exception into false, whereas the random reader above
    // lets it through.
    EXPECT_EQ(partial->readPartition(0), !fails);
    // The hints stood at 0x100 before this read, so the low bit was set by the reader itself, and
    // it is cleared again even when the handler throws.
    EXPECT_EQ(watcher.seen, 0x101);
    EXPECT_EQ(watcher.device.hints(), 0x100);
    watcher.device.close();
    EXPECT_THROW(partial->readPartition(0), std::ios::failure);
  }

  const auto plain = openFile<file_source>(hdClip());
  (*plain)->hints(1);
  createQormRandomReader(plain, unvalidated)->initialize(false);
  EXPECT_EQ((*plain)->hints(), 1);
}

/// The metadata events of `bytes`, on which all three readers must agree.
std::vector<std::string> metadataEvents(const std::string& bytes) {
  Recording atRandom;
  Recording inPart;
  atRandom.attachTo(createQormRandomReader(streamOf(bytes), unvalidated))->readMetadata(0);
  EXPECT_TRUE(inPart.attachTo(createQormPartialReader(streamOf(bytes)))->readPartition(0));
  EXPECT_EQ(inPart.metadata.events, atRandom.metadata.events);
  EXPECT_EQ(Recording(streamOf(bytes)).metadata.events, atRandom.metadata.events);
  return atRandom.metadata.events;
}

TEST(XMLPacket, ComesLastBeforeTheEnd) {
  EXPECT_THAT(metadataEvents(metadataFile(hdModel(), {""}).bytes()),
              ElementsAre("start", "model", "xml without data", "end"));
  auto two = metadataFile(hdModel(), {"<a/>", "<b/>"}).bytes();
  // find stops at the first hit, so the first packet's key alone changes its version and must
  // still be recognised. Just the last packet follows the model; an earlier one is delivered ahead
  // of it, though both were sent to the writer after it.
  two[two.find(textOf(xmlKey.bytes)) + KLVKey::versionByte] = 9;
  EXPECT_THAT(metadataEvents(two), ElementsAre("start", "xml <a/>", "model", "xml <b/>", "end"));
}

TEST(XMLPacket, IsWithheldAfterAFatalFindingAndItsLengthIsNotTrusted) {
  auto bytes = metadataFile(hdModel(), {"<a/>"}).bytes();
  const auto packet = bytes.find(textOf(xmlKey.bytes));
  auto huge = bytes;
  // Overwrites the nine bytes after the 16-byte key with a length field: 88 announces eight more
  // bytes, which claim nearly 2 to the power of 63 bytes of data. The file keeps its size, so the
  // read must run out of data.
  huge.replace(packet + 16, 9, textOf(fromHex("88 7FFFFFFFFFFFFFF0")));
  for (const auto& damaged : {huge, bytes.substr(0, packet + 24 + 5)}) {
    Recording found;
    const auto reader = found.attachTo(createQormReader(streamOf(damaged), unvalidated));
    EXPECT_THAT(thrownMessage<klvutil::parse_error>([&] { reader->read(); }), HasSubstr("unsuccessful read()"));
    // What came before the failure is still delivered and the metadata is still ended; just the
    // packet is withheld.
    EXPECT_THAT(found.metadata.events, ElementsAre("start", "model", "end"));
  }
}

TEST(Validation, NeedsAModeAndAnErrorHandlerAndLeavesTheEventsAlone) {
  const Recording plain(openFile(d10Clip()));
  for (const auto mode : {QormValidationMode::NONE, QormValidationMode::STANDARD}) {
    for (const bool sequential : {true, false}) {
      Recording found;
      ErrorRecorder errors;
      const auto reader = found.attachTo(createQormReader(openFile(d10Clip()), mode));
      const auto randomReader = found.attachTo(createQormRandomReader(openFile(d10Clip()), mode));
      reader->setErrorHandler(unowned(errors));
      randomReader->setErrorHandler(unowned(errors));
      sequential ? reader->read() : readEverything(*randomReader);

      EXPECT_EQ(occurrences(joined(errors.reports), "error: unsupported MXF version"), mode == unvalidated ? 0U : 2U);
      EXPECT_EQ(found.structure.partitions.size(), plain.structure.partitions.size());
      EXPECT_EQ(found.metadata.events, plain.metadata.events);
      EXPECT_EQ(found.index.segments.size(), plain.index.segments.size());
      EXPECT_EQ(found.body.events, plain.body.events);
      EXPECT_EQ(found.system.packs, plain.system.packs);
    }
  }
}

TEST(Validation, PointsAtTheSetConcernedAndSpansTheOperationsOfARandomReader) {
  auto bytes = readFile(hdClip());
  const auto firstPack = bytes.find(textOf(fromHex("060E2B34020501010D01030104010100")));
  // From the key's start, 16 bytes of key and 4 of length lead to the value, whose byte 41 is
  // changed.
  bytes.at(firstPack + 20 + 41) = 5;  // the frames of the user stamp
  const auto findings = [&](bool withMetadata) {
    Recording found;
    ErrorRecorder errors;
    const auto reader = found.attachTo(createQormRandomReader(streamOf(bytes), QormValidationMode::STANDARD));
    reader->setErrorHandler(unowned(errors));
    if (withMetadata) reader->readMetadata(0);
    reader->readEditUnit(0, 0);
    return errors;
  };
  // The stamp is found inconsistent by comparing it with the metadata, so a reader that hasn't
  // read the metadata stays quiet, and one that has must remember it for the later operation.
  EXPECT_THAT(findings(false).reports, Not(Contains(HasSubstr("inconsistent user stamp"))));
  const auto errors = findings(true);
  EXPECT_THAT(errors.reports, Contains(HasSubstr("inconsistent user stamp")));

  const auto finding = std::ranges::find(errors.reports, "warning: missing PictureDescriptor.signalStandard");
  ASSERT_NE(finding, errors.reports.end());
  // Reports and positions run in parallel, so an index into the one serves for the other. The
  // position is checked against a model read from the undamaged clip, whose offsets agree because
  // the damage replaced a byte in place.
  EXPECT_EQ(errors.positions.at(static_cast<std::size_t>(finding - errors.reports.begin())),
            findDescriptor<MPEGVideoDescriptor>(*hdModel())->getEndStreampos());
}

TEST(Validation, ReportsToTheErrorHandlerThatIsSetAtEachOperation) {
  Recording found;
  const auto reader = found.attachTo(createQormRandomReader(openFile(d10Clip()), QormValidationMode::STANDARD));
  reader->readStructure();
  for (int round = 0; round < 2; ++round) {
    const auto errors = std::make_shared<ErrorRecorder>();
    reader->setErrorHandler(errors);
    reader->readStructure();
    EXPECT_THAT(errors->reports, Contains(HasSubstr("unsupported MXF version")));
    reader->readMetadata(0);
    reader->setErrorHandler(nullptr);
    // Setting null must drop the reader's last share of the handler, or the count would stay above
    // one.
    EXPECT_EQ(errors.use_count(), 1);
  }
}

TEST(Validation, ReachesTheDefaultFactoryButNotTheClients) {
  auto bytes = readFile(hdClip());
  bytes.at(bytes.find(textOf(fromHex("3B05 0002"))) + 1) = 0x07;  // the Preface's version becomes another property
  const auto factory = createQormDefaultMetadataFactory();
  for (const bool own : {false, true}) {
    Recording found;
    ErrorRecorder errors;
    const auto reader = found.attachTo(createQormPartialReader(streamOf(bytes)));
    reader->setErrorHandler(unowned(errors));
    // Null leaves the reader with its default factory, which reports the missing version. A
    // factory set by the client, though of the same kind, isn't given the error handler.
    reader->setMetadataFactory(own ? factory : nullptr);
    EXPECT_TRUE(reader->readPartition(0));
    EXPECT_EQ(occurrences(joined(errors.reports), "missing Preface.version"), own ? 0U : 1U);
  }
}

TEST(Readers, TolerateMixedEssenceWithoutSystemItemInModesTwoToFour) {
  const auto bytes = essenceFile({{pictureKey, "p"}, {soundKey, "s"}}).bytes();
  for (std::uint32_t mode = 0; mode <= 5; ++mode) {
    ContainerRecorder body;
    ErrorRecorder errors;
    const auto reader = createQormReader(streamOf(bytes), static_cast<QormValidationMode::Enum>(mode));
    reader->setGCEssenceHandler(unowned(body));
    reader->setErrorHandler(unowned(errors));
    reader->read();
    // Modes are tried by number: 2, 3 and 4 accept picture and sound without a system item, while
    // 0, 1 and 5 report it once.
    EXPECT_EQ(occurrences(joined(errors.reports), "unexpected GC essence element"), mode >= 2 && mode <= 4 ? 0U : 1U);
  }
}

TEST(Readers, AskTheClassifierAboutUnknownKeys) {
  struct AllData : QormGCEssenceKeyClassifier {
    bool isEssenceElement(const KLVKey&) const override { return true; }
    bool isPictureElement(const KLVKey&) const override { return false; }
    bool isSoundElement(const KLVKey&) const override { return false; }
    bool isDataElement(const KLVKey&) const override { return true; }
    bool isCompoundElement(const KLVKey&) const override { return false; }
  };
  // The changed bytes make a key that the reader doesn't take for essence, so the element is
  // dropped unless a classifier claims it. It was written as a picture but arrives as data,
  // because the classifier's answers choose the handler method.
  const auto bytes = essenceFile({{pictureKey.with(8, 0x0F).with(12, 0x42), "d"}}).bytes();
  EXPECT_THAT(Recording(streamOf(bytes)).body.elements, IsEmpty());
  Recording found;
  const auto reader = found.attachTo(createQormReader(streamOf(bytes), unvalidated));
  reader->setGCEssenceKeyClassifier(std::make_shared<AllData>());
  reader->read();
  EXPECT_THAT(found.body.values("data"), ElementsAre("d"));
}

}  // namespace
}  // namespace qorm::test
