/*
 * Drives ElementWriter and SoundElementClock without a real file. NamingSource hands out buffers
 * whose text names the getter that made them, and ContainerRecorder, passed for both of the
 * writer's outputs, keeps the events, length forms and values that reach it. A test can so read
 * from plain text which getter was asked, in what order the elements went out, and how far the
 * writing got before a refusal. The clock is tested alone first, and then inside the writer.
 */
#include "product/driver/element_writing.hpp"

#include "product/driver/essence_splitter.hpp"
#include "product/metadata/essence_labels.hpp"
#include "support/body_recorders.hpp"
#include "support/expect.hpp"

namespace qorm::test {
namespace {

using namespace MXFEssenceLabels;
using testing::ElementsAre;

struct Text : QormSourceBuffer {
  explicit Text(std::string value) : text(std::move(value)) {}
  const std::uint8_t* getData() const override {
    // A writer must not ask an empty buffer for its data; the tests with empty values fail here if
    // it does.
    EXPECT_FALSE(text.empty());
    return util::as_bytes(text.data(), text.size()).data();
  }
  std::uint64_t getSize() const override { return text.size(); }

  std::string text;
};

/// Each getter answers with its own name; the general ones only if `general` is set.
struct NamingSource : QormSource {
  static Buffer text(std::string value) { return std::make_shared<Text>(std::move(value)); }

  std::shared_ptr<QormMasterMetadata> getMasterMetadata() override { return nullptr; }
  bool isCBE() override { return false; }
  bool nextEditUnit() override { return false; }
  Buffer getD10PictureBuffer() override { return text("D-10 picture"); }
  Buffer getD10SoundBuffer() override { return text("D-10 sound"); }
  Buffer getCompoundBuffer() override { return text("compound"); }
  Buffer getMPEGPictureBuffer() override { return text("MPEG"); }
  Buffer getRawPictureBuffer() override { return text("RAW"); }
  Buffer getAVCPictureBuffer() override { return text("AVC"); }
  Buffer getAES3SoundBuffer(std::uint32_t n) override { return text("AES3 " + std::to_string(n)); }
  Buffer getPictureBuffer(QormEssenceFormat, std::uint32_t n) override { return numbered("picture ", n); }
  Buffer getSoundBuffer(QormEssenceFormat, std::uint32_t n) override { return numbered("sound ", n); }
  Buffer getDataBuffer() override { return text(data); }
  // Null means that the general getter has nothing to offer, which is what sends the writer on to
  // the getter of the format itself.
  Buffer numbered(const char* name, std::uint32_t n) const {
    return general ? text(name + std::to_string(n)) : nullptr;
  }

  bool general = false;
  std::string data = "data";
};

struct ElementWriting : testing::Test {
  // Builds a new writer for each call, so no state of a writer carries over, while `out` keeps
  // collecting until a test clears it. The default format 0x0206 and an absent picture size suit
  // the tests that check neither.
  void write(const std::vector<QormEssenceElement>& elements, QormEssenceFormat format = 0x0206,
             std::optional<std::uint32_t> pictureSize = std::nullopt) {
    ElementWriter{source, format, &classifier, out, out, pictureSize}.write(elements);
  }
  // Writes a single element whose key carries `number` and returns the value that was recorded for
  // it. Earlier elements stay in the recorder, which is why the last one is read.
  std::string valueOf(QormEssenceFormat format, const KLVKey& key, std::uint8_t number) {
    write({{key.with(elementNumberByte, number), 512}}, format);
    return out.elements.back().value;
  }

  NamingSource source;
  EssenceKeyClassifier classifier;
  ContainerRecorder out;
};

// Each row is written twice, with and without the general getters. An empty fallback means that
// the format has no getter of its own, and the element goes out without a value. The D-10 sound
// row asks for "sound 0" although its key says 3, while AES3 sound passes the number of its key
// on.
TEST_F(ElementWriting, AsksTheFormatsOwnGetterOnlyAfterTheGeneralOne) {
  const struct {
    QormEssenceFormat format;
    KLVKey key;
    std::uint8_t number;
    const char* general;
    const char* fallback;
  } cases[] = {
      {0x0101, D10PictureElementKey, 0, "picture 0", "D-10 picture"},
      {0x0203, MPEGPictureElementKey, 0, "picture 0", "MPEG"},
      {0x0205, BrevanRawPictureElementKey, 0, "picture 0", "RAW"},
      {0x0206, MPEGPictureElementKey, 0, "picture 0", "AVC"},
      {0x0202, MPEGPictureElementKey, 1, "picture 1", ""},
      {0x0101, D10SoundElementKey, 3, "sound 0", "D-10 sound"},
      {0x0206, AES3SoundElementKey, 3, "sound 3", "AES3 3"},
      {0x0406, BWFSoundElementKey, 3, "sound 3", ""},
      {0x0202, DVCompoundElementKey, 0, "compound", "compound"},
      {0x0206, ANCDataElementKey, 1, "data", "data"},
  };
  for (const auto& c : cases) {
    source.general = true;
    EXPECT_EQ(valueOf(c.format, c.key, c.number), c.general);
    source.general = false;
    EXPECT_EQ(valueOf(c.format, c.key, c.number), c.fallback);
  }
  // The general getters are still switched off here, and the D-10 getter takes no number, so there
  // is nothing to ask for a second picture.
  EXPECT_EQ(brokenCondition([&] { valueOf(0x0101, D10PictureElementKey, 1); }), "supported picture element channel");
  EXPECT_EQ(brokenCondition([&] { valueOf(0x0101, KLVKey(), 0); }), "supported Qorm Driver essence element key");
}

// In the recorded text ">" and "<" stand for the end and start of a slice. The picture varies in
// size, so the sound after it needs a new slice; the data also varies, but nothing follows it. The
// length forms recorded are those of the two variable elements.
TEST_F(ElementWriting, StartsASliceAfterEachVariableElementButTheLast) {
  write({{MPEGPictureElementKey, 64, 0x84, false}, {AES3SoundElementKey, 512}, {ANCDataElementKey, 32, 0x83, false}});
  EXPECT_EQ(out.events, "aligned64 picture /aligned > < padded512 sound /padded aligned32 data /aligned");
  EXPECT_THAT(out.forms, ElementsAre(0x84, 0x83));
}

TEST_F(ElementWriting, RefusesAValueThatLeavesNoRoomForFill) {
  // The element under test comes second, after one that always fits, so its index in the messages
  // is 1.
  const auto outcome = [&](std::size_t size) {
    source.data.assign(size, 'x');
    return brokenCondition([&] { write({{DVCompoundElementKey, 512}, {ANCDataElementKey, 0x100}}); });
  };
  // In 0x100 bytes, 0xEC + 20 for key and length fits exactly, and 0xD8 leaves 20, the smallest
  // fill. An empty value is accepted too.
  for (const auto size : {0xECU, 0xD8U, 0U}) EXPECT_EQ(outcome(size), "");
  // The size reported includes the fill that would be needed: 0xED + 20 + 20 is 0x115. In the next
  // case 0xDC + 20 leaves 16 bytes, too few for a fill item, and 0xDC + 40 is 0x104.
  EXPECT_EQ(outcome(0xED), "valid CBE element size 0x115, element 1, expected maximum size 0x100");
  EXPECT_EQ(outcome(0xDC), "valid CBE element size 0x104, element 1, expected maximum size 0x100");
}

TEST_F(ElementWriting, RefusesAPictureOfAnotherSizeThanTheDescriptorFixesBeforeItGoesOut) {
  source.general = true;  // "picture 0" is 9 bytes, "compound" 8
  const auto outcome = [&](QormEssenceFormat format, const KLVKey& key, std::uint32_t pictureSize) {
    // Cleared so that the count afterwards tells how many elements went out before the refusal.
    out.elements.clear();
    return brokenCondition([&] { write({{AES3SoundElementKey, 512}, {key, 512}}, format, pictureSize); });
  };
  EXPECT_EQ(outcome(0x0209, UncompressedPictureElementKey, 12),
            "valid picture element size 9, element 1, expected size 12");
  EXPECT_EQ(out.elements.size(), 1U);  // the sound before it
  EXPECT_EQ(outcome(0x0202, DVCompoundElementKey, 144000),
            "valid picture element size 8, element 1, expected size 144000");
  EXPECT_EQ(outcome(0x0209, UncompressedPictureElementKey, 9), "");
  EXPECT_EQ(out.elements.back().value, "picture 0");
  EXPECT_EQ(outcome(0x0209, VC3PictureElementKey, 12), "");  // not the format's picture
}

// After each edit unit the total of samples must be the exact time rounded down or up. At
// 30000/1001 an edit unit lasts 1601.6 samples, so two may total 3203 or 3204, and five come to
// exactly 8008. After 1602 twice, the third may only bring 1601, which is why the message then
// names a single size, 1601 * 6 = 9606.
TEST(SoundElementClock, TakesTheSamplesOfEachEditUnitInAnyOrderThatKeepsTime) {
  const SoundElementLayout stereo24{AES3SoundElementKey, {48000, 1}, 6};
  const SoundElementLayout mono16{BWFSoundElementKey, {48000, 1}, 2};
  // The 32 bytes are those of one sample block and the 4 those of a header that comes once per
  // element: 1602 * 32 + 4 = 51268.
  const SoundElementLayout d10{D10SoundElementKey, {48000, 1}, 32, 4};
  const struct {
    SoundElementLayout layout;
    MXFRational editRate;
    std::vector<std::uint64_t> samples;
    const char* refusal;
  } cases[] = {
      {stereo24, {25, 1}, {1920, 1920, 1920}, ""},
      {stereo24, {25, 1}, {1920, 920}, "valid sound element size 5520, element 3, expected size 11520"},
      {stereo24, {25, 1}, {1921}, "valid sound element size 11526, element 3, expected size 11520"},
      {{AES3SoundElementKey, {44100, 1}, 3}, {25, 1}, {1764, 1764}, ""},
      // SMPTE ST 299-1 orders them so; counting down from the time of each edit unit gives another order.
      {stereo24, {30000, 1001}, {1602, 1601, 1602, 1601, 1602, 1602, 1601}, ""},
      {stereo24, {30000, 1001}, {1601, 1602, 1601, 1602, 1602, 1601, 1602}, ""},
      {stereo24, {30000, 1001}, {1602, 1602, 1602}, "valid sound element size 9612, element 3, expected size 9606"},
      {stereo24, {30000, 1001}, {1601, 1601}, "valid sound element size 9606, element 3, expected size 9612"},
      {stereo24, {30000, 1001}, {1603}, "valid sound element size 9618, element 3, expected size 9606 or 9612"},
      {mono16, {60000, 1001}, {801, 801, 800, 801, 801, 801}, ""},
      {mono16, {60000, 1001}, {800, 800}, "valid sound element size 1600, element 3, expected size 1602"},
      {d10, {30000, 1001}, {1602, 1601, 1602, 1601, 1602}, ""},
      {d10, {25, 1}, {1920}, ""},
      {d10, {30000, 1001}, {1600}, "valid sound element size 51204, element 3, expected size 51236 or 51268"},
  };
  for (const auto& c : cases) {
    SoundElementClock clock(c.layout, c.editRate);
    EXPECT_EQ(clock.key(), c.layout.key);
    // Overwritten by each take, so a row states the outcome of its last edit unit.
    std::string refusal;
    for (const auto samples : c.samples) {
      refusal = brokenCondition([&] { clock.take(c.layout.headerSize + samples * c.layout.blockSize, 3); });
    }
    EXPECT_EQ(refusal, c.refusal);
  }

  SoundElementClock clock(stereo24, {25, 1});
  // 11521 is no whole number of 6-byte blocks, and is refused even though 1920 samples would fit
  // into it.
  EXPECT_EQ(brokenCondition([&] { clock.take(11521, 0); }),
            "valid sound element size 11521, element 0, expected size 11520");
  EXPECT_EQ(brokenCondition([&] { clock.take(0, 0); }), "valid sound element size 0, element 0, expected size 11520");
  EXPECT_EQ(brokenCondition([&] { SoundElementClock(stereo24, {0, 1}); }), "positive sound sampling and edit rates");
  EXPECT_EQ(brokenCondition([&] { SoundElementClock(d10, {-25, 1}); }), "positive sound sampling and edit rates");
  const SoundElementLayout negative{D10SoundElementKey, {48000, -1}, 32, 4};
  EXPECT_EQ(brokenCondition([&] { SoundElementClock(negative, {25, 1}); }), "positive sound sampling and edit rates");
  // Both terms negated give the same rate.
  SoundElementClock negated({AES3SoundElementKey, {-48000, -1}, 6}, {-25, -1});
  EXPECT_EQ(brokenCondition([&] { negated.take(11520, 0); }), "");
  // Samples of no bytes leave the header alone.
  SoundElementClock empty({D10SoundElementKey, {48000, 1}, 0, 4}, {30000, 1001});
  EXPECT_EQ(brokenCondition([&] { empty.take(4, 0); }), "");
  EXPECT_EQ(brokenCondition([&] { empty.take(6, 0); }), "valid sound element size 6, element 0, expected size 4");
}

TEST_F(ElementWriting, RefusesSoundOfOtherSamplesThanItsEditUnitsBeforeItGoesOut) {
  source.general = true;  // "sound 0" is 7 bytes, "sound 1" too
  const auto key = AES3SoundElementKey.with(elementCountByte, 2);
  // A clock of 7 samples a second, 1 byte each, at 1 edit unit a second expects exactly the 7
  // bytes of "sound 1". It is found by its key, so the element numbered 0 has no clock and is not
  // checked.
  std::vector clocks{SoundElementClock({key.with(elementNumberByte, 1), {7, 1}, 1}, {1, 1})};
  const auto outcome = [&] {
    return brokenCondition([&] {
      ElementWriter{source, 0x0206, &classifier, out, out, std::nullopt, clocks}.write(
          {{key, 512}, {key.with(elementNumberByte, 1), 512}});
    });
  };
  EXPECT_EQ(outcome(), "");
  EXPECT_EQ(out.elements.back().value, "sound 1");
  // The lambda holds `clocks` by reference, so the replacement is what the next writer uses. It
  // also starts counting anew.
  clocks.front() = SoundElementClock({key.with(elementNumberByte, 1), {8, 1}, 1}, {1, 1});
  out.elements.clear();
  EXPECT_EQ(outcome(), "valid sound element size 7, element 1, expected size 8");
  EXPECT_EQ(out.elements.size(), 1U);  // only the track that is not counted
}

TEST_F(ElementWriting, CopiesOnlyIntoABufferThatTheHandlerGives) {
  // Exactly as long as "data", so the comparison below covers the whole buffer.
  std::uint8_t buffer[4]{};
  out.essenceBuffer = buffer;
  // The buffer is there but the handler declines the essence: the element is still written with
  // its padding, and not a byte is copied.
  out.wanted = false;
  write({{ANCDataElementKey, 512}});
  EXPECT_EQ(out.events, "padded512 /padded");
  EXPECT_THAT(buffer, testing::Each(0));

  out.wanted = true;
  write({{ANCDataElementKey, 512}});
  EXPECT_THAT(buffer, ElementsAre('d', 'a', 't', 'a'));
}

}  // namespace
}  // namespace qorm::test
