/*
 * Checks the XML form of non-real-time metadata in both directions: a coder turns a record into
 * XML events, and a parser turns such events back into a record. plainRecord() sets little beyond
 * the clip's basic values, fullRecord() adds optional ones, and fullDocument is both the exact
 * text expected for the full record and input for the parser. toXML() and fromXML() go by way of
 * text, while expectRoundTrip() connects coder and parser directly. Further tests cover timecodes,
 * time zones, refused values followed by reuse of the same object, and the XMLAttributes
 * container.
 */
#include <functional>

#include "nrt/client/xml_text.hpp"
#include "support/expect.hpp"
#include "support/media.hpp"

namespace qorm {
namespace {

using Record = NonRealTimeMetadata;
using test::brokenCondition;
using test::fromXML;
using test::toXML;
using testing::HasSubstr;

// A const Record still gives a clip that can be changed, as the pointer does not pass its
// constness on. masterMetadata must not be null, and the cast throws std::bad_cast for another
// kind of metadata.
QormDefaultMetadata& master(const Record& record) { return dynamic_cast<QormDefaultMetadata&>(*record.masterMetadata); }

Record plainRecord() {
  Record record;
  record.lastUpdate = {2014, 1, 20, 1, 0, 0};
  record.masterMetadata = std::make_shared<QormDefaultMetadata>();
  auto& clip = master(record);
  // Equal dates keep the LastUpdate element out of the text; fullRecord() moves modificationDate
  // by 7 seconds to bring it in.
  clip.creationDate = clip.modificationDate = {2013, 12, 31, 18, 0, 0};
  clip.essenceFormat = 0x0208;
  clip.profileAndLevel = 4;
  clip.editRate = {25, 1};
  clip.progressive = true;
  clip.sampledSize = {1920, 1080};
  clip.duration = 1;
  return record;
}

Record fullRecord() {
  auto record = plainRecord();
  auto& clip = master(record);
  clip.modificationDate.second = 7;
  clip.materialPackageUID.bytes.back() = 0xAB;
  clip.editRate = {60000, 1001};
  clip.dropFrame = true;
  // In a drop-frame count of 60 pictures a second, picture 3600 opens minute 1 and is labelled
  // 00:01:00;02, as the labels 00 and 01 are skipped. Two pictures share a label, and 3601 is the
  // second of them.
  clip.startTimecode = 3601;
  clip.duration = 2;
  clip.aspectRatio = {16, 9};
  clip.audioChannelCount = 2;
  clip.quantizationBits = 24;
  clip.audioSamplingRates = {{48000, 1}};
  // The second track's first status byte has the AES3 bit for other than linear PCM set, so CH2 is
  // written as NonLPCM24 and without a sampling rate.
  clip.aes3ChannelStatus = {{}, {{0x03}}};
  record.timeZone = "+09:00";
  record.targetMaterialStatus = Record::TargetMaterialStatus::keep;
  record.keyFrame = 5;
  record.videoRecPort = Record::VideoPort::direct;
  record.captureFps = MXFRational{0, 0};
  record.flip = "none";
  record.audioRecPorts = {Record::AudioPort::digitalTZP};
  record.creatorName = "A & B";
  record.titleAlias = "Vår tid";
  record.titleAliasLang = "sv";
  record.description = "one <two>\n three";
  record.transferCharacteristic = "rec709";
  record.acquisitionGroups = {{"Lens", {{"Zoom", ""}}}, {"", {}}};
  record.acquisitionChanges = {std::make_shared<Record::AcquisitionChange>(
      Record::AcquisitionChange{"", "Lens", {{0, "", "", {}}, {9, "4", "f/4", Record::AcquisitionEventStatus::spot}}})};
  record.userDescriptiveMetadata = {{"", ""}};
  // Half-precision values, slope first and then offset: 0x3800 is 0.5, and 0x8001 is the negative
  // number closest to zero, -2^-24, written as -5.9605e-8. Power and saturation are not given and
  // come out as 1.
  record.colorCorrection = {Binary16::fromBits(0x3800), {}, {}, Binary16::fromBits(0x8001)};
  return record;
}

// Compared character by character, so the order of elements and attributes counts, as does the
// final newline from XMLTextWriter. Change it together with fullRecord(). Its times are local:
// 18:00 on 31 December plus nine hours is 03:00 on 1 January.
const std::string fullDocument =
    R"(<NonRealTimeMeta xmlns="urn:schemas-korvaleMedia:nonRealTimeMeta:ver.2.00")"
    R"( xmlns:lib="urn:schemas-korvaleMedia:lib:ver.2.00" lastUpdate="2014-01-20T10:00:00+09:00">)"
    R"(<TargetMaterial umidRef="00000000000000000000000000000000000000000000000000000000000000AB" status="KEEP"/>)"
    R"(<Duration value="2"/><LtcChangeTable tcFps="30" halfStep="true">)"
    R"(<LtcChange frameCount="0" value="42800100" status="increment"/>)"
    R"(<LtcChange frameCount="1" value="43000100" status="end"/></LtcChangeTable>)"
    R"(<CreationDate value="2014-01-01T03:00:00+09:00"/><LastUpdate value="2014-01-01T03:00:07+09:00"/>)"
    R"(<KeyFrame frameCount="5"/><VideoFormat><VideoRecPort port="DIRECT"/>)"
    R"(<VideoFrame videoCodec="ProRes422_HQ_1920_1080" captureFps="variable" formatFps="59.94p" transferChar="rec709"/>)"
    R"(<VideoLayout pixel="1920" numOfVerticalLine="1080" aspectRatio="16:9" flip="none" pixelAspect="1:1"/>)"
    R"(</VideoFormat><AudioFormat numOfChannel="2">)"
    R"(<AudioRecPort port="DIGITAL-TZP" audioCodec="LPCM24" trackDst="CH1" samplingRate="48000"/>)"
    R"(<AudioRecPort port="MXF" audioCodec="NonLPCM24" trackDst="CH2"/></AudioFormat><Creator name="A &amp; B"/>)"
    R"(<Title usAscii=""><lib:Alias xml:lang="sv">Vår tid</lib:Alias></Title>)"
    "<Description>one &lt;two>\n three</Description>"
    R"(<AcquisitionRecord><Group name="Lens"><Item name="Zoom" value=""/></Group><Group/>)"
    R"(<ChangeTable name="" group="Lens"><Event frameCount="0" status="none"/>)"
    R"(<Event frameCount="9" value="4" reading="f/4" status="spot"/></ChangeTable></AcquisitionRecord>)"
    R"(<UserDescriptiveMetadata><Meta name="" content=""/></UserDescriptiveMetadata><ExtendedContents>)"
    R"(<cdl:ColorCorrectionCollection xmlns:cdl="urn:ASC:CDL:v1.01"><cdl:ColorCorrection id=" "><cdl:SOPNode>)"
    R"(<cdl:Slope>0.50000 0.0000 0.0000</cdl:Slope><cdl:Offset>-5.9605e-8 0.0000 0.0000</cdl:Offset>)"
    R"(<cdl:Power>1.0000 1.0000 1.0000</cdl:Power></cdl:SOPNode><cdl:SatNode><cdl:Saturation>1.0000</cdl:Saturation>)"
    R"(</cdl:SatNode></cdl:ColorCorrection></cdl:ColorCorrectionCollection></ExtendedContents></NonRealTimeMeta>)"
    "\n";

std::string inRoot(const std::string& content) {
  return R"(<NonRealTimeMeta lastUpdate="2014-01-20T10:00:00Z">)" + content + "</NonRealTimeMeta>";
}

/// Checks that a parser fed by a coder loses nothing, and gives the parser's record.
Record expectRoundTrip(const Record& record) {
  const auto keeper = std::make_shared<test::RecordKeeper>();
  createNonRealTimeMetadataCoder(createNonRealTimeMetadataParser(keeper))->nonRealTimeMetadata(record);
  // Only what reaches the XML is compared here; callers check further fields on the returned
  // record.
  EXPECT_EQ(toXML(keeper->record), toXML(record));
  return keeper->record;
}

TEST(NonRealTimeDocument, HoldsEveryFieldAndIsWellFormed) {
  const auto xml = toXML(fullRecord());
  EXPECT_EQ(xml, fullDocument);
  const test::ScratchFile file("clip.xml", xml);
  // Error output is joined to the result, so a complaint by xmllint, or a machine that lacks it,
  // fails the test.
  EXPECT_EQ(test::run("xmllint --noout " + file.quoted() + " 2>&1"), "");
}

TEST(NonRealTimeDocument, LeavesOutWhatIsNotSet) {
  // The match begins inside the umidRef attribute and so shows that no status follows it. A
  // duration of 1 gives the LTC table a single entry, which is at once the first and the end.
  EXPECT_THAT(toXML(plainRecord()),
              testing::EndsWith(R"(0"/><Duration value="1"/><LtcChangeTable tcFps="25">)"
                                R"(<LtcChange frameCount="0" value="00000000" status="end"/></LtcChangeTable>)"
                                R"(<CreationDate value="2013-12-31T18:00:00"/><VideoFormat>)"
                                R"(<VideoFrame videoCodec="ProRes422_HQ_1920_1080" captureFps="25p" formatFps="25p"/>)"
                                R"(<VideoLayout pixel="1920" numOfVerticalLine="1080" pixelAspect=""/></VideoFormat>)"
                                "<AudioFormat numOfChannel=\"0\"/></NonRealTimeMeta>\n"));
}

TEST(NonRealTimeDocument, ParsesAlikeHoweverItIsCut) {
  const auto original = fullRecord();
  // One byte at a time cuts through tags, entities and the two-byte å, so the parser must put
  // values together from many pieces.
  for (const auto chunkSize : {fullDocument.size(), std::size_t{1}}) {
    const auto record = fromXML(fullDocument, chunkSize);
    EXPECT_EQ(toXML(record), fullDocument);
    EXPECT_EQ(record.lastUpdate, original.lastUpdate);
    EXPECT_EQ(master(record).creationDate, master(original).creationDate);
    EXPECT_EQ(master(record).startTimecode, 3601);
    EXPECT_TRUE(master(record).dropFrame);
    EXPECT_EQ(master(record).audioTrackChannelCounts, (std::vector<std::uint32_t>{1, 1}));
    // The text 42800100 has these bytes in reverse order: 0x42 is frame 02 with the drop-frame
    // flag 0x40, 0x80 is second 00 with the flag for the second picture of a pair, then come
    // minute 01 and hour 00.
    EXPECT_EQ(record.ltcChanges.at(0).value, 0x00018042U);
  }
}

TEST(NonRealTimeDocument, KeepsTheStartTimecodeAtEveryEditRate) {
  for (const auto& [rate, framesPerSecond] : std::vector<std::pair<MXFRational, int>>{{{24000, 1001}, 24},
                                                                                      {{24, 1}, 24},
                                                                                      {{25, 1}, 25},
                                                                                      {{30000, 1001}, 30},
                                                                                      {{30, 1}, 30},
                                                                                      {{48000, 1001}, 48},
                                                                                      {{48, 1}, 48},
                                                                                      {{50, 1}, 50},
                                                                                      {{60000, 1001}, 60},
                                                                                      {{60, 1}, 60},
                                                                                      {{100, 1}, 100},
                                                                                      {{120000, 1001}, 120},
                                                                                      {{120, 1}, 120}}) {
    auto record = plainRecord();
    master(record).editRate = rate;
    master(record).duration = -1;
    // This is ten hours at the nominal rate: 60000/1001 counts 60 a second, as dropFrame is not
    // set. Only the hours byte differs from zero, and with a duration of -1 no end entry follows.
    master(record).startTimecode = 36000 * framesPerSecond;
    EXPECT_THAT(toXML(record), HasSubstr(R"(value="00000010" status="increment"/></LtcChangeTable>)"));
    // At 60 a second, where two pictures share a timecode frame, three pictures on is the second
    // half of frame 1, and that half must survive the round trip.
    master(record).startTimecode += 3;
    const auto parsed = expectRoundTrip(record);
    EXPECT_EQ(master(parsed).startTimecode, master(record).startTimecode);
    EXPECT_EQ(master(parsed).editRate, rate);
    EXPECT_EQ(master(parsed).duration, -1);
  }
}

TEST(NonRealTimeDocument, KeepsEveryWordAndZone) {
  const char* zones[] = {"", "Z", "+00:00", "-03:30", "+14:00"};
  for (std::uint32_t i = 0; i < 10; ++i) {
    auto record = fullRecord();
    record.timeZone = zones[i % 5];
    // Ten rounds take each of the five zones twice, the second time with a zero date, which must
    // stay zero and not be shifted by the zone.
    if (i >= 5) master(record).creationDate = MXFTimestamp::zero();
    record.videoRecPort = Record::VideoPort{i};
    record.audioRecPorts = {Record::AudioPort{i}, Record::AudioPort{9 - i}};
    record.targetMaterialStatus = Record::TargetMaterialStatus{i % 3};
    // A table in the record replaces the one made from startTimecode. The 3601 of fullRecord()
    // therefore never reaches the XML, and the parsed startTimecode is 0.
    record.ltcChanges = {{7, 0xFFFFFFFF, Record::LtcChangeStatus{i % 6}}};
    record.acquisitionChanges[0]->events[0].status = Record::AcquisitionEventStatus{i % 4};
    const auto parsed = expectRoundTrip(record);
    EXPECT_EQ(parsed.lastUpdate, record.lastUpdate);
    EXPECT_EQ(master(parsed).creationDate, master(record).creationDate);
    EXPECT_EQ(parsed.audioRecPorts, record.audioRecPorts);
    EXPECT_EQ(parsed.ltcChanges, record.ltcChanges);
    EXPECT_EQ(master(parsed).startTimecode, 0);
  }
}

TEST(NonRealTimeDocument, StatesTheSameInstantsInEveryZoneItReads) {
  // The local time is 10:00 in each row. Minutes may pass 59, so +9:75 means 10 h 15 min and gives
  // 23:45 the day before. The minus counts in -0:30 although the hour is zero, and it prevails
  // over the plus in +-9:00.
  const std::pair<std::string, MXFTimestamp> lastUpdateInUTC[] = {
      {"+09:00", {2014, 1, 20, 1, 0, 0}},   {"+9:00", {2014, 1, 20, 1, 0, 0}},   {"+09.00", {2014, 1, 20, 1, 0, 0}},
      {"-05:30", {2014, 1, 20, 15, 30, 0}}, {"-0:30", {2014, 1, 20, 10, 30, 0}}, {"+9:75", {2014, 1, 19, 23, 45, 0}},
      {"+-9:00", {2014, 1, 20, 19, 0, 0}},  {"+00:00", {2014, 1, 20, 10, 0, 0}}, {"Z", {2014, 1, 20, 10, 0, 0}},
      {"", {2014, 1, 20, 10, 0, 0}}};
  for (const auto& [zone, utc] : lastUpdateInUTC) {
    auto xml = fullDocument;
    // The search goes on behind the inserted zone; otherwise +09:00 replaced by itself would be
    // found forever.
    for (auto at = xml.find("+09:00"); at != xml.npos; at = xml.find("+09:00", at + zone.size())) {
      xml.replace(at, 6, zone);
    }
    const auto record = fromXML(xml);
    EXPECT_EQ(record.timeZone, zone);
    EXPECT_EQ(record.lastUpdate, utc) << zone;
    // The zone is kept as it was spelled, so even +09.00 is written back unchanged.
    EXPECT_EQ(toXML(record), xml) << zone;
  }
}

TEST(NonRealTimeCoder, StopsAtAValueItCannotWriteAndStaysUsable) {
  // Each row spoils one value and names the broken condition and the element at which output must
  // stop. LtcChange is searched for with a blank behind it, since LtcChangeTable comes earlier and
  // would match. Exponent 31 in a Binary16 means infinity or NaN.
  const std::tuple<std::function<void(Record&)>, std::string, std::string> cases[] = {
      {[](Record& r) { r.masterMetadata = nullptr; }, "metadata is present", ""},
      {[](Record& r) { r.acquisitionChanges.emplace_back(); }, "metadata is present", ""},
      {[](Record& r) { master(r).materialPackageUID = UMID(util::Bytes(64)); }, "UMID type is basic",
       "<TargetMaterial"},
      {[](Record& r) { r.targetMaterialStatus = Record::TargetMaterialStatus::none; }, "valid TargetMaterialStatus",
       "<TargetMaterial"},
      {[](Record& r) {
         r.ltcChanges = {{0, 0, Record::LtcChangeStatus{6}}};
       },
       "valid LTC Change status", "<LtcChange "},
      {[](Record& r) { master(r).sampledSize.width = 1000; }, "recognized aspectRatio and displaySize", "<VideoLayout"},
      {[](Record& r) { master(r).quantizationBits = 20; }, "valid AES3 audioCodec", "<AudioRecPort"},
      {[](Record& r) { r.colorCorrection->at(0).exponent = 31; }, "Binary16 is finite", "<cdl:Slope"},
  };
  const auto writer = std::make_shared<test::XMLTextWriter>();
  const auto coder = createNonRealTimeMetadataCoder(writer);
  for (const auto& [spoil, condition, firstUnsent] : cases) {
    auto record = fullRecord();
    spoil(record);
    *writer = {};
    EXPECT_EQ(brokenCondition([&] { coder->nonRealTimeMetadata(record); }), condition);
    // What precedes the refused element has already been sent, so the receiver is left with a
    // partial document whose prefix mappings are not ended.
    EXPECT_EQ(writer->text.size(), fullDocument.find(firstUnsent)) << condition;
    EXPECT_EQ(writer->endedPrefixes, "");
  }
  coder->nonRealTimeMetadata(fullRecord());
  EXPECT_EQ(writer->text, fullDocument);
  // Mappings end in the reverse of their order of declaration: cdl with its own element, then lib
  // and the default one with the root.
  EXPECT_EQ(writer->endedPrefixes, "(cdl)(lib)()");
  EXPECT_EQ(brokenCondition([] { createNonRealTimeMetadataCoder(nullptr); }), "handler is present");
}

TEST(NonRealTimeParser, KnowsElementsOnlyInTheirPlace) {
  // The value x would be refused if a misplaced Duration were read, so getting a record at all
  // shows that it is ignored. KeyFrame is known by its local name, whatever its prefix.
  const auto record = fromXML(inRoot(
      R"(<Other><Duration value="x"/></Other><VideoFormat><Duration value="x"/><AudioRecPort/></VideoFormat><Item/>)"
      R"(<p:KeyFrame frameCount="3"/><CreationDate value="2014-01-20T10:00:00+01:00"/>)"
      "<Title><Alias>x<b/>y</Alias></Title><Description>\n<!-- -->a<!-- --> <!-- -->b<!-- -->\n</Description>"
      "<ExtendedContents><ColorCorrectionCollection><ColorCorrection><SatNode><Saturation>0.5</Saturation>"
      "</SatNode></ColorCorrection></ColorCorrectionCollection></ExtendedContents>"));
  EXPECT_EQ(record.keyFrame, 3U);
  // The root gives Z and CreationDate gives +01:00; with two different zones the record keeps
  // neither.
  EXPECT_EQ(record.timeZone, "");
  // A child element starts the text anew, so only what follows b remains.
  EXPECT_EQ(record.titleAlias, "y");
  // The comments cut the text into pieces. The blank between a and b is a piece of its own and is
  // kept, while the newlines at both ends are trimmed.
  EXPECT_EQ(record.description, "a b");
  // A count of 10 and an item size of 2 come before the values: slope 1, offset 0 and power 1 by
  // default, three of each, and then the saturation from the text, 0x3800 for 0.5.
  EXPECT_EQ(util::encode(record.colorCorrection.value()),
            test::fromHex("0000000A 00000002 3C00 3C00 3C00 0000 0000 0000 3C00 3C00 3C00 3800"));
}

TEST(NonRealTimeParser, RefusesBadValuesAndThenStartsAfresh) {
  // 70000 is above 65535, the limit of a UInt16. LPCM16 and LPCM24 cannot stand together, as the
  // clip has one quantizationBits for its tracks.
  const std::pair<std::string, std::string> cases[] = {
      {R"(<TargetMaterial p:umidRef="00"/>)", "valid basic UMID"},
      {R"(<LtcChangeTable tcFps="25" halfStep="True"/>)", "valid Boolean"},
      {R"(<LtcChangeTable tcFps="25"><LtcChange frameCount="1" value="0"/></LtcChangeTable>)",
       "valid LTC Change status"},
      {R"(<LtcChangeTable tcFps="50"><LtcChange frameCount="0" value="0" status="end"/></LtcChangeTable>)",
       "valid rounded timecode base"},
      {R"(<AudioFormat numOfChannel="70000"/>)", "valid UInt16"},
      {R"(<AudioFormat numOfChannel="3"><AudioRecPort port="SDI" audioCodec="LPCM16"/>)"
       R"(<AudioRecPort port="SDI" audioCodec="A-Law"/><AudioRecPort port="SDI" audioCodec="LPCM24"/></AudioFormat>)",
       "consistent audioCodec"},
      {R"(<AcquisitionRecord><ChangeTable><Event frameCount="0" status="stop"/></ChangeTable></AcquisitionRecord>)",
       "invalid NRT acquisiton change event status"},
  };
  const auto keeper = std::make_shared<test::RecordKeeper>();
  const auto parser = createNonRealTimeMetadataParser(keeper);
  for (const auto& row : cases) {
    // feedXML() throws without calling endDocument(), so the parser is left in the middle of a
    // record, and the next startDocument() has to clear that.
    EXPECT_EQ(brokenCondition([&] { test::feedXML(*parser, inRoot(row.first)); }), row.second);
  }
  test::feedXML(*parser, fullDocument);
  EXPECT_EQ(toXML(keeper->record), fullDocument);
}

TEST(NonRealTimeParser, RefusesEventsOutOfOrder) {
  // A missing handler is noticed only at endDocument(), when there is a record to deliver, whereas
  // the coder refuses it on creation.
  const auto parser = createNonRealTimeMetadataParser(nullptr);
  EXPECT_EQ(brokenCondition([&] { parser->startElement("", "a", "a", {}); }), "metadata is present");
  parser->startDocument();
  EXPECT_EQ(brokenCondition([&] { parser->endElement("", "a", "a"); }), "valid endElement");
  parser->startElement("", "a", "a", {});
  EXPECT_EQ(brokenCondition([&] { parser->endElement("", "b", "b"); }), "valid endElement");
  EXPECT_EQ(brokenCondition([&] { parser->endDocument(); }), "handler is present");
}

TEST(XMLAttributes, KeepTheFirstOfAName) {
  XMLAttributes attributes;
  EXPECT_TRUE(attributes.add({"u", "a", "p:a", "1"}));
  EXPECT_FALSE(attributes.add({"u", "a", "q:a", "2"}));
  // A name is taken if either the URI with the local name or the qName is in use; here p:a is,
  // although the URI is new.
  EXPECT_FALSE(attributes.add({"v", "a", "p:a", "3"}));
  EXPECT_TRUE(attributes.add({"", "a", "a", "4"}));
  EXPECT_EQ(attributes.find("u", "a")->value, "1");
  EXPECT_EQ(attributes.find("a")->value, "4");
}

// A search from the front for each would outlast the test's time limit.
TEST(XMLAttributes, TakeAHostileNumber) {
  XMLAttributes attributes;
  for (int i = 100'000; i < 600'000; ++i) {
    const auto name = std::to_string(i);
    ASSERT_TRUE(attributes.add({"", name, name, name}));
  }
  EXPECT_EQ(attributes.begin()->value, "100000");
  EXPECT_EQ(attributes.find("", "599999")->value, "599999");
}

}  // namespace
}  // namespace qorm
