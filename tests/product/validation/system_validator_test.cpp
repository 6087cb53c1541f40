/*
 * Feeds system items and index segments to their validators and checks both the reports and what
 * is passed on. `SystemValidation` generates edit units whose continuity count and user stamp
 * advance by themselves, so a test disturbs one value and expects a report for that alone. The
 * index tests send segments that place the same edit units and expect a report where they
 * disagree. Both kinds share the cross validator, which is told the facts about the file before
 * the events arrive.
 */
#include "product/validation/system_validator.hpp"

#include <algorithm>

#include "mxf/body/samples.hpp"
#include "product/validation/index_validator.hpp"
#include "support/body_recorders.hpp"
#include "validating.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A file at 25 edit units a second whose timecode starts at 0.
struct SystemValidation : Validation {
  // `first` goes both to the validator and into the first user stamp, so that they agree from the
  // start. The table below passes 3, and its stamps 3, 4, 5 draw no timecode report.
  explicit SystemValidation(Mode validationMode = Mode::STANDARD, std::uint8_t first = 0)
      : Validation(validationMode), frame(first), validator(client, cross, mode, first) {
    validator.setErrorHandler(errors.get());
    // The cross validator must know the rate and the start timecode before the first edit unit, as
    // the user stamps are compared with a timecode counted from them.
    cross.checkEditRate({25, 1});
    cross.checkDropFrame(0, 0, 100, false);
  }

  /// `parts` has a letter for each: System metadata, Package metadata, pIcture, sOund, Data, Control.
  void editUnit(std::string_view parts = "SP") {
    validator.startEditUnit();
    for (const char part : parts) {
      if (part == 'S') validator.systemMetadata(system());
      if (part == 'P') validator.packageMetadata(package);
      if (part == 'I') validator.pictureMetadata({});
      if (part == 'O') validator.soundMetadata({});
      if (part == 'D') validator.dataMetadata({});
      if (part == 'C') validator.controlData(1, {});
    }
    validator.endEditUnit();
    // Advances even if the edit unit had no system metadata, so that the next stamp still matches
    // its position.
    ++frame;
  }

  MXFSDTICPSystemMetadata system() {
    MXFSDTICPSystemMetadata metadata;
    metadata.systemMetadataBitmap = bitmap;
    // Counts calls, not edit units: two `S` in one edit unit use up two values.
    metadata.continuityCount = continuity++;
    metadata.userStamp = {0x81, frame};
    return metadata;
  }

  std::uint8_t frame;
  // With this bit cleared, the user stamp is reported as missing although its bytes are still
  // filled in.
  std::uint8_t bitmap = 0x10;
  // Starts just below the limit, so that three edit units send 65534, 65535 and 0. The first row
  // of the table thus also shows that the wrap draws no report.
  std::uint16_t continuity = 65534;
  MXFGCLocalItems package{{0x83, {}}, {0x88, {}}};
  SDTICPRecorder client;
  QormSystemValidator validator;
};

// The clean order is that of "SPIODC". In "SPCCDOI" the second control element and everything
// after it come too late, which makes four warnings. A part missing from several edit units is
// reported once: with `mode4`, the fourth edit unit adds nothing to what the second and third
// drew.
TEST(QormSystemValidator, ChecksTheOrderAndPresenceOfTheParts) {
  const std::string system = "warning: unexpected system metadata";
  const std::string package = "warning: unexpected package metadata";
  const struct {
    Mode mode;
    std::vector<std::string> editUnits;
    Reports reports;
  } cases[] = {
      {Mode::STANDARD, {"SPIODC", "SP", "SPC"}, {}},
      {Mode::STANDARD, {"SSP", "PS", "SPP"}, {system, system, package}},
      {Mode::STANDARD,
       {"SPCCDOI"},
       {"warning: unexpected control element", "warning: unexpected data metadata",
        "warning: unexpected sound metadata", "warning: unexpected picture metadata"}},
      {mode4, {"SP", "S", "", ""}, {"warning: missing package metadata", "warning: missing system metadata"}},
      {Mode::AS11, {"SP", "SP"}, {system, package}},
      {Mode::RESTRICTED_AVC, {"", ""}, {}},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(&row - cases);
    SystemValidation validation(row.mode, 3);
    std::size_t parts = 0;
    for (const auto& editUnit : row.editUnits) {
      validation.editUnit(editUnit);
      parts += editUnit.size();
    }
    EXPECT_EQ(validation.take(), row.reports);
    // Parts out of order are forwarded too: "SSP", "PS" and "SPP" must give eight events.
    EXPECT_EQ(validation.client.events.size(), parts);
  }
}

TEST(QormSystemValidator, ReportsEachFaultOfTheContentsOnce) {
  SystemValidation v;
  // Applies the change before each of two edit units, so the fault occurs twice and must still be
  // reported once. Changes stay in place for the later steps, which is why the cleared bitmap also
  // keeps user stamps out of the last two.
  const auto twice = [&](auto change) {
    for (int i = 0; i < 2; ++i) {
      change();
      v.editUnit();
    }
    return v.take();
  };
  EXPECT_THAT(twice([] {}), IsEmpty());
  EXPECT_THAT(twice([&] { ++v.continuity; }),
              ElementsAre("warning: unexpected MXFSDTICPSystemMetadata.continuityCount"));
  EXPECT_THAT(twice([&] { ++v.frame; }),
              ElementsAre(testing::StartsWith("warning: timecode discontinuity detected, ")));
  EXPECT_THAT(twice([&] { v.bitmap = 0; }), ElementsAre("warning: missing MXFSDTICPSystemMetadata.userStamp"));
  EXPECT_THAT(twice([&] {
                v.package = {{0x88, {}}, {0x83, {}}};
              }),
              ElementsAre("warning: UMID should be first item in package metadata"));
  EXPECT_THAT(twice([&] { v.package.clear(); }), ElementsAre("warning: UMID not found in package metadata"));
  using namespace QormDiagnosticIds;
  // `take` empties the reports but not the ids, so this list covers the whole test, one id for
  // each of the five faults.
  EXPECT_THAT(v.errors->ids, ElementsAre(ContinuityCount, UserStampDiscontinuity, UserStamp, SystemItem, SystemItem));
}

TEST(QormSystemValidator, CountsTheFramesOfProxyItemsAndForwardsEverything) {
  struct : MXFKMProxySystemHandler {
    void proxyMetadata(std::uint32_t count, const std::vector<std::uint64_t>&) override { frames += count; }
    std::uint32_t frames = 0;
  } proxy;
  ContainerRecorder structure;
  SystemValidation v;
  auto& validator = v.validator;
  validator.setKMProxySystemHandler(&proxy);
  validator.setGCStructureHandler(&structure);
  const auto editUnit = [&](std::uint32_t frames, const std::vector<std::uint64_t>& timecodes) {
    validator.startEditUnit();
    validator.proxyMetadata(frames, timecodes);
    validator.endEditUnit();
  };

  validator.start(0);
  // The first two items hold 3 and 22 frames, together one second at 25 a second, although the
  // second carries no timecodes. The third must therefore start at 00:00:01:00, which it does with
  // 0x0100. Its next frame should be 00:00:01:01, but 0x0102 says 00:00:01:02.
  editUnit(3, {0, 1, 2});
  editUnit(22, {});
  editUnit(2, {0x0100, 0x0102});
  validator.startElement();
  validator.startPaddedItem(7);
  validator.endPaddedItem();
  validator.startAlignedItem(9);
  validator.endAlignedItem();
  validator.endElement();
  validator.end();
  EXPECT_THAT(v.take(), ElementsAre(testing::EndsWith("expected user stamp '00:00:01:01', actual '00:00:01:02'")));
  EXPECT_EQ(proxy.frames, 27U);
  EXPECT_EQ(structure.events, "start ( ) ( ) ( ) < padded7 /padded aligned9 /aligned > end");
}

TEST(QormIndexValidator, HoldsSegmentsToWhatTheFileSaidAndForwardsThem) {
  Validation v;
  // The validator gets no error handler here, so the reports arrive through that of the cross
  // validator. The segment disagrees with this bodySID and leaves its edit rate and indexSID at
  // their defaults.
  v.cross.checkBodySID(2);
  IndexRecorder client;
  QormIndexValidator validator(client, v.cross);
  MXFIndexTableSegment segment;
  segment.bodySID = 1;
  validator.start();
  validator.indexTableSegment(segment);
  validator.end();
  EXPECT_THAT(v.take(), ElementsAre("error: unexpected indexEditRate value", "error: unexpected bodySID value",
                                    "error: unexpected indexSID value"));
  EXPECT_EQ(std::tuple(client.starts, client.segments.size(), client.ends), std::tuple(1, 1U, 1));
}

/// A segment of bodySID 2 and `indexSID` whose edit units, from `start` on, lie at `offsets`.
MXFIndexTableSegment placing(std::int64_t start, const std::vector<std::uint64_t>& offsets,
                             std::uint32_t indexSID = 102) {
  auto segment = constantSegment(0, start, std::ssize(offsets), 2);
  segment.indexSID = indexSID;
  for (const auto offset : offsets) segment.indexEntryArray.emplace_back().streamOffset = offset;
  return segment;
}

std::string elsewhere(const std::string& editUnits) {
  return "error: overlapping index table segments - an earlier segment of indexSID 102 places " + editUnits +
         " elsewhere";
}

TEST(QormIndexValidator, ReportsSegmentsOfOneIndexThatPlaceAnEditUnitDifferently) {
  // Long enough that the check no longer keeps every place. Edit unit n lies at 10 * n, so 1020
  // lies at 10200, as the rows near the end of the first piece use it.
  constexpr std::size_t editUnits = 20 * IndexSegmentOverlapCheck::pieceSize;
  std::vector<std::uint64_t> offsets;
  for (std::uint64_t editUnit = 0; editUnit < editUnits; ++editUnit) offsets.push_back(10 * editUnit);
  const auto changedAt = [&](std::size_t editUnit) {
    auto changed = offsets;
    ++changed.at(editUnit);
    return placing(0, changed);
  };
  // The index in segments of 100 edit units, as a body holds it, then repeated, as a footer does.
  const auto inHundreds = [&](std::int64_t changed) {
    std::vector<MXFIndexTableSegment> segments;
    for (const auto repeat : {false, true}) {
      for (std::int64_t start = 0; start < std::ssize(offsets); start += 100) {
        std::vector part(offsets.begin() + start, offsets.begin() + std::min(std::ssize(offsets), start + 100));
        // Just the repeat is altered, and by one byte: for 150, the segment from 100 on gets 1501
        // instead of 1500 at its index 50. With -1 nothing matches and both passes agree.
        if (repeat && changed >= start && changed < start + std::ssize(part)) ++part.at(std::size_t(changed - start));
        segments.push_back(placing(start, part));
      }
    }
    return segments;
  };
  // A report names the edit units as closely as the check can tell. Three places that all differ
  // give "edit units 0 to 2", and a change at 100 in a long index gives the whole piece, 0 to
  // 1023. In the row with four short segments, the third fills the gap at edit unit 1 with 10,
  // which the fourth then contradicts with 11.
  const struct {
    std::vector<MXFIndexTableSegment> segments;
    Reports reports;
  } cases[] = {
      {{placing(0, {0, 10, 20}), placing(0, {30, 40, 50}), placing(0, {60})},
       {elsewhere("edit units 0 to 2"), elsewhere("edit unit 0")}},
      {{placing(0, {0, 10}), placing(2, {20, 30}), placing(0, {0, 10}), placing(0, {0, 10, 20, 30})}, {}},
      {{placing(0, {0, 10, 20, 30}), placing(2, {25})}, {elsewhere("edit unit 2")}},
      {{placing(2, {20, 30}), placing(0, {0, 10, 20, 31})}, {elsewhere("edit unit 3")}},
      // What a segment adds to those that it agrees with is held against later ones.
      {{placing(0, {0, 10}), placing(0, {0, 10, 20, 30}), placing(2, {20, 31})}, {elsewhere("edit unit 3")}},
      {{placing(0, {0}), placing(2, {20}), placing(0, {0, 10, 20}), placing(1, {11})}, {elsewhere("edit unit 1")}},
      {{placing(0, {0}), placing(0, {5}, 103)}, {}},
      {{constantSegment(100, 0, 0, 2), constantSegment(100, 0, 250, 2)}, {}},
      {{constantSegment(700, 0, 1, 2), constantSegment(500, 1, 0, 2)}, {}},
      {{constantSegment(700, 0, 1, 2), constantSegment(500, 0, 0, 2)}, {}},
      {{constantSegment(100, 0, 0, 2), constantSegment(200, 0, 0, 2)}, {elsewhere("the edit units from 0 on")}},
      // Of a long index, the pieces made last keep every place, and the first only their sums.
      {{placing(0, offsets), placing(0, offsets)}, {}},
      {{placing(0, offsets), changedAt(editUnits - 1)}, {elsewhere("edit unit " + std::to_string(editUnits - 1))}},
      {{placing(0, offsets), changedAt(100)}, {elsewhere("edit units 0 to 1023")}},
      // Where a later segment covers part of such a piece, the ends of the piece still hold.
      {{placing(0, offsets), placing(0, {1, 10, 20})}, {elsewhere("edit unit 0")}},
      {{placing(0, offsets), placing(1020, {10200, 10210, 10220, 10231, 10240})}, {elsewhere("edit unit 1023")}},
      {{placing(0, offsets), placing(1020, {10200, 10210, 10220, 10230, 10241})}, {elsewhere("edit unit 1024")}},
      {{placing(0, offsets), placing(1020, {10200, 10210, 10220, 10230, 10240})}, {}},
      {inHundreds(-1), {}},
      {inHundreds(150), {elsewhere("edit units 100 to 199")}},
      {inHundreds(1010), {elsewhere("edit units 1000 to 1099")}},
      {inHundreds(editUnits - 1), {elsewhere("edit unit " + std::to_string(editUnits - 1))}},
  };
  for (const auto& [segments, reports] : cases) {
    Validation validation;
    IndexRecorder next;
    QormIndexValidator validator(next, validation.cross);
    validator.setErrorHandler(validation.errors.get());
    sendIndex(validator, segments);
    auto found = validation.take();
    // The segments may draw other errors as well, since the cross validator was told nothing about
    // the file, so just the overlaps are compared.
    std::erase_if(found, [](const std::string& report) { return report.find("overlapping") == std::string::npos; });
    EXPECT_EQ(found, reports);
    // Segments that clash are forwarded like the others.
    EXPECT_EQ(next.segments.size(), segments.size());
  }
}

}  // namespace
}  // namespace qorm::test
