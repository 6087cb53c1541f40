/*
 * Runs the driver from a source to a finished stream and reads the result back to check
 * partitions, index tables, system items and refusals. Most tests set answers in a configuration
 * that falls back to the default one, write through the fixture, and compare a short text of the
 * layout or of the index segments. That configuration also records the driver's calls, which shows
 * the order in which partitions and edit units begin and end. It lives for one test, so settings
 * made early in a test stay in force for its later checks. Tests of failures compare the text of
 * the broken condition and, where it matters, what had been written by then.
 */
#include <fstream>

#include <qorm/acquisition/camera_unit.hpp>
#include <qorm/acquisition/coding.hpp>
#include <qorm/product/driver/default_configuration.hpp>

#include "support/counting_generator.hpp"
#include "support/essence.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

using namespace MXFStandardKeys;
using enum QormPictureFormat;
using enum QormSoundFormat;
using testing::ElementsAre;
using testing::IsEmpty;

/// Noise for pictures, which serves wherever they are not parsed, of the size that the record fixes if it does.
std::shared_ptr<FrameSource> noiseSource(QormEssenceFormat format, std::int64_t editUnits = 3) {
  const auto record = wellFilledRecord(format);
  // The header states this duration, and a negative one stands for a clip whose length is not
  // known in advance.
  record->duration = editUnits;
  if (const auto size = fixedPictureSize(*record)) {
    return std::make_shared<FrameSource>(record, Frames{noise(*size, 1)});
  }
  // Two different sizes, so that index offsets that assumed a constant picture size would come out
  // wrong. The frames repeat when there are more edit units than frames.
  return std::make_shared<FrameSource>(record, Frames{noise(300, 1), noise(200, 2)});
}

std::shared_ptr<FrameSource> noiseSource(QormPictureFormat format, std::int64_t editUnits = 3) {
  return noiseSource(makeEssenceFormat(format, AES3), editUnits);
}

std::string nameOf(const KLVKey& key) {
  // Byte 14 of a partition key holds its status from 1 to 4 and selects the text; closed and
  // complete, 4, adds nothing. The key must be that of a partition, since the byte is used as an
  // index without a check.
  const char* status[] = {"", " (open, incomplete)", " (incomplete)", " (open)", ""};
  return (isHeaderPartitionKey(key) ? "header"
          : isBodyPartitionKey(key) ? "body"
                                    : "footer") +
         std::string(status[key[14]]);
}

/// Each partition with what its pack announces, and then the random index.
std::vector<std::string> layoutOf(const Recording& file) {
  std::vector<std::string> lines;
  for (const auto& [key, pack, size] : file.structure.partitions) {
    // Checked for every partition of every layout: the index has a stream number exactly where the
    // pack announces index bytes.
    EXPECT_EQ(pack.indexSID, pack.indexByteCount != 0 ? 1U : 0U);
    // The parts follow the order in which they lie in a partition, so "body index 4096 essence" is
    // a body partition with 4096 bytes of index ahead of its essence.
    lines.push_back(nameOf(key) + (pack.headerByteCount != 0 ? " metadata" : "") +
                    (pack.indexByteCount != 0 ? " index " + std::to_string(pack.indexByteCount) : "") +
                    (pack.bodySID != 0 ? " essence" : ""));
  }
  if (!file.structure.randomIndexEntries.empty()) lines.push_back("random index");
  return lines;
}

/// The segments in file order: "0+240 240+60".
std::string segmentsOf(const Recording& file) {
  std::string text;
  for (const auto& segment : file.index.segments) {
    // Repeated segments are listed each time they occur. A sparse index in the body followed by a
    // complete one in the footer therefore gives "0+240 240+60 0+240 240+60".
    text += (text.empty() ? "" : " ") + std::to_string(segment.indexStartPosition) + "+" +
            std::to_string(segment.indexDuration);
  }
  return text;
}

/// The default configuration, with each answer that is set here in place of its own.
struct Overrides : QormDefaultDriverConfiguration {
  using Default = QormDefaultDriverConfiguration;

  KLVKey startPartition(const KLVKey& key) override {
    // Records the key that the driver asks for, not the one returned. When `openBodies` replaces
    // it, the difference shows in the matching call of `endPartition`, which is given the key in
    // use.
    calls.push_back("start " + nameOf(key));
    // Asked even if its answer is then replaced, so that the refusals of the default configuration
    // stay in force.
    const auto chosen = Default::startPartition(key);
    return openBodies && isBodyPartitionKey(key) ? openIncompleteBodyPartition : chosen;
  }
  void endPartition(const KLVKey& key) override { calls.push_back("end " + nameOf(key)); }
  void startEditUnit() override { calls.push_back("("); }
  void endEditUnit() override { calls.push_back(")"); }
  bool shouldCreateNewIndexSegment(const QormSource::Buffer& picture, std::int64_t count) override {
    // With a length of 2 a new segment is asked for at counts 0, 2, 4 and so on, whether or not
    // the picture is a key picture.
    return segmentLength ? count % *segmentLength == 0 : Default::shouldCreateNewIndexSegment(picture, count);
  }
  std::uint32_t getKAGSize() const override { return kagSize.value_or(Default::getKAGSize()); }
  std::uint32_t getPartitionPackByteCount() const override {
    return packSize.value_or(Default::getPartitionPackByteCount());
  }
  std::uint64_t getIndexByteCount(std::uint64_t n) const override {
    return indexSize.value_or(Default::getIndexByteCount(n));
  }
  std::uint32_t getIndexSegmentByteCount() const override {
    // Deliberately small, so that longer segments make the driver find more room by itself.
    return segmentLength ? 512 : Default::getIndexSegmentByteCount();
  }
  std::uint32_t getSystemItemByteCount() const override {
    return systemSize.value_or(Default::getSystemItemByteCount());
  }
  bool essenceInHeaderPartition() const override { return inHeader.value_or(Default::essenceInHeaderPartition()); }
  bool trailingBodyPartition() const override { return trailing.value_or(Default::trailingBodyPartition()); }
  bool separateEssenceAndIndexPartitions() const override { return separate; }
  bool completeIndexInFooterPartition() const override { return completeIndex; }
  const std::vector<QormEssenceElement>& getEssenceElements() const override {
    // An empty list is an answer too and means an edit unit without elements; only an unset
    // optional falls back to the default.
    return elements ? *elements : Default::getEssenceElements();
  }
  std::shared_ptr<QormMasterMetadata> getMasterMetadata() const override {
    // A null pointer plays a client that fails to supply a required object, as does the classifier
    // below.
    return withMetadata ? Default::getMasterMetadata() : nullptr;
  }
  std::shared_ptr<QormGCEssenceKeyClassifier> getGCEssenceClassifier() const override {
    return withClassifier ? Default::getGCEssenceClassifier() : nullptr;
  }
  std::uint32_t getSystemItemType() const override { return systemType.value_or(Default::getSystemItemType()); }

  std::optional<std::int64_t> segmentLength;  ///< Also asks for a new segment at the first edit unit.
  std::optional<std::uint32_t> kagSize, packSize, systemSize, systemType;
  std::optional<std::uint64_t> indexSize;
  std::optional<bool> inHeader, trailing;
  std::optional<std::vector<QormEssenceElement>> elements;
  bool openBodies = false, separate = false, completeIndex = true, withMetadata = true, withClassifier = true;
  std::vector<std::string> calls;
};

// The driver gets `custom` through a pointer that does not own it, so the fixture must outlive
// each driver made from it. `custom` can be changed between two runs, and the next run sees the
// change.
struct Driver : testing::Test {
  // Writes a complete file into memory and parses it again, so the tests look at what a reader
  // finds and not at the driver's own state.
  Recording written(const std::shared_ptr<FrameSource>& source) {
    return Recording(streamOf(driven(source, unowned(custom))));
  }
  std::string refusalOf(const std::shared_ptr<FrameSource>& source) {
    return brokenCondition([&] { driven(source, unowned(custom)); });
  }

  Overrides custom;
};

// At 25 frames a second a segment holds up to 240 edit units, so 300 need two. MPEG HD breaks at
// 238 since a segment has to begin with a key picture and the next GOP would pass the limit. With
// segmented essence the segments appear twice, spread over the body and complete in the footer.
TEST_F(Driver, SplitsLongClipsIntoSegments) {
  const struct {
    QormPictureFormat format;
    bool segmented;
    const char* segments;
    std::vector<std::string> layout;
  } cases[] = {
      {AVC, false, "0+240 240+60", {"header metadata essence", "footer index 524288", "random index"}},
      {AVC,
       true,
       "0+240 240+60 0+240 240+60",
       {"header metadata", "body essence", "body index 4096 essence", "body index 4096", "footer index 524288",
        "random index"}},
      {HEVC,
       true,
       "0+240 240+60 0+240 240+60",
       {"header metadata", "body essence", "body index 4096", "body essence", "body index 4096", "footer index 524288",
        "random index"}},
      {MPEGHD, false, "0+238 238+62", {"header metadata", "body essence", "footer index 8192", "random index"}},
      {ProRes, false, "0+240 240+60", {"header metadata essence", "footer metadata index 8192", "random index"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.layout.size());
    const auto record = wellFilledRecord(c.format);
    record->duration = 300;
    // Noise will do for ProRes, whose pictures are not parsed, while the others need real coded
    // pictures to find key frames and reordering.
    const auto source = c.format == ProRes ? noiseSource(ProRes, 300) : sourceFor(record);
    source->segmented = c.segmented;
    const auto stream = streamOf(driven(source));
    const Recording file(stream);
    EXPECT_EQ(layoutOf(file), c.layout);
    EXPECT_EQ(segmentsOf(file), c.segments);

    // The last edit unit and those on both sides of the two boundaries, 238 and 240, in an order
    // that is not that of the file.
    for (const auto editUnit : {299, 237, 240, 238, 239}) {
      // A new recording and a new reader for each position, so that the picture is found through
      // the index and not by having read up to it.
      Recording part;
      part.attachTo(createQormRandomReader(streamOf(stream->str()), QormValidationMode::NONE))
          ->readEditUnit(0, editUnit);
      const auto picture = source->picture(editUnit);
      // Compared inside `EXPECT_TRUE` because a failing `EXPECT_EQ` would print both pictures in
      // full.
      EXPECT_TRUE(part.body.values("picture").at(0) == std::string(picture.begin(), picture.end())) << editUnit;
    }
  }
}

TEST_F(Driver, GivesEachSegmentTheRoomThatItsGOPsNeed) {
  // With sound an entry takes 15 bytes, so that the 4096 bytes of a segment at 25 frames a second hold some 260.
  const auto longGOPs = [](QormPictureFormat format, int keyInterval, bool segmented) {
    const auto record = wellFilledRecord(format);
    record->duration = 600;
    // Tells the configuration how long a GOP can be. With 280 or more, the 4096 bytes of a usual
    // segment would not do: 280 × 15 is already 4200.
    record->maxGOP = static_cast<std::uint16_t>(keyInterval);
    const auto interval = std::to_string(keyInterval);
    // The key interval has to be exact for the expected segments to hold. For AVC the shortest
    // interval equals the longest and scene cuts are off, so the encoder adds no key pictures of
    // its own.
    const auto stream =
        format == MPEGHD ? videoStream("gop" + interval + ".m2v", "320x180", 600,
                                       "-pix_fmt yuv420p -c:v mpeg2video -b:v 8M -g " + interval + " -bf 2")
                         : avcStream(600, "keyint=" + interval + ":min-keyint=" + interval + ":scenecut=0:bframes=2");
    const auto source = std::make_shared<FrameSource>(record, packetsOf(stream));
    source->segmented = segmented;
    return source;
  };
  // The room for a body segment grows in steps of 4096 bytes: 300 entries of 15 bytes take 4500
  // and get 8192, 600 take 9000 and get 12288.
  const struct {
    std::shared_ptr<FrameSource> source;
    const char* segments;
    std::vector<std::string> layout;
  } cases[] = {
      {longGOPs(MPEGHD, 280, false),
       "0+280 280+279 559+41",
       {"header metadata", "body essence", "footer index 20480", "random index"}},
      {longGOPs(AVC, 300, true),
       "0+300 300+300 0+300 300+300",
       {"header metadata", "body essence", "body index 8192 essence", "body index 8192", "footer index 524288",
        "random index"}},
      {longGOPs(AVC, 600, true),
       "0+600 0+600",
       {"header metadata", "body essence", "body index 12288", "footer index 524288", "random index"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.segments);
    std::string bytes;
    // The file is read back below, so a refusal has to end the test here instead of leaving an
    // empty stream to be parsed.
    ASSERT_NO_THROW(bytes = driven(c.source));
    const Recording file(streamOf(bytes));
    EXPECT_EQ(layoutOf(file), c.layout);
    EXPECT_EQ(segmentsOf(file), c.segments);
    // The last edit unit and the first one after the GOPs of 300 and 280, where a segment that was
    // cut short would lose entries.
    for (const auto editUnit : {599, 300, 280}) {
      Recording part;
      part.attachTo(createQormRandomReader(streamOf(bytes), QormValidationMode::NONE))->readEditUnit(0, editUnit);
      const auto picture = c.source->picture(editUnit);
      EXPECT_TRUE(part.body.values("picture").at(0) == std::string(picture.begin(), picture.end())) << editUnit;
    }
  }

  // A client's room grows too: 40 entries take more than 512 bytes.
  custom.segmentLength = 1000;
  EXPECT_EQ(layoutOf(written(noiseSource(ProRes, 40))),
            (std::vector<std::string>{"header metadata essence", "footer metadata index 1024", "random index"}));
}

TEST_F(Driver, RefusesTheEditUnitThatNoSegmentCanIndex) {
  // Without sound an entry takes 11 bytes, and the 65,535 bytes of an entry array hold 5957 of them. A maxGOP above
  // that only bounds the GOPs, which may all be shorter.
  const auto record = wellFilledRecord(AVC);
  record->duration = 12;
  record->maxGOP = 6000;
  setSound(*record, {}, 16);
  // Twelve edit units are far from the limit, so a `maxGOP` of 6000 is no reason to refuse the
  // clip in advance.
  EXPECT_EQ(segmentsOf(written(sourceFor(record))), "0+12");

  // Each edit unit is a key picture, but the client starts no new segment.
  custom.segmentLength = 10000;
  // One edit unit too many: 5957 × 11 = 65527 bytes fit in the array, 5958 × 11 = 65538 do not.
  const auto proRes = noiseSource(ProRes, 5958);
  setSound(*proRes->record, {}, 16);
  EXPECT_EQ(refusalOf(proRes),
            "Qorm Driver index table segment of at most 5957 edit units, as many 11-byte entries as it holds: shorter "
            "GOPs, or segments that begin sooner");
  // Counted from 0, this is the 5958th edit unit. The refusal comes when that unit arrives, after
  // all those that can be indexed.
  EXPECT_EQ(proRes->current, 5957);
  // Both values have to change together, or the clip would be refused because its number of edit
  // units differs from its duration.
  proRes->editUnits = proRes->record->duration = 5957;
  // The counterpart at the limit: one edit unit fewer, and a single segment holds them all.
  EXPECT_EQ(segmentsOf(written(proRes)), "0+5957");
}

// With an unknown duration the header can state neither its length nor its final metadata, so it
// stays open and incomplete and the footer repeats the metadata. The footer is incomplete but no
// longer open, since nothing follows that could change it.
TEST_F(Driver, LeavesPartitionsOpenWhileTheDurationIsUnknown) {
  const auto layoutFor = [](QormEssenceFormat format, bool segmented) {
    const auto source = noiseSource(format, -1);
    source->segmented = segmented;
    return layoutOf(Recording(streamOf(driven(source))));
  };
  EXPECT_THAT(layoutFor(0x0101, false), ElementsAre("header (open, incomplete) metadata index 512 essence",
                                                    "footer (incomplete) metadata index 512", "random index"));
  EXPECT_THAT(layoutFor(0x0202, false), ElementsAre("header (open, incomplete) metadata index 512 essence",
                                                    "footer (incomplete) metadata index 512", "random index"));
  const auto record = wellFilledRecord(MPEGHD);
  record->duration = 12;
  // The frames have to be made while the duration is still 12. The source shares `record`, so
  // setting it to -1 afterwards makes the length unknown to the driver without changing the
  // pictures.
  const auto mpeg2 = std::make_shared<FrameSource>(record, sourceFor(record)->frames);
  record->duration = -1;
  EXPECT_THAT(layoutOf(Recording(streamOf(driven(mpeg2)))),
              ElementsAre("header (open, incomplete) metadata", "body (open) essence",
                          "footer (incomplete) metadata index 4096", "random index"));
  EXPECT_THAT(layoutFor(0x0208, true),
              ElementsAre("header (open, incomplete) metadata", "body (open) essence", "body (open) index 4096",
                          "footer (incomplete) metadata index 4096", "random index"));
}

// An empty clip still gives a readable file. DV, with its constant sizes, announces index and
// essence in the header all the same, while HEVC begins no body partition because there is no
// first edit unit to begin one.
TEST_F(Driver, WritesAClipWithoutEditUnits) {
  EXPECT_THAT(layoutOf(written(noiseSource(DV, 0))), ElementsAre("header metadata index 512 essence", "footer"));
  EXPECT_THAT(layoutOf(written(noiseSource(HEVC, 0))), ElementsAre("header metadata", "footer", "random index"));
}

TEST_F(Driver, FollowsAClientsSegmentsAndKeys) {
  // Three edit units with a new segment at every second one give "0+2 2+1". The index is not
  // repeated in the footer, since `completeIndex` is off.
  custom.segmentLength = 2;
  custom.openBodies = custom.separate = true;
  custom.completeIndex = false;
  const auto source = noiseSource(ProRes);
  source->segmented = true;
  const auto file = written(source);
  EXPECT_EQ(segmentsOf(file), "0+2 2+1");
  // A body partition starts inside an edit unit, after "(", because the question whether a segment
  // begins needs the picture of that unit. In the third unit two partitions start in a row, first
  // that of the finished index and then that of the next essence, as the client wants them apart.
  EXPECT_THAT(custom.calls,
              ElementsAre("start header", "end header", "(", "start body", ")", "(", ")", "(",
                          "end body (open, incomplete)", "start body", "start body", ")", "end body (open, incomplete)",
                          "start body (open, incomplete)", "start body", "start footer", "end footer"));
  // The key that the client chose is the one written, in partitions that hold just an index too.
  EXPECT_EQ(layoutOf(file).at(2), "body (open, incomplete) index 512");
  // Partition 3 carries on the essence container, so its offset in the container has to be the one
  // that the second segment gives for its first edit unit. A mismatch would send every later seek
  // to the wrong place.
  EXPECT_EQ(file.structure.partitions.at(3).pack.bodyOffset,
            file.index.segments.at(1).indexEntryArray.at(0).streamOffset);
}

TEST_F(Driver, PutsNoMetadataInATrailingPartitionAfterEssenceInTheHeader) {
  // The index gets a body partition of its own although the essence lies in the header, and the
  // footer has the complete index once more.
  custom.trailing = true;
  EXPECT_THAT(layoutOf(written(noiseSource(ProRes, 1))),
              ElementsAre("header metadata essence", "body index 4096", "footer metadata index 4096", "random index"));
  // The header partition ends after the edit unit, since it holds the essence. The trailing body
  // partition then starts without metadata.
  EXPECT_THAT(custom.calls,
              ElementsAre("start header", "(", ")", "end header", "start body", "start footer", "end footer"));
}

// Uncompressed pictures have a constant size, so the header states the position of the footer
// before any essence is written. The calculation has to agree with the padding that is really
// written, for no grid, a grid of 1 and one of 512.
TEST_F(Driver, PredictsTheFooterWhateverThePackIsPaddedTo) {
  // Leaves the pack without a declared size to be padded to, so that its extent depends on the
  // grid alone.
  custom.packSize = 0;
  for (const auto kagSize : {0U, 1U, 512U}) {
    custom.kagSize = kagSize;
    const auto file = written(noiseSource(Uncompressed, 1));
    EXPECT_EQ(file.structure.partitions.at(0).pack.footerPartition, file.structure.partitions.at(1).pack.thisPartition);
  }
}

TEST_F(Driver, WritesNoMoreAndNoFewerEditUnitsThanTheHeaderStates) {
  constexpr auto fewer = "Qorm Driver edit unit count 2 equal to duration 3";
  constexpr auto more = "Qorm Driver edit unit count 4 within duration 3";
  const std::tuple<QormPictureFormat, std::int64_t, const char*> cases[] = {
      {ProRes, 2, fewer}, {ProRes, 4, more}, {DV, 2, fewer}, {DV, 4, more}};
  for (const auto& [format, editUnits, refusal] : cases) {
    SCOPED_TRACE(editUnits);
    // `custom` serves all four cases, and the calls of the case before would spoil the counts
    // below.
    custom.calls.clear();
    const auto source = noiseSource(format);
    source->editUnits = editUnits;
    EXPECT_EQ(refusalOf(source), refusal);
    // Neither the edit unit past the duration nor the footer is begun.
    EXPECT_EQ(std::count(custom.calls.begin(), custom.calls.end(), "("), std::min<std::int64_t>(editUnits, 3));
    EXPECT_EQ(custom.calls.back(), ")");
  }

  // Edit units ahead of the origin and past the end of the duration are in the container too.
  for (const auto format : {ProRes, DV}) {
    SCOPED_TRACE(static_cast<int>(format));
    const auto source = noiseSource(format);
    // The container holds 2 edit units ahead of the origin, the 3 of the duration and 1 after
    // them, 6 in all. The 3 from the source are therefore too few.
    source->record->origin = 2;
    source->record->containerDuration = 1;
    EXPECT_EQ(refusalOf(source), "Qorm Driver edit unit count 3 equal to duration 6");
    source->editUnits = 6;
    const auto file = written(source);
    // DV has constant sizes, so its header can give the position of the footer in advance. ProRes
    // pictures vary in size, and the header leaves it at 0.
    EXPECT_EQ(file.structure.partitions.front().pack.footerPartition,
              format == DV ? file.structure.partitions.back().pack.thisPartition : 0);
  }
}

TEST_F(Driver, DescribesSlicesAndReordering) {
  const auto record = wellFilledRecord(AVC);
  record->ancData = true;
  const auto file = written(sourceFor(record));
  const auto& segment = file.index.segments.at(0);
  // Each entry gives the reordering, the slice and the offset within the slice. The picture
  // follows 512 bytes of system item and is marked -1 as reordered. Its size varies, so a new
  // slice begins after it, in which the two sound elements of 6144 bytes put the ancillary data at
  // 12288.
  const std::vector<MXFDeltaEntry> deltas{{0, 0, 0}, {-1, 0, 512}, {0, 1, 0}, {0, 1, 6144}, {0, 1, 12288}};
  EXPECT_EQ(segment.deltaEntryArray, deltas);
  EXPECT_EQ(segment.sliceCount, 1);
  const auto& entries = segment.indexEntryArray;
  // The next edit unit begins where the last element ends: the start of the slice, 12288 bytes of
  // sound, and 11776 of ancillary data.
  EXPECT_EQ(entries.at(1).streamOffset, entries.at(0).sliceOffsets.at(0) + 12288 + 11776);
}

TEST_F(Driver, IndexesOtherVariableEssenceOnlyIfItIsIntra) {
  custom.segmentLength = 100;
  // One element of varying size in a format whose pictures are otherwise constant, so the driver
  // has no parser for its picture types.
  custom.elements = {{"06.0E.2B.34.01.02.01.01.0D.01.03.01.05.01.01.00"_ul, 512, 0x83, false}};
  const auto source = noiseSource(QormEssenceFormats::d10, -1);
  EXPECT_EQ(refusalOf(source), "supported Qorm Driver VBE essence format");
  // When every picture is a key picture no types have to be read from the essence, and the entries
  // can be written.
  source->record->maxGOP = 1;
  EXPECT_EQ(segmentsOf(written(source)), "0+2");
}

TEST_F(Driver, AcceptsEditUnitsWithNothingInThem) {
  custom.segmentLength = 100;
  custom.systemSize = 0;
  // Sets an empty list, unlike leaving the optional unset, which would bring back the default
  // elements.
  custom.elements.emplace();
  const auto source = noiseSource(ProRes);
  // Without system items nothing could carry package metadata, and the driver would refuse the
  // edit unit instead of dropping it.
  source->packageMetadata.clear();
  const auto file = written(source);
  EXPECT_THAT(file.system.events, IsEmpty());
  // No element has a varying size here, so no slice follows the first.
  EXPECT_EQ(file.index.segments.at(0).sliceCount, 0);
}

TEST_F(Driver, FillsSystemItemsFromTheSource) {
  struct Stamped : FrameSource {
    using FrameSource::FrameSource;
    QormUserStamp getUserStamp() override {
      // A first byte of 0 marks a stamp that is not there, whatever follows it. Edit unit 0 must
      // therefore get the default timecode stamp, and the 9 must not turn up anywhere.
      return current == 0 ? QormUserStamp{0, 9}
                          : QormUserStamp{static_cast<std::uint8_t>(0x80 + current), 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    // The proxy system item of uncompressed pictures carries none.
    bool hasPictureMetadata() override { return getPictureFormat(record->essenceFormat) != Uncompressed; }
    MXFGCLocalItems getPictureMetadata() override { return {{0x85, {7}}}; }
  };
  // Takes over the record and one frame of a noise source, so that all three edit units have the
  // same picture and differ in their stamps.
  const auto stamped = [](QormPictureFormat format) {
    const auto source = noiseSource(format);
    return std::make_shared<Stamped>(source->record, Frames{source->frames.front()});
  };

  const auto system = written(stamped(ProRes)).system;
  ASSERT_EQ(system.packs.size(), 3U);
  // The default running timecode, which starts at ten hours: the hours are the fifth byte.
  EXPECT_EQ(system.packs[0].userStamp, (QormUserStamp{0x81, 0, 0, 0, 0x10}));
  // A stamp that the source does supply goes through byte for byte.
  EXPECT_EQ(system.packs[2].userStamp, (QormUserStamp{0x82, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(system.packs[2].continuityCount, 2);
  EXPECT_EQ(system.packs[2].contentPackageRate, 4);
  EXPECT_EQ(system.events.at(2), "picture");
  EXPECT_EQ(system.sets.at(1), (MXFGCLocalItems{{0x85, {7}}}));

  struct : MXFKMProxySystemHandler {
    void proxyMetadata(std::uint32_t, const std::vector<std::uint64_t>& values) override {
      all.push_back(values.at(0));
    }
    std::vector<std::uint64_t> all;
  } proxy;
  const auto reader = createQormReader(streamOf(driven(stamped(Uncompressed))), QormValidationMode::NONE);
  reader->setKMProxySystemHandler(unowned(proxy));
  reader->read();
  // The proxy item carries the bytes after the first as a little-endian number: 00 00 00 10 of the
  // default stamp reads 0x1000'0000, and 1 to 8 read 0x0807'0605'0403'0201. That first byte must
  // be 0x81 for this; the third stamp begins with 0x82 and yields 0.
  EXPECT_THAT(proxy.all, ElementsAre(0x1000'0000, 0x0807'0605'0403'0201, 0));
}

TEST_F(Driver, RefusesPackageMetadataWhereItsSystemItemsCannotCarryIt) {
  /// A camera unit at ISO 800 from the edit unit `first` on, as package metadata or else as picture metadata.
  struct Acquiring : FrameSource {
    using FrameSource::FrameSource;
    // The driver hears of picture metadata only in the second mode, so that a refusal names the
    // kind under test.
    bool hasPictureMetadata() override { return !inPackage; }
    MXFGCLocalItems getPackageMetadata() override { return inPackage ? camera() : MXFGCLocalItems{}; }
    MXFGCLocalItems getPictureMetadata() override { return camera(); }
    MXFGCLocalItems camera() const {
      // Edit units before `first` return an empty set, so the metadata turns up in mid-clip and
      // the refusal has to name the right edit unit.
      if (current < first) return {};
      const auto camera = CameraUnitMetadata::create();
      camera->setInstanceUID(MXFUID::zero());
      camera->setISOSensitivity(800);
      return createMXFAcquisitionMetadataModelCoder()->code({camera});
    }
    std::int64_t first = 0;
    bool inPackage = true;
  };
  const auto acquiring = [](QormPictureFormat format, std::int64_t first) {
    const auto noisy = noiseSource(format, 5);
    auto source = std::make_shared<Acquiring>(noisy->record, noisy->frames);
    source->first = first;
    return source;
  };
  const auto refusal = [](std::int64_t editUnit, const char* kind, const char* written) {
    return "Qorm Driver SDTI-CP system items for the " + std::string(kind) + " metadata of edit unit " +
           std::to_string(editUnit) + ", not " + written;
  };

  const auto dv = written(acquiring(DV, 0));
  const auto parser = createMXFAcquisitionMetadataModelParser();
  std::size_t cameras = 0;
  for (const auto& items : dv.system.sets) {
    for (const auto& object : parser->parse(items)) {
      const auto camera = std::dynamic_pointer_cast<CameraUnitMetadata>(object);
      // The cast gives null for other objects in the sets, and the check in front keeps them from
      // being read; each match adds 1.
      cameras += camera && camera->getISOSensitivity() == 800;
    }
  }
  EXPECT_EQ(cameras, 5U);

  const auto uncompressed = acquiring(Uncompressed, 2);
  // Kept here instead of going through `refusalOf`, because the bytes written before the refusal
  // are examined below.
  const auto stream = streamOf();
  EXPECT_EQ(brokenCondition([&] { drive(uncompressed, createQormWriter(stream)); }),
            refusal(2, "package", "disc-media proxy system items"));
  const auto proxyItemKey = "06.0E.2B.34.02.53.01.01.0D.01.03.01.14.02.01.00"_ul;
  const std::string proxyItem(proxyItemKey.bytes.begin(), proxyItemKey.bytes.end());
  std::size_t proxyItems = 0;
  // Looks for the key of the proxy system item in the raw bytes, as the file stopped short of its
  // end. Edit units 0 and 1 each have one, and the refused unit 2 has none.
  for (auto at = stream->str().find(proxyItem); at != std::string::npos; at = stream->str().find(proxyItem, at + 1)) {
    ++proxyItems;
  }
  EXPECT_EQ(proxyItems, 2U);  // those of the edit units before

  // The clip has edit units 0 to 4, so nothing ever arrives that could not be carried: the format
  // alone is no reason to refuse.
  uncompressed->first = 5;
  EXPECT_EQ(refusalOf(uncompressed), "");
  uncompressed->first = 4;
  uncompressed->inPackage = false;
  EXPECT_EQ(refusalOf(uncompressed), refusal(4, "picture", "disc-media proxy system items"));
  custom.systemType = 3;
  EXPECT_EQ(refusalOf(acquiring(Uncompressed, 3)), refusal(3, "package", "system items of type 3"));
  // Type 3 is still set, but with a size of 0 there are no system items at all, and the message
  // says so.
  custom.systemSize = 0;
  EXPECT_EQ(refusalOf(acquiring(ProRes, 1)), refusal(1, "package", "none"));
}

TEST_F(Driver, WritesTheSameFileAgainAndWithAnExplicitDefaultConfiguration) {
  const auto source = noiseSource(ProRes);
  // Hands out numbered identifiers instead of random ones, without which no two files could be
  // equal byte for byte.
  const auto generator = std::make_shared<CountingGenerator>();
  source->generator = generator;
  const auto expected = driven(source, std::make_shared<QormDefaultDriverConfiguration>());
  EXPECT_EQ(Recording(streamOf(expected)).metadata.kept.models.at(0).at(0)->getInstanceUID(), MXFUID({1}));

  const auto driver = createQormDriver(source, nullptr);
  for (int i = 0; i < 2; ++i) {
    // Both the generator and the position of the source have to be rewound by hand, since the same
    // driver and source serve twice. What is left to differ would be state that the driver kept
    // from the first run.
    generator->count = 0;
    source->current = -1;
    const auto stream = streamOf();
    driver->drive(createQormWriter(stream));
    EXPECT_TRUE(stream->str() == expected);
  }
}

TEST_F(Driver, NeedsASourceAndAWriterFromStartToFinish) {
  constexpr auto writerIsPresent = "Qorm Driver writer is present";
  const auto driver = createQormDriver(noiseSource(DV));
  EXPECT_EQ(brokenCondition([&] { driver->start(nullptr); }), writerIsPresent);
  EXPECT_EQ(brokenCondition([&] { driver->processEditUnit(); }), writerIsPresent);

  const auto writer = createQormWriter(streamOf());
  driver->drive(writer);
  // `drive` has let go of the writer, so the caller holds the last reference. The steps below are
  // refused again as they were before the start.
  EXPECT_EQ(writer.use_count(), 1);
  EXPECT_EQ(brokenCondition([&] { driver->processEditUnits(); }), writerIsPresent);
  EXPECT_EQ(brokenCondition([&] { driver->finish(); }), writerIsPresent);
  EXPECT_EQ(brokenCondition([&] { createQormDriver(nullptr)->start(writer); }), "Qorm Driver source is present");

  custom.withMetadata = false;
  const auto failing = createQormDriver(noiseSource(DV), unowned(custom));
  EXPECT_EQ(brokenCondition([&] { failing->start(writer); }), "Qorm Driver Configuration master metadata is present");
  // The start failed after it had taken the writer, so the complaint is now about the coder that
  // was never made and not about the writer.
  EXPECT_EQ(brokenCondition([&] { failing->processEditUnit(); }), "Qorm Driver essence coder is present");
}

TEST_F(Driver, RefusesLayoutsThatContradictThemselves) {
  const auto segmented = noiseSource(ProRes);
  segmented->segmented = true;
  // Segmented essence needs body partitions, so it cannot lie in the header.
  custom.inHeader = true;
  EXPECT_EQ(refusalOf(segmented), "Qorm Driver essence in header partition has unsegmented essence container");
  custom.inHeader = false;
  // The opposite conflict: DV has constant sizes, and its essence belongs in the header partition.
  EXPECT_EQ(refusalOf(noiseSource(DV)), "Qorm Driver essence in body partitions is VBE");
  custom.indexSize = 512;
  // The client claims 512 bytes of index for a clip without edit units, for which no segment will
  // be written.
  EXPECT_EQ(refusalOf(noiseSource(ProRes, 0)), "Qorm Driver valid footer partition indexByteCount");
  custom.withClassifier = false;
  EXPECT_EQ(refusalOf(noiseSource(ProRes)), "supported Qorm Driver essence element key");

  const auto proxy = noiseSource(QormEssenceFormats::kmProxy);
  proxy->record->maxGOP = 1;
  // Driven without `custom`, whose settings from the checks above would lead to another refusal
  // first.
  EXPECT_EQ(brokenCondition([&] { driven(proxy); }), "supported Qorm Driver Configuration essence format");
}

TEST_F(Driver, FailsRatherThanLoseData) {
  // Readers look for essence only under a body SID other than 0.
  for (const auto format : {DV, MPEGHD}) {
    const auto unreachable = noiseSource(format);
    unreachable->record->bodySID = 0;
    const auto stream = std::make_shared<std::ostringstream>();
    EXPECT_EQ(brokenCondition([&] { drive(unreachable, createQormWriter(stream)); }), "Qorm Driver non-zero bodySID");
    // The refusal comes before the first byte, so no file is left behind whose essence cannot be
    // found.
    EXPECT_TRUE(stream->str().empty());
  }

  // A client that declares less room than the segments take gets no partition whose index overruns it.
  custom.segmentLength = 1000;
  custom.indexSize = 512;
  // Here the client fixes the room for the whole index and not just for a segment, so the driver
  // cannot enlarge it. The segment takes 0x305 = 773 bytes, 600 of them for 40 entries of 15, and
  // the room is 0x200 = 512.
  EXPECT_EQ(refusalOf(noiseSource(ProRes, 40)),
            "achievable KLV padded length, expected maximum size 0x200, actual size 0x305");

  // This device can be opened but refuses every write for lack of space, so a driver that ignored
  // the state of its stream would end as if the file were complete. Both kinds of output are
  // tried.
  const auto full = std::make_shared<std::ofstream>("/dev/full", std::ios::binary);
  EXPECT_THROW(drive(noiseSource(DV), createQormWriter(full)), std::runtime_error);
  EXPECT_THROW(drive(noiseSource(DV, 0), createQormWriter(openFile<file_sink>("/dev/full", std::ios::out))),
               std::runtime_error);
}

}  // namespace
}  // namespace qorm::test
