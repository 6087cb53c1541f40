/*
 * Checks the handler that compares the events of one KLV stream with a file read back alongside.
 * Outside a group it compares element by element. Between startGroup and endGroup it compares only
 * the number of bytes, while the group's handler decides which elements may occur. Calls that come
 * in the wrong order are broken conditions.
 */
#include "klv/verifying_handler.hpp"

#include <fstream>
#include <sstream>

#include "klv/fill.hpp"
#include "klv/reading/reader.hpp"
#include "klv/samples.hpp"
#include "support/klv_recorder.hpp"
#include "support/media.hpp"

namespace qorm {
namespace {

using namespace test;
using testing::ElementsAre;

/// Accepts every element but fill items.
struct FillRefuser : KLVRecorder {
  // Keys compare without their version byte, so a fill item of any version is refused.
  bool startIndividualItem(const KLVKey& key, std::uint64_t) override { return key != KLVFillItemKey; }
};

/// Verifies a file of the bytes `written` against the events of `meant`, as one group or element by element.
std::string mismatch(const std::string& meant, const std::string& written, bool asGroup = false) {
  const ScratchFile file("written.klv", written);
  std::ifstream readBack(file.path());
  std::istringstream events(meant);
  FillRefuser group;
  VerifyingKLVHandler verifier(&readBack, nullptr);
  return thrownMessage<std::runtime_error>([&] {
    // The group has to enclose the whole read, since the byte counts can be compared only once all
    // events have come.
    if (asGroup) verifier.startGroup(&group);
    GenericKLVReader(&verifier).read(events, 0);
    if (asGroup) verifier.endGroup();
  });
}

TEST(VerifyingKLVHandler, ComparesKeysFormsAndLengthsButNotValues) {
  const auto meant = element(itemKey, 10);
  // The first 75 bytes of everyKind() are the individual item, the universal set and the local
  // set.
  EXPECT_EQ(mismatch(everyKind().substr(0, 75) + keyed(labelKey), everyKind().substr(0, 75) + keyed(labelKey)), "");
  EXPECT_EQ(mismatch(meant, element(itemKey.with(7, 2), "0123456789")), "");
  EXPECT_EQ(mismatch(meant, element(fixedPackKey, 10)),
            "Unexpected KLV Key, expected " + toString(itemKey) + ", actual " + toString(fixedPackKey));
  EXPECT_EQ(mismatch(meant, element(itemKey, 12)), "Unexpected KLV length, expected 10, actual 12");
  // The length is 10 here too, but it is written as 81 0A instead of with the form 0x83.
  EXPECT_EQ(mismatch(meant, keyed(itemKey, "81 0A") + "0123456789"), "Unexpected BER length form");
}

TEST(VerifyingKLVHandler, ComparesAGroupByItsByteCount) {
  const auto meant = element(localSetKey, 20) + element(localSetKey, 30);
  // Both sides have 90 bytes: 20 + 20 and 20 + 30 are meant, 16 for a label and 16 + 1 + 57 for an
  // item are written. What follows the 90 bytes is not looked at.
  EXPECT_EQ(mismatch(meant, keyed(labelKey) + keyed(itemKey, "39") + std::string(57, 'x') + "what follows", true), "");
  EXPECT_EQ(mismatch(meant, element(localSetKey, 20) + element(localSetKey, 34), true), "incorrect group byte count");
  // The fill item also has 20 + 70 = 90 bytes, so it is the group's handler that refuses it and
  // not the count.
  EXPECT_EQ(mismatch(meant, element(KLVFillItemKey, 70), true),
            "Unexpected individual item in group with KLV Key" + toString(KLVFillItemKey));
  EXPECT_EQ(mismatch(element(KLVFillItemKey, 0), "", true), "assertion failure: valid group item");
}

TEST(VerifyingKLVHandler, NoticesAFileThatIsCut) {
  const auto meant = element(itemKey, 10);
  for (const bool asGroup : {false, true}) {
    // Byte 18 lies within the four-byte length field, so reading fails. At 29 only the last byte
    // of the value is missing, which shows when the value is skipped.
    EXPECT_EQ(mismatch(meant, meant.substr(0, 18), asGroup), "unsuccessful read()");
    EXPECT_EQ(mismatch(meant, meant.substr(0, 29), asGroup), "unsuccessful seekg()");
  }
}

TEST(VerifyingKLVHandler, KeepsToItsProtocol) {
  std::istringstream in;
  KLVRecorder companion;
  VerifyingKLVHandler verifier(&in, &companion);
  verifier.startStream(true);
  verifier.berLengthForm(0x83);
  EXPECT_EQ(brokenCondition([&] { verifier.startLocalItem(1, 1); }), "expected local item");
  EXPECT_EQ(brokenCondition([&] { verifier.startVariableLengthItem(1); }), "expected variable length item");
  EXPECT_EQ(brokenCondition([&] { verifier.endGroup(); }), "in group");
  verifier.startGroup(&companion);
  EXPECT_EQ(brokenCondition([&] { verifier.startGroup(&companion); }), "not in group");
  verifier.endStream(false);
  // The companion hears of the stream's start and end, but not of the length form, the groups or
  // the refused calls.
  EXPECT_THAT(companion.events, ElementsAre("startStream 1", "endStream 0"));
}

}  // namespace
}  // namespace qorm
