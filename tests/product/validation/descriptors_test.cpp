/*
 * Checks what validation says about picture and sound descriptors. A record describes a
 * well-filled file, a model is built from it, and each row of a table pairs a change to the model
 * with the findings it should cause, in order. The helpers at the top word those findings or
 * replace a descriptor by a bare one, which shows what is reported as absent. Several tests repeat
 * changes in another validation mode, where some rules are relaxed. A record that is altered in
 * the middle of a test affects the models made from it afterwards, so the order of such steps
 * matters.
 */
#include <array>

#include "models.hpp"
#include "product/metadata/codec_rules.hpp"

namespace qorm::test {
namespace {

using enum QormPictureFormat;
using enum QormSoundFormat;
using testing::ElementsAre;
using AVCSub = AVCVideoSubDescriptor;
using HEVCSub = HEVCVideoSubDescriptor;
using MPEG4Sub = MPEG4VideoSubDescriptor;

const std::string picture = "PictureDescriptor.";
const std::string cdci = "CDCIPictureDescriptor.";

/// The findings that `form` words for each of the properties.
Reports each(std::string (*form)(const std::string&), const std::string& set,
             std::initializer_list<const char*> properties) {
  // Findings come out in the order of the names, which has to be the order in which validation
  // reports them.
  Reports reports;
  for (const auto* property : properties) reports.push_back(form(set + property));
  return reports;
}

// Takes the first list by value, so that a shared list such as `absentGeometry` can be part of
// several sums and stays unchanged.
Reports operator+(Reports first, const Reports& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

/// Puts a descriptor of class `T` with no optional property but its link and coding in the picture's place.
template <class T>
void stripPicture(Model& m) {
  // All values are read through `old` before the removal below, after which the reference may
  // dangle. Layout, stored size, aspect ratio and line map are carried over as well, so that the
  // findings are about the optional properties alone.
  const auto& old = m.picture<PictureDescriptor>();
  const auto bare = T::create();
  bare->setSampleRate(old.getSampleRate());
  bare->setEssenceContainer(old.getEssenceContainer());
  bare->setLinkedTrackID(old.getLinkedTrackID());
  bare->setPictureEssenceCoding(old.getPictureEssenceCoding());
  bare->setFrameLayout(old.getFrameLayout());
  bare->setStoredWidth(old.getStoredWidth());
  bare->setStoredHeight(old.getStoredHeight());
  bare->setAspectRatio(old.getAspectRatio());
  bare->setVideoLineMap(old.getVideoLineMap());
  // The picture is sub-descriptor 0. Putting the bare one at the same index keeps the number and
  // order of the sub-descriptors, and a wrong number would be a finding of its own.
  m.multiple().removeSubDescriptorAt(0);
  m.multiple().insertSubDescriptorAt(0, bare);
}

template <class T>
void stripSubDescriptor(Model& m) {
  // A sub-descriptor that is already there is not removed. The bare one goes before it, and the
  // findings expected below are those on the first.
  m.picture<PictureDescriptor>().insertGenericSubDescriptorAt(0, T::create());
}

const auto absentGeometry = each(absent, picture,
                                 {"sampledWidth", "sampledHeight", "sampledXOffset", "sampledYOffset", "displayHeight",
                                  "displayWidth", "displayXOffset", "displayYOffset"});

TEST(PictureChecks, ListAbsentPropertiesInOrder) {
  const auto absentFromFields = each(absent, picture, {"signalStandard", "storedF2Offset"}) + absentGeometry +
                                each(absent, picture,
                                     {"displayF2Offset", "captureGamma", "imageAlignmentOffset", "imageStartOffset",
                                      "imageEndOffset", "fieldDominance"});
  // For D10 the properties of the second field count too, and a plain `PictureDescriptor` also
  // lacks the CDCI class. Once that class is given, its own absent properties are listed instead.
  expectFindings(wellFilledRecord(D10, D10Sound),
                 {{stripPicture<PictureDescriptor>, absentFromFields + Reports{missing("CDCIPictureDescriptor")}},
                  {stripPicture<CDCIPictureDescriptor>,
                   absentFromFields + each(absent, cdci,
                                           {"colourSiting", "reversedByteOrder", "paddingBits", "blackReferenceLevel",
                                            "whiteReferenceLevel", "colourRange"})},
                  {[](Model& m) { m.picture().setFrameLayout(0); }, {}}});
  // The same bare descriptor draws fewer findings from here on: only the geometry for RZTA, and
  // nothing for the proxy or for D10 in `AS11`.
  expectFindings(wellFilledRecord(RZTA), {{stripPicture<PictureDescriptor>, absentGeometry}});
  expectFindings(wellFilledRecord(KMProxy, ALaw), {{stripPicture<PictureDescriptor>, {}}});
  expectFindings(
      wellFilledRecord(D10, D10Sound), Mode::AS11,
      {{stripPicture<PictureDescriptor>, {}},
       {[](Model& m) { m.picture().removePictureEssenceCoding(); }, {absent(picture + "pictureEssenceCoding")}}});
}

TEST(PictureChecks, JudgeColourAndMacroblocks) {
  const auto record = wellFilledRecord(AVC);
  // At 10 bits the usual levels are black 64, white 940 and range 897, so the 8-bit values 16, 235
  // and 225 below are unexpected.
  record->componentDepth = 10;
  // Stored sizes must fill whole macroblocks of 16 lines, and 180 is 11 of them and 4 lines. The
  // siting rule also looks at the preface version and the subsampling, so changing either makes an
  // untouched `colourSiting` unexpected.
  expectFindings(
      record,
      {{[](Model& m) { m.picture().setFieldDominance(1); }, {unwanted(picture + "fieldDominance")}},
       {[](Model& m) { m.picture().removeCodingEquations(); }, {absent(picture + "codingEquations")}},
       {[](Model& m) { m.picture().removeColourPrimaries(); }, {absent(picture + "colourPrimaries")}},
       {[](Model& m) { m.picture().setColourSiting(4); }, {"error: deprecated value for " + cdci + "colourSiting"}},
       {[](Model& m) { m.preface->setVersion(0x0102); }, {odd(cdci + "colourSiting")}},
       {[](Model& m) { m.picture().setHorizontalSubsampling(4); }, {odd(cdci + "colourSiting")}},
       {[](Model& m) { m.picture().setBlackReferenceLevel(16); }, {odd(cdci + "blackReferenceLevel")}},
       {[](Model& m) { m.picture().setWhiteReferenceLevel(235); }, {odd(cdci + "whiteReferenceLevel")}},
       {[](Model& m) { m.picture().setColourRange(225); }, {odd(cdci + "colourRange")}},
       {[](Model& m) { m.picture().setStoredHeight(180); }, {odd(picture + "storedHeight")}},
       {[](Model& m) { m.picture().setDisplayWidth(336); },
        {odd(picture + "storedWidth"), odd(picture + "sampledWidth"), wrong(picture + "AspectRatio")}},
       {[](Model& m) { m.picture().setSampledHeight(192); }, {odd(picture + "sampledHeight")}}});
}

TEST(PictureChecks, KeepPairsOfFramesTogether) {
  const auto record = wellFilledRecord(MPEGHD);
  record->editRate = {50, 1};
  record->origin = 3;
  Model model(record);
  EXPECT_THAT(findingsOf(model), ElementsAre("error: unexpected odd duration", "error: unexpected odd origin"));
  // With this frame layout the rule on pairs no longer applies. The change may bring other
  // findings, so only the word "odd" is looked for.
  model.picture().setFrameLayout(1);
  EXPECT_THAT(findingsOf(model), testing::Each(testing::Not(testing::HasSubstr("odd"))));
}

TEST(PictureChecks, TieTheSizesTogetherByEssence) {
  const auto stored = [](const char* dimension) { return odd(picture + "stored" + dimension); };
  const auto sampled = [](const char* dimension) { return odd(picture + "sampled" + dimension); };
  const auto widen = [](Model& m) { m.picture<PictureDescriptor>().setStoredWidth(1000); };
  const auto heighten = [](Model& m) { m.picture<PictureDescriptor>().setStoredHeight(1000); };
  expectFindings(wellFilledRecord(DV), {{widen, {stored("Width")}}, {heighten, {stored("Height")}}});
  // 1440 is accepted as a stored width. At 960 the stored width draws no finding either, but the
  // untouched display width no longer fits it and is reported.
  expectFindings(wellFilledRecord(VC3),
                 {{widen, {stored("Width")}},
                  {heighten, {stored("Height")}},
                  {[](Model& m) { m.picture().setStoredWidth(1440); }, {}},
                  {[](Model& m) { m.picture().setStoredWidth(960); }, {odd(picture + "displayWidth")}}});
  // Stored and display height are judged as a pair: a display height of 243 makes the untouched
  // stored height unexpected, while 480 still goes with it.
  expectFindings(wellFilledRecord(D10, D10Sound),
                 {{widen, {stored("Width"), sampled("Width")}},
                  {[](Model& m) { m.picture().setDisplayHeight(243); }, {stored("Height")}},
                  {[](Model& m) { m.picture().setDisplayHeight(480); }, {}}});
  expectFindings(wellFilledRecord(BrevanRaw),
                 {{heighten, {stored("Height"), sampled("Height")}},
                  {[](Model& m) {
                     // The sizes stay as they are and only the coding changes, which shows that
                     // the expected stored size is derived from the coding.
                     m.picture<PictureDescriptor>().setPictureEssenceCoding(getBrevanRawPictureEssenceCoding(0x321));
                   },
                   {stored("Width"), stored("Height")}}});
  expectFindings(wellFilledRecord(RZTA),
                 {{widen,
                   {"warning: unexpected PictureDescriptor.storedWidth, PictureDescriptor.storedHeight, "
                    "PictureDescriptor.displayWidth and PictureDescriptor.displayHeight values",
                    sampled("Width")}}});
  // This stored size exceeds the display size by 32 and 16. At 4096 by 2160, below, a stored size
  // equal to the display size is refused.
  EXPECT_TRUE(isRZTAStoredSize({3872, 2176}, {3840, 2160}));
  // The only stored size of profile 4 at this display size.
  EXPECT_TRUE(isRZTAStoredSize(getRZTAStoredSize(0x654, {3840, 2160}), {3840, 2160}));
  EXPECT_FALSE(isRZTAStoredSize({4096, 2160}, {4096, 2160}));
}

TEST(PictureChecks, FixEveryValueOfUncompressedPictures) {
  const auto record = wellFilledRecord(Uncompressed, BWF);
  // The absent signal standard is reported twice, once as `signalStandard` and once as
  // `SignalStandard`. The case of the first letter is part of the expected text, here and in the
  // ProRes test, so the two spellings must not be unified.
  expectFindings(record,
                 {{[](Model& m) { m.picture().removeSignalStandard(); },
                   {absent(picture + "signalStandard"), missing(picture + "SignalStandard")}},
                  {[](Model& m) { m.picture().setFrameLayout(3); }, {odd(picture + "FrameLayout")}},
                  {[](Model& m) {
                     m.picture().setAspectRatio({16, 9});
                   },
                   {odd(picture + "AspectRatio")}},
                  {[](Model& m) { m.picture().setComponentDepth(8); }, {odd(cdci + "ComponentDepth")}},
                  {[](Model& m) { m.picture().removeVerticalSubsampling(); }, {missing(cdci + "VerticalSubsampling")}},
                  {[](Model& m) {
                     m.picture().setVideoLineMap({7, 320, 0});
                   },
                   {odd(picture + "VideoLineMap")}},
                  {[](Model& m) { m.picture().setDisplayYOffset(13); }, {odd(picture + "DisplayYOffset")}}});
  // From here on the record describes 243 lines at 30000/1001, against which the stored height is
  // judged. The rows above need the old values and must come first.
  record->editRate = {30000, 1001};
  record->sampledSize = {720, 243};
  expectFindings(record, {{[](Model& m) { m.picture().setStoredHeight(304); }, {odd(picture + "StoredHeight")}}});
}

TEST(PictureChecks, TieProResComponentsToTheCoding) {
  const auto record = wellFilledRecord(ProRes);
  const auto coding = picture + "PictureEssenceCoding";
  // A ProRes label with one byte changed is reported through `odd`, a label of another family
  // through `wrong`. With the coding of the record, an alpha depth is unwanted whatever its value.
  expectFindings(
      record,
      {{[](Model& m) { m.picture().removePictureEssenceCoding(); },
        {absent(picture + "pictureEssenceCoding"), missing(coding)}},
       {[](Model& m) { m.picture().setPictureEssenceCoding(getProResPictureEssenceCoding(1).with(14, 7)); },
        {odd(coding)}},
       {[](Model& m) { m.picture().setPictureEssenceCoding(MXFMPEGLabels::mpeg2MainHighIntra); }, {wrong(coding)}},
       {[](Model& m) { m.picture().setAlphaSamplingDepth(8); }, {unwanted(cdci + "AlphaSamplingDepth")}},
       {[](Model& m) {
          // Coding 5 admits alpha, but not at a depth of 10, and it does not go with the
          // horizontal subsampling of the record.
          m.picture().setPictureEssenceCoding(getProResPictureEssenceCoding(5));
          m.picture().setAlphaSamplingDepth(10);
        },
        {wrong(cdci + "AlphaSamplingDepth"), wrong(cdci + "HorizontalSubsampling")}},
       {[](Model& m) { m.picture().removeVerticalSubsampling(); }, {missing(cdci + "VerticalSubsampling")}},
       {[](Model& m) { m.picture().removeColourPrimaries(); }, {absent(picture + "ColourPrimaries")}}});
}

TEST(MPEGChecks, HoldMPEG2ToItsProfile) {
  using MPEG = MPEGVideoDescriptor;
  const auto profile = odd("MPEGVideoDescriptor.profileAndLevel");
  expectFindings(
      wellFilledRecord(MPEGHD), mode4,
      {{stripPicture<CDCIPictureDescriptor>, {missing("MPEGVideoDescriptor")}},
       {stripPicture<MPEG>, each(absent, "MPEGVideoDescriptor.",
                                 {"singleSequence", "constantBFrames", "codedContentType", "lowDelay", "closedGOP",
                                  "identicalGOP", "maxGOP", "bPictureCount", "bitRate", "profileAndLevel"})},
       {[](Model& m) { m.picture<MPEG>().setProfileAndLevel(0x44); }, {profile}},
       {[](Model& m) { m.picture().setDisplayHeight(540); }, {profile}},
       {[](Model& m) {
          // 540 lines alone contradict the profile, as the row before shows. With the half-height
          // coding they are expected, so both have to be set together.
          m.picture().setDisplayHeight(540);
          m.picture().setPictureEssenceCoding(MXFMPEGLabels::mpeg2Profile422HighHalfHeight);
        },
        {}}});
  const Model unknown(wellFilledRecord(MPEGHD));
  // 0x14 is not a recognized value, so the check ends with a broken condition instead of a
  // finding. 0x44 above is recognized and merely does not suit the picture.
  unknown.picture<MPEG>().setProfileAndLevel(0x14);
  EXPECT_EQ(brokenCondition([&] { findingsOf(unknown); }), "recognized MPEGHD profileAndLevel");
}

void makeRGBA(Model& m, const std::array<std::uint8_t, 3>& codes, std::uint8_t firstDepth = 10) {
  stripPicture<RGBAPictureDescriptor>(m);
  // `stripPicture` has put a new descriptor into the model, so the reference must be taken after
  // it.
  auto& rgba = m.picture<RGBAPictureDescriptor>();
  // `firstDepth` reaches the first component alone, so any value but 10 makes the depths unequal.
  // The signal standard and gamma set below go with the G, B, R layout, which leaves no finding on
  // them in that row.
  rgba.setPixelLayout({{{{codes[0], firstDepth}, {codes[1], 10}, {codes[2], 10}}}});
  rgba.setSignalStandard(4);
  rgba.setCaptureGamma(MXFStandardKeys::transferBT709);
  rgba.addGenericSubDescriptor(MPEG4Sub::create());
}

TEST(MPEGChecks, HoldTheStudioProfileToItsLevelAndLayout) {
  const auto profile = odd("MPEG4VideoSubDescriptor.profileAndLevel");
  const auto bare = each(absent, "MPEG4VideoSubDescriptor.",
                         {"singleSequence", "constantBVOPs", "codedContentType", "lowDelay", "closedGOV",
                          "identicalGOV", "maxGOV", "bVOPCount", "bitRate", "profileAndLevel"});
  const std::string rgba = "RGBAPictureDescriptor.";
  expectFindings(studioProfileRecord(), mode4,
                 {{[](Model& m) { m.sub<MPEG4Sub>().setBitRate(700'000'000); }, {profile}},
                  {[](Model& m) { m.sub<MPEG4Sub>().setProfileAndLevel(0xE3); }, {profile, profile}},
                  {stripPicture<CDCIPictureDescriptor>, {missing("MPEGVideoDescriptor or MPEG4VideoSubDescriptor")}},
                  {[](Model& m) {
                     // The stripped picture has no sub-descriptor, so a bare one is added. Without
                     // it the finding would be the missing MPEG descriptor, as in the row before.
                     stripPicture<PictureDescriptor>(m);
                     stripSubDescriptor<MPEG4Sub>(m);
                   },
                   bare + Reports{missing("CDCIPictureDescriptor or RGBAPictureDescriptor")}},
                  {[](Model& m) {
                     makeRGBA(m, {'G', 'B', 'R'});
                   },
                   bare},
                  {[](Model& m) {
                     // The 12 bits of the first component beside 10 in the others and the order R,
                     // G, B are reported separately, as size and as code.
                     makeRGBA(m, {'R', 'G', 'B'}, 12);
                   },
                   bare + each(wrong, rgba, {"pixelLayout.components.size", "pixelLayout.components.code"})},
                  {[](Model& m) {
                     // These codes pass as a layout, but the signal standard and gamma that
                     // `makeRGBA` sets do not go with them.
                     makeRGBA(m, {0xD9, 0xDA, 0xD8});
                   },
                   bare + each(wrong, rgba, {"signalStandard", "captureGamma"})}});

  // Level 1, which the rules never give a picture, is of the profile all the same.
  auto level1 = studioProfileRecord();
  level1->profileAndLevel = 0xE1;
  EXPECT_EQ(findingsOf(Model(level1, mode4)), Reports{profile});
  EXPECT_EQ(findingsOf(Model(level1)), Reports{profile});
}

template <class Sub>
void expectLongGOPRules(QormPictureFormat format) {
  const auto sub = std::string(Sub::className) + '.';
  expectFindings(
      wellFilledRecord(format),
      {{[](Model& m) { m.picture().removeGenericSubDescriptors(); }, {missing(Sub::className)}},
       {stripSubDescriptor<Sub>, each(absent, sub,
                                      {"profileConstraint", "constantBPicture", "codedContentKind", "closedGOP",
                                       "identicalGOP", "maxGOP", "bPictureCount", "maximumBitRate", "profile", "level",
                                       "maximumRefFrames", "sequenceParameterSetFlag", "pictureParameterSetFlag"})},
       {[](Model& m) {
          m.picture().setAspectRatio({4, 3});
        },
        {wrong(picture + "AspectRatio")}},
       {[](Model& m) { m.sub<Sub>().setCodedContentKind(2); }, {odd(sub + "codedContentKind")}},
       {[](Model& m) { m.sub<Sub>().setDecodingDelay(3); }, {odd(sub + "decodingDelay")}},
       {[](Model& m) { m.sub<Sub>().setSequenceParameterSetFlag(0x20); }, {odd(sub + "sequenceParameterSetFlag")}},
       {[](Model& m) { m.sub<Sub>().setPictureParameterSetFlag(0x20); }, {}},
       {[](Model& m) { m.sub<Sub>().setPictureParameterSetFlag(0xA0); }, {odd(sub + "pictureParameterSetFlag")}},
       {[](Model& m) { m.sub<Sub>().setProfile(std::is_same_v<Sub, AVCSub> ? 77 : 2); },
        {odd(sub + "profileAndLevel")}}});
  // This mode says nothing about the decoding delay and the parameter set flags, which the rows
  // above report.
  expectFindings(wellFilledRecord(format), mode4,
                 {{[](Model& m) {
                     m.sub<Sub>().setDecodingDelay(9);
                     m.sub<Sub>().setSequenceParameterSetFlag(0);
                     m.sub<Sub>().setPictureParameterSetFlag(0);
                   },
                   {}}});

  Model intra(wellFilledRecord(format));
  // The constraint now marks an intra picture while the GOP properties keep their long-GOP values,
  // so these become unexpected.
  intra.sub<Sub>().setProfileConstraint(std::is_same_v<Sub, AVCSub> ? 0x10 : 0x80);
  intra.sub<Sub>().setSequenceParameterSetFlag(0xA0);
  intra.sub<Sub>().setPictureParameterSetFlag(0x20);
  // Without a profile only its absence is reported, and no finding on `profileAndLevel` follows.
  intra.sub<Sub>().removeProfile();
  EXPECT_EQ(findingsOf(intra),
            each(odd, sub, {"constantBPicture", "closedGOP", "identicalGOP", "maxGOP", "bPictureCount"}) +
                Reports{absent(sub + "profile")} +
                each(odd, sub, {"decodingDelay", "maximumRefFrames", "sequenceParameterSetFlag"}));
}

TEST(MPEGChecks, JudgeAVCAndHEVCAlike) {
  expectLongGOPRules<AVCSub>(AVC);
  expectLongGOPRules<HEVCSub>(HEVC);
}

/// AVC-Intra needs no sub-descriptor; this is the one that it may have.
AVCSub& addIntraSubDescriptor(Model& m) {
  const auto record = avcIntraRecord();
  // The donor is made for the same frame layout and height as the picture, so that its
  // sub-descriptor does not contradict the model it moves to.
  record->progressive = m.picture().getFrameLayout() == 0;
  record->sampledSize.height = m.picture().getDisplayHeight();
  const auto donor =
      findDescriptor<PictureDescriptor>(*createQormMetadataModel(record, nullptr, {.alwaysCDCIForAVC = true}));
  const auto sub = firstOf<AVCSub>(*donor, GenericDescriptor::genericSubDescriptors);
  // Detached first, so that the sub-descriptor belongs to one descriptor at a time. The reference
  // returned at the end stays valid because the picture of `m` then holds it.
  donor->removeGenericSubDescriptorAt(0);
  m.picture().addGenericSubDescriptor(sub);
  // With both flags at 0xA0 there is no finding on them, so a caller can change one property and
  // see just what that brings.
  sub->setSequenceParameterSetFlag(0xA0);
  sub->setPictureParameterSetFlag(0xA0);
  return *sub;
}

TEST(MPEGChecks, HoldAVCIntraToItsClass) {
  const auto record = avcIntraRecord();
  const auto flag = [](Model& m) { addIntraSubDescriptor(m).setSequenceParameterSetFlag(0x20); };
  const auto coding = odd(picture + "PictureEssenceCoding");
  const auto noText = absent("text based descriptive metadata");
  expectFindings(record, {{flag, {odd("AVCVideoSubDescriptor.sequenceParameterSetFlag")}},
                          {[](Model& m) { addIntraSubDescriptor(m).removeMaximumBitRate(); },
                           {absent("AVCVideoSubDescriptor.maximumBitRate")}},
                          {[](Model& m) {
                             addIntraSubDescriptor(m);
                             m.picture().setPictureEssenceCoding(MXFMPEGLabels::avcHigh422Intra);
                           },
                           {coding, odd("AVCVideoSubDescriptor.profileAndLevel")}},
                          {[](Model& m) { m.picture<MPEGVideoDescriptor>().setMaxGOP(15); },
                           {coding, unwanted("MPEGVideoDescriptor.maxGOP"), noText}}});
  expectFindings(record, mode4,
                 {{flag, {}},
                  {stripPicture<CDCIPictureDescriptor>,
                   {coding, missing("MPEGVideoDescriptor"), wrong(picture + "AspectRatio"), noText}}});

  // Interlaced pictures are described by field, so 1080 lines become a sampled height of 540.
  // `addIntraSubDescriptor` reads layout and height from the model and follows this change.
  record->progressive = false;
  record->sampledSize = {1920, 540};
  expectFindings(record, {{[](Model& m) { addIntraSubDescriptor(m).setCodedContentKind(2); },
                           {odd("AVCVideoSubDescriptor.codedContentKind")}}});
}

const std::string sound = "SoundDescriptor.";
const std::string aes3 = "AES3AudioDescriptor.";

TEST(SoundChecks, JudgeD10AndProxySound) {
  // Eight channels are accepted as a count but not together with the sample size of the record, so
  // the finding names `quantizationBits`. Among the other sizes, 16 is reported through `odd` and
  // 20 through `wrong`.
  expectFindings(wellFilledRecord(D10, D10Sound),
                 {{[](Model& m) {
                     m.sound().setSampleRate({48000, 1});
                   },
                   {}},
                  {[](Model& m) {
                     m.sound().setSampleRate({50, 1});
                   },
                   {odd("FileDescriptor.sampleRate")}},
                  {[](Model& m) {
                     m.sound().setAudioSamplingRate({96000, 1});
                   },
                   {wrong(sound + "audioSamplingRate")}},
                  {[](Model& m) { m.sound().removeAudioReferenceLevel(); }, {absent(sound + "audioReferenceLevel")}},
                  {[](Model& m) { m.sound().setChannelCount(2); }, {wrong(sound + "channelCount")}},
                  {[](Model& m) { m.sound().setChannelCount(8); }, {wrong(sound + "quantizationBits")}},
                  {[](Model& m) { m.sound().setQuantizationBits(16); }, {odd(sound + "quantizationBits")}},
                  {[](Model& m) { m.sound().setQuantizationBits(20); }, {wrong(sound + "quantizationBits")}}});
  expectFindings(wellFilledRecord(KMProxy, ALaw),
                 {{[](Model& m) {
                     // Changes the fourth sound descriptor, which shows that the check does not
                     // end with the first.
                     m.sound(3).setSampleRate({8000, 1});
                   },
                   {odd("FileDescriptor.sampleRate")}},
                  {[](Model& m) {
                     m.sound().setAudioSamplingRate({48000, 1});
                   },
                   {wrong(sound + "audioSamplingRate")}},
                  {[](Model& m) { m.sound().setChannelCount(1); }, {wrong(sound + "channelCount")}},
                  {[](Model& m) { m.sound().setQuantizationBits(16); }, {wrong(sound + "quantizationBits")}}});
}

TEST(SoundChecks, JudgeAES3Sound) {
  using Descriptor = AES3AudioDescriptor;
  const auto status = aes3 + "fixedChannelStatusData";
  const auto frequency = wrong(status + ".sampling_frequency");
  // Changes the channel count and nothing else, so the values that depend on it fall out of step:
  // the block size and the two lists with one entry per channel.
  const auto stereo = [](Model& m) { m.sound().setChannelCount(2); };
  // The lowest bit of the first status byte marks professional use, and 0xA0 has it clear.
  const auto consumer = [](Model& m) { m.sound<Descriptor>().setFixedChannelStatusData({{{0xA0}}}); };
  const auto entries = each(wrong, aes3, {"channelStatusDataMode", "fixedChannelStatusData"});
  expectFindings(
      wellFilledRecord(MPEGHD),
      {{stereo, Reports{wrong(sound + "channelCount")} + each(wrong, aes3, {"BlockAlign", "channelCount"}) + entries},
       {consumer, each(wrong, status, {".professional_use", ".emphasis", ".unlocked"})},
       {[](Model& m) { m.sound(1).setQuantizationBits(16); },
        {wrong(sound + "quantizationBits"), wrong(aes3 + "BlockAlign")}},
       {[](Model& m) { m.sound().removeAudioReferenceLevel(); }, {absent(sound + "audioReferenceLevel")}},
       {[](Model& m) {
          // The sample rate is moved to 25 first, so that no finding on it joins those on the
          // sampling rate. The zero denominator must lead to findings and not to a division.
          m.sound().setSampleRate({25, 1});
          m.sound().setAudioSamplingRate({48000, 0});
        },
        {wrong(sound + "audioSamplingRate"), wrong(aes3 + "AverageBytesPerSecond"), frequency}},
       {[](Model& m) { m.sound<Descriptor>().setChannelStatusDataMode({0}); }, {wrong(aes3 + "channelStatusDataMode")}},
       {[](Model& m) { m.sound<Descriptor>().removeFixedChannelStatusData(); }, {absent(status)}},
       {[](Model& m) { m.sound<Descriptor>().setFixedChannelStatusData({}); }, {wrong(status)}},
       {[](Model& m) { m.sound<Descriptor>().setFixedChannelStatusData({{{0x45}}}); }, {frequency}}});
  // This mode drops the findings on channel count, block size and status bits, but the two lists
  // must still have an entry for each channel.
  expectFindings(wellFilledRecord(MPEGHD), mode4,
                 {{stereo, entries},
                  {consumer, {}},
                  {[](Model& m) {
                     auto& descriptor = m.sound<Descriptor>();
                     descriptor.setSampleRate({25, 1});
                     descriptor.setAudioSamplingRate({96'000'000, 1001});
                     // 96,000,000/1001 is about 95,904.1 samples a second; at 3 bytes each that is
                     // 287,712.3, written as the whole number 287,712.
                     descriptor.setAverageBytesPerSecond(287'712);
                     descriptor.setFixedChannelStatusData({{{0x05, 0, 0, 0, 0x88}}});
                   },
                   {}}});
}

TEST(SoundChecks, JudgeWaveSound) {
  const std::string wave = "WaveAudioDescriptor.";
  const auto stereo = [](Model& m) { m.sound().setChannelCount(2); };
  // Removing a sound descriptor is reported twice: as a wrong number in the multiple descriptor
  // and as a missing class.
  expectFindings(wellFilledRecord(ProRes, BWF),
                 {{stereo, {wrong(sound + "channelCount"), wrong(wave + "BlockAlign"), wrong(wave + "channelCount")}},
                  {[](Model& m) { m.multiple().removeSubDescriptorAt(2); },
                   {miscounted("MultipleDescriptor.subDescriptors"), missing("WaveAudioDescriptor")}}});
  expectFindings(avcIntraRecord(BWF), Mode::AS11,
                 {{stereo, {wrong(wave + "BlockAlign")}},
                  {[](Model& m) {
                     m.sound().setSampleRate({25, 1});
                     // 0/0 is no usable rate. In this mode the sampling rate itself is not
                     // reported, only the byte rate that cannot be derived from it.
                     m.sound().setAudioSamplingRate({0, 0});
                   },
                   {wrong(wave + "AverageBytesPerSecond")}}});
}

TEST(SoundChecks, TieTheSampleSizeToTheEssence) {
  const struct {
    QormPictureFormat picture;
    QormSoundFormat sound;
    std::uint32_t bits;
    bool allowed;
  } cases[] = {{DV, AES3, 24, false},  {MPEGHD, AES3, 16, true}, {MPEGHD, AES3, 32, false},      {AVC, AES3, 16, false},
               {HEVC, AES3, 16, true}, {RZTA, AES3, 16, false},  {HEVC, PrivateAudio, 24, false}};
  for (const auto& row : cases) {
    const Model model(wellFilledRecord(row.picture, row.sound), mode4);
    model.sound().setQuantizationBits(row.bits);
    const auto findings = findingsOf(model);
    // A changed sample size can bring further findings, so only the first is compared. The test
    // for an empty list must come before `front`, which is undefined on one.
    EXPECT_EQ(!findings.empty() && findings.front() == wrong(sound + "quantizationBits"), !row.allowed) << &row - cases;
  }
}

}  // namespace
}  // namespace qorm::test
