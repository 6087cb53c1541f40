/*
 * Runs KLV events down a chain of handlers: a filler or padder passes calls to a monitor, which
 * counts positions, and the monitor passes them to a writer, which puts bytes in a stream. Tests
 * compare those bytes with strings put together from keys and hex text, or break a precondition on
 * purpose and compare the text that brokenCondition gives, which is empty if nothing broke.
 * Fillers and padders take positions from the monitor's locator, so it has to be set before the
 * first filled item or stream.
 */
#include "klv/writer.hpp"

#include <functional>
#include <sstream>

#include "klv/emit.hpp"
#include "klv/fill.hpp"
#include "klv/monitor.hpp"
#include "klv/reading/reader.hpp"
#include "klv/samples.hpp"
#include "support/klv_recorder.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;

/// A started writer behind a monitor, with four-byte lengths.
struct Chain {
  Chain() {
    monitor.startStream(true);
    // 0x83 announces three length octets after it, so 16 bytes of key and 4 of length precede each
    // value.
    monitor.berLengthForm(0x83);
  }

  // The order matters: members are initialised as declared, and each one here refers to the one
  // before it.
  std::ostringstream out;
  GenericKLVWriter writer{out};
  KLVMonitor monitor{&writer};
};

/// Fires one item that is `size` bytes long in all.
void emitBytes(KLVHandler& handler, std::size_t size) {
  // A size of 30 leaves a value of 10 bytes. Below 20 the unsigned subtraction would wrap round.
  const std::string value(size - 20, 'x');
  handler.berLengthForm(0x83);
  klvutil::emit_individual_item(handler, itemKey, value.data(), value.size());
}

TEST(KLVWriter, WritesBackWhatWasRead) {
  // The added lengths are the sums of their parts: 4 of tag, 3 of length and 1 of value make 8,
  // then 1 + 4 + 1 make 6, and 1 + 1 make 2.
  const auto bytes = everyKind() + keyed(localSetKey.with(5, 0x1B), "88 0000000000000008 01020304 820001 FF") +
                     keyed(localSetKey.with(5, 0x63), "06 07 00000001 FF") +
                     keyed(variablePackKey.with(5, 0x24), "02 01 FF");
  std::istringstream in(bytes);
  std::ostringstream out;
  GenericKLVWriter writer(out);
  KLVMonitor monitor(&writer);
  GenericKLVReader(&monitor).read(in, 0);
  EXPECT_EQ(out.str(), bytes);
  EXPECT_EQ(monitor.getLocator()->getPosition(), std::ssize(bytes));
}

TEST(KLVWriter, RefusesWhatItCannotCode) {
  using Writer = GenericKLVWriter;
  const auto item = [](std::uint8_t form, std::uint64_t length) {
    return [=](Writer& writer) {
      writer.berLengthForm(form);
      writer.startIndividualItem(itemKey, length);
    };
  };
  // The set is announced with length 0 whatever the item takes, so only the widths of the tag and
  // length fields decide these cases.
  const auto localItem = [](KLVLengthType lengthType, std::uint32_t tag, std::uint64_t length) {
    return [=](Writer& writer) {
      writer.startLocalSet(localSetKey, 0, KLVTagType::twoBytes, lengthType);
      writer.startLocalItem(tag, length);
    };
  };
  // Limits are tried from both sides: the short form has seven bits and takes 127 but not 128, and
  // 0x81 has one octet and takes 255 but not 256. 0x88 takes any 64-bit length.
  const std::pair<std::function<void(Writer&)>, std::string> cases[] = {
      {item(0x01, 127), ""},
      {item(0x01, 128), "valid short form length"},
      {item(0x81, 255), ""},
      {item(0x81, 256), "enough subsequent octets"},
      {item(0x88, ~0ULL), ""},
      {item(0x89, 0), "valid long form"},
      {item(0x80, 0), "valid form"},
      {item(0x02, 0), "valid form"},
      {localItem(KLVLengthType::twoBytes, 0xFFFF, 0xFFFF), ""},
      {localItem(KLVLengthType::twoBytes, 0x10000, 0), "enough subsequent octets"},
      {localItem(KLVLengthType::twoBytes, 0, 0x10000), "enough subsequent octets"},
      {localItem(KLVLengthType::ber, 0, 0), "correct local item type and length"},
      {[](Writer& writer) { writer.startStream(true); }, "has not started"},
  };
  for (const auto& c : cases) {
    Chain chain;
    EXPECT_EQ(brokenCondition([&] { c.first(chain.writer); }), c.second);
  }

  std::ostringstream out;
  Writer writer(out);
  EXPECT_EQ(brokenCondition([&] { writer.startLabel(labelKey); }), "has started");
  EXPECT_EQ(brokenCondition([&] { writer.startStream(false); }), "unbuffered output is possible");
  writer.startStream(true);
  // No berLengthForm call has reached this writer, so even an empty item is refused.
  EXPECT_EQ(brokenCondition([&] { writer.startIndividualItem(itemKey, 0); }), "long form");
  out.setstate(std::ios::badbit);
  EXPECT_EQ(brokenCondition([&] { writer.value("x", 1); }), "successful write()");
}

TEST(KLVWriter, TakesTheFillKeyVersionFromTheStreamOnceARun) {
  Chain chain;
  const auto fill = [&] { klvutil::emit_individual_item(chain.writer, KLVFillItemKey.with(7, 3), nullptr, 0); };
  fill();
  // The second fill still keeps its 3, since the writer takes up the stream's version only at
  // startStream.
  klvutil::set_fill_item_key_version(chain.out, 2);
  fill();
  chain.writer.endStream(false);
  chain.writer.startStream(true);
  fill();
  const auto unchanged = element(KLVFillItemKey.with(7, 3), 0);
  EXPECT_EQ(chain.out.str(), unchanged + unchanged + element(KLVFillItemKey.with(7, 2), 0));
}

TEST(KLVEmitters, SumTheLengthsOfGroups) {
  Chain chain;
  // The totals are 2 + 2 + 2 and 2 + 2 + 0, or 0x0A; then 2 + 4 + 1, or 7; then 4 + 3 and 4 + 0,
  // or 0x0B.
  klvutil::emit_local_set(chain.monitor, localSetKey, {{{0x3C0A, {1, 2}}, {0x0102, {}}}}, 0x83);
  klvutil::emit_local_set(chain.monitor, localSetKey.with(5, 0x13), {{{0x3C0A, {1}}}}, 0x83);
  klvutil::emit_variable_length_pack(chain.monitor, variablePackKey, {{{1, 2, 3}, {}}}, 0x83);
  EXPECT_EQ(chain.out.str(), keyed(localSetKey, "8300000A 3C0A 0002 0102 0102 0000") +
                                 keyed(localSetKey.with(5, 0x13), "83000007 3C0A 83000001 01") +
                                 keyed(variablePackKey, "8300000B 83000003 010203 83000000"));
}

TEST(KLVMonitor, CountsFromItsBase) {
  KLVRecorder recorder;
  recorder.wanted = false;
  KLVMonitor monitor(&recorder);
  monitor.setPosition(1000);
  EXPECT_EQ(brokenCondition([&] { monitor.startStream(false); }), "accurate monitoring is possible");
  monitor.startStream(true);
  emitBytes(monitor, 30);
  EXPECT_THAT(recorder.positions, ElementsAre(1000, 1000, 1000, 1020, 1030));
  // The new base is added to the 30 bytes already counted, until syncLocator drops that count.
  monitor.setPosition(2000);
  EXPECT_EQ(monitor.getLocator()->getPosition(), 2030);
  monitor.syncLocator();
  EXPECT_EQ(monitor.getLocator()->getPosition(), 2000);

  std::uint64_t offset = 0, size = 1;
  char* buffer = nullptr;
  EXPECT_EQ(brokenCondition([&] { monitor.valueChunk(1, offset, size, buffer); }), "wants value for unknown length");
}

TEST(KLVFiller, PadsEachItemFromItsOwnStart) {
  constexpr auto aligned = KLVPaddingMode::aligned, fixed = KLVPaddingMode::fixedLength;
  // A fill takes at least 20 bytes, so a smaller gap is carried on to a later multiple. After 500
  // bytes only 12 are left to 512, so the fill ends at 1024 with a value of 524 - 20 = 504. No
  // value in `fill` means no fill item, while 0 means one without a value.
  const struct {
    KLVPaddingMode mode;
    std::uint64_t alignment, paddedLength, written;
    std::optional<std::size_t> fill;
  } cases[] = {
      {aligned, 512, 0, 1000, 4}, {aligned, 512, 0, 500, 504},   {aligned, 512, 0, 492, 0},
      {aligned, 512, 0, 512, {}}, {aligned, 1, 0, 33, {}},       {aligned, 0, 0, 33, {}},
      {aligned, 8, 0, 33, 3},     {fixed, 0, 1000, 900, 80},     {fixed, 0, 1000, 980, 0},
      {fixed, 0, 1000, 1000, {}}, {fixed, 20, 10040, 20, 10000},
  };
  for (const auto& c : cases) {
    Chain chain;
    KLVFiller filler(&chain.monitor);
    filler.setLocator(chain.monitor.getLocator());
    filler.setPadding(c.mode, c.alignment, c.paddedLength);
    // These 21 bytes put the filled item off the multiples of 512, 20 and 8, so padding counted
    // from the stream's start would come out wrong.
    emitBytes(filler, 21);
    filler.startFilledItem();
    emitBytes(filler, c.written);
    filler.endFilledItem();
    EXPECT_EQ(chain.out.str().substr(21 + c.written), c.fill ? element(KLVFillItemKey, *c.fill) : "") << c.written;
  }
}

TEST(KLVFiller, TakesTheLongFormForAFillOf16MiBAndMore) {
  constexpr std::uint64_t fourByteMost = 0xFFFFFF, key = 16;
  // In the last case a four-byte length field would leave 0x1000004 bytes of value, and the
  // eight-byte one leaves 0x1000000. In the second the value would have fitted three octets again,
  // but the longer field stays so that the room is used up exactly.
  const struct {
    std::uint64_t room;  // what the fill takes, with its key and length field
    std::string lengthField;
  } cases[] = {
      {key + 4 + fourByteMost, "83 FFFFFF"},
      {key + 4 + fourByteMost + 1, "87 00000000FFFFFC"},  // four bytes more of length, four less of value
      {key + 4 + fourByteMost + 5, "87 00000001000000"},
  };
  for (const auto& c : cases) {
    Chain chain;
    KLVFiller filler(&chain.monitor);
    filler.setLocator(chain.monitor.getLocator());
    filler.setPadding(KLVPaddingMode::fixedLength, 0, 100 + c.room);
    filler.startFilledItem();
    emitBytes(filler, 100);
    filler.endFilledItem();
    const auto out = chain.out.str();
    ASSERT_EQ(out.size(), 100 + c.room);
    const auto head = keyed(KLVFillItemKey, c.lengthField);
    EXPECT_EQ(out.substr(100, head.size()), head) << c.room;
  }
}

TEST(KLVFiller, ChecksItsPreconditions) {
  Chain chain;
  KLVFiller filler(&chain.monitor);
  EXPECT_EQ(brokenCondition([&] { filler.setPadding(KLVPaddingMode::fixedLength, 512, 1000); }),
            "padded length is multiple of alignment");
  EXPECT_EQ(brokenCondition([&] { filler.endFilledItem(); }), "in filled item");
  EXPECT_EQ(brokenCondition([&] { filler.startFilledItem(); }), "locator is present");
  filler.setLocator(chain.monitor.getLocator());
  filler.startFilledItem();
  EXPECT_EQ(brokenCondition([&] { filler.startFilledItem(); }), "not in filled item");
}

TEST(KLVStreamPadder, CanTryAgainAfterAStreamThatDidNotFit) {
  std::ostringstream out;
  GenericKLVWriter writer(out);
  KLVMonitor monitor(&writer);
  KLVStreamPadder padder(&monitor);
  padder.setPadding(KLVPaddingMode::fixedLength, 0, 1000);
  const auto write = [&](std::size_t size) {
    out.str("");
    padder.setLocator(monitor.getLocator());
    padder.startStream(true);
    emitBytes(padder, size);
    padder.endStream(false);
  };
  // The 10 bytes left cannot hold a fill, whose least size would bring the stream to 990 + 20 =
  // 1010, or 0x3F2.
  EXPECT_EQ(brokenCondition([&] { write(990); }),
            "achievable KLV padded length, expected maximum size 0x3E8, actual size 0x3F2");
  write(900);
  EXPECT_EQ(out.str().size(), 1000U);
}

}  // namespace
}  // namespace qorm
