/*
 * Copies the HD clip through a writer while adding an AS-11 record to its header metadata, then
 * examines the new file from several sides. Mediainfo must show the values, the frame digests must
 * equal those of the source clip, and the library must read back what mediainfo leaves out. Since
 * programme() supplies both the written and the expected values, a change there must be matched in
 * the report lines.
 */
#include "files.hpp"

namespace qorm::test {
namespace {

using testing::HasSubstr;

std::shared_ptr<QormDefaultAS11Metadata> programme() {
  auto record = std::make_shared<QormDefaultAS11Metadata>();
  record->shimName = L"UK DPP HD";
  // The high byte is the major number and the low byte the minor one, reported as 1.1.
  record->shimVersion = 0x0101;
  record->seriesTitle = L"Rivers";
  record->programmeTitle = L"The Source";
  record->audioTrackLayout = 4;
  record->primaryAudioLanguage = L"eng";
  // Part number, number of parts, start and duration, the last two in frames. The first part
  // starts at 10:00:00:02 and ends 10 frames later at 10:00:00:12; the durations 10 and 5 add up
  // to the reported 15.
  record->segments = {{1, 2, 2, 10}, {2, 2, 15, 5}};
  record->pictureRatio = {16, 9};
  record->audioLoudnessStandard = 1;
  // This value is a code, not a truth value: 1 is reported as No.
  record->signingPresent = 1;
  record->identClockStart = 1;
  record->psePass = 2;
  record->completionDate = util::decode<MXFTimestamp>(fromHex("07DF 06 1E 0C 00 00 00"));
  return record;
}

TEST(AS11File, IsReadByMediainfoAndKeepsItsEssence) {
  const ScratchFile file("as11.mxf");
  const auto writer = createQormWriter(openFile<file_sink>(file.path(), std::ios::out));
  Copier copier(*writer);
  copier.headerGrowth = 4096;
  copier.edit = [](const auto& preface) { appendQormAS11Metadata(preface, programme()); };
  copier.copy(hdClip());

  // Mediainfo pads its labels with spaces, which tr squeezes to one so that the lines below match.
  const auto report = run("mediainfo " + file.quoted() + " | tr -s ' '");
  for (const auto* line :
       {"ID : 4\nType : Metadata\nFormat : AS-11 Core", "ID : 5\nType : Metadata\nFormat : AS-11 Segmentation",
        "ID : 6\nType : Metadata\nFormat : AS-11 UKDPP", "Shim Version : 1.1", "Audio Track Layout : EBU R 48: 2b",
        "Series Title : Rivers", "Programme Title : The Source", "1 : 10:00:00:02 + 00:00:00:10 = 10:00:00:12",
        "2 : 10:00:00:15 + 00:00:00:05 = 10:00:00:20", "Total Number Of Parts : 2",
        "Total Programme Duration : 00:00:00:15", "Picture Ratio : 16:9", "EBU R 128", "Signing Present : No",
        "Ident Clock Start : 10:00:00:01"}) {
    EXPECT_THAT(report, HasSubstr(line));
  }
  EXPECT_EQ(frameDigests(file.path()), frameDigests(hdClip()));

  // mediainfo shows neither of these.
  EXPECT_EQ(occurrences(readFile(file.path()), textOf(fromHex("0008 07DF 06 1E 0C 00 00 00"))), 1U);
  const auto readBack = createQormAS11Metadata(Recording(openFile(file.path())).metadata.kept.preface());
  EXPECT_EQ(readBack->getPSEPass(), 2);
  // This call builds a new record, so nothing is shared with the one that was written.
  EXPECT_EQ(readBack->getSegments(), programme()->segments);
}

}  // namespace
}  // namespace qorm::test
