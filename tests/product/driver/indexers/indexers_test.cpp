/*
 * Checks the index entries made for intra and long-GOP essence, from single picture headers up to
 * encoded streams. MPEGIndexer gives an entry as each picture is added, while PicOrderIndexer
 * holds pictures back until a new count or a flush settles their display order. The container
 * indexers sit between the caller and the writer: they read the picture elements, pass everything
 * on and take stream offsets from the writer's position. An entry's temporal offset leads from a
 * display position to the coded picture shown there, and its key-frame offset from a coded picture
 * back to its key frame.
 */
#include "mxf/body/container/handler_bases.hpp"
#include "product/driver/indexers/intra_indexer.hpp"
#include "product/driver/indexers/long_gop_indexers.hpp"
#include "product/metadata/essence_labels.hpp"
#include "support/elementary_streams.hpp"
#include "support/expect.hpp"

namespace qorm::test {
namespace {

using MXFEssenceLabels::MPEGPictureElementKey;
using testing::ElementsAre;
using testing::IsEmpty;
using enum PictureCodingType;
using Bytes = std::vector<std::uint8_t>;

/// Temporal offset, key-frame offset and flags.
using Coding = std::tuple<int, int, int>;
using Codings = std::vector<Coding>;

Coding codingOf(const MXFIndexEntry& entry) { return {entry.temporalOffset, entry.keyFrameOffset, entry.flags}; }

// Throws if the segment has fewer than `count` entries, so a short index fails the test.
Codings codingsOf(const MXFIndexTableSegment& segment, std::size_t count) {
  Codings codings;
  for (std::size_t i = 0; i < count; ++i) codings.push_back(codingOf(segment.indexEntryArray.at(i)));
  return codings;
}

MPEGPictureInfo picture(PictureCodingType type, std::uint16_t temporalReference) {
  return {.pictureCodingType = type, .temporalReference = temporalReference};
}

MPEGPictureInfo gopStart(bool closed, std::uint16_t temporalReference, bool sequenceHeader = true) {
  return {.sequenceHeader = sequenceHeader,
          .closedGOP = closed,
          .pictureCodingType = I,
          .temporalReference = temporalReference};
}

// Reads the entry right after each picture is added, as the indexer gives it at that moment,
// without knowing the pictures that follow.
Codings codingsOf(const std::vector<MPEGPictureInfo>& pictures, bool allowBrokenGOPs = false) {
  MPEGIndexer indexer(allowBrokenGOPs);
  Codings codings;
  for (const auto& info : pictures) {
    indexer.addPicture(info);
    codings.push_back(codingOf(indexer.entry(indexer.temporalOffset())));
  }
  return codings;
}

// In the first GOP, coded as I0 P3 B1 B2, display position 1 is the B picture at coded position 2,
// hence offset 1, and position 3 is the P picture at 1, hence -2. The B pictures that open the
// second GOP lean on the GOP before it, so their key-frame offsets of -5 and -6 lead back to the
// very first picture.
TEST(MPEGIndexer, IndexesClosedAndOpenGOPs) {
  EXPECT_EQ(codingsOf({gopStart(true, 0), picture(P, 3), picture(B, 1), picture(B, 2), gopStart(false, 2),
                       picture(B, 0), picture(B, 1), picture(P, 3), gopStart(true, 1, false), picture(B, 0)}),
            (Codings{{0, 0, 0xC0},
                     {1, -1, 0x22},
                     {1, -2, 0x33},
                     {-2, -3, 0x33},
                     {1, 0, 0x40},
                     {1, -5, 0x33},
                     {-2, -6, 0x33},
                     {0, -3, 0x22},
                     {1, 0, 0x00},
                     {-1, -1, 0x13}}));
}

// The flag 0x08 marks offsets that cannot be relied on. An open GOP at the start has B pictures
// whose key frame would lie before the first entry: from coded position 1, the offset -2 leads to
// -1.
TEST(MPEGIndexer, FlagsOrRefusesBrokenGOPs) {
  EXPECT_EQ(codingsOf({gopStart(false, 1), picture(B, 0)}).back(), Coding(-1, -2, 0x3B));
  EXPECT_EQ(codingsOf({picture(B, 0)}).back(), Coding(1, -1, 0x1B));
  // Two P pictures claim display position 2. With broken GOPs allowed the second is flagged, 0x22
  // becoming 0x2A; otherwise it is refused.
  const std::vector outOfOrder = {gopStart(true, 0), picture(P, 2), picture(P, 2)};
  EXPECT_EQ(codingsOf(outOfOrder, true).back(), Coding(0, -2, 0x2A));
  EXPECT_EQ(brokenCondition([&] { codingsOf(outOfOrder); }), "MPEG indexer P-frames in order");
  EXPECT_EQ(brokenCondition([] { codingsOf({picture(PictureCodingType{4}, 0)}); }),
            "expected MPEG-2 picture_coding_type");
}

// Offsets are stored in a signed byte. The picture at 128 still reaches its key frame with -128,
// but the one at 129 would need -129, so it keeps -128 and gets the flag 0x08. Upwards the limit
// is 127.
TEST(MPEGIndexer, ClampsAndFlagsOffsetsBeyondAByte) {
  std::vector pictures = {gopStart(true, 0)};
  for (std::uint16_t i = 1; i <= 129; ++i) pictures.push_back(picture(P, i));
  const auto codings = codingsOf(pictures);
  EXPECT_EQ(codings[128], Coding(0, -128, 0x22));
  EXPECT_EQ(codings[129], Coding(0, -128, 0x2A));
  EXPECT_EQ(codingOf(MPEGIndexer(false).entry(127)), Coding(127, 0, 0x00));
  EXPECT_EQ(codingOf(MPEGIndexer(false).entry(128)), Coding(127, 0, 0x08));
}

TEST(PicOrderIndexer, ClampsAndFlagsTemporalOffsetsBeyondAByte) {
  MXFIndexTableSegment segment;
  PicOrderIndexer indexer(segment, false);
  // The I picture is shown after the 129 pictures that follow it.
  indexer.index({.idr = true, .pictureCodingType = I}, 0, {});
  for (int count = -129; count < 0; ++count) indexer.index({.pictureCodingType = B, .picOrderCnt = count}, 0, {});
  indexer.flush();
  EXPECT_EQ(codingOf(segment.indexEntryArray.at(128)), Coding(1, -128, 0x13));
  EXPECT_EQ(codingOf(segment.indexEntryArray.at(129)), Coding(-128, -128, 0x1B));
}

TEST(PicOrderIndexer, HoldsPicturesBackUntilTheCountRestarts) {
  MXFIndexTableSegment segment;
  PicOrderIndexer indexer(segment, false);
  // Returns the duration after the picture, which shows whether any held pictures have been
  // written out.
  const auto add = [&](PictureCodingType type, int count, bool idr = false) {
    indexer.index({.idr = idr, .pictureCodingType = type, .picOrderCnt = count}, 0, {});
    return segment.indexDuration;
  };
  // A sum of 0 means that none of the six calls released a picture. The next IDR picture then
  // releases all six at once.
  EXPECT_EQ(add(I, 0, true) + add(B, -2) + add(B, -1) + add(P, 3) + add(P, 3) + add(I, 5), 0);
  EXPECT_EQ(add(I, 0, true), 6);
  indexer.flush();
  // A second flush finds nothing held and must not add entries.
  indexer.flush();
  EXPECT_EQ(segment.indexDuration, 7);
  // The counts sort as -2, -1, 0, 3, 3, 5. The first position is thus the picture coded at 1, and
  // the IDR picture, coded at 0, is shown at 2 with offset -2. The equal counts of 3 keep their
  // coded order.
  EXPECT_EQ(
      codingsOf(segment, 7),
      (Codings{{1, 0, 0x04}, {1, -1, 0x13}, {-2, -2, 0x13}, {0, -3, 0x22}, {0, -4, 0x22}, {0, 0, 0x00}, {0, 0, 0x04}}));

  // The rest of a GOP that a flush has cut counts from its own first picture.
  add(P, 1);
  EXPECT_EQ(brokenCondition([&] { indexer.flush(); }), "MPEG indexer P-frames in order");
}

/// Stands for the writer, whose position each picture moves by its size.
struct Writer : DullMXFGCStructureHandler, MXFGCEssenceHandler, Locator {
  // Returned by reference, so whoever asks sees the position move with each picture element.
  const std::streampos& getPosition() const override { return position; }
  void pictureElement(const KLVKey&, const std::uint8_t*, std::uint64_t size) override {
    position += static_cast<std::streamoff>(size);
  }
  MOCK_METHOD(bool, wantsEssence, (const KLVKey&, std::uint64_t, std::uint8_t*&), (override));
  MOCK_METHOD(void, soundElement, (const KLVKey&, const std::uint8_t*, std::uint64_t), (override));
  MOCK_METHOD(void, dataElement, (const KLVKey&, const std::uint8_t*, std::uint64_t), (override));
  MOCK_METHOD(void, compoundElement, (const KLVKey&, const std::uint8_t*, std::uint64_t), (override));
  MOCK_METHOD(void, berLengthForm, (std::uint8_t), (override));

  std::streampos position = 0;
};

/// Each of `elements` is a slice of its own.
void writeEditUnit(MXFGCIndexer& indexer, MXFGCEssenceHandler& essence, const std::vector<Bytes>& elements,
                   const KLVKey& key = MPEGPictureElementKey) {
  // The calls follow the order that an indexer needs: an element's position must be noted before
  // its bytes move the writer on. `essence` is where the bytes enter, either the writer itself or
  // an indexer that passes them on.
  indexer.startEditUnit();
  for (const auto& element : elements) {
    indexer.startElement();
    essence.pictureElement(key, element.data(), element.size());
    indexer.endElement();
  }
  indexer.endEditUnit();
}

template <class Indexer>
struct Rig {
  void write(const std::vector<Bytes>& elements, const KLVKey& key = MPEGPictureElementKey) {
    // The indexer serves as both arguments, since a long-GOP indexer must read the pictures on
    // their way to the writer.
    writeEditUnit(indexer, indexer, elements, key);
  }

  Writer writer;
  MXFIndexTableSegment segment;
  // Declared last, because it is built from the writer and the segment and must go before them.
  Indexer indexer{writer, writer, writer, segment, false};
};

// The second edit unit starts at 1000, after the first, and its second element at 500 from there.
// The first element needs no slice offset. The essence goes straight to the writer, for only
// positions matter to this indexer.
TEST(IntraIndexer, MakesEveryEditUnitARandomAccessPoint) {
  Writer writer;
  MXFIndexTableSegment segment;
  MXFGCIntraIndexer indexer(writer, writer, segment);
  writeEditUnit(indexer, writer, {Bytes(1000)});
  writeEditUnit(indexer, writer, {Bytes(500), Bytes(700)});
  EXPECT_THAT(segment.indexEntryArray,
              ElementsAre(MXFIndexEntry{0, 0, 0x80, 0, {}, {}}, MXFIndexEntry{0, 0, 0x80, 1000, {500}, {}}));
  EXPECT_EQ(segment.indexDuration, 2);
}

TEST(LongGOPIndexers, PassOtherElementsOnUnread) {
  Rig<MXFMPEGIndexer> rig;
  const auto& key = MPEGPictureElementKey;
  std::uint8_t byte = 0;
  std::uint8_t* buffer = nullptr;
  // Matching the reference itself ensures that a buffer chosen by the writer would reach the
  // caller.
  EXPECT_CALL(rig.writer, wantsEssence(key, 9, testing::Ref(buffer))).WillOnce(testing::Return(true));
  EXPECT_CALL(rig.writer, soundElement(key, &byte, 1));
  EXPECT_CALL(rig.writer, dataElement(key, &byte, 2));
  EXPECT_CALL(rig.writer, compoundElement(key, &byte, 3));
  EXPECT_CALL(rig.writer, berLengthForm(0x84));
  EXPECT_TRUE(rig.indexer.wantsEssence(key, 9, buffer));
  rig.indexer.soundElement(key, &byte, 1);
  rig.indexer.dataElement(key, &byte, 2);
  rig.indexer.compoundElement(key, &byte, 3);
  rig.indexer.berLengthForm(0x84);
}

TEST(LongGOPIndexers, GiveEachMPEG2EditUnitOneEntry) {
  Rig<MXFMPEGIndexer> rig;
  const auto otherKey = MPEGPictureElementKey.with(15, 1);
  rig.write({Bytes(10)}, otherKey);
  rig.write({fromHex("00000100 0008"), fromHex("00000100 0050")}, MPEGPictureElementKey.with(KLVKey::versionByte, 5));
  rig.write({Bytes(10)}, otherKey);
  EXPECT_THAT(rig.segment.indexEntryArray, ElementsAre(MXFIndexEntry{}, MXFIndexEntry{0, -1, 0x22, 10, {6}, {}},
                                                       MXFIndexEntry{0, -1, 0x22, 22, {}, {}}));
  // Ten zero bytes hold no picture header. The position stays at 10 + 12 + 10 = 32, so the refusal
  // comes before the writer sees the element.
  EXPECT_EQ(brokenCondition([&] { rig.write({Bytes(10)}); }), "valid MPEG-2 frame buffer");
  EXPECT_EQ(rig.writer.position, 32);
}

// Fixes the GOP at 12 pictures and turns scene cuts and adaptive B pictures off, so that the coded
// order can be foretold.
const std::string fixedGOP = "keyint=12:min-keyint=12:scenecut=0:b-adapt=0:";

std::filesystem::path plainAVC(const std::string& more = "") {
  return avcStream(30, fixedGOP + "bframes=2:b-pyramid=none" + more);
}
std::filesystem::path plainHEVC() {
  return hevcStream(30, fixedGOP + "bframes=2:b-pyramid=0:open-gop=0:repeat-headers=1");
}

template <class Indexer>
void expectOnePictureAnEditUnit(const Bytes& first, const std::string& condition) {
  Rig<Indexer> rig;
  // The same picture twice in one edit unit must count once; the second element shows up only as a
  // slice offset.
  rig.write({first, first});
  // With byte 13 changed the key is no longer that of the picture, so the edit unit has none and
  // is refused. The flush below then yields the first edit unit alone.
  EXPECT_EQ(brokenCondition([&] { rig.write({first}, MPEGPictureElementKey.with(13, 2)); }), condition);
  rig.indexer.flush();
  EXPECT_THAT(rig.segment.indexEntryArray,
              ElementsAre(testing::FieldsAre(0, 0, 0xC4, 0, ElementsAre(first.size()), IsEmpty())));
}

TEST(LongGOPIndexers, NeedAPictureInEachAVCAndHEVCEditUnit) {
  expectOnePictureAnEditUnit<MXFAVCIndexer>(accessUnits(plainAVC())[0], "AVC indexer has picture element");
  expectOnePictureAnEditUnit<MXFHEVCIndexer>(accessUnits(plainHEVC())[0], "HEVC indexer has picture element");
}

/// Indexes a stream, and expects the entries to lead to its pictures in the order in which ffprobe shows them.
template <class Indexer>
MXFIndexTableSegment indexAndCheck(const std::filesystem::path& stream) {
  Rig<Indexer> rig;
  for (const auto& unit : accessUnits(stream)) rig.write({unit});
  rig.indexer.flush();

  const auto& entries = rig.segment.indexEntryArray;
  const auto at = [&](std::ptrdiff_t position) { return entries.at(static_cast<std::size_t>(position)); };
  std::vector<std::uint64_t> shown;
  // Walks through display positions and collects the stream offset of the picture shown at each.
  // As every access unit moves the writer by its size from 0, these offsets equal the packet
  // positions in the file that ffprobe reports.
  for (std::ptrdiff_t i = 0; i < rig.segment.indexDuration; ++i) {
    const auto entry = at(i);
    shown.push_back(at(i + entry.temporalOffset).streamOffset);
    EXPECT_LE(entry.keyFrameOffset, 0);
    // A clamped key-frame offset leads nowhere useful, so only its value is checked; the others
    // must land on an entry without the B-picture flag.
    if (entry.flags & MXFIndexFlags::unreliableOffsets) {
      EXPECT_EQ(entry.keyFrameOffset, -128) << i;
    } else {
      EXPECT_EQ(at(i + entry.keyFrameOffset).flags & MXFIndexFlags::bPicture, 0) << i;
    }
  }
  EXPECT_EQ(shown, probeNumbers(stream, "frame=pkt_pos")) << stream;
  return rig.segment;
}

template <class Parser>
std::vector<int> firstOrderCounts(const std::filesystem::path& stream) {
  // One parser takes the whole stream, since the order count of a picture depends on those before
  // it.
  Parser parser;
  std::vector<int> counts;
  for (const auto& unit : accessUnits(stream))
    counts.push_back(parser.parse(unit.data(), unit.data() + unit.size()).picOrderCnt);
  counts.resize(5);
  return counts;
}

TEST(LongGOPIndexers, IndexEncodedMPEG2) {
  const auto index = [](const std::string& more) {
    return indexAndCheck<MXFMPEGIndexer>(
        videoStream("video.m2v", "1280x720", 30,
                    "-c:v mpeg2video -pix_fmt yuv422p -g 12 -bf 2 -sc_threshold 1000000000 -b:v 10M" + more));
  };
  const auto open = index("");
  EXPECT_EQ(codingsOf(open, 4), (Codings{{0, 0, 0xC0}, {1, -1, 0x22}, {1, -2, 0x33}, {-2, -3, 0x33}}));
  EXPECT_EQ(codingOf(open.indexEntryArray.at(10)), Coding(1, 0, 0x40));
  index(" -flags +cgop");
}

TEST(LongGOPIndexers, IndexEncodedAVC) {
  // Coded as I, P, B, B, P and shown at 0, 3, 1, 2, 6. The AVC counts rise by 2 for each frame,
  // those of HEVC by 1.
  EXPECT_THAT(firstOrderCounts<AVCParser>(plainAVC()), ElementsAre(0, 6, 2, 4, 12));
  EXPECT_EQ(codingsOf(indexAndCheck<MXFAVCIndexer>(plainAVC()), 4),
            (Codings{{0, 0, 0xC4}, {1, -1, 0x26}, {1, -2, 0x33}, {-2, -3, 0x33}}));
  // Each option is added to the end of the plain ones, where it overrides an earlier setting of
  // the same name, as keyint=1 does.
  for (const auto* more : {":open-gop=1", ":tff=1", ":bff=1", ":bframes=0", ":keyint=1"})
    indexAndCheck<MXFAVCIndexer>(plainAVC(more));
}

TEST(LongGOPIndexers, IndexEncodedHEVC) {
  EXPECT_THAT(firstOrderCounts<HEVCParser>(plainHEVC()), ElementsAre(0, 3, 1, 2, 6));
  EXPECT_EQ(codingsOf(indexAndCheck<MXFHEVCIndexer>(plainHEVC()), 4),
            (Codings{{0, 0, 0xC4}, {1, -1, 0x22}, {1, -2, 0x33}, {-2, -3, 0x33}}));
  for (const auto* parameters : {"keyint=12:open-gop=1", "keyint=1"})
    indexAndCheck<MXFHEVCIndexer>(hevcStream(30, parameters));
}

TEST(LongGOPIndexers, IndexPyramidsAndVeryLongGOPs) {
  // With three B pictures the middle one is coded first: I0 P4 B2 B1 B3. Position 1 therefore
  // finds its picture at coded position 3, two further on, and position 2 finds its own at 2.
  EXPECT_EQ(codingsOf(indexAndCheck<MXFAVCIndexer>(avcStream(30, fixedGOP + "bframes=3")), 5),
            (Codings{{0, 0, 0xC4}, {2, -1, 0x26}, {0, -2, 0x37}, {1, -3, 0x33}, {-3, -4, 0x33}}));
  // Entry 200 lies more than 128 pictures from its key frame, so the offset stops at -128.
  EXPECT_EQ(indexAndCheck<MXFAVCIndexer>(avcStream(300, "keyint=250")).indexEntryArray.at(200).keyFrameOffset, -128);
  EXPECT_EQ(indexAndCheck<MXFHEVCIndexer>(hevcStream(300, "keyint=250")).indexEntryArray.at(200).keyFrameOffset, -128);
}

}  // namespace
}  // namespace qorm::test
