/*
 * Runs the readers, the system item parser and the rewriter on whole clip files and compares the
 * outcome with what FFmpeg and MediaInfo find in them. OpenedClip opens a clip for random access,
 * readBody goes through one in sequence, and RewrittenClip changes a scratch copy in place, so
 * that the shared clip stays as it was for the other tests.
 */
#include "support/clips.hpp"

#include <fstream>

#include "mxf/body/io/partial_reader.hpp"
#include "mxf/body/io/reader.hpp"
#include "mxf/body/io/rewriting.hpp"
#include "mxf/body/samples.hpp"
#include "mxf/body/system/sdticp.hpp"
#include "support/header_metadata.hpp"

namespace qorm::test {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::FieldsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

// Splits at line feeds. A last line without one is kept, and empty text gives no lines.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> result;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) result.push_back(line);
  return result;
}

// The file is a member and does not exist yet while the base is constructed, so the stream is set
// and the partitions are found in the constructor's body.
struct OpenedClip : RandomReading {
  explicit OpenedClip(const std::filesystem::path& path, bool searchLastPartition = false)
      : file(path, std::ios::binary) {
    reader.setStream(file);
    offsets = initialize(searchLastPartition);
  }

  std::ifstream file;
  std::vector<std::uint64_t> offsets;
};

// Sends system items to `system` and the rest of the body to `recorder`. A caller who wants
// everything in one place passes the same recorder twice; another can put a parser in between. A
// clip that causes any report fails the test.
void readBody(const std::filesystem::path& path, MXFGCSystemHandler& system, ContainerRecorder& recorder) {
  ErrorRecorder errors;
  MXFGCSplitter splitter(&recorder, &system, &recorder);
  splitter.setErrorHandler(&errors);
  MXFReader reader;
  reader.setBodyHandler(&splitter);
  std::ifstream file(path, std::ios::binary);
  reader.read(file);
  EXPECT_THAT(errors.reports, IsEmpty());
}

TEST(Clips, OP1aOpensWithItsStructureAndIndex) {
  OpenedClip op1a(op1aClip());
  const auto& partitions = op1a.structure.partitions;
  EXPECT_THAT(op1a.offsets, ElementsAre(0, 6144, testing::_));
  EXPECT_THAT(op1a.errors.reports, IsEmpty());
  // The partition pack with its fill takes 512 bytes, and 512 + 5632 = 6144 is where the next
  // partition begins.
  EXPECT_EQ(partitions.at(0).pack.headerByteCount, 5632U);
  EXPECT_EQ(partitions.at(1).pack.bodySID, 1U);
  EXPECT_EQ(partitions.at(2).pack.indexSID, 2U);
  EXPECT_THAT(partitions, Each(FieldsAre(testing::_, testing::Field(&MXFPartitionPack::kagSize, 512), 512)));

  EXPECT_EQ(op1a.segments(), "0+50");
  const auto segment = op1a.index().segments.at(0);
  EXPECT_EQ(segment.sliceCount, 1);
  EXPECT_THAT(segment.deltaEntryArray, SizeIs(3));
  EXPECT_THAT(segment.indexEntryArray.at(0), FieldsAre(0, 0, 0xC0, 0, SizeIs(1), IsEmpty()));
  // With `true` the offsets are positions in the file: the body partition at 6144 plus its pack of
  // 512 bytes gives 6656. Without it they count from the start of the essence, hence the 0 in the
  // entry above.
  EXPECT_EQ(op1a.index(2, true).segments.at(0).indexEntryArray.at(0).streamOffset, 6656U);
  EXPECT_THAT(op1a.read(0, -1).values("sound"), testing::AllOf(SizeIs(50), Each(SizeIs(7680))));

  StructureRecorder structure;
  MXFPartialReader partial;
  partial.setStream(&op1a.file);
  partial.setStructureHandler(&structure);
  // The structure ends after the one partition that was asked for, without going on to the body.
  EXPECT_TRUE(partial.readPartition(0));
  EXPECT_THAT(structure.events,
              ElementsAre("startStructure", "partition header", "endPartition header", "endStructure 1"));
}

TEST(Clips, EveryPictureIsThePacketThatFFmpegFinds) {
  for (const auto& [path, count] : {std::pair(op1aClip(), 50U),
                                    {longClip(), 600U},
                                    {d10Clip(), 25U},
                                    {avcClip(), 50U},
                                    {streamedMPEG2Clip(), 25U}}) {
    SCOPED_TRACE(path);
    const auto packets = extractPictures(path);
    ASSERT_EQ(packets.size(), count);
    ContainerRecorder sequential;
    readBody(path, sequential, sequential);
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print whole pictures on a failure.
    EXPECT_TRUE(sequential.values("picture") == packets);

    OpenedClip opened(path);
    EXPECT_TRUE(opened.read(0, -1).elements == sequential.elements);
    // Going backwards makes each read find its own place through the index, as none can profit
    // from where the one before it stopped.
    for (auto n = count; n-- > 0;) ASSERT_TRUE(opened.letters(n, 1) == packets[n]) << n;
  }
  EXPECT_THAT(OpenedClip(dvClip()).read(0, -1).values("compound"), testing::AllOf(SizeIs(5), Each(SizeIs(144'000))));
  EXPECT_THAT(OpenedClip(soundAtomClip()).read(0, 1).values("sound"), ElementsAre(SizeIs(96'000)));
}

TEST(Clips, TheIndexPlacesEachEditUnitJustBeforeItsPicture) {
  OpenedClip opened(longClip());
  EXPECT_THAT(opened.offsets, SizeIs(5));
  // Each item is a start and a duration: 262 + 252 = 514, and 514 + 86 = 600, the number of
  // pictures in the clip.
  EXPECT_EQ(opened.segments(), "0+262 262+252 514+86");
  std::vector<std::uint64_t> positions;
  for (const auto& segment : opened.index(0, true).segments) {
    // The index gives the start of the edit unit, and the picture that ffprobe locates lies 512
    // bytes further on.
    for (const auto& entry : segment.indexEntryArray) positions.push_back(entry.streamOffset + 512);
  }
  EXPECT_EQ(positions, probeNumbers(longClip(), "packet=pos"));
  const auto packets = extractPictures(longClip());
  // Edit units 260 to 263 lie on both sides of 262, where the second index segment takes over.
  EXPECT_TRUE(opened.read(260, 4, true, 1).values("picture") == std::vector(&packets.at(260), &packets.at(264)));

  // Edit units of constant size need no entries: picture 7 is found by multiplying, 6656 + 312'832
  // * 7 + 512 = 2'196'992. The duration of 0 leaves the number of edit units open.
  const auto constant = OpenedClip(d10Clip()).index().segments.at(0);
  EXPECT_EQ(std::pair(constant.editUnitByteCount, constant.indexDuration), std::pair(312'832U, std::int64_t{0}));
  EXPECT_EQ(probeNumbers(d10Clip(), "packet=pos").at(7), 6656U + 312'832 * 7 + 512);
}

TEST(Clips, ACutFileOpensAsFarAsItIsIndexed) {
  const auto whole = OpenedClip(longClip()).offsets;
  // The cut falls inside the fourth partition, so the footer is lost, and with it the index of the
  // essence from edit unit 514 on.
  const ScratchFile cut("cut.mxf", readFile(longClip()).substr(0, whole.at(3) + 550'000));
  OpenedClip plain(cut.path());
  EXPECT_THAT(plain.offsets, SizeIs(2));
  EXPECT_EQ(plain.segments(), "");

  OpenedClip searched(cut.path(), true);
  EXPECT_EQ(searched.offsets, std::vector(whole.begin(), whole.end() - 1));
  // The 550'000 bytes left behind the last pack make the backward search pass one chunk without
  // finding a pack.
  EXPECT_THAT(searched.errors.reports, ElementsAre("warning: partition pack not found in chunk"));
  EXPECT_TRUE(searched.letters(513, 1) == extractPictures(longClip()).at(513));
  EXPECT_EQ(brokenCondition([&] { searched.read(514, 1); }), "found edit unit in index");
}

/// A copy of a clip, with a rewriter that has learnt it.
struct RewrittenClip {
  explicit RewrittenClip(const std::filesystem::path& original) : copy("copy.mxf", readFile(original)) {
    learn(rewriter, stream);
  }

  std::string mediaInfo(const std::string& fields) const {
    return run("mediainfo '--Inform=" + fields + "' " + copy.quoted());
  }

  // The order of the members matters: the stream opens the path of the copy, and the rewriter is
  // constructed on the stream.
  ScratchFile copy;
  // Opened for reading and writing without truncation, so that the content stays and parts of it
  // can be overwritten.
  std::fstream stream{copy.path(), std::ios::in | std::ios::out | std::ios::binary};
  MXFRewriter rewriter{stream};
};

TEST(Clips, SystemItemsAreParsedAndTheirTimecodeRewritten) {
  SDTICPRecorder items;
  ErrorRecorder errors;
  MXFSDTICPSystemParser parser(items);
  parser.setErrorHandler(errors);
  ContainerRecorder essence;
  readBody(op1aClip(), parser, essence);
  EXPECT_THAT(errors.reports, IsEmpty());
  ASSERT_THAT(items.packs, SizeIs(50));
  EXPECT_THAT(items.sets, Each(ElementsAre(testing::Pair(0x83, SizeIs(32)))));
  const auto& pack = items.packs[37];
  // The continuity count runs along with the packs, so pack 37 carries 37.
  EXPECT_EQ(std::tuple(pack.systemMetadataBitmap, pack.contentPackageRate, pack.continuityCount),
            std::tuple(0x5C, 4, 37));
  // Frame 37 at 25 frames a second is 1 second and 12 frames. The stamp holds the frames, then the
  // seconds, as decimal digits: 0x12, 0x01.
  EXPECT_EQ(pack.userStamp, (MXFSDTICPSystemMetadata::Stamp{0x81, 0x12, 0x01}));

  for (const bool direct : {false, true}) {
    RewrittenClip file(op1aClip());
    MXFSDTICPSystemCoder coder(file.rewriter.getGCSystemHandler());
    file.rewriter.selectEditUnit(0, 0, direct);
    for (auto metadata : items.packs) {
      // The byte of the hours, so 0x10 turns the timecode of the first frame into 10:00:00:00.
      metadata.userStamp[4] = 0x10;
      // Each pair of start and end stands for one edit unit of the file, in order from the one
      // selected. No essence is sent in between, and the digests below show that it stays as it
      // was.
      file.rewriter.getGCStructureHandler().startEditUnit();
      coder.systemMetadata(metadata);
      coder.packageMetadata(items.sets.front());
      file.rewriter.getGCStructureHandler().endEditUnit();
    }
    EXPECT_THAT(file.mediaInfo("Other;%Format% %TimeCode_FirstFrame%,"), HasSubstr("SMPTE TC 10:00:00:00"));
    EXPECT_EQ(frameDigests(file.copy.path()), frameDigests(op1aClip()));
  }
}

TEST(Clips, TheHeadersTimecodeIsRewritten) {
  SetRecorder header;
  parseMetadata(headerMetadataOf(readFile(op1aClip())), header);
  for (auto& set : header.sets) {
    const auto start = set.properties.find(MXFStandardKeys::TimecodeComponent::startTimecode.ul);
    // Ten hours at 25 frames a second are 10 * 3600 * 25 = 900'000 frames.
    if (start != set.properties.end()) start->second = util::encode(std::int64_t{900'000});
  }
  for (const bool direct : {false, true}) {
    RewrittenClip file(op1aClip());
    file.rewriter.selectMetadataPartition(0, direct);
    MXFMetadataCoder coder(file.rewriter.getMetadataKLVHandler());
    coder.startMetadata();
    // The primer of the original goes out ahead of the sets, so that their tags keep their
    // meaning.
    coder.primer(header.entries);
    for (const auto& set : header.sets) coder.primedSet(set);
    coder.endMetadata();

    EXPECT_EQ(run("ffprobe -v error -of csv=p=0 -show_entries format_tags=timecode " + file.copy.quoted()),
              "10:00:00:00\n");
    // The header partition ends at 6144, and nothing behind it may change.
    EXPECT_TRUE(readFile(file.copy.path()).substr(6144) == readFile(op1aClip()).substr(6144));
    EXPECT_EQ(frameDigests(file.copy.path()), frameDigests(op1aClip()));
  }
}

TEST(Clips, OneSoundElementIsSilenced) {
  const auto key = OpenedClip(op1aClip()).read(0, 1).elements.at(1).key;
  RewrittenClip file(op1aClip());
  // As long as the sound elements of this clip, which all have 7680 bytes, so that the new value
  // fits in the place of the old.
  const util::Bytes silence(7680);
  file.rewriter.getGCStructureHandler().startEditUnit();
  file.rewriter.getGCEssenceHandler().soundElement(key, silence.data(), silence.size());
  file.rewriter.getGCStructureHandler().endEditUnit();

  auto changed = lines(frameDigests(file.copy.path()));
  const auto before = lines(frameDigests(op1aClip()));
  EXPECT_EQ(changed.size(), before.size());
  // Drops each line that the original has too, which leaves the one for the silenced element.
  std::erase_if(changed, [&](const auto& line) { return std::ranges::count(before, line) != 0; });
  EXPECT_THAT(changed, ElementsAre(testing::EndsWith("9b7aed5b7acd844124ead0e6d35e9fbb")));
}

TEST(Clips, OtherProgramsAcceptAnEmptyEntryArray) {
  RewrittenClip file(d10Clip());
  file.rewriter.selectIndexPartition(0, false);
  // Sends the clip's own segments back through the coder, which writes an entry array even where
  // there are no entries.
  sendIndex(file.rewriter.getIndexHandler(), OpenedClip(d10Clip()).index().segments);
  EXPECT_THAT(readFile(file.copy.path()).substr(6144, 512), HasSubstr(bytesOf("3F0A 0008 00000000 00000000")));
  EXPECT_EQ(frameDigests(file.copy.path()), frameDigests(d10Clip()));
  EXPECT_EQ(file.mediaInfo("Video;%FrameCount%"), "25\n");
}

}  // namespace
}  // namespace qorm::test
