/*
 * Feeds streams of hand-built KLV elements to the splitter and checks the events, values and error
 * reports that come out of it. Most tests go through split(), where a KLV reader drives the
 * splitter and a recorder stands behind its structure, system and essence handlers. Others swap in
 * a handler that takes chunks, connect the splitter to a muxer, or call it piece by piece as a
 * coder would.
 */
#include "mxf/body/container/splitter.hpp"

#include <qorm/mxf/body/diagnostics.hpp>

#include "mxf/body/container/muxer.hpp"
#include "mxf/body/samples.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Takes the bytes 2 to 5 of each element in two chunks, or asks for it whole.
class ChunkRecorder : public ContainerRecorder, public MXFGCChunkedEssenceHandler {
 public:
  bool essenceChunk(const KLVKey&, std::uint64_t, std::uint64_t& offset, std::uint64_t& size, std::uint8_t*&) override {
    // On the element "01234567" the offset 0 is raised to 2 and gives "23", and 4 gives "45". At 6
    // the answer is false, which ends the element without "67". False at the very first call has
    // another effect: the element then comes whole.
    if (whole) return false;
    offset = std::max<std::uint64_t>(offset, 2);
    size = 2;
    return offset < 6;
  }

  bool whole = false;
};

class GCSplitter : public testing::Test {
 protected:
  void split(const std::string& bytes, MXFGCSplitter& with) {
    // Only the events and the report texts start afresh. Recorded elements, sets, packs and
    // diagnostic ids pile up over several splits in a test, which is why later checks look at
    // back().
    recorder.events.clear();
    errors.reports.clear();
    with.setErrorHandler(&errors);
    std::istringstream in(bytes);
    GenericKLVReader(&with).read(in, 0);
  }
  void split(const std::string& bytes) { split(bytes, splitter); }

  static std::string error(const std::string& message, const KLVKey& key) {
    return "error: " + message + " - " + toString(key);
  }

  const std::string pack = element(systemPackKey, "pack");
  const std::string picture = element(pictureKey, "01234567");
  const std::string sound = element(soundKey, "ab");
  ContainerRecorder recorder;
  ErrorRecorder errors;
  MXFGCSplitter splitter{&recorder, &recorder, &recorder};
};

TEST_F(GCSplitter, AnEditUnitRunsFromOneFirstKeyToTheNext) {
  // In the set, item 0x83 has the two-byte length 2 and the value 01 02, and item 0x88 is empty.
  // In the pack below, lengths take one byte: 01 07 is an item with the value 7, and 00 an empty
  // one.
  const auto set = element(packageSetKey, bytesOf("83 0002 0102 88 0000"));
  const auto variablePack = element(systemPackKey.with(5, 0x24).with(12, 0x14), bytesOf("01 07 00"));
  // The second system pack differs from the first in byte 7 of its key and still opens a new edit
  // unit. Fill leaves no event, not even ahead of the first pack.
  split(fill(30) + pack + set + variablePack + picture + fill(20) + keyed(soundKey.with(12, 0x06), "00") +
        element(systemPackKey.with(7, 9), "") + element(itemKey.with(12, 0x17), 1) +
        element(itemKey.with(12, 0x18), 1));

  EXPECT_EQ(recorder.events, "start ( pack set variablePack picture sound ) ( pack data compound ) end");
  EXPECT_THAT(recorder.sets, ElementsAre(MXFGCLocalItems{{0x83, {1, 2}}, {0x88, {}}}));
  EXPECT_EQ(recorder.packs, (std::vector<std::vector<util::Bytes>>{{fromHex("7061636B")}, {{7}, {}}, {{}}}));
  EXPECT_THAT(recorder.values("picture"), ElementsAre("01234567"));
  // Four elements give three length forms, as the last two share 0x83.
  EXPECT_THAT(recorder.forms, ElementsAre(0x83, 0x01, 0x83));
  EXPECT_THAT(errors.reports, IsEmpty());

  // Edit units are still counted when the handler wants no essence: the repeated picture key
  // closes one and opens the next.
  recorder.wanted = false;
  split(picture + picture);
  EXPECT_EQ(recorder.events, "start ( ) ( ) end");
  split(fill(20));
  EXPECT_EQ(recorder.events, "start end");
}

TEST_F(GCSplitter, ReportsWhatDoesNotBelongAndGoesOn) {
  // Without a system item, sound beside picture is reported once although it comes twice, and both
  // are still delivered.
  split(picture + sound + picture + sound);
  EXPECT_EQ(recorder.events, "start ( picture sound ) ( picture sound ) end");
  EXPECT_THAT(errors.reports, ElementsAre(error("unexpected GC essence element", soundKey)));
  EXPECT_EQ(errors.ids.back(), MXFDiagnosticIds::gcUnexpectedElement);

  split(picture + pack + sound);
  EXPECT_THAT(errors.reports, ElementsAre(error("unexpected GC system element", systemPackKey)));

  const auto noKind = itemKey.with(12, 0x08);
  // Each of the four unknown elements is reported in stream order and skipped. The one ahead of
  // the pack opens no edit unit.
  split(element(darkKey, 1) + pack + element(fixedPackKey, 1) + picture + element(noKind, 1) + keyed(labelKey));
  EXPECT_EQ(recorder.events, "start ( pack picture ) end");
  EXPECT_THAT(
      errors.reports,
      ElementsAre(error("invalid GC essence element", darkKey), error("invalid GC system element", fixedPackKey),
                  error("invalid GC essence element", noKind), error("invalid GC element", labelKey)));
  EXPECT_EQ(errors.ids.back(), MXFDiagnosticIds::gcInvalidElement);
}

TEST_F(GCSplitter, ASubclassWidensTheTests) {
  // With the wider test the dark key counts as essence and arrives as a picture. The missing
  // system handler matters only when it is asked for, so a stream without system elements splits
  // normally.
  struct Tolerant : MXFGCSplitter {
    using MXFGCSplitter::MXFGCSplitter;
    bool isEssenceElement(const KLVKey& key) const override { return key[4] == 1; }
    bool allowsMixedEssenceWithoutSystemItem() const override { return true; }
  } tolerant(&recorder, nullptr, &recorder);
  split(element(darkKey, 1) + sound, tolerant);
  EXPECT_EQ(recorder.events, "start ( picture sound ) end");
  EXPECT_THAT(errors.reports, IsEmpty());
  EXPECT_EQ(brokenCondition([&] { tolerant.systemHandler(); }), "system handler is present");
}

TEST_F(GCSplitter, From16MiBOnAnElementNeedsTheHandlersBuffer) {
  const auto large = keyed(pictureKey, "84 01000000") + std::string(0x100'0000, 'x');
  // The first element is one byte below the limit and comes with its value. The second is reported
  // and recorded with its size but no value, and the read goes on.
  split(element(pictureKey, 0xFF'FFFF) + large);
  EXPECT_EQ(recorder.elements.at(0).value.size(), 0xFF'FFFFU);
  EXPECT_EQ(recorder.elements.at(1), (ContainerRecorder::Element{"picture", pictureKey, 0x100'0000, ""}));
  EXPECT_THAT(errors.reports, ElementsAre("error: unsupported GC essence element length - 0x1000000. Supply a buffer "
                                          "in wantsEssence to enable reading larger essence elements"));

  // With a buffer from the handler the same element is read into it, so the last byte shows that
  // all 16 MiB arrived.
  util::Bytes buffer(0x100'0000);
  recorder.essenceBuffer = buffer.data();
  split(large);
  EXPECT_EQ(recorder.events, "start ( picture ) end");
  EXPECT_EQ(recorder.elements.back().size, buffer.size());
  EXPECT_EQ(buffer.back(), 'x');
}

TEST_F(GCSplitter, DeliversChunksAsTheHandlerPlansThem) {
  ChunkRecorder chunks;
  splitter.setEssenceHandler(&chunks);
  split(picture + element(pictureKey, ""));
  chunks.whole = true;
  split(picture);
  EXPECT_THAT(chunks.values("picture"), ElementsAre("23", "45", "", "01234567"));
}

TEST_F(GCSplitter, DrivesTheMuxerToTheSameBytes) {
  // The lengths are written in different forms, 00, 81 01 and 83 with three bytes, and the copy
  // must keep each of them to match byte for byte.
  const auto body = pack + element(packageSetKey, bytesOf("83 0001 05")) + element(pictureKey, 200'000) +
                    keyed(soundKey, "00") + pack + keyed(pictureKey, "81 01 07");
  std::ostringstream out;
  GenericKLVWriter writer(out);
  MXFGCMuxer muxer(&writer);
  MXFGCSplitter copier(muxer.structureHandler(), muxer.systemHandler(), muxer.essenceHandler());
  split(body, copier);
  // A plain comparison keeps a failure from printing both strings of over 200,000 bytes.
  EXPECT_TRUE(out.str() == body);
}

TEST_F(GCSplitter, TakesPiecesFromACoderAndChecksTheirOrder) {
  // Items need an open stream, a stream needs accurate lengths, and values need an open item.
  EXPECT_EQ(brokenCondition([&] { splitter.startIndividualItem(pictureKey, 0); }), "expected individual item");
  EXPECT_EQ(brokenCondition([&] { splitter.startFixedLengthPack(systemPackKey, 0); }),
            "expected GC Splitter fixed length pack");
  EXPECT_EQ(brokenCondition([&] { splitter.startStream(false); }), "GC Splitter has accurate lengths");
  splitter.startStream(true);
  EXPECT_EQ(brokenCondition([&] { splitter.value("a", 1); }), "expected GC Splitter value");

  std::uint8_t memory[4]{};
  // Without a buffer the splitter joins the pieces itself; with one they are gathered in `memory`.
  // The handler sees "abcd" either way.
  for (auto* buffer : {static_cast<std::uint8_t*>(nullptr), +memory}) {
    recorder.essenceBuffer = buffer;
    splitter.startIndividualItem(pictureKey, 4);
    splitter.value("ab", 2);
    splitter.value("cd", 2);
    splitter.endIndividualItem(pictureKey);
  }
  EXPECT_THAT(recorder.values("picture"), ElementsAre("abcd", "abcd"));

  // The item has 4 bytes and `memory` is still the buffer, so neither a chunk nor a value of 5 may
  // pass. The item stays open through the refusals, and the end must name its key.
  splitter.startIndividualItem(pictureKey, 4);
  std::uint64_t offset = 0, size = 5;
  char* target = nullptr;
  EXPECT_EQ(brokenCondition([&] { splitter.valueChunk(5, offset, size, target); }), "valid GC Splitter length");
  EXPECT_EQ(brokenCondition([&] { splitter.value("abcde", 5); }), "valid GC Splitter essence buffer size");
  EXPECT_EQ(brokenCondition([&] { splitter.endIndividualItem(soundKey); }), "correct essence key");
}

TEST_F(GCSplitter, AFalseSystemLengthEndsInAFailedRead) {
  // 0x88 announces eight length bytes. The false length stands on a pack, on an item in a set and
  // on an item in a pack of variable length, with one byte of data behind it. The splitter has to
  // fail at the read; allocating the claimed size first would end in another exception.
  const std::string huge = "88 3FFFFFFFFFFFFFFF";
  for (const auto& bytes : {keyed(systemPackKey, huge), keyed(packageSetKey.with(5, 0x03), huge + "01" + huge),
                            keyed(systemPackKey.with(5, 0x04), huge + huge)}) {
    EXPECT_THAT([&] { split(bytes + "x"); }, testing::ThrowsMessage<klvutil::parse_error>("unsuccessful read()"));
  }
}

}  // namespace
}  // namespace qorm::test
