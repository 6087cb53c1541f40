/*
 * Checks the metadata model that is built from a Record: its descriptors, tracks, packages, dates
 * and UIDs, and the records it refuses. Most tests are tables of Case rows, where a well-filled
 * record gets one change, a model is built from it, and properties of the result are compared as
 * text. The expected text names just the properties that a row is about. Model draws its UIDs from
 * a counter, so the numbers in them also reveal the order in which sets are created.
 */
#include <limits>

#include <qorm/mxf/descriptors/camera.hpp>
#include <qorm/mxf/descriptors/vbi_anc.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>

#include "product/metadata/essence_labels.hpp"
#include "product/metadata/models.hpp"

namespace qorm::test {
namespace {

using testing::ElementsAre;

// Added to the duration of 10 of a well-filled record, or to anything above 0, it leaves the
// 64-bit range.
constexpr auto int64Max = std::numeric_limits<std::int64_t>::max();

/// A well-filled record, and what a case changes in it.
struct Case {
  // The low byte stands for the kind of picture and the high byte for the kind of sound: 0x0203
  // and 0x0303 both get an MPEGVideo descriptor.
  QormEssenceFormat format;
  // May be null for a record that needs no change. A plain function pointer is enough, as the
  // lambdas capture nothing.
  void (*change)(Record&);
  // The facts to be found in the model or, in the table of refusals, the broken condition; there
  // an empty text means that the record is accepted.
  std::string expected;

  RecordPointer record() const {
    // A new record for each call, so a change cannot leak from one row into another.
    auto changed = wellFilledRecord(format);
    if (change) change(*changed);
    return changed;
  }
};

/// Leaves the picture's values to the format's defaults.
void strip(Record& r, std::uint16_t profileAndLevel, QormPictureSize size = {}) {
  r.profileAndLevel = profileAndLevel;
  r.sampledSize = size;
  // An empty stored size makes the model derive it from the sampled size, and that one in turn
  // from the profile where `size` is left out.
  r.storedSize = {};
  r.aspectRatio = {};
  r.subsampling = {};
  r.componentDepth = 0;
  r.colourPrimaries = r.codingEquations = {};
}

void setChannels(Record& r, std::uint32_t channels) {
  // The counts per track go first, because they must agree with the total: a record whose total
  // alone is changed to 3 is refused.
  r.audioTrackChannelCounts.clear();
  r.audioChannelCount = channels;
}

Facts pictureFacts(const PictureDescriptor& picture) {
  using P = PictureDescriptor;
  using C = CDCIPictureDescriptor;
  using R = RGBAPictureDescriptor;
  // Asks one list of properties of whatever descriptor the picture has. A property that is not set
  // reads as "absent", so a row can also state that something must be missing.
  return factsOf(picture, P::linkedTrackID, P::sampleRate, P::containerDuration, P::signalStandard, P::frameLayout,
                 P::storedWidth, P::storedHeight, P::storedF2Offset, P::sampledWidth, P::sampledHeight, P::displayWidth,
                 P::displayHeight, P::displayXOffset, P::displayYOffset, P::displayF2Offset, P::activeWidth,
                 P::activeXOffset, P::activeYOffset, P::aspectRatio, P::activeFormatDescriptor, P::videoLineMap,
                 P::captureGamma, P::imageEndOffset, P::fieldDominance, P::pictureEssenceCoding, P::codingEquations,
                 P::colourPrimaries, C::componentDepth, C::horizontalSubsampling, C::verticalSubsampling,
                 C::colourSiting, C::paddingBits, C::alphaSamplingDepth, C::blackReferenceLevel, C::whiteReferenceLevel,
                 C::colourRange, R::componentMaxReferenceLevel, R::componentMinReferenceLevel, R::pixelLayout,
                 MPEGVideoDescriptor::codedContentType, MPEGVideoDescriptor::profileAndLevel);
}

TEST(Building, DerivesWhatTheRecordLeavesOpenAboutThePicture) {
  const Case cases[] = {
      {0x0101, [](Record& r) { r.aspectRatio = {}; }, "aspectRatio=0/0 linkedTrackID=2 storedHeight=304"},
      {0x0202,
       [](Record& r) {
         // An aspect ratio in the record is kept, while an empty one is filled in only for some
         // formats; the row above stays at 0/0.
         r.aspectRatio = {16, 9};
       },
       "aspectRatio=16/9 colourSiting=255"},
      {0x0304,
       [](Record& r) {
         // The edit rate alone chooses the raster here: 240 stored lines at 30000/1001, and 288 at
         // the 25/1 of the row that changes nothing.
         r.editRate = {30000, 1001};
       },
       "storedWidth=352 storedHeight=240 videoLineMap=23,286 sampledWidth=absent signalStandard=absent "
       "componentDepth=8 horizontalSubsampling=2 verticalSubsampling=absent captureGamma=absent "
       "pictureEssenceCoding=04.01.02.02.01.20.02.04"},
      {0x0304, nullptr, "storedHeight=288 videoLineMap=23,336"},
      {0x0304,
       [](Record& r) {
         r.editRate = {24000, 1001};
       },
       "storedHeight=240 videoLineMap=0,0"},
      {0x0203,
       [](Record& r) {
         // The size comes from the profile. A field of 540 lines is stored as 544, the next
         // multiple of 16, and display and sampled height stay at 540.
         strip(r, 0x82), r.progressive = false, r.activeSize = {1440, 540};
       },
       "frameLayout=1 storedWidth=1920 storedHeight=544 sampledHeight=540 displayHeight=540 videoLineMap=21,584 "
       "storedF2Offset=0 displayF2Offset=0 fieldDominance=1 signalStandard=4 aspectRatio=16/9 componentDepth=8 "
       "verticalSubsampling=1 colourSiting=0 paddingBits=0 blackReferenceLevel=16 whiteReferenceLevel=235 "
       "colourRange=225 codedContentType=2 profileAndLevel=130 activeWidth=absent containerDuration=absent "
       "captureGamma=04.01.01.01.01.02.00.00 colourPrimaries=absent codingEquations=absent imageEndOffset=0"},
      {0x0203, [](Record& r) { strip(r, 0x46), r.halfHeight = true; },
       "frameLayout=0 displayWidth=1440 displayHeight=540 videoLineMap=42,0 storedF2Offset=absent colourSiting=6 "
       "displayF2Offset=absent fieldDominance=absent codedContentType=1 pictureEssenceCoding=0E.06.41.02.01.05.03.01"},
      {0x0203, nullptr, "signalStandard=5 videoLineMap=26,0 sampleRate=25/1"},
      {0x0203,
       [](Record& r) {
         r.sampledSize = r.storedSize = {720, 486};
       },
       "signalStandard=0"},
      {0x0203,
       [](Record& r) {
         // 1556 lines are stored as 1568, which is 98 * 16, and the aspect ratio is the reduced
         // fraction of the size: 2048 / 1556 = 512 / 389.
         strip(r, 0, {2048, 1556}), r.mpeg4SStP = r.xyz = true;
       },
       "signalStandard=7 videoLineMap=32,0 storedHeight=1568 aspectRatio=512/389 pixelLayout=D9.0C.DA.0C.D8.0C.00 "
       "componentMaxReferenceLevel=3960 componentMinReferenceLevel=0 captureGamma=04.01.01.01.01.07.00.00 "
       "pictureEssenceCoding=04.01.02.02.01.20.10.04"},
      {0x0203,
       [](Record& r) {
         // The older version is described by an MPEGVideoDescriptor, which is why there is a
         // profileAndLevel to look at.
         strip(r, 0, {1920, 1080}), r.mpeg4SStP = true, r.version = 0x0102;
       },
       "componentDepth=10 profileAndLevel=226"},
      {0x0206,
       [](Record& r) {
         // The active picture is centred: (1920 - 1440) / 2 = 240 columns to the left, and no
         // lines above as the heights agree.
         strip(r, 0x6428, {1920, 1080}), r.activeSize = {1440, 1080};
       },
       "activeWidth=1440 activeXOffset=240 activeYOffset=0 componentDepth=10 verticalSubsampling=2 storedHeight=1088"},
      {0x0206,
       [](Record& r) {
         // Replaces the whole record before the active size is set. This kind of record gets no
         // active width in its descriptor, although the one above does.
         r = *avcIntraRecord(), r.activeSize = {1440, 1080};
       },
       "activeWidth=absent profileAndLevel=absent codedContentType=absent containerDuration=10 "
       "pictureEssenceCoding=04.01.02.02.01.32.31.04"},
      {0x020B,
       [](Record& r) {
         // The container holds more than is shown: duration 10, origin 5 and 2 extra make 17. In
         // the row after this the duration is unknown, and -1 stays -1 instead of growing by the
         // origin.
         strip(r, 0x0200, {2048, 1080}), r.origin = 5, r.containerDuration = 2;
       },
       "signalStandard=0 aspectRatio=256/135 containerDuration=17 pictureEssenceCoding=04.01.02.02.01.41.20.01"},
      {0x020B, [](Record& r) { r.origin = 5, r.duration = -1; }, "containerDuration=-1"},
      {0x0207, [](Record& r) { strip(r, 1256), r.rgb = true; },
       "pixelLayout=47.0A.42.0A.52.0A.00 componentMaxReferenceLevel=940 componentMinReferenceLevel=64 "
       "captureGamma=04.01.01.01.01.02.00.00 storedHeight=1080 aspectRatio=16/9"},
      {0x0207,
       [](Record& r) {
         // Profile 1258 stores three quarters of the width, 1280 * 3 / 4 = 960, and shows the full
         // 1280. The alpha depth is dropped here, but kept in the ProRes row below.
         strip(r, 1258, {1280, 720}), r.alphaSamplingDepth = 8;
       },
       "storedWidth=960 displayWidth=1280 signalStandard=5 componentDepth=8 horizontalSubsampling=2 "
       "alphaSamplingDepth=absent"},
      {0x0208,
       [](Record& r) {
         strip(r, 5, {2048, 1080}), r.alphaSamplingDepth = 16;
       },
       "horizontalSubsampling=1 alphaSamplingDepth=16 componentDepth=0 colourRange=absent signalStandard=4"},
      {0x0208,
       [](Record& r) {
         r.sampledSize = {720, 288}, r.progressive = false;
       },
       "signalStandard=0 videoLineMap=23,336"},
      {0x0209,
       [](Record& r) {
         // The 243 lines are stored as 256, so 13 lines come before the display. The line map
         // gives the start of the stored lines: 7 + 13 = 20 is where the picture begins. The ratio
         // of 16/9 sets bit 2 of the active format descriptor, 68 against 64 in the next row.
         r.sampledSize = {720, 243}, r.aspectRatio = {16, 9};
       },
       "storedHeight=256 sampledHeight=256 displayHeight=243 displayYOffset=13 videoLineMap=7,270 signalStandard=1 "
       "activeFormatDescriptor=68 paddingBits=absent pictureEssenceCoding=04.01.02.01.01.02.02.01"},
      {0x0209,
       [](Record& r) {
         // A stored height of 608 is that of a frame and is halved to 304 for a field; the next
         // row gives 304, which is kept.
         r.storedSize = {720, 608}, r.componentDepth = 8;
       },
       "storedHeight=304 activeFormatDescriptor=64 videoLineMap=7,320 pictureEssenceCoding=04.01.02.01.01.02.01.01"},
      {0x0209,
       [](Record& r) {
         r.storedSize = {720, 304};
       },
       "storedHeight=304"},
      {0x0205,
       [](Record& r) {
         // Each rectangle is centred in the one around it: (4160 - 4096) / 2 = 32 and (2204 -
         // 2160) / 2 = 22 for the display, then (4096 - 3840) / 2 = 128 for the active picture,
         // counted from the display's edge.
         strip(r, 0), r.activeSize = {3840, 2160};
       },
       "storedWidth=4160 sampledHeight=2204 displayWidth=4096 displayXOffset=32 displayYOffset=22 activeXOffset=128 "
       "aspectRatio=256/135 videoLineMap=42,0 signalStandard=absent captureGamma=absent containerDuration=absent "
       "pictureEssenceCoding=0E.06.04.01.02.03.02.01"},
      {0x0205, [](Record& r) { r.aspectRatio = {}; }, "aspectRatio=0/0 videoLineMap=0,0"},
      {0x020A, [](Record& r) { r.aspectRatio = {}; }, "aspectRatio=16/9 videoLineMap=42,0 storedWidth=1936"},
  };
  for (const auto& row : cases) EXPECT_THAT(pictureFacts(*Model(row.record()).picture), include(row.expected));
}

// The two numbers are the first lines of the two fields. Rasters of one system end on the same
// lines, so 243 lines start three earlier than 240, at 20 and 283 instead of 23 and 286. Stored
// rasters that begin at 7 follow the same sum: 304 lines are 16 more than 288, and 7 + 16 = 23. DV
// starts its second field one line earlier than the others, and a progressive picture has 0 as its
// second number.
TEST(Building, GivesEachRasterTheLinesOfItsFields) {
  const struct {
    QormEssenceFormat format;
    MXFRational editRate;
    QormPictureSize sampled, stored;  ///< A field's where interlaced; nothing for those of the well-filled record.
    bool progressive;
    std::string lineMap;
  } cases[] = {
      // 525 lines, with the first field on top.
      {0x0206, {30000, 1001}, {720, 240}, {720, 240}, false, "23,286"},
      {0x020B, {30000, 1001}, {720, 240}, {720, 240}, false, "23,286"},
      {0x0203, {30000, 1001}, {720, 240}, {720, 240}, false, "23,286"},
      {0x0208, {30000, 1001}, {720, 240}, {}, false, "23,286"},
      {0x0206, {30000, 1001}, {720, 243}, {720, 256}, false, "20,283"},
      {0x0208, {30000, 1001}, {720, 243}, {}, false, "20,283"},
      // 625 and 1125 lines.
      {0x0206, {25, 1}, {720, 288}, {720, 288}, false, "23,336"},
      {0x020B, {25, 1}, {720, 288}, {720, 288}, false, "23,336"},
      {0x0208, {25, 1}, {720, 288}, {}, false, "23,336"},
      {0x0206, {25, 1}, {1920, 540}, {1920, 544}, false, "21,584"},
      {0x0208, {25, 1}, {1920, 540}, {}, false, "21,584"},
      // Stored rasters that begin with lines of the vertical interval, and those of DV.
      {0x0101, {25, 1}, {}, {}, false, "7,320"},
      {0x0101, {30000, 1001}, {720, 243}, {}, false, "7,270"},
      {0x0209, {25, 1}, {}, {}, false, "7,320"},
      {0x0209, {30000, 1001}, {720, 243}, {}, false, "7,270"},
      {0x0202, {25, 1}, {}, {}, false, "23,335"},
      {0x0202, {30000, 1001}, {720, 240}, {}, false, "23,285"},
      // Progressive pictures of a frame.
      {0x0206, {30000, 1001}, {720, 480}, {720, 480}, true, "42,0"},
      {0x0208, {25, 1}, {720, 576}, {}, true, "42,0"},
      {0x0206, {25, 1}, {1280, 720}, {1280, 720}, true, "26,0"},
      // A frame of as many lines as such a field has no raster, and keeps the map of the stored one.
      {0x0206, {25, 1}, {352, 288}, {352, 288}, true, "7,320"},
      {0x0203, {30000, 1001}, {720, 243}, {720, 256}, true, "7,270"},
  };
  for (const auto& c : cases) {
    auto record = wellFilledRecord(c.format);
    record->editRate = c.editRate;
    record->progressive = c.progressive;
    // A sampled width of 0 keeps both sizes of the record. Otherwise both are replaced, so a row
    // with an empty stored size leaves that to the model.
    if (c.sampled.width != 0) std::tie(record->sampledSize, record->storedSize) = std::tie(c.sampled, c.stored);
    EXPECT_THAT(pictureFacts(*Model(record).picture), include("videoLineMap=" + c.lineMap))
        << std::hex << c.format << " " << text(c.sampled) << (c.progressive ? "" : " a field");
  }

  // A record's own line map is kept.
  auto given = wellFilledRecord(0x0206);
  given->progressive = false;
  given->sampledSize = given->storedSize = {720, 288};
  // These sizes would give 23,336 by themselves, as a row above shows, so 7,320 can only come from
  // the record.
  given->videoLineMap = {7, 320};
  EXPECT_THAT(pictureFacts(*Model(given).picture), include("videoLineMap=7,320"));
}

// Only the last sound descriptor of each model is looked at. Its linked track ID tells how many
// sound tracks there are: timecode is 1, picture 2 and sound starts at 3, so eight A-law channels
// in pairs end at 6.
TEST(Building, DescribesEachKindOfSound) {
  const Case cases[] = {
      {0x0101, [](Record& r) { setChannels(r, 8); },
       "channelCount=8 sampleRate=25/1 audioSamplingRate=48000/1 essenceContainer=0D.01.03.01.02.01.01.01 locked=1 "
       "audioReferenceLevel=0 linkedTrackID=3"},
      {0x0304,
       [](Record& r) {
         // A-law has a sample format of its own, 8 bits at 8000/1, whatever the record says about
         // its sound.
         setChannels(r, 8), setSound(r, {2, 2}, 24), r.version = 0x0103;
       },
       "channelCount=2 quantizationBits=8 sampleRate=8000/1 audioReferenceLevel=absent linkedTrackID=4 "
       "soundEssenceCompression=04.02.02.02.03.01.01.00"},
      {0x0304, [](Record& r) { setChannels(r, 8); }, "channelCount=2 linkedTrackID=6"},
      {0x0203, [](Record& r) { setChannels(r, 3), r.audioSamplingRates.clear(); },
       "channelCount=1 blockAlign=3 averageBytesPerSecond=144000 sampleRate=48000/1 channelStatusDataMode=1 "
       "fixedChannelStatusData=01 soundEssenceCompression=absent linkedTrackID=5"},
      {0x0206,
       [](Record& r) {
         // A sample of 20 bits takes 3 whole bytes, so two channels make a block of 6. The channel
         // status is counted over all tracks: index 2 is the first channel of the second pair, and
         // the other channel of that pair keeps the default 85.
         setSound(r, {2, 2}, 20), r.aes3ChannelStatus[2] = {{7}};
       },
       "blockAlign=6 fixedChannelStatusData=07,85 soundEssenceCompression=04.02.02.01.01.00.00.00"},
      {0x0403,
       [](Record& r) {
         // The mono track comes after two stereo channels, so its channel has index 2 and takes
         // the rate set there.
         setSound(r, {2, 1}, 24), r.audioSamplingRates[2] = {96000, 1};
       },
       "audioSamplingRate=96000/1 essenceContainer=0D.01.03.01.02.06.01.00 soundEssenceCompression=absent"},
      {0x0403,
       [](Record& r) {
         // With two rates for two tracks, the last track takes the second one.
         setSound(r, {2, 1}, 24), r.audioSamplingRates = {{48000, 1}, {44100, 1}};
       },
       "audioSamplingRate=44100/1"},
      {0x0603,
       [](Record& r) {
         // A block is 16 channels * 3 bytes = 48. Bytes per second are cut, not rounded up:
         // 48000000 * 48 / 1001 is 2301698.3.
         setSound(r, {16}, 24), r.audioSamplingRates[0] = {48'000'000, 1001};
       },
       "blockAlign=48 averageBytesPerSecond=2301698 essenceContainer=0E.06.0D.03.02.41.01.00 "
       "soundEssenceCompression=0E.06.04.02.02.01.01.01"},
      {0x0506, [](Record& r) { setChannels(r, 2); },
       "channelCount=2 linkedTrackID=3 essenceContainer=0D.01.03.01.02.17.01.00"},
  };
  using S = AES3AudioDescriptor;
  for (const auto& row : cases) {
    const auto facts = factsOf(*Model(row.record()).sounds.back(), S::linkedTrackID, S::sampleRate, S::essenceContainer,
                               S::audioSamplingRate, S::locked, S::audioReferenceLevel, S::channelCount,
                               S::quantizationBits, S::soundEssenceCompression, S::blockAlign, S::averageBytesPerSecond,
                               S::channelStatusDataMode, S::fixedChannelStatusData);
    EXPECT_THAT(facts, include(row.expected));
  }
}

// The list starts with the timecode track. Read as hexadecimal bytes, an essence track number
// holds the item type, the count of such elements, the element type and the element number, as in
// the last four bytes of its key. 16040A03 is thus the fourth of four sound elements.
TEST(Building, NumbersTheTracksOfTheSourcePackage) {
  // Whether this adds a track depends on the format: 0x0206 gets a 17010201, while 0x0101 and
  // 0x0304 get none.
  const auto withANC = [](Record& r) { r.ancData = true; };
  const auto silent = [](Record& r) { setChannels(r, 0); };
  const Case cases[] = {
      {0x0101, withANC, "0 5010100 6011000"},
      {0x0202, silent, "0 18010100"},
      {0x0304, withANC, "0 15010700 16040A00 16040A01 16040A02 16040A03"},
      {0x0206, withANC, "0 15010500 16020300 16020301 17010201"},
      {0x0405, nullptr, "0 15017F00 16020100 16020101"},
      {0x060A, nullptr, "0 19014500 16020100 16020101"},
      {0x050B, nullptr, "0 15010500 15020500 15020501"},
      {0x0209, silent, "1 15010200"},
  };
  for (const auto& row : cases) EXPECT_EQ(trackNumbersOf(*Model(row.record()).source), row.expected);
}

/// "Class:UID" for a descriptor, followed by what it owns in brackets.
std::string treeOf(const MetadataRoot& set) {
  const std::string mangled = typeid(set).name();
  // Relies on type names as GCC and Clang mangle them, with the namespace, then the length of the
  // class name, then the name itself. From "N4qorm18MultipleDescriptorE" the search skips past
  // "qorm" and the digits to "MultipleDescriptorE".
  const auto name = mangled.substr(mangled.find_first_not_of("0123456789", mangled.find("qorm") + 4));
  // The earlier match wins, so "AVCVideoSubDescriptor" is cut to "AVCVideo" and not to
  // "AVCVideoSub". A find without a match gives the largest value and loses.
  auto tree = name.substr(0, std::min(name.find("SubDescriptor"), name.find("Descriptor"))) + ":" +
              text(set.getInstanceUID().bytes[0]);
  const auto append = [&](const auto& children) {
    for (const auto& child : children) tree += "[" + treeOf(*child) + "]";
  };
  // Both casts can succeed for the same set, as a multiple descriptor may own sub-descriptors
  // besides its file descriptors. The sub-descriptors are listed first.
  if (const auto* descriptor = dynamic_cast<const GenericDescriptor*>(&set)) {
    append(elementsOf<SubDescriptor>(*descriptor, GenericDescriptor::genericSubDescriptors));
  }
  if (const auto* multiple = dynamic_cast<const MultipleDescriptor*>(&set)) {
    append(elementsOf<FileDescriptor>(*multiple, MultipleDescriptor::subDescriptors));
  }
  return tree;
}

// The numbers show that order of creation matters. A picture's ContainerConstraints is drawn
// before the picture itself when it stands alone, 20 before 21, but under a multiple descriptor it
// belongs to that one and follows it.
TEST(Building, ChoosesDescriptorsAndDrawsTheirUIDsInOrder) {
  // Five UIDs come before the packages. A package takes one, and each of its tracks three more.
  // With timecode and picture only, the material package uses 6 to 12, the source package 13 to
  // 19, and the first descriptor gets 20; a third track in both moves it to 26.
  const Case cases[] = {
      {0x0101, [](Record& r) { r.ancData = true; }, "Multiple:26[CDCIPicture:27][Sound:28]"},
      {0x0202, [](Record& r) { setChannels(r, 0), r.ancData = true; }, "CDCIPicture:20"},
      {0x0203, [](Record& r) { setChannels(r, 0), r.ancData = true; }, "Multiple:26[MPEGVideo:27][ANCData:28]"},
      {0x0103, [](Record& r) { setChannels(r, 2); }, "Multiple:26[MPEGVideo:27]"},
      {0x0303, [](Record& r) { setSound(r, {2}, 8); }, "Multiple:26[MPEGVideo:27]"},
      {0x0203, [](Record& r) { r = *studioProfileRecord(), setChannels(r, 0), r.luts = {{}}; },
       "CDCIPicture:21[ContainerConstraints:20][MPEG4Video:22][BrevanLookControl:23]"},
      {0x0203, [](Record& r) { r = *studioProfileRecord(), setChannels(r, 0), r.version = 0x0102; }, "MPEGVideo:20"},
      {0x0203, [](Record& r) { r = *studioProfileRecord(), setChannels(r, 0), r.version = 0x0102, r.rgb = true; },
       "RGBAPicture:20[MPEG4Video:21]"},
      {0x0506, [](Record& r) { setChannels(r, 2); },
       "Multiple:29[ContainerConstraints:30][CDCIPicture:31[AVCVideo:32]][MPEGAudio:33[AACAudio:34]]"},
      {0x0208, [](Record& r) { setChannels(r, 0); }, "CDCIPicture:21[ContainerConstraints:20]"},
      {0x040B, [](Record& r) { setChannels(r, 1); }, "Multiple:29[CDCIPicture:30[HEVCVideo:31]][WaveAudio:32]"},
      {0x020A, [](Record& r) { setChannels(r, 1); }, "Multiple:26[Picture:27][AES3Audio:28]"},
  };
  for (const auto& row : cases) EXPECT_EQ(treeOf(*Model(row.record()).source->getDescriptor()), row.expected);
}

TEST(Building, TreatsAVCIntraApart) {
  const auto record = avcIntraRecord();
  setChannels(*record, 0);
  record->xmlMetadata = "<a/>";
  // Builds a new model for each call from the shared record, so the changes made to the record
  // further down take effect.
  const auto tree = [&](bool alwaysCDCI) { return treeOf(*Model(record, alwaysCDCI).picture); };
  EXPECT_EQ(tree(false), "MPEGVideo:20");
  EXPECT_EQ(tree(true), "CDCIPicture:21[ContainerConstraints:20][AVCVideo:22]");
  // The record has XML metadata, yet no scheme is declared for it as long as the record counts as
  // AVC-Intra.
  EXPECT_THAT(Model(record, true).preface->getDMSchemes(), ElementsAre());

  const auto coding = [&] {
    using S = AVCVideoSubDescriptor;
    return factsOf(*Model(record, true).subDescriptor<S>(), S::codedContentKind, S::sequenceParameterSetFlag,
                   S::pictureParameterSetFlag);
  };
  EXPECT_THAT(coding(), include("codedContentKind=1 sequenceParameterSetFlag=32 pictureParameterSetFlag=32"));
  record->progressive = false;  // 1080 lines to a field are no AVC-Intra size, so the XML gets its track
  // The UIDs start three higher than the 20 above, which are those of the additional track.
  EXPECT_EQ(tree(false), "CDCIPicture:24[ContainerConstraints:23][AVCVideo:25]");
  EXPECT_THAT(coding(), include("codedContentKind=3"));
  record->maxGOP = 2;
  EXPECT_THAT(coding(), include("codedContentKind=2 sequenceParameterSetFlag=48 pictureParameterSetFlag=32"));
}

// Covers the sets above the descriptors, and the links from the material package through its clips
// to the source package. The record has no index and no product version, so that both gaps can be
// seen in the result.
TEST(Building, FillsThePrefaceAndLinksThePackages) {
  const auto record = wellFilledRecord(0x0206);
  record->ancData = true;
  record->indexSID = 0;
  record->identification.productVersion = {};
  const Model model(record);
  EXPECT_THAT(factsOf(*model.preface, Preface::operationalPattern, Preface::ripPresent, Preface::dmSchemes),
              include("operationalPattern=0D.01.02.01.01.01.09.00 ripPresent=1 dmSchemes=0D.01.04.01.04.01.01.00"));
  EXPECT_EQ(model.preface->getEssenceContainers().size(), 4U);
  EXPECT_EQ(model.multiple->getEssenceContainer(), MXFStandardKeys::multipleWrappings);
  // Timecode, picture and two sound tracks come first, which leaves 5 for the data.
  EXPECT_EQ(firstOf<ANCDataDescriptor>(*model.multiple, MultipleDescriptor::subDescriptors)->getLinkedTrackID(), 5U);

  const auto identification = model.preface->getIdentificationAt(0);
  const auto data = model.storage->getEssenceContainerDataAt(0);
  EXPECT_FALSE(identification->hasProductVersion());
  EXPECT_EQ(identification->getToolkitVersion(), getQormToolkitVersion());
#if defined(__APPLE__)
  EXPECT_EQ(identification->getPlatform(), L"Qorm (MacOS X)");
#else
  EXPECT_EQ(identification->getPlatform(), L"Qorm (Linux)");
#endif
  // Drawn third, after the preface and its identification. It belongs to no set, hence the gap
  // between 2 and 4 in the list below.
  EXPECT_EQ(identification->getThisGenerationUID(), MXFUID({3}));
  EXPECT_EQ(data->getIndexSID(), 0U);
  EXPECT_EQ(data->getLinkedPackageUID(), record->sourcePackageUID);
  EXPECT_EQ(model.storage->getPackageAt(0), model.material);
  EXPECT_FALSE(model.source->hasName());
  const auto uid = [](const auto& set) { return set->getInstanceUID().bytes[0]; };
  // The material package has 6, and its six tracks take three UIDs each, 7 to 24, so the source
  // package gets 25.
  EXPECT_THAT((std::vector{uid(model.preface), uid(identification), uid(model.storage), uid(data), uid(model.material),
                           uid(model.material->getTrackAt(0)), uid(sequenceOf(*model.material, 0)), uid(model.source)}),
              ElementsAre(1, 2, 4, 5, 6, 7, 8, 25));

  // Track numbers name essence elements and stay 0 in the material package, which has none of its
  // own.
  EXPECT_EQ(trackNumbersOf(*model.material), "0 0 0 0 0 0");
  EXPECT_EQ(model.material->getTrackAt(5)->getTrackID(), 6U);
  // Starts after the timecode track and stops before the sixth, which the source package does not
  // have. Each clip must name the source track at the same index and carry its data definition.
  for (std::uint32_t i = 1; i < 5; ++i) {
    const auto clip = firstOf<SourceClip>(*sequenceOf(*model.material, i), Sequence::components);
    EXPECT_EQ(clip->getSourcePackageID(), record->sourcePackageUID);
    EXPECT_EQ(clip->getSourceTrackID(), model.source->getTrackAt(i)->getTrackID());
    EXPECT_EQ(clip->getDataDefinition(), sequenceOf(*model.source, i)->getDataDefinition());
  }
}

// D-10 has a single container label for everything, and it stands in for the multiple wrapping
// that other formats declare. The data in the record changes nothing about that.
TEST(Building, DeclaresWhatD10AndTheProxyHold) {
  const auto d10 = wellFilledRecord(QormEssenceFormats::d10);
  d10->ancData = true;
  const Model model(d10);
  EXPECT_THAT(model.preface->getEssenceContainers(), ElementsAre(MXFEssenceLabels::d10Container50At625));
  EXPECT_EQ(model.multiple->getEssenceContainer(), MXFEssenceLabels::d10Container50At625);
  EXPECT_FALSE(model.preface->hasRIPPresent());
  EXPECT_FALSE(model.preface->hasDarkProperty(MXFPseudoPropertyKeys::primedSetOrderHint));

  const Model proxy(wellFilledRecord(QormEssenceFormats::kmProxy));
  EXPECT_EQ(text(proxy.preface->getOperationalPattern()), "0E.06.02.01.40.01.09.00");
  EXPECT_EQ(proxy.picture->getDarkProperty(KMProxyDecoderConfigurationKey).size(), 18U);
}

// From version 1.3 on, the source package also counts the pictures before the origin. Duration 10
// grows to 15 and the start moves back from 900000 to 899995, so the first picture after the
// origin keeps its timecode. Version 1.2 leaves both numbers alone. An unknown duration stays -1,
// and a start of 0 becomes -5.
TEST(Building, MovesTheSourceTimelineByTheOriginSinceVersion13) {
  const Case cases[] = {
      {0x0203, [](Record& r) { r.version = 0x0102; }, "duration=10 startTimecode=900000 roundedTimecodeBase=25"},
      {0x0203,
       [](Record& r) {
         // The base is the edit rate rounded to a whole number, 30 for 30000/1001.
         r.editRate = {30000, 1001}, r.dropFrame = true;
       },
       "duration=15 startTimecode=899995 roundedTimecodeBase=30 dropFrame=1"},
      {0x0203, [](Record& r) { r.duration = -1, r.startTimecode = 0; }, "duration=-1 startTimecode=-5"},
  };
  using T = TimecodeComponent;
  for (const auto& row : cases) {
    const auto record = row.record();
    // Set after the row's own change, so it holds for each row.
    record->origin = 5;
    const Model model(record);
    const auto timecode = sequenceOf(*model.source, 0)->getComponentAt(0);
    EXPECT_THAT(factsOf(*timecode, T::duration, T::startTimecode, T::roundedTimecodeBase, T::dropFrame),
                include(row.expected));
    // The essence tracks of the source package must be as long as its timecode, while the material
    // package keeps the record's duration and an origin of 0.
    EXPECT_EQ(sequenceOf(*model.source, 2)->getDuration(), timecode->getDuration());
    EXPECT_EQ(sequenceOf(*model.material, 2)->getDuration(), record->duration);
    EXPECT_EQ(firstOf<TimelineTrack>(*model.material, GenericPackage::tracks)->getOrigin(), 0);
  }
}

TEST(Building, SuppliesDatesAndUIDs) {
  const auto record = wellFilledRecord(0x0203);
  record->creationDate = MXFTimestamp::zero();
  // Read before the model is built, and compared with "at least", so the test holds even if the
  // year turns in between.
  const auto firstYear = MXFTimestamp().year;
  // The empty last argument leaves the UIDs to the library, instead of the counter that gives the
  // other tests their fixed numbers.
  const Model dated(createQormMetadataModel(record, nullptr, {}));
  EXPECT_GE(dated.material->getPackageCreationDate().year, firstYear);
  EXPECT_EQ(dated.material->getPackageModifiedDate(), record->modificationDate);

  record->modificationDate = MXFTimestamp::zero();
  const Model undated(createQormMetadataModel(record, nullptr, {}));
  // One moment is used for all the dates that the record leaves open; the comparisons with the
  // identification and the source package would fail if the clock were read for each.
  const auto now = undated.preface->getLastModifiedDate();
  EXPECT_GE(now.year, firstYear);
  EXPECT_EQ(undated.preface->getIdentificationAt(0)->getModificationDate(), now);
  EXPECT_EQ(undated.source->getPackageCreationDate(), now);
  EXPECT_NE(undated.preface->getInstanceUID(), dated.preface->getInstanceUID());
}

// Each row breaks one rule, and the text it expects names the first condition that fails. The one
// empty text, for 255 channels, marks the largest number of sound tracks that is accepted; 256 no
// longer fit the one byte that counts them in a key.
TEST(Building, RefusesWhatNoFileCanHold) {
  EXPECT_EQ(brokenCondition([] { createQormMetadataModel(nullptr, nullptr, {}); }), "metadata is present");
  const auto interlaced = [](Record& r) { r.progressive = false; };
  // The block size has 16 bits: 21846 channels of 3 bytes make 65538, just over the 65535 that
  // fit.
  const Case cases[] = {
      {0x0201, nullptr, "supported essence format"},
      {0x0204, nullptr, "supported essence format"},
      {0x020C, nullptr, "supported essence format"},
      {0x0006, nullptr, "valid essence format"},
      {0x0706, [](Record& r) { setChannels(r, 2); }, "valid essence format"},
      {0x0506, [](Record& r) { r.audioSamplingRates.clear(); }, "valid essence format"},
      {0x0206, [](Record& r) { r.audioChannelCount = 3; }, "valid audio track channel count"},
      {0x0304, [](Record& r) { setChannels(r, 6); }, "valid A-Law channelCount"},
      {0x0101, [](Record& r) { setChannels(r, 0); }, "valid audioChannels count"},
      {0x0101,
       [](Record& r) {
         setSound(r, {2, 2}, 24);
       },
       "valid audio track count"},
      {0x0206, [](Record& r) { setChannels(r, 255); }, ""},
      {0x0206, [](Record& r) { setChannels(r, 256); }, "valid audio track count"},
      {0x0206, [](Record& r) { setSound(r, std::vector(300, 1U), 24); }, "valid audio track count"},
      {0x0206,
       [](Record& r) {
         // In 32 bits this sum wraps around to 2, a harmless number of channels, so the refusal
         // shows that the overflow itself is noticed.
         r.audioTrackChannelCounts = {0xFFFFFFFF, 3};
       },
       "valid audioChannels count"},
      {0x0506, [](Record& r) { setChannels(r, 65536); }, "valid audioChannels count"},
      {0x0406, [](Record& r) { setSound(r, {21846}, 24); }, "valid audio block size"},
      {0x0406, [](Record& r) { r.quantizationBits = 0xFFFFFFFF; }, "valid audio block size"},
      {0x0406,
       [](Record& r) {
         // Multiplied by the block size, this rate gives the bytes per second, which leave 32 bits
         // from a block of 3 bytes on.
         r.audioSamplingRates[0] = {0x7FFFFFFF, 1};
       },
       "valid audio block size"},
      {0x0406,
       [](Record& r) {
         r.audioSamplingRates[0] = {-48000, 1};
       },
       "valid audio block size"},
      {0x0206,
       [](Record& r) {
         // The timecode base comes from a division by this term, so it is checked before the
         // division.
         r.editRate = {25, 0};
       },
       "rounded timecode base non-zero edit rate denominator"},
      {0x0203, [](Record& r) { r.origin = int64Max; }, "valid duration"},
      {0x0203, [](Record& r) { r.origin = -int64Max; }, "valid duration"},
      {0x0206, [](Record& r) { r.containerDuration = int64Max; }, "valid duration"},
      {0x0206, [](Record& r) { r.luts.resize(9); }, "valid BrevanTQWLLutData size"},
      {0x0206, [](Record& r) { r.luts.resize(257); }, "valid BrevanTQWLLutData size"},
      {0x0206,
       [](Record& r) {
         r.activeSize = {320, 181};
       },
       "valid active size"},
      {0x0206, [](Record& r) { r.componentDepth = 33; }, "recognized componentDepth"},
      {0x0205,
       [](Record& r) {
         r.storedSize = {1919, 1080};
       },
       "valid stored size"},
      {0x0304, interlaced, "valid frame layout"},
      {0x0205, interlaced, "is progressive for RAW"},
      {0x020A, interlaced, "is progressive for R-ZTA"},
      {0x0304, [](Record& r) { r.aspectRatio = {}; }, "valid combination of editRate and aspectRatio"},
      {0x0203, [](Record& r) { r.profileAndLevel = 0x0182; }, "valid MPEG profile and level"},
      {0x0207,
       [](Record& r) {
         strip(r, 1236, {1920, 1080});
       },
       "recognized VC3 profileAndLevel"},
      {0x0207, [](Record& r) { strip(r, 1244); }, "recognized VC3 displayWidth"},
      {0x0208, [](Record& r) { r.profileAndLevel = 7; }, "recognized ProRes profileAndLevel"},
      {0x0209, [](Record& r) { r.componentDepth = 0; }, "recognized Uncompressed picture essence coding"},
  };
  for (const auto& row : cases) {
    // The record is made inside the lambda, together with the model, so each attempt starts from a
    // fresh one.
    const auto build = [&] { createQormMetadataModel(row.record(), nullptr, {}); };
    // The subtraction binds tighter than the stream operator, so this prints the index of the row
    // that failed.
    EXPECT_EQ(brokenCondition(build), row.expected) << "row " << &row - cases;
  }
}

}  // namespace
}  // namespace qorm::test
