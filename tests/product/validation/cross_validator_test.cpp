/*
 * Feeds single values to the cross validator, which compares values from different parts of a
 * file, and checks the exact findings that come back. An accepted container list, version or
 * stream identifier becomes the measure for later ones, so the order of calls within a test
 * matters, and cases that must not affect one another use separate `Validation` objects. `take`
 * hands over the reports so far and empties them, while the recorded ids stay. `Timecode` adds a
 * timecode track set up in advance, against which user stamps are checked position by position.
 */
#include <limits>

#include "validating.hpp"

namespace qorm::test {
namespace {

using namespace MXFEssenceLabels;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto multiple = MXFStandardKeys::multipleWrappings;
constexpr auto uncompressed625 = "06.0E.2B.34.04.01.01.01.0D.01.03.01.02.05.01.05"_ul;

TEST(QormCrossValidator, JudgesTheFirstListOfContainersByMode) {
  const std::string unsupported = "error: unsupported essenceContainers value";
  const std::string notMultiple = "warning: unexpected essenceContainers value (missing MULTIPLE_ESSENCE)";
  // Each list is the first that its validator sees. AVC with BWF and no MULTIPLE entry draws both
  // findings in `STANDARD`, in this order, but only the warning in `AS11`; a repeated AES3 entry
  // draws none.
  const struct {
    Mode mode;
    std::vector<KLVKey> list;
    Reports reports;
  } cases[] = {
      {Mode::STANDARD, {mpegVideoContainer, aes3Container, aes3Container, ancDataContainer, multiple}, {}},
      {Mode::STANDARD, {avcByteStreamContainer, bwfContainer}, {notMultiple, unsupported}},
      {Mode::AS11, {avcByteStreamContainer, bwfContainer}, {notMultiple}},
      {Mode::AS11, {avcNALContainer, aes3Container, multiple}, {unsupported}},
      {Mode::AS11, {d10Container50At625}, {}},
      {Mode::AS11, {mpegVideoContainer}, {unsupported}},
      {Mode::RESTRICTED_AVC, {d10Container50At625}, {unsupported}},
      {Mode::RESTRICTED_AVC, {avcByteStreamContainer.with(7, 5), bwfContainer, multiple}, {}},
      {mode4, {hevcNALContainer, privateAudioContainer, multiple}, {}},
      {Mode::STANDARD, {vc3Container, aes3Container, bwfContainer, multiple}, {unsupported}},
      {Mode::STANDARD, {d10Container50At625, multiple}, {unsupported}},
      {Mode::STANDARD, {dvContainer625, ancDataContainer, multiple}, {unsupported}},
      {Mode::STANDARD, {kmProxyContainer, aLawCustomContainer}, {}},
      {Mode::STANDARD, {kmProxyContainer, aes3Container}, {unsupported}},
      {Mode::STANDARD, {mpegVideoContainer, aLawCustomContainer, multiple}, {unsupported}},
      {Mode::STANDARD, {hevcByteStreamContainer, aacADTSContainer, multiple}, {unsupported}},
      {Mode::STANDARD, {uncompressed625, aes3Container, multiple}, {unsupported}},
      {Mode::STANDARD, {rztaContainer.with(14, 9)}, {}},
      {Mode::STANDARD, {rztaContainer.with(13, 9)}, {unsupported}},
      {Mode::STANDARD, {}, {unsupported}},
  };
  for (const auto& row : cases) {
    Validation validation(row.mode);
    validation.cross.checkEssenceContainers(row.list);
    EXPECT_EQ(validation.take(), row.reports) << "row " << &row - cases;
  }
}

TEST(QormCrossValidator, HoldsLaterListsAndSystemItemsToTheFirstSupportedList) {
  const std::string wrongSystemItem = "error: unexpected MXFSDTICPSystemMetadata.essenceContainer value";
  Validation v;
  // An unsupported list is not remembered, so the mixed list after it sets the measure. Its
  // entries may come in another order later, and the picture container comes out first although it
  // was listed last.
  v.cross.checkEssenceContainers({aes3Container});
  v.take();
  v.cross.checkEssenceContainers({multiple, aes3Container, mpegVideoContainer});
  v.cross.checkEssenceContainers({mpegVideoContainer, aes3Container, multiple});
  v.cross.checkSDTICPEssenceContainer(multiple);
  EXPECT_THAT(v.take(), IsEmpty());
  EXPECT_EQ(v.cross.getEssenceContainer(), mpegVideoContainer);
  EXPECT_EQ(v.cross.getSecondEssenceContainer(), aes3Container);

  v.cross.checkEssenceContainers({mpegVideoContainer});
  v.cross.checkSDTICPEssenceContainer(mpegVideoContainer);
  EXPECT_THAT(v.take(), ElementsAre("error: unexpected essenceContainers value", wrongSystemItem));

  // The next list is then compared with that container, so the system item error comes back
  // without another system item.
  v.cross.reset();  // keeps the system item's container
  v.cross.checkEssenceContainers({mpegVideoContainer});
  EXPECT_THAT(v.take(), ElementsAre(wrongSystemItem));
}

TEST(QormCrossValidator, RemembersTheFirstVersionAndStreamsThatAreNotZero) {
  Validation v;
  // Zero draws the first three findings and is not remembered. 2 becomes the measure and passes
  // again, and 3 draws the other three.
  for (const std::uint16_t value : std::vector<std::uint16_t>{0, 2, 2, 3}) {
    v.cross.checkMXFVersion(value);
    v.cross.checkBodySID(value);
    v.cross.checkIndexSID(value);
  }
  EXPECT_THAT(v.take(), ElementsAre("error: unexpected MXF version", "error: unexpected bodySID value",
                                    "error: unexpected indexSID value", "error: inconsistent MXF version",
                                    "error: unexpected bodySID value", "error: unexpected indexSID value"));
  EXPECT_THAT(std::vector(v.errors->ids.begin() + 3, v.errors->ids.end()),
              ElementsAre(QormDiagnosticIds::MXFVersion, QormDiagnosticIds::BodySID, QormDiagnosticIds::IndexSID));
}

TEST(QormCrossValidator, TiesTheOperationalPatternToTheEssence) {
  const auto accepts = [](const KLVKey& container, const KLVKey& pattern) {
    Validation v;
    v.cross.checkEssenceContainers({container});
    // Findings on the list itself are dropped, so that the answer depends on the pattern alone.
    v.take();
    v.cross.checkOperationalPattern(pattern);
    return v.take().empty();
  };
  using MXFStandardKeys::op1aMultiTrack;
  EXPECT_TRUE(accepts({}, op1aMultiTrack) && accepts({}, kmProxyOperationalPattern));
  EXPECT_TRUE(accepts(vc3Container, op1aMultiTrack) && accepts(kmProxyContainer, kmProxyOperationalPattern));
  EXPECT_FALSE(accepts(vc3Container, kmProxyOperationalPattern) || accepts(kmProxyContainer, op1aMultiTrack));
  EXPECT_FALSE(accepts({}, MXFStandardKeys::op1aSingleTrack));
}

TEST(QormCrossValidator, SupportsEditRatesByEssence) {
  // Each column of the strings below stands for one of these rates. The unreduced 50/2 must count
  // as 25: it is the one rate accepted in the DV row.
  const MXFRational rates[] = {{24000, 1001}, {24, 1}, {50, 2}, {30000, 1001}, {48, 1}, {60000, 1001}, {100, 1}};
  const std::pair<KLVKey, const char*> cases[] = {
      {{}, "++++++-"},
      {brevanRawContainer, "++++++-"},
      {avcNALContainer, "++++-+-"},
      {vc3Container, "++++-+-"},
      {kmProxyContainer, "+-++---"},
      {d10Container30At525, "---+---"},
      {dvContainer625, "--+----"},
      {uncompressed625, "--+----"},
      {uncompressedGenericContainer, "---+---"},
      {proResContainer, "+++++++"},
  };
  for (const auto& [container, expected] : cases) {
    std::string found;
    for (const auto& rate : rates) {
      // A new validator for each rate, so that no rate is compared with the one before it.
      Validation v;
      v.cross.checkEssenceContainers({container});
      v.take();
      v.cross.checkEditRate(rate);
      found += v.take() == Reports{"error: unsupported TimelineTrack.editRate value"} ? '-' : '+';
    }
    EXPECT_EQ(found, expected) << container;
  }
}

TEST(QormCrossValidator, ComparesIndexEditRates) {
  const std::string unexpected = "error: unexpected indexEditRate value";
  Validation v;
  // Four different rates draw a single finding, so as long as no container is known this is not a
  // plain test for equality.
  for (const MXFRational rate : {MXFRational{50, 1}, {1, 2}, {500, 1001}, {7, 1}}) v.cross.checkIndexEditRate(rate);
  EXPECT_THAT(v.take(), ElementsAre(unexpected));

  v.cross.checkEssenceContainers({mpegVideoContainer});
  for (const int rate : {7, 25, 50}) v.cross.checkIndexEditRate({rate, 1});
  v.cross.checkEditRate({50, 1});
  EXPECT_THAT(v.take(), ElementsAre("error: unsupported indexEditRate value", unexpected,
                                    "error: unexpected TimelineTrack.editRate value"));

  v.cross.reset();
  v.cross.checkEssenceContainers({kmProxyContainer});
  v.cross.checkEditRate({25, 1});
  for (const MXFRational rate : {MXFRational{1, 2}, {500, 1001}, {25, 1}}) v.cross.checkIndexEditRate(rate);
  EXPECT_THAT(v.take(), ElementsAre(unexpected, unexpected));
}

/// A timecode track at any edit rate. A stamp is written as its label reads: 0x10'00'00'24.
struct Timecode : Validation {
  explicit Timecode(const MXFRational& editRate, std::uint64_t start = 0, bool dropFrame = false,
                    std::int64_t origin = 0, std::uint64_t duration = ~std::uint64_t{0}) {
    // ProRes accepts each edit rate in the table above, so the container does not get in the way
    // of the rates used here. Findings made in this constructor stay until the first `stamps` call
    // takes them.
    cross.checkEssenceContainers({proResContainer});
    cross.checkEditRate(editRate);
    cross.checkDropFrame(start, origin, duration, dropFrame);
  }

  Reports stamps(std::initializer_list<std::uint32_t> addresses, std::uint8_t type = 0x81) {
    for (const auto address : addresses) {
      MXFSDTICPSystemMetadata::Stamp stamp{type, 0, 0, 0, 0, 0xAA, 0xBB};  // user bits play no role
      // The lowest byte goes first: 0x10000024 puts 0x24, the frames, into byte 1 and 0x10, the
      // hours, into byte 4.
      for (std::size_t i = 0; i < 4; ++i) stamp[1 + i] = static_cast<std::uint8_t>(address >> 8 * i);
      cross.checkUserStamp(stamp, position++);
    }
    return take();
  }

  // Runs on from one `stamps` call to the next, so calls on the same object continue the track.
  std::int64_t position = 0;
};

// At 25 a second, 2,159,998 is two frames before midnight, so the labels wrap to zero. The
// drop-frame row goes from 59;29 straight to 1:00;02. At 50 and 120 a second, flag bits tell apart
// the two or four positions that share a label. In the last row, origin 1 and duration 2 leave
// only positions 1 and 2 to be checked, against labels 5 and 6.
TEST(UserStamps, FollowTheTimecodeTrack) {
  EXPECT_THAT(Timecode({25, 1}, 2'159'998).stamps({0x23595923, 0x23595924, 0x00000000, 0x00000001}), IsEmpty());
  EXPECT_THAT(Timecode({30000, 1001}, 1798, true).stamps({0x00005968, 0x00005969, 0x00010042, 0x00010043}), IsEmpty());
  EXPECT_THAT(Timecode({50, 1}).stamps({0x00000000, 0x80000000, 0x00000001, 0x80000001}), IsEmpty());
  EXPECT_THAT(Timecode({120, 1}).stamps({0x00000000, 0x00008000, 0x00000080, 0x00008080, 0x00000001}), IsEmpty());
  // The binary group flags are elsewhere at 25 a second.
  EXPECT_THAT(Timecode({25, 1}).stamps({0x40808000, 0x40808001}), IsEmpty());
  EXPECT_THAT(Timecode({30, 1}).stamps({0xC0800000, 0xC0800001}), IsEmpty());
  // Before its origin and after its end.
  EXPECT_THAT(Timecode({25, 1}, 5, false, 1, 2).stamps({0x00000017, 0x00000005, 0x00000006, 0x00000017}), IsEmpty());
}

TEST(UserStamps, RunOnForMinutesAndAreExpectedAtTheirOwnPosition) {
  for (const MXFRational rate : {MXFRational{24, 1}, {25, 1}, {30000, 1001}, {50, 1}, {60000, 1001}, {100, 1}}) {
    SCOPED_TRACE(rate.numerator);
    const bool dropFrame = rate.denominator != 1;
    const auto coder = TimeAddressCoder::forEditRate(rate, dropFrame);
    Timecode timecode(rate, 0, dropFrame);
    const auto check = [&](std::int64_t frames, std::int64_t position) {
      const auto address = coder.toTimeAddress(frames);
      timecode.cross.checkUserStamp({0x81, address[0], address[1], address[2], address[3]}, position);
    };
    // At 60000/1001 this passes two minutes that begin with dropped labels, at frames 3600 and
    // 7196.
    for (int i = 0; i < 7203; ++i) check(i, i);
    // Going back and jumping ahead are allowed, since a stamp is compared with the label of its
    // own position and not with the stamp before. Label 61 at position 62 is one off and draws one
    // warning.
    check(50, 50);
    check(60, 60);
    EXPECT_THAT(timecode.take(), IsEmpty());
    check(61, 62);
    EXPECT_EQ(timecode.take().size(), 1U);
  }
}

TEST(UserStamps, DrawOneWarningForTheFirstMismatch) {
  Timecode jumping({25, 1});
  EXPECT_THAT(jumping.stamps({0x00, 0x01, 0x02, 0x04, 0x05, 0x09}),
              ElementsAre("warning: timecode discontinuity detected, expected user stamp '00:00:00:03', actual "
                          "'00:00:00:04'"));
  EXPECT_THAT(jumping.errors->ids, ElementsAre(QormDiagnosticIds::UserStampDiscontinuity));

  // The end of the track lies beyond the largest position.
  Timecode late({25, 1}, 900'000, false, 1, std::numeric_limits<std::int64_t>::max());
  // 900,000 frames are ten hours at 25 a second. Position 0 lies before origin 1 and is not
  // checked, so 0x07 is the first stamp compared; with no match before it, the finding names the
  // start timecode and not a discontinuity.
  EXPECT_THAT(late.stamps({0x00, 0x07, 0x08}),
              ElementsAre("warning: inconsistent user stamp and TimecodeComponent.startTimecode, expected user stamp "
                          "'10:00:00:00', actual '00:00:00:07'"));
  EXPECT_THAT(late.errors->ids, ElementsAre(QormDiagnosticIds::UserStamp));

  // The label that comes next, with the wrong flag.
  EXPECT_THAT(Timecode({30, 1}).stamps({0x00, 0x01, 0x02, 0x43}), ElementsAre(testing::EndsWith("'00:00:00;03'")));
}

TEST(UserStamps, FallSilentAfterFourWrongSubFramesInARow) {
  Timecode timecode({50, 1});
  EXPECT_THAT(timecode.stamps({0, 0}, 0x82),
              ElementsAre("warning: expected SMPTE 12M user stamp", "warning: expected SMPTE 12M user stamp"));
  // In positions 2 to 5 the second stamp of each pair lacks the field flag, which is not reported
  // at once. The error comes with the next pair, after which even a stamp of type 0x82 draws
  // nothing.
  EXPECT_THAT(timecode.stamps({0x01, 0x01, 0x02, 0x02}), IsEmpty());
  EXPECT_THAT(timecode.stamps({0x03, 0x03}),
              ElementsAre("error: unexpected timecode field values, expected user stamp '00:00:00:02', actual "
                          "'00:00:00.03'"));
  EXPECT_EQ(timecode.errors->ids.back(), QormDiagnosticIds::UserStampFieldValues);
  EXPECT_THAT(timecode.stamps({0xFF}, 0x82), IsEmpty());
}

TEST(UserStamps, ThatAreNoTimecodeThrow) {
  // The error comes from the constructor. After it stamps are no longer decoded, or 0xFF would
  // throw as 0x0A does below.
  EXPECT_THAT(Timecode({25, 1}, 0, true).stamps({0xFF}), ElementsAre("error: invalid timecode drop frame rate"));
  EXPECT_EQ(brokenCondition([] { Timecode({25, 1}).stamps({0x0A}); }), "valid timecode decimal units");
  // 0x25 consists of valid decimal digits, but at 25 frames a second the last label is 24.
  EXPECT_EQ(thrownMessage<std::runtime_error>([] { Timecode({25, 1}, 24).stamps({0x24, 0x25}); }), "valid timecode");
  EXPECT_EQ(brokenCondition([] { Timecode({7, 1}); }), "valid roundedTiemcodeBase");
}

}  // namespace
}  // namespace qorm::test
