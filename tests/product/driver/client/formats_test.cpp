// Whole files in every format: as other programs see them, read back, and validated.

#include <functional>

#include <qorm/mxf/metadata/sets/picture_descriptor.hpp>

#include "support/error_recorder.hpp"
#include "support/essence.hpp"
#include "support/expect.hpp"
#include "support/reading.hpp"

namespace qorm::test {
namespace {

using enum QormPictureFormat;
using enum QormSoundFormat;
using testing::ElementsAre;
using testing::HasSubstr;
using Record = std::shared_ptr<QormDefaultMetadata>;

/// Two frames are enough where each stands alone.
Record shortRecord(QormEssenceFormat format) {
  // Pictures that depend on others keep the duration of the well filled record, since cutting it
  // to two frames would leave no reordering to test.
  auto record = wellFilledRecord(format);
  if (record->maxGOP <= 1) record->duration = 2;
  if (getPictureFormat(format) == BrevanRaw) record->sampledSize = {2048, 1080};
  return record;
}

// The sound defaults to AES3, so D10 pictures have to name D10Sound themselves.
Record shortRecord(QormPictureFormat picture, QormSoundFormat sound = AES3) {
  return shortRecord(makeEssenceFormat(picture, sound));
}

// This changes the record it is given and returns the same pointer, so any other holder of that
// record sees the new duration too. The callers here pass a record made on the spot.
Record shortened(Record record) {
  record->duration = 2;
  return record;
}

// The empty list leaves the record without sound tracks, which makes files that hold pictures
// alone.
Record silent(Record record) {
  setSound(*record, {}, 16);
  return record;
}

// Returns one digest a line for each decoded frame. The awk filter drops the header lines that
// start with # and keeps the last field, so timestamps take no part in a comparison. Passthrough
// stops ffmpeg from repeating or dropping frames to even out the rate. The input is a piece of
// command line, so the caller supplies -i and any decoder options before it.
std::string pictureDigests(const std::string& input) {
  return run("ffmpeg -v error " + input + " -map 0:v -fps_mode passthrough -f framemd5 - | awk '!/^#/ {print $NF}'");
}

// Reads a whole file with standard validation and returns each report in the order in which it was
// raised. Tests compare this list exactly or search it by prefix, so the wording and the order
// both matter.
std::vector<std::string> findingsIn(const std::string& file) {
  // The handler has to exist for the reader but nothing here looks at what it receives, so its one
  // method is empty.
  struct : MXFKMProxySystemHandler {
    void proxyMetadata(std::uint32_t, const std::vector<std::uint64_t>&) override {}
  } proxy;
  Recording recording;
  ErrorRecorder errors;
  // The reader is declared after the proxy, the recording and the error recorder, so it is
  // destroyed before them. The handlers live on the stack and are passed as unowned pointers, so
  // moving the reader above them would leave it with dangling ones for a moment.
  const auto reader = recording.attachTo(createQormReader(streamOf(file), QormValidationMode::STANDARD));
  reader->setKMProxySystemHandler(unowned(proxy));
  reader->setErrorHandler(unowned(errors));
  reader->read();
  return errors.reports;
}

TEST(DrivenFiles, PlayInOtherPrograms) {
  const Record records[] = {shortRecord(D10, D10Sound),    shortRecord(DV),  silent(shortRecord(DV)),
                            shortRecord(MPEGHD),           shortRecord(AVC), shortRecord(HEVC),
                            shortened(avcIntraRecord()),   shortRecord(VC3), shortRecord(ProRes),
                            shortRecord(Uncompressed, BWF)};
  for (const auto& record : records) {
    SCOPED_TRACE(record->essenceFormat);
    const ScratchFile file("driven.mxf", driven(sourceFor(record)));
    // The same essence as a plain encoded stream is the reference: decoding it must give the same
    // pictures as decoding the file that wraps it.
    const auto stream = *encodedStream(*record, static_cast<int>(record->duration));
    // An input option of ffmpeg applies to the -i that follows it, so the decoder has to come
    // first.
    const std::string decoder = getPictureFormat(record->essenceFormat) == HEVC ? "-c:v hevc " : "";  // not recognised
    const auto digests = pictureDigests(decoder + "-i " + file.quoted());
    EXPECT_EQ(digests, pictureDigests("-i " + quote(stream)));
    // Two failed decodes would both give empty text and compare equal. Counting the lines proves
    // that every frame came out.
    EXPECT_EQ(std::count(digests.begin(), digests.end(), '\n'), record->duration);
    // The prober refuses a file with a track that its descriptors do not describe.
    EXPECT_EQ(run("ffprobe -v error -select_streams v -show_entries stream=codec_type -of default=nw=1:nk=1 " +
                  file.quoted()),
              "video\n");
    EXPECT_EQ(run("mediainfo --Inform='General;%Format_Profile%, %Format_Settings%, %FrameCount%' " + file.quoted()),
              "OP-1a, Closed / Complete, " + std::to_string(record->duration) + "\n");
  }
}

TEST(DrivenFiles, TellOtherProgramsTheDisplayOrder) {
  // Gives the presentation times of the first eight packets. The prober lists packets as they are
  // stored, so the sequence shows how far the stored order departs from the display order.
  const auto timesOf = [](const std::shared_ptr<FrameSource>& source) {
    const ScratchFile file("driven.mxf", driven(source));
    auto times = probeNumbers(file.path(), "packet=pts -select_streams 0");
    // A shorter list is padded with zeros here, and then fails the match because every expected
    // list ends in another value.
    times.resize(8);
    return times;
  };
  // Two B pictures stand between anchors: the picture shown at 3 is stored second, ahead of 1 and
  // 2, which are predicted from it. The next group repeats this as 6, 4, 5.
  for (const auto format : {MPEGHD, AVC, HEVC}) {
    EXPECT_THAT(timesOf(sourceFor(shortRecord(format))), ElementsAre(0, 3, 1, 2, 6, 4, 5, 9));
  }
  // With three B pictures the middle one serves as a reference too, so a group is stored as 4, 2,
  // 1, 3. This needs offsets that go back by more than one step, which the fixed pattern above
  // does not reach.
  const auto pyramid = accessUnits(avcStream(10, "scenecut=0:bframes=3:b-adapt=0"));
  EXPECT_THAT(timesOf(std::make_shared<FrameSource>(shortRecord(AVC), pyramid)), ElementsAre(0, 4, 2, 1, 3, 8, 6, 5));
}

// With a constant size the index needs a single segment with a byte count and no entries: edit
// unit 3 of the D10 file starts 3 x 312832 = 938496 bytes into the essence. A size of zero would
// mean that the units vary.
TEST(DrivenFiles, HaveEditUnitsOfConstantSize) {
  const std::pair<Record, std::uint32_t> cases[] = {{shortRecord(D10, D10Sound), 312832},
                                                    {shortRecord(DV), 161280},
                                                    {shortRecord(VC3), 201728},
                                                    {shortened(avcIntraRecord()), 582144},
                                                    {shortRecord(Uncompressed), 1179452}};
  for (const auto& [record, size] : cases) {
    const Recording file(streamOf(driven(sourceFor(record))));
    ASSERT_EQ(file.index.segments.size(), 1U);
    EXPECT_EQ(file.index.segments[0].editUnitByteCount, size);
    EXPECT_EQ(file.index.segments[0].indexDuration, 0);
  }

  const auto source = sourceFor(shortRecord(D10, D10Sound));
  // The source keeps a count of edit units beside the duration in the record, so both are set
  // together.
  source->editUnits = source->record->duration = 10;
  source->record->version = 0;
  const auto bytes = driven(source);
  const Recording file(streamOf(bytes));
  // Ten edit units of 312832 bytes take 3128320, which leaves 16896 bytes before the footer for
  // everything else. The footer partition takes the last 512 bytes, from 3145216 to 3145728, so no
  // room remains for a random index, as the last check confirms.
  EXPECT_EQ(bytes.size(), 3145728U);
  EXPECT_EQ(file.structure.partitions.at(0).pack.footerPartition, 3145216U);
  EXPECT_EQ(file.structure.partitions.at(0).pack.minorVersion, 2);
  EXPECT_THAT(file.structure.randomIndexEntries, testing::IsEmpty());
}

// Writes the source, drives it a second time through a verifying writer over the same stream, and
// then reads every edit unit by position. The source must therefore give the same bytes each time
// it is asked for an edit unit.
void expectToReadBack(const std::shared_ptr<FrameSource>& source) {
  const auto& record = *source->record;
  SCOPED_TRACE(record.essenceFormat);
  const auto stream = streamOf(driven(source));

  const auto verifier = createVerifyingQormWriter(stream);
  verifier->setVerifying(true);
  EXPECT_NO_THROW(drive(source, verifier));

  Recording read;
  const auto reader = read.attachTo(createQormRandomReader(streamOf(stream->str()), QormValidationMode::NONE));
  // Going from the last edit unit to the first makes each read a jump backwards, so nothing can
  // pass by merely reading on.
  for (auto editUnit = source->editUnits; editUnit-- > 0;) {
    // Each buffer is copied into a string at once, so the expected values do not depend on how
    // long the source keeps its own buffers.
    const auto text = [](util::ByteSpan bytes) { return std::string(util::as_chars(bytes.data()), bytes.size()); };
    // The order is part of the expectation: the picture, then the sound tracks by number, then
    // ancillary data where the record asks for it.
    std::vector expected{text(source->picture(editUnit))};
    for (std::uint32_t i = 0; i < record.getAudioTrackCount(); ++i)
      expected.push_back(text(source->sound(editUnit, i)));
    if (record.ancData) expected.push_back(text(source->ancData));

    reader->readEditUnit(0, editUnit);
    std::vector<std::string> values;
    // The exchange empties the recording, so the next edit unit is compared with its own elements
    // and not with those gathered so far.
    for (auto& element : std::exchange(read.body.elements, {})) values.push_back(std::move(element.value));
    // EXPECT_EQ would print the bytes of whole frames on a failure. This prints the edit unit
    // alone.
    EXPECT_TRUE(values == expected) << editUnit;
  }
}

// D10 has its one kind of sound, and nine other picture formats take three kinds each: 1 + 9 x 3 =
// 28. The two calls at the end repeat picture formats with other records.
TEST(DrivenFiles, ReadBackAtAnyEditUnitInAll28Formats) {
  expectToReadBack(sourceFor(shortRecord(D10, D10Sound)));
  for (const auto picture : {DV, MPEGHD, BrevanRaw, AVC, VC3, ProRes, Uncompressed, RZTA, HEVC}) {
    // The frames do not depend on the sound, so they are made once for each picture format and
    // shared by its three records.
    const auto frames = sourceFor(shortRecord(picture))->frames;
    for (const auto sound : {AES3, BWF, PrivateAudio}) {
      const auto record = shortRecord(picture, sound);
      record->ancData = sound == BWF && picture != DV;
      expectToReadBack(std::make_shared<FrameSource>(record, frames));
    }
  }
  expectToReadBack(sourceFor(shortened(avcIntraRecord())));
  expectToReadBack(sourceFor(shortened(studioProfileRecord())));
}

TEST(DrivenFiles, HoldOnlyPicturesOfTheSizeThatTheirDescriptorFixes) {
  // A picture of 486 or 576 lines lacks the lines above it that the stored raster holds.
  const auto uncompressed = [](MXFRational editRate, std::uint32_t fieldHeight, std::uint32_t componentDepth) {
    auto record = shortRecord(Uncompressed, BWF);
    record->editRate = editRate;
    record->sampledSize = {720, fieldHeight};
    record->componentDepth = componentDepth;
    return record;
  };
  const auto dvAt525 = [] {
    auto record = shortRecord(DV);
    record->editRate = {30000, 1001};
    return record;
  };
  // At 10 bits a line of 720 pixels takes 1920 bytes: 486 lines give 933120, while the fixed size
  // of 983040 is 512 lines. For 576 lines the fixed size is 608 lines, 1167360 bytes. At 8 bits a
  // line takes 1440 bytes, so the same rasters give 737280 and 875520. The other rows miss by
  // little on either side, or carry the size that belongs to another rate.
  const struct {
    Record record;
    std::size_t given;
    std::size_t fixed;
  } cases[] = {
      {uncompressed({30000, 1001}, 243, 10), 933'120, 983'040},
      {uncompressed({30000, 1001}, 243, 10), 983'041, 983'040},
      {uncompressed({25, 1}, 288, 10), 1'105'920, 1'167'360},
      {uncompressed({30000, 1001}, 243, 8), 699'840, 737'280},
      {uncompressed({25, 1}, 288, 8), 829'440, 875'520},
      {shortRecord(DV), 143'999, 144'000},
      {shortRecord(DV), 144'001, 144'000},
      {dvAt525(), 144'000, 120'000},
      {shortRecord(VC3), 188'000, 188'416},
  };
  for (const auto& c : cases) {
    const auto frame = noise(c.given, 7);
    const auto source = std::make_shared<FrameSource>(c.record, Frames{frame});
    const auto stream = std::make_shared<std::ostringstream>();
    EXPECT_EQ(brokenCondition([&] { drive(source, createQormWriter(stream)); }),
              "valid picture element size " + std::to_string(c.given) + ", element 0, expected size " +
                  std::to_string(c.fixed));
    // The first 64 bytes of the refused picture serve as its mark. Their absence shows that the
    // size is checked before any of the picture is written, not after.
    EXPECT_EQ(stream->str().find(std::string(frame.begin(), frame.begin() + 64)), std::string::npos);

    // The same record with a picture of exactly the fixed size goes through, so the refusal above
    // is due to the size alone.
    const auto fitting = std::make_shared<FrameSource>(c.record, Frames{noise(c.fixed, 7)});
    EXPECT_NO_THROW(driven(fitting));
  }
}

TEST(DrivenFiles, HoldOnlySoundOfTheSamplesOfEachEditUnit) {
  /// Sound of so many samples in each edit unit in turn.
  struct Counted : FrameSource {
    using FrameSource::FrameSource;
    // Edit units beyond the end of the list start again at its first count. Tracks with equal
    // channel counts get the same bytes within an edit unit, while the seed changes from one edit
    // unit to the next.
    Buffer getSoundBuffer(QormEssenceFormat, std::uint32_t track) override {
      const auto samples = counts[static_cast<std::size_t>(current) % counts.size()];
      const bool isD10 = record->essenceFormat == QormEssenceFormats::d10;
      // D10 sound takes 32 bytes a sample for all channels together, after a header of 4 bytes:
      // 1601 samples give 4 + 1601 x 32 = 51236. Otherwise the bits are rounded up to whole bytes
      // and multiplied by the channels, so 1920 samples of 24 bit mono give 5760.
      const std::size_t block =
          isD10 ? 32 : (record->quantizationBits + 7) / 8 * record->getAudioTrackChannelCount(track);
      sound = noise((isD10 ? 4 : 0) + samples * block, static_cast<std::uint32_t>(current + 100));
      return bufferOf(sound);
    }
    // This must be filled before the source is driven, as an empty list would divide by zero.
    std::vector<std::size_t> counts;
    // The last sound handed out stays here, so the test can look for it in the file after the
    // drive has ended.
    util::Bytes sound;
  };
  // Changes the given record in place. A bit rate of zero keeps the one it has. Five edit units
  // are the shortest run that holds whole samples at 30000/1001: 5 x 1601.6 = 8008, or three times
  // 1602 and twice 1601. At 60000/1001 the same run holds 4004, or four times 801 and once 800.
  const auto at = [](Record record, MXFRational editRate, std::uint32_t bitRate = 0) {
    record->editRate = editRate;
    if (bitRate != 0) record->bitRate = bitRate;
    record->duration = 5;
    return record;
  };
  const auto longGOP = shortRecord(AVC);  // two mono tracks of 24 bits at 25 frames a second
  longGOP->duration = 24;
  const auto avcIntra = at(avcIntraRecord(), {30000, 1001}, 111'083'520);
  const auto d10 = at(shortRecord(D10, D10Sound), {30000, 1001});
  d10->sampledSize = {720, 243};
  const auto proRes = at(shortRecord(ProRes), {60000, 1001});
  // The rows below refer to their frames by reference, so the frames are named objects that
  // outlive the table.
  const auto longGOPFrames = sourceFor(longGOP)->frames;
  const Frames d10Frames{noise(208'541)};  // a 50 Mbit/s frame at 29.97
  const Frames noiseFrames{noise(1000)};
  // Sizes in the messages are samples times block: 4803 is 1601 x 3 and 4806 is 1602 x 3. A first
  // edit unit may have either count, as the row with 1603 shows, but later ones must keep the
  // running total in step: two units of 1601, or two of 800, fall behind. An empty refusal marks a
  // row that must be written.
  const struct {
    Record record;
    const Frames& frames;
    std::vector<std::size_t> counts;
    const char* refusal;
  } cases[] = {
      {longGOP, longGOPFrames, {920}, "valid sound element size 2760, element 1, expected size 5760"},
      {longGOP, longGOPFrames, {1920}, ""},
      {avcIntra, noiseFrames, {1602, 1601, 1602, 1601, 1602}, ""},
      {avcIntra, noiseFrames, {1602, 1602, 1602}, "valid sound element size 4806, element 1, expected size 4803"},
      {avcIntra, noiseFrames, {1603}, "valid sound element size 4809, element 1, expected size 4803 or 4806"},
      {d10, d10Frames, {1602, 1601, 1602, 1601, 1602}, ""},
      {d10, d10Frames, {1601, 1601}, "valid sound element size 51236, element 1, expected size 51268"},
      {proRes, noiseFrames, {801, 801, 800, 801, 801}, ""},
      {proRes, noiseFrames, {800, 800}, "valid sound element size 2400, element 1, expected size 2403"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.refusal);
    const auto source = std::make_shared<Counted>(c.record, c.frames);
    source->counts = c.counts;
    const auto stream = std::make_shared<std::ostringstream>();
    EXPECT_EQ(brokenCondition([&] { drive(source, createQormWriter(stream)); }), c.refusal);
    // When the drive is refused, this is the sound that was turned away. When it succeeds, it is
    // the last sound of the last edit unit, which must be in the file.
    const std::string refused(source->sound.begin(), source->sound.begin() + 64);
    EXPECT_EQ(stream->str().find(refused) == std::string::npos, *c.refusal != '\0');
  }

  // Sound at a rate of no samples is refused before any byte.
  const auto negative = shortRecord(ProRes);
  negative->audioSamplingRates.assign(negative->audioChannelCount, {-48000, 1});
  const auto stream = std::make_shared<std::ostringstream>();
  EXPECT_EQ(brokenCondition([&] { drive(sourceFor(negative), createQormWriter(stream)); }),
            "positive sound sampling and edit rates");
  EXPECT_EQ(stream->str(), "");
}

// The picture has only 100 bytes, so nearly all of its slot is filler. A BER length of four bytes
// reaches no further than 16777215, one short of 16 MiB, so a filler of that size needs a longer
// length field.
TEST(DrivenFiles, FillTheConstantSlotOfAPictureThatLeaves16MiBOrMore) {
  auto record = shortened(silent(shortRecord(RZTA)));
  record->profileAndLevel = 0x761;
  record->sampledSize = {8640, 5760};
  const auto file = driven(std::make_shared<FrameSource>(record, Frames{noise(100)}));
  // Warnings are let through here. Only reports that start with error fail the test.
  EXPECT_THAT(findingsIn(file), testing::Not(testing::Contains(testing::StartsWith("error"))));
}

// Each of 11 clips is tried at 13 rates. Every one of the 143 pairs must end in one of two ways:
// refused with an empty stream, or written and then read without an error.
TEST(DrivenFiles, AreRefusedBeforeAnyByteAtARateThatTheirValidatorRefuses) {
  const MXFRational rates[] = {{24000, 1001}, {24, 1},        {25, 1}, {30000, 1001}, {30, 1},
                               {48000, 1001}, {48, 1},        {50, 1}, {60000, 1001}, {60, 1},
                               {100, 1},      {120000, 1001}, {120, 1}};
  // The frames have the exact size that the descriptor fixes for this height, so the rate is what
  // remains to be refused.
  const auto uncompressed = [](std::uint32_t fieldHeight) {
    auto record = shortRecord(Uncompressed, BWF);
    record->sampledSize = {720, fieldHeight};
    return std::pair{record, Frames{noise(fieldHeight == 243 ? 983'040 : 1'167'360)}};
  };
  // The high byte of the last argument is the profile that the refusal below prints: 0x7A is 122.
  const auto avcIntra = [](QormPictureSize size, std::uint32_t bitRate, std::uint16_t profileAndLevel = 0x7A29) {
    auto record = shortened(avcIntraRecord());
    record->sampledSize = size;
    record->bitRate = bitRate;
    record->profileAndLevel = profileAndLevel;
    return std::pair{record, Frames{noise(1000)}};
  };
  const std::pair<Record, Frames> clips[] = {
      {shortRecord(VC3), sourceFor(shortRecord(VC3))->frames},
      {shortRecord(BrevanRaw), {noise(5000)}},
      {shortRecord(RZTA), {noise(5000)}},
      uncompressed(243),
      uncompressed(288),
      avcIntra({1920, 1080}, 111'820'800),
      avcIntra({1920, 1080}, 100'000'000),  // of no class: the validator only warns of the coding label
      avcIntra({1280, 720}, 111'616'000),
      avcIntra({1280, 720}, 110'837'760),
      avcIntra({960, 720}, 54'067'200, 0x6E20),
      avcIntra({960, 720}, 54'067'200),  // class 50 is of the High 10 Intra profile
  };
  // The expected count lists one term for each clip, in the order of the table above, and comes to
  // 50. The other 93 pairs must be refused.
  std::size_t written = 0;
  for (const auto& [clip, frames] : clips) {
    for (const auto& rate : rates) {
      SCOPED_TRACE(std::to_string(clip->essenceFormat) + " at " + std::to_string(rate.numerator) + "/" +
                   std::to_string(rate.denominator));
      // The clip is copied before its rate is set, so the shared record in the table stays as it
      // was for the next rate.
      const auto record = std::make_shared<QormDefaultMetadata>(*clip);
      record->editRate = rate;
      const auto source = std::make_shared<FrameSource>(record, frames);
      const auto stream = std::make_shared<std::ostringstream>();
      const auto refusal = brokenCondition([&] { drive(source, createQormWriter(stream)); });
      if (!refusal.empty()) {
        // The text names the condition that did not hold, so a refusal begins with what should
        // have been valid.
        EXPECT_THAT(refusal, testing::StartsWith("valid "));
        EXPECT_EQ(stream->str(), "");
        continue;
      }
      ++written;
      EXPECT_THAT(findingsIn(stream->str()), testing::Not(testing::Contains(testing::StartsWith("error"))));
    }
  }
  // VC-3 at the HD rates, RAW and R-ZTA up to 60, 243 lines at 29.97 and 288 at 25 or 29.97, AVC-Intra at 1080 lines
  // at the HD rates, at 720 only at the rate and profile of its class.
  EXPECT_EQ(written, 8 + 10 + 10 + 1 + 2 + 8 + 8 + 1 + 1 + 1 + 0);
  // The bit rate of class 100 at 1080 lines and 25 frames a second.
  const auto at720 = avcIntra({1280, 720}, 111'820'800);
  // The same size and rate are accepted with a bit rate of 111616000 in the table of known
  // findings below, so the bit rate is what fails here.
  at720.first->editRate = {50, 1};
  EXPECT_EQ(brokenCondition([&] { driven(std::make_shared<FrameSource>(at720.first, at720.second)); }),
            "valid AVC-Intra class for profile 122, bit rate 111820800, 1280 x 720 and edit rate 50/1");
  const auto at100 = avcIntra({1920, 1080}, 111'820'800);
  // Size and bit rate belong together this time, and the rate itself is refused before any class
  // is looked for.
  at100.first->editRate = {100, 1};
  EXPECT_EQ(brokenCondition([&] { driven(std::make_shared<FrameSource>(at100.first, at100.second)); }),
            "valid AVC edit rate, not 100/1");
  const auto progressive = uncompressed(288);
  progressive.first->progressive = true;  // the raster is refused before its rate
  EXPECT_EQ(brokenCondition([&] { driven(std::make_shared<FrameSource>(progressive.first, progressive.second)); }),
            "uncompressed is interlaced");
}

// At 50 Mbit/s and 30000/1001 frames a second a picture averages 208541.67 bytes, so D10 pictures
// come in the two nearest sizes and both must read back. DV pictures have one size at this rate.
// Five edit units also cover a full round of uneven sound counts.
TEST(DrivenFiles, HoldTheUnevenFramesOf525Lines) {
  for (const auto& [format, sizes] : {std::pair{QormEssenceFormats::d10, std::pair{208541U, 208542U}},
                                      std::pair{QormEssenceFormats::dv, std::pair{120000U, 120000U}}}) {
    const auto record = wellFilledRecord(format);
    record->editRate = {30000, 1001};
    record->duration = 5;
    expectToReadBack(std::make_shared<FrameSource>(record, Frames{noise(sizes.first), noise(sizes.second)}));
  }
}

TEST(DrivenFiles, NumberTheLinesOfInterlacedStandardDefinitionByItsRaster) {
  // The second field starts half a raster later, rounded up: 23 + 263 = 286 in 525 lines and 23 +
  // 313 = 336 in 625.
  const std::tuple<std::uint32_t, MXFRational, std::int32_t, std::int32_t> cases[] = {{480, {30000, 1001}, 23, 286},
                                                                                      {576, {25, 1}, 23, 336}};
  for (const auto& [height, editRate, first, second] : cases) {
    const auto record = shortRecord(AVC);
    record->progressive = false;
    record->editRate = editRate;
    // An interlaced record gives the height of one field, so 480 lines are entered as 240, while
    // the encoder below is given the full height.
    record->sampledSize = record->storedSize = {720, height / 2};
    record->aspectRatio = {4, 3};
    const auto stream = videoStream("video.h264", "720x" + std::to_string(height), static_cast<int>(record->duration),
                                    "-c:v libx264 -pix_fmt yuv420p -flags +ildct+ilme -x264-params log=-1:tff=1");
    const Recording file(streamOf(driven(std::make_shared<FrameSource>(record, packetsOf(stream)))));
    EXPECT_THAT(findDescriptor<PictureDescriptor>(*file.metadata.kept.preface())->getVideoLineMap(),
                ElementsAre(first, second))
        << height;
  }
}

TEST(DrivenFiles, AreFoundIncompleteWhenCutBeforeTheFooter) {
  const auto source = sourceFor(shortRecord(AVC));
  source->segmented = true;
  auto bytes = driven(source);
  // The last partition is the footer, so cutting at its offset keeps everything before it intact
  // and removes the footer with all that follows, including the random index. The offset is read
  // from the complete file before the cut.
  bytes.resize(Recording(streamOf(bytes)).structure.partitions.back().pack.thisPartition);
  const auto findings = findingsIn(bytes);
  // Other findings may come with these, so the test asks only that both are among them.
  EXPECT_THAT(findings, testing::Contains(HasSubstr("missing footer partition")));
  EXPECT_THAT(findings, testing::Contains(HasSubstr("missing random index")));
}

TEST(DrivenFiles, DrawOnlyTheKnownFindings) {
  using Change = std::function<void(FrameSource&)>;
  // Rows that need no change still carry a callable, because calling an empty function object
  // throws.
  const Change none = [](auto&) {};
  const Change segment = [](auto& s) { s.segmented = true; };
  const Change addXML = [](auto& s) { s.record->xmlMetadata = "<a/>"; };
  // Size, rate and bit rate change together because they select the class as a set, and a mismatch
  // would be refused by the writer. The noise takes the place of frames made for the former size.
  const Change to720Lines = [](auto& s) {
    s.record->sampledSize = {1280, 720};
    s.record->editRate = {50, 1};
    s.record->bitRate = 111'616'000;
    s.frames = {noise(100)};
  };
  // The two changes are captured by copy, as the result outlives the parameters. They run in the
  // order given.
  const auto both = [](Change first, Change second) -> Change { return [=](auto& s) { first(s), second(s); }; };
  const std::string coding = "warning: unexpected PictureDescriptor.PictureEssenceCoding value";
  const std::string missingText = "warning: missing text based descriptive metadata";
  const auto unsupported = "error: unsupported essenceContainers value";
  const auto unexpected = "error: unexpected essenceContainers value";
  const auto emphasis = "error: unexpected AES3AudioDescriptor.fixedChannelStatusData.emphasis value";
  const auto frequency = "error: unexpected AES3AudioDescriptor.fixedChannelStatusData.sampling_frequency value";
  const auto studioLevel = "warning: unexpected MPEG4VideoSubDescriptor.profileAndLevel value";
  const auto sizes =
      "warning: unexpected PictureDescriptor.storedWidth, PictureDescriptor.storedHeight, "
      "PictureDescriptor.displayWidth and PictureDescriptor.displayHeight values";
  const auto cdci = [](const std::string& name) {
    return "warning: unexpected CDCIPictureDescriptor." + name + " value";
  };

  // A row without a third entry expects no findings at all, warnings included.
  const struct {
    Record record;
    Change change;
    std::vector<std::string> findings{};
  } cases[] = {
      {shortRecord(D10, D10Sound), none},
      {shortRecord(D10, D10Sound), [](auto& s) { setSound(*s.record, {8}, 16); }},
      {shortRecord(DV), none},
      {silent(shortRecord(DV)), none},
      {shortRecord(DV),
       [](auto& s) {
         // At this rate a DV picture has 120000 bytes instead of 144000, so the frames have to
         // change with the rate.
         s.record->editRate = {30000, 1001};
         s.frames = {noise(120000)};
       },
       {cdci("colourSiting")}},
      {shortRecord(MPEGHD), none},
      {shortRecord(MPEGHD), both(segment,
                                 [](auto& s) {
                                   // With this version and two mono tracks of 16 bits, a segmented
                                   // file draws nothing. The next row segments the record as it
                                   // stands and draws an error.
                                   s.record->version = 0x0102, setSound(*s.record, {1, 1}, 16);
                                 })},
      {shortRecord(MPEGHD), segment, {"error: unexpected bodySID value"}},
      {shortRecord(AVC), none},
      {shortRecord(AVC), segment},
      {shortRecord(AVC), [](auto& s) { s.record->xmlMetadata.clear(); }, {missingText}},
      {shortRecord(AVC, BWF), none, {unsupported, unexpected, "error: Wave audio is unsupported", unexpected}},
      {shortRecord(HEVC), none},
      {shortRecord(HEVC, BWF), segment},
      {shortened(avcIntraRecord()), none},
      {shortened(avcIntraRecord()), to720Lines, {coding, missingText}},
      {shortened(avcIntraRecord()),
       both(to720Lines, addXML),
       {coding, missingText, "warning: unexpected dark XML metadata"}},
      {shortRecord(VC3), none},
      {shortRecord(VC3), addXML, {"warning: unexpected text based descriptive metadata"}},
      {shortRecord(VC3),
       [](auto& s) { s.record->aes3ChannelStatus.clear(); },
       {emphasis, frequency, emphasis, frequency}},
      {shortRecord(VC3), [](auto& s) { s.record->duration = -1; }, {"warning: open or incomplete partition status"}},
      {shortRecord(ProRes), none},
      {shortRecord(ProRes, BWF), none},
      {shortRecord(Uncompressed, BWF), none},
      {shortRecord(Uncompressed, BWF),
       [](auto& s) { s.record->componentDepth = 8, s.frames = {noise(875520)}; },
       {cdci("ComponentDepth"), cdci("BlackReferenceLevel"), cdci("WhiteReferenceLevel"), cdci("ColourRange")}},
      {shortRecord(Uncompressed), none, {unsupported, unexpected, "error: missing SoundDescriptor", unexpected}},
      {shortened(studioProfileRecord()), none},
      // Level 1 reads as the studio profile, though the rules would give such pictures level 2.
      {shortened(studioProfileRecord()),
       [](auto& s) {
         s.record->profileAndLevel = 0xE1, s.record->bitRate = 50'000'000;
         s.record->progressive = false, s.record->sampledSize = {1920, 540};
       },
       {studioLevel, studioLevel}},
      {shortRecord(BrevanRaw), none},
      {shortRecord(RZTA), none},
      {shortRecord(RZTA),
       [](auto& s) {
         s.record->profileAndLevel = 0x654, s.record->sampledSize = {3840, 2160};
       }},
      {shortRecord(RZTA),
       [](auto& s) {
         // The stored size is larger than the sampled size here, whereas the row above changes the
         // sampled size without setting a stored one.
         s.record->sampledSize = {3840, 2160}, s.record->storedSize = {3872, 2180};
       },
       {sizes, sizes}},
  };
  for (const auto& c : cases) {
    // The frames are made from the record before the change is applied, so a change that alters
    // the picture size has to replace the frames itself. The change also reaches the record in the
    // row, which is harmless only while each row makes its own.
    const auto source = sourceFor(c.record);
    c.change(*source);
    const auto findings = findingsIn(driven(source));
    // The lists must agree in order and number, so a finding reported twice is listed twice. The
    // row printed on a failure counts from zero.
    EXPECT_EQ(findings, c.findings) << "row " << &c - cases;
  }
}

}  // namespace
}  // namespace qorm::test
