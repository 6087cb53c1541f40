/*
 * Drives the KLV reader with small hand-made streams and compares the recorded events, positions
 * and error reports with what the bytes call for. Many cases run on a seekable stream and on an
 * unseekable one, since the reader skips values and finds positions differently on each. A handler
 * steers the read by declining elements, by choosing chunks of a value or by raising the stop
 * flag. Malformed input must be reported, end both the handler's and the error handler's stream,
 * and throw.
 */
#include "klv/reading/reader.hpp"

#include <fstream>
#include <functional>
#include <sstream>

#include "klv/fill.hpp"
#include "klv/samples.hpp"
#include "support/error_recorder.hpp"
#include "support/klv_recorder.hpp"
#include "support/media.hpp"
#include "support/unseekable_stream.hpp"

namespace qorm {
namespace {

using namespace test;
using klvutil::parse_error;
using testing::ElementsAre;
namespace Ids = MXFDiagnosticIds;

constexpr auto line = [](const char* name, const auto&... arguments) { return KLVRecorder::line(name, arguments...); };

/// Lets a test answer `valueChunk`.
struct ChunkRecorder : KLVRecorder {
  bool valueChunk(std::uint64_t length, std::uint64_t& offset, std::uint64_t& size, char*& buffer) override {
    // The base records the reader's proposal before `choose` changes it, so the events show what
    // was offered and not what was taken. Without `choose` the proposal is accepted as it stands.
    KLVRecorder::valueChunk(length, offset, size, buffer);
    return !choose || choose(offset, size, buffer);
  }

  std::function<bool(std::uint64_t& offset, std::uint64_t& size, char*& buffer)> choose;
};

// The reader keeps pointers to both recorders, so they are declared before it and destroyed after
// it.
class KLVReaderTest : public testing::Test {
 protected:
  KLVReaderTest() { reader.setErrorHandler(&errors); }

  // The reader looks at `stop` itself, not at a copy, so a handler can raise it in the middle of a
  // read. It stays raised for the next read of the same test.
  void read(std::istream&& in, std::streamoff end = -1) { reader.read(in, 0, end, stop); }
  void read(const std::string& bytes, std::streamoff end = -1) { read(std::istringstream(bytes), end); }

  /// The message with which `input` is refused, after it was reported and both streams were ended.
  template <class Input>
  std::string refusal(Input&& input) {
    // Earlier reports are dropped so that the checks below see this read alone. The handler's
    // events are kept, which is why only the last one is checked.
    errors = {};
    auto message = thrownMessage<parse_error>([&] { read(std::forward<Input>(input)); });
    EXPECT_THAT(errors.reports, ElementsAre("fatal: " + message));
    EXPECT_EQ(errors.streamsEnded, 1);
    EXPECT_EQ(handler.events.back(), "endStream 1");
    return message;
  }

  ChunkRecorder handler;
  ErrorRecorder errors;
  GenericKLVReader reader{&handler};
  bool stop = false;
};

TEST_F(KLVReaderTest, FiresTheEventsOfEveryKindAtTheirPositions) {
  // An element starts at the position after its key and length: 16 + 1 = 17 for the first item,
  // whose two bytes end at 19. The local set starts at 52 + 16 + 2 = 70, and its item at 74, after
  // a two-byte tag and a two-byte length. A length form is announced only when it differs from the
  // one before: the variable length pack repeats 0x81 (129) and fires nothing, but its items
  // change to 0x01 and then to 0x82 (130).
  const std::vector<std::pair<std::int64_t, std::string>> expected{
      {-1, "setLocator"},
      {0, "startStream 1"},
      {17, "berLengthForm 1"},
      {17, line("startIndividualItem", itemKey, 2)},
      {17, "valueChunk 2 0 2"},
      {19, "value 2"},
      {19, line("endIndividualItem", itemKey)},
      {36, line("startUniversalSet", universalSetKey, 16)},
      {52, line("startLabel", labelKey)},
      {52, line("endLabel", labelKey)},
      {52, line("endUniversalSet", universalSetKey)},
      {70, "berLengthForm 129"},
      {70, line("startLocalSet", localSetKey, 5, KLVTagType::twoBytes, KLVLengthType::twoBytes)},
      {74, line("startLocalItem", 0x3C0A, 1)},
      {74, "valueChunk 1 0 1"},
      {75, "value 1"},
      {75, line("endLocalItem", 0x3C0A)},
      {75, line("endLocalSet", localSetKey)},
      {93, line("startVariableLengthPack", variablePackKey, 6, KLVLengthType::ber)},
      {94, "berLengthForm 1"},
      {94, "startVariableLengthItem 1"},
      {94, "valueChunk 1 0 1"},
      {95, "value 1"},
      {95, "endVariableLengthItem"},
      {98, "berLengthForm 130"},
      {98, "startVariableLengthItem 1"},
      {98, "valueChunk 1 0 1"},
      {99, "value 1"},
      {99, "endVariableLengthItem"},
      {99, line("endVariableLengthPack", variablePackKey)},
      {118, line("startFixedLengthPack", fixedPackKey, 0)},
      {118, line("endFixedLengthPack", fixedPackKey)},
      {137, line("startWrapper", wrapperKey, 1, false)},
      {137, "valueChunk 1 0 1"},
      {138, "value 1"},
      {138, line("endWrapper", wrapperKey)},
      {138, "endStream 0"},
  };
  std::istringstream in(everyKind());
  reader.read(in, 0);
  EXPECT_TRUE(in.eof());
  EXPECT_EQ(handler.values, "abcdef");
  ASSERT_EQ(handler.events.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(std::pair(handler.positions[i], handler.events[i]), expected[i]);
  }
  EXPECT_THAT(errors.reports, ElementsAre());
  EXPECT_EQ(errors.streamsStarted, 1);
  EXPECT_EQ(errors.streamsEnded, 1);
}

TEST(KLVReader, GivesTheSameEventsAndPositionsFromAPipe) {
  for (const bool wanted : {true, false}) {
    KLVRecorder told, counted;
    told.wanted = counted.wanted = wanted;
    std::istringstream file("run-in" + everyKind());
    UnseekableStream pipe(everyKind(), 3);
    // The file is positioned behind six bytes of run-in. The pipe lacks them and is merely told
    // that it starts at 6, so both reads must end at 6 + 138 = 144.
    GenericKLVReader(&told).read(file.seekg(6), 6);
    GenericKLVReader(&counted).read(pipe, 6);
    ASSERT_EQ(counted.events, told.events);
    EXPECT_EQ(counted.values, wanted ? "abcdef" : "");
    EXPECT_EQ(counted.positions.back(), 144);
    for (std::size_t i = 1; i < told.events.size(); ++i) {
      // A monitor learns of a length field only with the start event that follows it.
      if (told.events[i].starts_with("berLengthForm")) continue;
      EXPECT_EQ(counted.positions[i], told.positions[i]) << told.events[i];
    }
  }
}

TEST_F(KLVReaderTest, DeliversLongValuesInPieces) {
  read(element(itemKey, 200000));
  // One chunk is offered for the whole value, but it arrives in pieces of at most 65536 bytes: 3 *
  // 65536 + 3392 = 200000.
  EXPECT_THAT(std::span(handler.events).subspan(5, 4),
              ElementsAre("value 65536", "value 65536", "value 65536", "value 3392"));
}

TEST_F(KLVReaderTest, DeliversTheChunksThatTheHandlerChooses) {
  std::string own = "..";
  // At offset 0 the buffer stays null and bytes 1 to 3 arrive through the reader's own. At offset
  // 4 the handler lends `own`, which receives bytes 5 and 6. At offset 7 it declines, and the rest
  // is skipped.
  handler.choose = [&](auto& offset, auto& size, auto& buffer) {
    if (offset == 7) return false;
    if (offset != 0) buffer = own.data();
    offset += 1;
    size = buffer ? 2 : 3;
    return true;
  };
  read(UnseekableStream(element(itemKey, "0123456789"), 4));
  EXPECT_EQ(handler.values, "12356");
  EXPECT_EQ(own, "56");
  EXPECT_THAT(handler.events, testing::IsSupersetOf({"valueChunk 10 4 6", "valueChunk 10 7 3"}));
  // The value begins at 20, after 16 bytes of key and 4 of length. The chunks end at 20 + 4 and 20
  // + 7, and the skipped rest brings the item's end to 30.
  EXPECT_THAT(std::span(handler.positions).last(6), ElementsAre(24, 24, 27, 27, 30, 30));
}

TEST_F(KLVReaderTest, RefusesChunksThatLeaveTheValueOrMakeNoProgress) {
  // The value has ten bytes. The chunks are empty, too long, or start behind the end. The two with
  // ~0 would pass a plain check of offset + size, since 2 + ~0 wraps round to 1. {0, 1} is fine
  // the first time, but when repeated it goes back behind the offered offset 1.
  const std::pair<std::uint64_t, std::uint64_t> chunks[] = {{0, 0}, {0, 11}, {11, 0}, {2, ~0ULL}, {~0ULL, 2}, {0, 1}};
  for (const auto& chunk : chunks) {
    handler.choose = [&](auto& offset, auto& size, auto&) {
      std::tie(offset, size) = chunk;
      return true;
    };
    EXPECT_EQ(brokenCondition([&] { read(element(itemKey, 10)); }), "valid chunk offset");
    EXPECT_EQ(brokenCondition([&] { read(UnseekableStream(element(itemKey, 10))); }), "valid chunk offset");
  }
  // A broken condition is the caller's mistake and not an input error: nothing is reported, yet
  // every stream that was started is ended.
  EXPECT_THAT(errors.reports, ElementsAre());
  EXPECT_EQ(errors.streamsEnded, errors.streamsStarted);
}

TEST_F(KLVReaderTest, StopsOnlyBetweenElements) {
  const auto bytes = element(itemKey, 4) + element(itemKey, 4) + "garbage";
  // The end is checked after an element, each being 24 bytes long. So an end of 0 still reads one,
  // and 25 reads on to 48. The garbage behind is not reached.
  for (const auto& [end, reached] : {std::pair(0, 24), {24, 24}, {25, 48}}) {
    read(bytes, end);
    EXPECT_EQ(handler.events.back(), "endStream 0");
    EXPECT_EQ(handler.positions.back(), reached);
  }
  // The assignment also returns true, so the chunk is accepted and the element is completed before
  // the read stops at 24.
  handler.choose = [&](auto&...) { return stop = true; };
  read(bytes);
  EXPECT_EQ(handler.events.back(), "endStream 1");
  EXPECT_EQ(handler.positions.back(), 24);
  handler.events.clear();
  read(bytes);
  // A flag that is already raised ends the read before its first element.
  EXPECT_THAT(handler.events, ElementsAre("setLocator", "startStream 1", "endStream 1"));
}

TEST_F(KLVReaderTest, ReportsMalformedInputAndThrows) {
  const auto unimplemented = [](const KLVKey& key) { return "unimplemented SMPTE KLV coding - " + toString(key); };
  // Empty input is refused as well. The keys with a bad prefix or coding have no length behind
  // them, so they must be refused before a length is read. In the last three cases a member
  // overruns its group: a 16-byte label in 13 bytes, a local item of 2 + 2 + 1 bytes in 4, and a
  // pack item of 2 bytes in 1.
  const std::tuple<std::string, MXFDiagnosticId, std::string> cases[] = {
      {"", Ids::klvStreamFailure, "unsuccessful read()"},
      {keyed(itemKey, "88 7FFFFFFFFFFFFFFF 00"), Ids::klvStreamFailure, "unsuccessful read()"},
      {keyed(itemKey, "80"), Ids::klvInvalidBERLongForm, "invalid BER long form - 0x80"},
      {keyed(itemKey, "89"), Ids::klvInvalidBERLongForm, "invalid BER long form - 0x89"},
      {keyed(itemKey.with(3, 0x35)), Ids::klvInvalidCoding, "invalid SMPTE key - " + toString(itemKey.with(3, 0x35))},
      {keyed(itemKey.with(4, 2)), Ids::klvInvalidCoding, unimplemented(itemKey.with(4, 2))},
      {keyed(itemKey.with(4, 5)), Ids::klvInvalidCoding, unimplemented(itemKey.with(4, 5))},
      {keyed(localSetKey.with(5, 0x0B), "00"), Ids::klvInvalidCoding, "invalid local set type - 0x0B"},
      {keyed(universalSetKey, "0D") + keyed(labelKey), Ids::klvGroupLength, "incorrect universal set length"},
      {keyed(localSetKey, "04 0001 0001 00"), Ids::klvGroupLength, "incorrect local set length"},
      {keyed(variablePackKey, "01 01 00"), Ids::klvGroupLength, "incorrect variable length pack length"},
  };
  for (const auto& [bytes, id, message] : cases) {
    EXPECT_EQ(refusal(bytes), message);
    EXPECT_THAT(errors.ids, ElementsAre(id)) << message;
    EXPECT_EQ(refusal(UnseekableStream(bytes)), message);
  }
}

TEST_F(KLVReaderTest, BoundsTheNestingOfUniversalSets) {
  auto nested = keyed(labelKey);
  // Each round wraps the previous result, so the label ends up inside 64 sets. That is the deepest
  // nesting accepted, and one more set is refused.
  for (int depth = 0; depth < 64; ++depth) nested = element(universalSetKey, nested);
  read(nested);
  EXPECT_EQ(refusal(element(universalSetKey, nested)), "unimplemented SMPTE KLV coding - " + toString(universalSetKey));
}

TEST_F(KLVReaderTest, NoticesAStreamCutInsideASkippedValue) {
  // With values declined the reader has to skip them. A file stream can seek beyond its end
  // without failing, so the missing last byte is noticed only if the reader checks for it.
  handler.wanted = false;
  const auto whole = element(itemKey, 100000);
  const auto cut = whole.substr(0, whole.size() - 1);
  const ScratchFile wholeFile("whole.klv", whole), cutFile("cut.klv", cut);
  read(std::ifstream(wholeFile.path()));
  read(UnseekableStream(whole));
  read(std::ifstream(cutFile.path()), 1);  // A file that is read up to a position may still be growing.
  EXPECT_EQ(refusal(std::ifstream(cutFile.path())), "unsuccessful seekg()");
  EXPECT_EQ(refusal(cut), "unsuccessful seekg()");
  EXPECT_EQ(refusal(UnseekableStream(cut)), "unsuccessful ignore()");

  // The file ends with the stream's first buffer, or a little later.
  for (const std::size_t size : {BUFSIZ - 1U, BUFSIZ + 10U}) {
    const ScratchFile file("cut.klv", element(itemKey, BUFSIZ + 100).substr(0, size));
    EXPECT_EQ(refusal(std::ifstream(file.path())), "unsuccessful seekg()");
  }

  // As a signed offset, this length leads back to the key.
  const auto endless = keyed(itemKey, "88 FFFFFFFFFFFFFFE7");
  EXPECT_EQ(refusal(endless), "unsuccessful seekg()");
  EXPECT_EQ(refusal(UnseekableStream(endless)), "unsuccessful ignore()");
}

TEST_F(KLVReaderTest, DoesNotTakeAnInputErrorForTheEnd) {
  struct FailingBuffer : std::stringbuf {
    using std::stringbuf::stringbuf;
    // The 24 bytes are in the buffer from the start, so this runs when they are used up. The
    // stream catches the exception and sets badbit instead of eofbit, and the reader must not take
    // that for a regular end.
    int_type underflow() override { throw std::ios::failure("input/output error"); }
  } buffer(element(itemKey, 4));
  struct Stream : std::istream {
    using std::istream::istream;
  };
  EXPECT_EQ(refusal(Stream(&buffer)), "unsuccessful read()");
}

TEST_F(KLVReaderTest, ChecksItsPreconditionsBeforeAnyEvent) {
  std::istringstream in(everyKind());
  EXPECT_EQ(brokenCondition([&] { GenericKLVReader().read(in, 0); }), "handler is present");
  EXPECT_EQ(brokenCondition([&] { GenericKLVReader().getErrorHandler(); }), "error handler is present");
  // The stream stands at 0, which contradicts the position 1 given by the caller.
  EXPECT_EQ(brokenCondition([&] { reader.read(in, 1); }), "correct currentPosition");
  in.setstate(std::ios::eofbit);
  EXPECT_THROW(reader.read(in, 0), parse_error);
  EXPECT_THAT(errors.reports, ElementsAre("fatal: input stream is not good()"));
  EXPECT_EQ(errors.streamsStarted, 0);
  EXPECT_THAT(handler.events, ElementsAre());
}

TEST_F(KLVReaderTest, WarnsOnceAReadOfAnUnexpectedFillKeyVersion) {
  const auto fill = [](std::uint8_t version) { return element(KLVFillItemKey.with(7, version), 0); };
  // Versions 1 and 2 pass by default. Version 3 draws the warning, and 4 stays silent because this
  // read has warned already. The items are delivered all the same.
  read(fill(1) + fill(2) + fill(3) + fill(4));
  EXPECT_THAT(handler.events, testing::Contains(line("startIndividualItem", KLVFillItemKey.with(7, 3), 0)));
  std::istringstream in(fill(2) + fill(1));
  // The expected version belongs to the stream, so it has to be set before the read. From then on
  // version 1 is the unexpected one.
  klvutil::set_fill_item_key_version(in, 2);
  read(std::move(in));
  EXPECT_THAT(errors.reports, ElementsAre("warning: unexpected fill item key version - 0x03",
                                          "warning: unexpected fill item key version - 0x01"));
  EXPECT_THAT(errors.ids, testing::Each(Ids::klvFillItemKeyVersion));
  // Each empty fill item takes 20 bytes, and the position is the one after key and length: the
  // third item gives 60, the second item of the other read 40.
  EXPECT_THAT(errors.positions, ElementsAre(60, 40));
}

TEST_F(KLVReaderTest, SeeksOverLargeValuesButNotForEachSmallElement) {
  struct CountingFile : std::filebuf {
    pos_type seekoff(off_type offset, std::ios::seekdir direction, std::ios::openmode mode) override {
      // tellg() comes through here too, so asking the stream for its position at each element
      // would also break the limit below.
      ++seeks;
      return std::filebuf::seekoff(offset, direction, mode);
    }
    int_type underflow() override {
      ++refills;
      return std::filebuf::underflow();
    }
    int seeks = 0;
    int refills = 0;
  } buffer;
  // The large value is worth a seek. The 500 small elements take 220 bytes each, 110000 in all,
  // and should be skipped within the buffer.
  auto bytes = element(itemKey, 4000000);
  for (int i = 0; i < 500; ++i) bytes += element(itemKey, 200);
  const ScratchFile file("small.klv", bytes);
  std::istream in(buffer.open(file.path(), std::ios::in));
  handler.wanted = false;
  reader.read(in, 0);
  EXPECT_EQ(handler.positions.back(), std::ssize(bytes));
  EXPECT_LT(buffer.seeks, 10);
  EXPECT_LT(buffer.refills, 20);
}

TEST(KLVForwarder, AsksForItsTargetAtEveryEvent) {
  struct Switch : KLVForwarder {
    KLVHandler* target() override { return current; }
    KLVHandler* current = nullptr;
  } forwarder;
  KLVRecorder first, second;
  EXPECT_EQ(brokenCondition([&] { forwarder.startLabel(labelKey); }), "handler is present");
  EXPECT_EQ(brokenCondition([&] { DullKLVFilter().setLocator(nullptr); }), "handler is present");
  forwarder.current = &first;
  EXPECT_TRUE(forwarder.startLabel(labelKey));
  // The target changes between the start and the end of one label, so the end must go to the new
  // one.
  forwarder.current = &second;
  forwarder.endLabel(labelKey);
  EXPECT_THAT(second.events, ElementsAre(line("endLabel", labelKey)));
}

}  // namespace
}  // namespace qorm
