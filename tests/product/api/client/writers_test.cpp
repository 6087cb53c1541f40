/*
 * Exercises the plain, the verifying and the rewriting writer. Content goes out as events, through
 * Copier, sendTo or sendMetadata, and the result is compared as raw bytes, read back with
 * Recording or decoded to frame digests. The verifying writer takes the same events as the plain
 * one but, while verifying is on, compares them with what the stream holds. The rewriter works on
 * a file that it has learned and needs a selected partition or edit unit before it takes metadata,
 * index or essence; a rewrite that it refuses must leave the file as it was.
 */
#include <fstream>

#include "files.hpp"

namespace qorm::test {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::MatchesRegex;
using testing::StartsWith;

namespace Keys = MXFStandardKeys;

constexpr auto mpegContainer = "06.0E.2B.34.04.01.01.02.0D.01.03.01.02.04.60.01"_ul;

std::size_t findKey(const std::string& bytes, const KLVKey& key) { return bytes.find(textOf(key.bytes)); }

/// The message with which verifying `send` against `bytes` fails, or "".
std::string mismatch(const std::string& bytes, const std::function<void(VerifyingQormWriter&)>& send) {
  const auto stream = streamOf(bytes);
  const auto writer = createVerifyingQormWriter(stream);
  writer->setVerifying(true);
  const auto message = thrownMessage<std::runtime_error>([&] { send(*writer); });
  // Verifying must not write, whether it succeeds or fails.
  EXPECT_TRUE(stream->str() == bytes);
  return message;
}

TEST(Writer, CopiesAFileThatTheSameEventsThenVerify) {
  const ScratchFile copy("copy.mxf");
  const auto writer = createQormWriter(openFile<file_sink>(copy.path(), std::ios::out));
  Copier(*writer).copy(hdClip());
  EXPECT_EQ(frameDigests(copy.path()), frameDigests(hdClip()));
  const Recording original(openFile(hdClip()));
  EXPECT_EQ(Recording(openFile(copy.path())).structure.randomIndexEntries, original.structure.randomIndexEntries);
  EXPECT_EQ(writer->getEssenceLocator()->getPosition(),
            original.structure.randomIndexEntries.at(2).byteOffset - 6144 - 512);

  const auto bytes = readFile(copy.path());
  const auto sendAgain = [](QormWriter& verifier) { Copier(verifier).copy(hdClip()); };
  EXPECT_EQ(mismatch(bytes, sendAgain), "");
  // Without the last byte the final read falls short, so verification reaches to the very end of
  // the file.
  EXPECT_THAT(mismatch(bytes.substr(0, bytes.size() - 1), sendAgain), HasSubstr("unsuccessful"));
}

TEST(Writer, ReportsEveryStreamThatLosesBytes) {
  const auto atEnd = streamOf();
  // peek on an empty stream sets eofbit, and a stream in that state refuses output.
  atEnd->peek();
  // The device /dev/full can be opened but fails writes as a full disc does. Both streams on it
  // buffer, so with a small file the failure may show only when they are flushed, and the writer
  // has to notice it then.
  for (const auto& stream : std::initializer_list<std::shared_ptr<std::ostream>>{
           openFile<file_sink>("/dev/full", std::ios::out), std::make_shared<std::ofstream>("/dev/full"), atEnd}) {
    EXPECT_EQ(brokenCondition([&] { SmallFile().sendTo(*createQormWriter(stream)); }), "successful write()");
  }
  EXPECT_EQ(brokenCondition([] { createQormWriter(nullptr); }), "has stream");
  EXPECT_EQ(brokenCondition([] { createVerifyingQormWriter(nullptr); }), "has stream");
  EXPECT_EQ(brokenCondition([] { createQormRewriter(nullptr); }), "has stream");
}

TEST(FillKeys, TakeTheirVersionFromTheHeaderPack) {
  struct Case {
    std::uint16_t minorVersion;
    bool mpeg;
    std::uint32_t bodySID;
    std::uint8_t written;
    std::uint8_t rewritten;
  };
  // Byte 7 of the key is its version. Minor version 3 gives 2. Minor version 2 gives 2 only with
  // the MPEG container and a body SID, and only from the writer, as the rewriter then puts 1. The
  // value 0x102 is greater than 3 yet gives 1, so the choice is no plain "at least 3".
  for (const auto& c : {Case{3, false, 0, 2, 2}, Case{2, true, 1, 2, 1}, Case{2, true, 0, 1, 1},
                        Case{2, false, 1, 1, 1}, Case{0x102, false, 0, 1, 1}}) {
    auto file = metadataFile(hdModel());
    file.pack.minorVersion = c.minorVersion;
    file.pack.bodySID = c.bodySID;
    if (c.mpeg) file.pack.essenceContainers = {mpegContainer};
    const auto stream = streamOf(file.bytes());
    EXPECT_EQ(occurrences(stream->str(), textOf(fillKey.with(7, c.written).bytes)), 3U);

    const auto rewriter = learnedRewriter(stream);
    rewriter->selectMetadataPartition(0, false);
    sendMetadata(*rewriter->getMetadataHandler(), hdModel());
    EXPECT_EQ(occurrences(stream->str().substr(512), textOf(fillKey.with(7, c.rewritten).bytes)), 2U);
  }
}

TEST(Writer, AlignsThePrefaceToItsPartitionAndTheIndexToItsOwnGrid) {
  auto file = metadataFile(hdModel());
  file.pack.kagSize = 4096;
  file.pack.headerByteCount = 4 * 4096;
  file.pack.indexByteCount = 4096;
  // The capture copies the old content first, since this assignment replaces it.
  file.content = [metadata = file.content](QormWriter& writer) {
    metadata(writer);
    writer.setIndexKAGSize(1024);
    writer.getIndexHandler()->start();
    for (int i = 0; i < 2; ++i) writer.getIndexHandler()->indexTableSegment({});
    writer.getIndexHandler()->end();
  };
  const auto bytes = file.bytes();
  // The pack is padded to 4096 bytes and the primer to the next 4096, so the Preface starts at
  // 8192. The header metadata takes four units from 4096 on, so the index starts at 20480, and its
  // second segment follows one index unit of 1024 later, at 21504.
  EXPECT_EQ(findKey(bytes, Keys::Preface::setKey), 2U * 4096);
  EXPECT_EQ(bytes.rfind(textOf(Keys::IndexTableSegment::setKey.bytes)), 5U * 4096 + 1024);
}

// Writes header metadata with the client's primer entries and returns the primer found in the
// file, after checking that a reader still understands the sets coded with it.
MXFPrimer primerWith(const MXFPrimer& overrides) {
  const auto stream = streamOf();
  const auto writer = createQormWriter(stream);
  writer->setPrimerEntries(overrides);
  // Null brings back the default coding. It is set after the primer entries, which must survive
  // it.
  writer->setMetadataFactory(nullptr);
  metadataFile(hdModel()).sendTo(*writer);
  const auto bytes = stream->str();
  EXPECT_EQ(Recording(streamOf(bytes)).metadata.kept.preface()->getVersion(), 0x0103);
  util::ByteReader in(util::as_bytes(bytes.data(), bytes.size()));
  // Skips the 16-byte key and the 4 length bytes after it.
  in.skip(findKey(bytes, Keys::primerPack) + 20);
  return in.read<MXFPrimer>();
}

TEST(Writer, ListsTheIndexTagsAndKeepsThoseOfTheClient) {
  namespace Segment = Keys::IndexTableSegment;
  const auto uid = Keys::MetadataRoot::instanceUID;
  const auto version = Keys::Preface::version;
  const auto plain = primerWith({{0x8123, pictureKey}});
  EXPECT_THAT(
      MXFPrimer(plain.end() - 7, plain.end()),
      ElementsAre(Segment::editUnitByteCount, Segment::sliceCount, Segment::deltaEntryArray, Segment::indexEntryArray,
                  Segment::indexEditRate, Segment::indexStartPosition, Segment::indexDuration));
  // The metadata sets and the index segments share this entry, yet it is listed once. The client's
  // entry for pictureKey belongs to nothing that is coded and is left out.
  EXPECT_EQ(std::ranges::count(plain, uid), 1);
  EXPECT_EQ(std::ranges::count(plain, pictureKey, &MXFPrimerEntry::ul), 0);

  // The client gives the static tag of the instance UID to the version, so the UID has to move to
  // a dynamic tag, 0x8000 or above.
  const auto displaced = primerWith({{uid.localTag, version.ul}});
  EXPECT_THAT(displaced, Contains(MXFPrimerEntry{uid.localTag, version.ul}));
  EXPECT_GE(std::ranges::find(displaced, uid.ul, &MXFPrimerEntry::ul)->localTag, 0x8000);

  const MXFPrimer swapped{{version.localTag, uid.ul}, {uid.localTag, version.ul}};
  EXPECT_THAT(primerWith(swapped), testing::IsSupersetOf(swapped));
  // One tag for two keys could not be told apart on reading, so it is refused.
  EXPECT_EQ(brokenCondition([&] { primerWith({{0x8005, uid.ul}, {0x8005, version.ul}}); }), "consistent primer entry");
}

TEST(Writer, CodesWithTheFactoryThatItIsGiven) {
  const auto writer = createQormWriter(streamOf());
  const auto modelSize = [&] { writer->getMetadataHandler()->modelSize({hdModel()}, 0x83); };
  EXPECT_EQ(brokenCondition(modelSize), "");
  // This factory does not know the classes of the model, so the error proves that it has taken the
  // place of the default.
  writer->setMetadataFactory(std::make_shared<MXFFormatMetadataModelFactory>());
  EXPECT_EQ(brokenCondition(modelSize), "metadata factory can handle object");
}

TEST(DefaultFactory, KnowsEveryFamilyOfHeaderMetadata) {
  const auto factory = createQormDefaultMetadataFactory();
  EXPECT_NE(factory, createQormDefaultMetadataFactory());
  // The count is exact, so a family added to the default factory needs a change here too.
  EXPECT_EQ(factory->getFactories().size(), 9U);
  EXPECT_TRUE(factory->canCode(typeid(AES3AudioDescriptor)));
  EXPECT_FALSE(factory->canCode(typeid(LensUnitMetadata)));
}

TEST(VerifyingWriter, ComparesKeysAndLengthsButNotValues) {
  const auto bytes = essenceFile({{pictureKey, "abc"}}).bytes();
  const auto verify = [&](const KLVKey& key, const std::string& value) {
    return mismatch(bytes, [&](QormWriter& writer) { essenceFile({{key, value}}).sendTo(writer); });
  };
  // Neither the version byte of the key nor the value is compared: both differ here and the file
  // still passes.
  EXPECT_EQ(verify(pictureKey.with(7, 5), "xyz"), "");
  EXPECT_EQ(verify(pictureKey, "ab"), "Unexpected KLV length, expected 2, actual 3");
  EXPECT_THAT(verify(soundKey, "abc"), StartsWith("Unexpected KLV Key, expected " + toString(soundKey)));
}

TEST(VerifyingWriter, ResumesWritingWhereAFileWasCut) {
  const auto file = essenceFile({{pictureKey, "abc"}});
  const auto bytes = file.bytes();
  const auto stream = streamOf(bytes.substr(0, findKey(bytes, footerKey)));
  // Writing goes on at the put position, so that must stand at the end. A string stream keeps its
  // get position, which verifying uses, apart from it.
  stream->seekp(0, std::ios::end);
  const auto writer = createVerifyingQormWriter(stream);
  auto resuming = file;
  // Everything up to the end of the content is verified; the footer after it is written.
  resuming.content = [&](QormWriter&) {
    file.content(*writer);
    writer->setVerifying(false);
  };
  writer->setVerifying(true);
  resuming.sendTo(*writer);
  EXPECT_EQ(stream->str(), bytes);
}

TEST(VerifyingWriter, SwitchesEitherWayInsideHeaderMetadata) {
  const auto model = hdModel();
  const auto bytes = metadataFile(model).bytes();
  const auto metadataStart = findKey(bytes, Keys::primerPack);
  // In the first round the stream ends before the primer: what is there gets compared, and the
  // rest is written. In the second the whole file is there: its start is written over and the rest
  // compared.
  for (const bool verifiesFirst : {true, false}) {
    const auto stream = streamOf(verifiesFirst ? bytes.substr(0, metadataStart) : bytes);
    const auto writer = createVerifyingQormWriter(stream);
    auto file = metadataFile(model);
    file.content = [&](QormWriter&) {
      writer->getMetadataHandler()->startMetadata();
      // Both positions are set, since one side of the switch reads and the other writes.
      stream->seekg(static_cast<std::streamoff>(metadataStart));
      stream->seekp(static_cast<std::streamoff>(metadataStart));
      writer->setVerifying(!verifiesFirst);
      writer->getMetadataHandler()->model({model});
      writer->getMetadataHandler()->endMetadata();
    };
    writer->setVerifying(verifiesFirst);
    file.sendTo(*writer);
    EXPECT_TRUE(stream->str() == bytes);
  }
}

TEST(VerifyingWriter, CanTakeHeaderMetadataAsOneGroup) {
  const auto other = metadataFile(hdModel(), {"<longer/>"});
  const auto stream = streamOf();
  const auto relaxed = createVerifyingQormWriter(stream);
  // Verifying is never turned on for this writer, so it writes. Its file holds an XML packet of 4
  // bytes, while the events sent later carry one of 9.
  relaxed->setVerifyMetadata(false);
  metadataFile(hdModel(), {"<a/>"}).sendTo(*relaxed);
  auto bytes = stream->str();

  // The switch is thrown again in mid-section, which must make no difference.
  const auto verify = [&](bool verifyMetadata) {
    return mismatch(bytes, [&](VerifyingQormWriter& writer) {
      auto file = other;
      file.content = [&](QormWriter&) {
        writer.setVerifyMetadata(verifyMetadata);
        writer.getMetadataHandler()->startMetadata();
        writer.setVerifyMetadata(!verifyMetadata);
        writer.getMetadataHandler()->model({hdModel()});
        // Nine bytes of a key serve as text. They are as long as the packet in other but differ
        // from it, which passes because values are not compared.
        writer.getMetadataHandler()->xmlMetadata(dataOf(textOf(xmlKey.bytes)), 9);
        writer.getMetadataHandler()->endMetadata();
      };
      file.sendTo(writer);
    });
  };
  // Taken as one group, the metadata may differ in its lengths; taken piece by piece, the packet
  // of 4 bytes fails against 9.
  EXPECT_EQ(verify(false), "");
  EXPECT_EQ(verify(true), "Unexpected KLV length, expected 9, actual 4");
  // The lambda holds bytes by reference, so the next calls verify against this file.
  bytes = other.bytes();
  EXPECT_EQ(verify(true), "");
  // A group still has its rules: an index segment in place of the Preface is refused.
  bytes.replace(findKey(bytes, Keys::Preface::setKey), 16, textOf(Keys::IndexTableSegment::setKey.bytes));
  EXPECT_EQ(verify(false), "Unexpected local set in group with KLV Key" + toString(Keys::IndexTableSegment::setKey));
}

// Needs packages whose first track has a Sequence as its segment, with a TimecodeComponent in
// front. A component of another type ends in std::bad_cast.
void setStartTimecodes(Preface& preface, std::int64_t start) {
  const auto storage = preface.getContentStorage();
  for (std::size_t i = 0; i < storage->getPackageCount(); ++i) {
    const auto sequence = std::dynamic_pointer_cast<Sequence>(storage->getPackageAt(i)->getTrackAt(0)->getSegment());
    dynamic_cast<TimecodeComponent&>(*sequence->getComponentAt(0)).setStartTimecode(start);
  }
}

// Gives each test its own copy of the clip and a rewriter that has learned it. The members depend
// on their order: the content is read first, the scratch file is made from it, and then the
// rewriter opens that file.
class Rewriter : public testing::Test {
 protected:
  void rewrite(const std::shared_ptr<MetadataRoot>& root, const std::vector<std::string>& packets = {}) {
    sendMetadata(*rewriter->getMetadataHandler(), root, packets);
  }

  const std::string original = readFile(hdClip());
  const ScratchFile file{"rewritten.mxf", original};
  std::shared_ptr<QormRewriter> rewriter = learnedRewriter(openFile(file.path(), std::ios::in | std::ios::out));
};

TEST_F(Rewriter, ChangesTheTimecodeAndNothingElse) {
  const auto preface = hdModel();
  // At 25 frames per second 90000 frames are one hour, the 01:00:00:00 that ffprobe prints below.
  setStartTimecodes(*preface, 90000);
  rewriter->setMetadataFactory(nullptr);
  rewriter->selectMetadataPartition(0, true);
  rewrite(preface, {"<twelve   />"});

  EXPECT_TRUE(readFile(file.path()).substr(6144) == original.substr(6144));
  EXPECT_EQ(frameDigests(file.path()), frameDigests(hdClip()));
  EXPECT_EQ(run("ffprobe -v error -show_entries format_tags=timecode -of csv=p=0 " + file.quoted()), "01:00:00:00\n");
  EXPECT_THAT(Recording(openFile(file.path())).metadata.events, Contains("xml <twelve   />"));
}

TEST_F(Rewriter, LeavesTheFileAloneWhenItRefusesAndCanGoOn) {
  EXPECT_EQ(brokenCondition([] { createQormRewriter(streamOf())->selectMetadataPartition(0, true); }),
            "has partitions");
  // Partition 1 has no room for metadata and partition 0 none for an index. As both selections
  // fail, the rewrite after them has no valid partition.
  EXPECT_EQ(brokenCondition([&] { rewriter->selectMetadataPartition(1, true); }), "has space for metadata");
  EXPECT_EQ(brokenCondition([&] { rewriter->selectIndexPartition(0, true); }), "has space for index");
  EXPECT_EQ(brokenCondition([&] { rewrite(hdModel()); }), "valid partition index");

  rewriter->selectMetadataPartition(0, false);
  EXPECT_THAT(brokenCondition([&] { rewrite(hdModel(), {std::string(4096, 'x')}); }),
              MatchesRegex("header metadata that fits its room: coded to [0-9]+ bytes, room [0-9]+ .*"));
  rewriter->setMetadataFactory(std::make_shared<MXFFormatMetadataModelFactory>());
  // The second attempt must meet the same refusal, so the first may leave no state behind that
  // changes it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    EXPECT_EQ(brokenCondition([&] { rewrite(hdModel()); }), "metadata factory can handle object");
  }
  EXPECT_NE(brokenCondition([&] { rewriter->getMetadataHandler()->endMetadata(); }), "");
  EXPECT_TRUE(readFile(file.path()) == original);

  // The selection made before the refusals still holds, so the rewrite needs no new one.
  rewriter->setMetadataFactory(nullptr);
  rewrite(hdModel(), {"<a/>"});
  EXPECT_THAT(Recording(openFile(file.path())).metadata.events, Contains("xml <a/>"));
}

TEST(RewriterOfOneCopy, AlignsThePrefaceToItsPartitionsGridAsTheWriterDid) {
  for (const std::uint32_t kagSize : {1U, 512U}) {
    auto plan = metadataFile(hdModel());
    plan.pack.kagSize = kagSize;
    const auto written = plan.bytes();
    const auto stream = streamOf(written);
    const auto rewriter = learnedRewriter(stream);
    rewriter->selectMetadataPartition(0, false);
    // The same model must give the same bytes. On another grid than the pack names, the Preface
    // and the sets after it would shift.
    sendMetadata(*rewriter->getMetadataHandler(), hdModel());
    EXPECT_TRUE(stream->str() == written) << kagSize;
  }
}

TEST_F(Rewriter, NeverTradesHeaderMetadataForNothing) {
  auto& metadata = *rewriter->getMetadataHandler();
  for (const bool direct : {false, true}) {
    rewriter->selectMetadataPartition(0, direct);
    // Start and end without a model write nothing, and neither an empty model nor XML ahead of the
    // model is accepted. The order needed is start, model, XML, end.
    metadata.startMetadata();
    metadata.endMetadata();
    metadata.startMetadata();
    EXPECT_EQ(brokenCondition([&] { metadata.model({}); }), "valid metadata model");
    metadata.startMetadata();
    EXPECT_EQ(brokenCondition([&] { metadata.xmlMetadata(dataOf("<a/>"), 4); }), "is start of metadata");
    EXPECT_TRUE(readFile(file.path()) == original);
  }
}

TEST_F(Rewriter, WritesNoStrongReferenceToASetThatItLeavesOut) {
  const auto preface = hdModel();
  const auto storage = preface->getContentStorage();
  const auto package = storage->getPackageAt(0);
  const auto kept = storage->getPackageAt(1)->getInstanceUID();
  const MXFUID dropped;
  for (const bool direct : {false, true}) {
    rewriter->selectMetadataPartition(0, direct);
    // The comments of a package that the parser kept, as a dark property, without their sets.
    package->setDarkProperty(Keys::GenericPackage::userComments, util::encode(std::vector{kept, dropped}));
    // The first reference in the list is good, so the check has to go through all of it to find
    // and name the missing set.
    EXPECT_EQ(
        brokenCondition([&] { rewrite(preface); }),
        "written set " + toString(dropped) + " that " + toString(Keys::GenericPackage::userComments) + " refers to");
    package->setDarkProperty(Keys::GenericPackage::userComments, util::encode(dropped));
    // A lone identifier is not a coded list, and the property is refused for that as well.
    EXPECT_NE(brokenCondition([&] { rewrite(preface); }), "");
    EXPECT_TRUE(readFile(file.path()) == original);
  }
  package->setDarkProperty(Keys::GenericPackage::userComments, util::encode(std::vector{kept}));
  rewrite(preface);
  EXPECT_FALSE(readFile(file.path()) == original);
}

TEST_F(Rewriter, WritesNoDarkPropertyThatNamesASetOfTheFileThatItLeavesOut) {
  constexpr auto label = "06.0E.2B.34.01.01.01.01.0F.01.01.02.00.00.00.00"_ul;
  const auto preface = hdModel();
  const auto storage = preface->getContentStorage();
  const auto package = storage->getPackageAt(1);
  // The model loses the package while the file still holds it, so a dark property that names it
  // would be left pointing at nothing.
  storage->removePackageAt(1);
  for (const bool direct : {false, true}) {
    rewriter->selectMetadataPartition(0, direct);
    // The type behind the label is not known, so the identifier must be found both alone and in an
    // array, there behind one whose set is still written.
    for (const auto& value : {util::encode(package->getInstanceUID()),
                              util::encode(std::vector{storage->getInstanceUID(), package->getInstanceUID()})}) {
      preface->setDarkProperty(label, value);
      EXPECT_EQ(brokenCondition([&] { rewrite(preface); }),
                "written set " + toString(package->getInstanceUID()) + " that " + toString(label) + " refers to");
    }
    EXPECT_TRUE(readFile(file.path()) == original);
  }
  // A set that the file does not hold is none that the rewrite breaks.
  preface->setDarkProperty(label, util::encode(MXFUID()));
  rewrite(preface);
  EXPECT_FALSE(readFile(file.path()) == original);
}

TEST_F(Rewriter, RefusesOtherDynamicTagsOnceAndThenForgetsTheOld) {
  constexpr auto label = "06.0E.2B.34.01.01.01.01.0F.01.01.02.00.00.00.00"_ul;
  const auto model = hdModel();
  model->setDarkProperty(label, {1});
  rewriter->selectMetadataPartition(0, true);
  rewrite(model);
  const auto before = readFile(file.path());
  model->setDarkProperty(label.with(11, 0x01), {1});
  // The tags of the previous rewrite are remembered, and a model that would give a key another tag
  // is refused. That refusal clears them, so the same model goes through on the next attempt.
  EXPECT_EQ(brokenCondition([&] { rewrite(model); }), "metadata coder consistent primer key -> tag");
  EXPECT_TRUE(readFile(file.path()) == before);
  EXPECT_EQ(brokenCondition([&] { rewrite(model); }), "");
}

TEST_F(Rewriter, ReportsAWriteThatFailsOnlyOnce) {
  struct FlakyDevice : file_device {
    std::streamsize write(const char* buffer, std::streamsize n) {
      // Testing for equality makes the fifth write fail and lets the later ones pass. The stream
      // turns the exception into an error state, from which the rewriter has to recover.
      if (++writes == 5) throw std::ios::failure("disc error");
      return file_device::write(buffer, n);
    }
    int writes = 0;
  };
  rewriter = learnedRewriter(openFile<FlakyDevice>(file.path(), std::ios::in | std::ios::out));
  rewriter->selectMetadataPartition(0, true);
  EXPECT_EQ(brokenCondition([&] { rewrite(hdModel()); }), "successful write()");
  // The failed attempt may have left the metadata partly written, so a complete rewrite over the
  // same stream must make the file readable again.
  rewrite(hdModel(), {"<a/>"});
  EXPECT_THAT(Recording(openFile(file.path())).metadata.events, ElementsAre("start", "model", "xml <a/>", "end"));
}

TEST_F(Rewriter, ReplacesAPackAnIndexAndAnElement) {
  const Recording before(openFile(hdClip()));
  const auto& header = before.structure.partitions.at(0);
  rewriter->getStructureHandler()->partition(Keys::openCompleteHeaderPartition, header.pack, 0);

  auto segment = before.index.segments.at(0);
  // Only the flags change, so the segment keeps its coded size and fits the room of the old one.
  segment.indexEntryArray.at(3).flags = 0x7F;
  rewriter->selectIndexPartition(2, false);
  rewriter->getIndexHandler()->start();
  rewriter->getIndexHandler()->indexTableSegment(segment);
  rewriter->getIndexHandler()->end();

  auto elements = before.body.elements;
  // There are two elements per edit unit, so index 7 is the sound of edit unit 3, the one selected
  // below. It keeps its size, and the picture beside it is not sent and must stay as it is.
  auto& sound = elements.at(2 * 3 + 1);
  sound.value.assign(sound.size, 's');
  rewriter->selectEditUnit(0, 3, false);
  rewriter->getGCStructureHandler()->startEditUnit();
  rewriter->getGCEssenceHandler()->soundElement(sound.key, dataOf(sound.value), sound.size);
  rewriter->getGCStructureHandler()->endEditUnit();

  const Recording after(openFile(file.path()));
  EXPECT_EQ(after.structure.partitions.at(0).key, Keys::openCompleteHeaderPartition);
  EXPECT_EQ(after.index.segments.at(0).indexEntryArray, segment.indexEntryArray);
  EXPECT_TRUE(after.body.elements == elements);
}

}  // namespace
}  // namespace qorm::test
