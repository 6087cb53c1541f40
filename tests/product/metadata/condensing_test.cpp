/*
 * Checks how a metadata model is condensed into a flat record, by taking a complete model and
 * altering it slightly. Two tables drive the work: one lists altered models that must still
 * condense, with some of the facts expected in the record, and the other lists alterations that
 * must be refused, with the exact condition reported. Both use the same row type, which builds a
 * new model, applies the row's change and condenses it. The helpers before the tables make changes
 * too long for one row, and reach sets by position, so they rely on the layout of the well-filled
 * record.
 */
#include <limits>

#include <utf8.h>

#include <qorm/mxf/descriptors/camera.hpp>
#include <qorm/mxf/dm/text_based_sets.hpp>

#include "product/metadata/essence_labels.hpp"
#include "product/metadata/models.hpp"

namespace qorm::test {
namespace {

constexpr std::size_t xmlTrack = 4;  // after timecode, picture and two sound tracks

/// The model of a well-filled record, and what a case changes in it.
struct Case {
  QormEssenceFormat format;
  // A plain function pointer, so a row can hold a lambda without captures or a function such as
  // precedeXML<UTF8TextBasedSet>, but nothing that carries state.
  void (*change)(Model&);
  // Holds facts of the record in the first table and the text of the broken condition in the
  // second.
  std::string expected;

  RecordPointer condense() const {
    // A new model for each call keeps one row's change from leaking into the next. It is destroyed
    // on return, so the record handed back must not refer into it.
    Model model(wellFilledRecord(format));
    change(model);
    return model.condense();
  }
};

template <class Set, class Base>
Set& as(const std::shared_ptr<Base>& set) {
  // The cast to a reference throws std::bad_cast when the set is of another class, so a wrong
  // assumption about the model fails the test instead of altering the wrong object. The pointer
  // must not be null, and the model must keep the set alive while the reference is used.
  return dynamic_cast<Set&>(*set);
}

DMSegment& xmlSegment(Model& m) { return as<DMSegment>(sequenceOf(*m.material, xmlTrack)->getComponentAt(0)); }
TextBasedDMFramework& xmlFramework(Model& m) { return as<TextBasedDMFramework>(xmlSegment(m).getDMFramework()); }

void setWideXML(Model& m, const std::wstring& xml) {
  const auto set = UTF16TextBasedSet::create();
  // Without this key the set would be one of no known scheme, like those that precedeXML adds.
  set->setTextBasedMetadataPayloadSchemeID(NRTDMSchemeKey.key);
  set->setUTF16TextData(xml);
  // The framework is looked up by the fixed index xmlTrack, so a row that also calls precedeXML
  // must call this first; afterwards that index leads to the added track.
  xmlFramework(m).setTextBasedObject(set);
}

/// Puts a track with a `Text` of no known scheme before the one with the XML.
template <class Text>
void precedeXML(Model& m) {
  // This pointer keeps the track alive between its removal here and its return at the end, after
  // the new one.
  const auto track = m.material->getTrackAt(xmlTrack);
  m.material->removeTrackAt(xmlTrack);
  const auto framework = TextBasedDMFramework::create();
  framework->setTextBasedObject(Text::create());
  QormDefaultUIDGenerator generator;
  addStaticDMTrack(*m.material, framework, 9, generator);
  m.material->addTrack(track);
}

/// Gives the track a segment of another class, with the same kind and duration.
template <class Set>
void replaceSegment(Track& track) {
  const auto segment = Set::create();
  // Read from the old segment, so it must come before setSegment. With the same data definition
  // the track still counts as a timecode or descriptive metadata track, and the refusal rows reach
  // the check on the segment's class.
  segment->setDataDefinition(track.getSegment()->getDataDefinition());
  // The row with a bare TimecodeComponent expects this value back as duration=7.
  segment->setDuration(7);
  track.setSegment(segment);
}

void replaceComponent(Sequence& sequence) {
  // Removing before adding keeps the count at one, so the check on the component's class is what
  // breaks, not the one that asks for exactly 1 Component.
  sequence.removeComponentAt(0);
  sequence.addComponent(Filler::create());
}

/// Puts a bare descriptor of the same container before the picture's.
template <class Descriptor>
Descriptor& precedePicture(Model& m) {
  const auto descriptor = Descriptor::create();
  // Container and coding are copied so that the format is still recognized and the outcome depends
  // on the descriptor's class alone.
  descriptor->setEssenceContainer(m.picture->getEssenceContainer());
  descriptor->setPictureEssenceCoding(m.picture->getPictureEssenceCoding());
  // Index 0 puts it ahead of m.picture, which still points to the original descriptor.
  m.multiple->insertSubDescriptorAt(0, descriptor);
  return *descriptor;
}

void setRGBA(Model& m, const RGBALayout& layout, std::uint32_t whiteLevel) {
  auto& rgba = precedePicture<RGBAPictureDescriptor>(m);
  rgba.setPixelLayout(layout);
  // Zero means that the property stays absent, which is a case of its own: the row with redFirst
  // and 0 expects componentDepth=0.
  if (whiteLevel != 0) rgba.setComponentMaxReferenceLevel(whiteLevel);
}

constexpr RGBALayout redFirst{{{{'R', 10}, {'G', 10}, {'B', 10}}}};
// The codes are out of numeric order and the sizes differ, yet the row expects xyz=1 and
// componentDepth=10. The depth follows the white level 1023, the largest 10-bit value, and not the
// 16 or 8 bits given here.
constexpr RGBALayout unevenXYZ{{{{0xD9, 16}, {0xDA, 8}, {0xD8, 8}}}};

// Changes the first track of the material package only; the other tracks keep their rate.
void setEditRate(Model& m, MXFRational rate) { as<TimelineTrack>(m.material->getTrackAt(0)).setEditRate(rate); }

TEST(Condensing, ReadsModelsThatTheBuilderDoesNotMake) {
  // Formats are written in hexadecimal but expected in decimal: 0x0206 is 518, and giving a 0x0203
  // model the bwfContainer label yields 1027, which is 0x0403. Without a picture or sound
  // descriptor to go by, the format is 65535. In profileAndLevel=25600 the profile takes the high
  // byte, 100 * 256, and the removed level leaves the low byte zero.
  const Case cases[] = {
      {0x0206, [](Model& m) { m.preface->addIdentification(Identification::create()); },
       "identification=,,,00000000-0000-0000-0000-000000000000,00.00.00.00.00.00.00.00.00.00"},
      {0x0206, [](Model& m) { m.storage->removeEssenceContainerData(); }, "indexSID=0 bodySID=0 essenceFormat=518"},
      {0x0206, [](Model& m) { m.storage->getEssenceContainerDataAt(0)->removeIndexSID(); }, "indexSID=0 bodySID=2"},
      {0x0206, [](Model& m) { m.storage->insertPackageAt(0, SourcePackage::create()); }, "essenceFormat=518"},
      {0x0206, [](Model& m) { replaceSegment<TimecodeComponent>(*m.material->getTrackAt(0)); },
       "duration=7 startTimecode=0 containerDuration=3"},
      {0x0206, [](Model& m) { m.material->getTrackAt(1)->setSegment(nullptr); }, "duration=10"},
      {0x0206, [](Model& m) { sequenceOf(*m.material, 0)->setDuration(-1); }, "duration=-1 containerDuration=0"},

      {0x0206, [](Model& m) { m.preface->setDMSchemes({}); }, "xmlMetadata="},
      {0x0206, precedeXML<UTF8TextBasedSet>, "xmlMetadata= xmlMetadataSchemeByte=32"},
      {0x0206, [](Model& m) { setWideXML(m, L"é\U0001F3AC"), precedeXML<GenericStreamTextBasedSet>(m); },
       "xmlMetadata=\xC3\xA9\xF0\x9F\x8E\xAC xmlMetadataSchemeByte=0"},

      {0x0206, [](Model& m) { m.picture->setVideoLineMap({21}); }, "videoLineMap=21,0"},
      {0x0206, [](Model& m) { m.picture->setVideoLineMap({}); }, "videoLineMap=0,0"},
      {0x0206, [](Model& m) { m.picture->removeDisplayWidth(), m.picture->setSampledWidth(300); },
       "sampledSize=300x180"},
      {0x0206, [](Model& m) { m.picture->removeDisplayHeight(), m.picture->removeSampledHeight(); },
       "sampledSize=320x192"},
      {0x0206, [](Model& m) { m.subDescriptor<AVCVideoSubDescriptor>()->removeLevel(); }, "profileAndLevel=25600"},
      {0x0206, [](Model& m) { precedePicture<MPEGVideoDescriptor>(m); }, "maxGOP=0 closedGOP=0 profileConstraint=32"},
      {0x020B, [](Model& m) { m.picture->setDisplayHeight(540); }, "halfHeight=1"},
      {0x020B, [](Model& m) { m.picture->setDisplayHeight(540), m.picture->setFrameLayout(1); }, "halfHeight=0"},
      {0x0207, [](Model& m) { setRGBA(m, redFirst, 0); }, "rgb=1 xyz=0 componentDepth=0 subsampling=1,1"},
      {0x0207, [](Model& m) { setRGBA(m, redFirst, 3760); }, "componentDepth=12"},
      {0x0207, [](Model& m) { setRGBA(m, redFirst, 1023); }, "componentDepth=0"},
      {0x0207, [](Model& m) { setRGBA(m, unevenXYZ, 1023); }, "rgb=0 xyz=1 componentDepth=10"},
      {0x0209,
       [](Model& m) {
         // The expected 280166400 is exactly 30 * 9338880, so the fractional rate counts as 30
         // whole frames a second.
         setEditRate(m, {30000, 1001});
       },
       "bitRate=280166400"},
      {0x0205,
       [](Model& m) {
         const auto look = BrevanLookControlSubDescriptor::create();
         // Table 3 is set before table 1, yet the row expects 1,3: the order comes from the
         // table's number, not from the order of the calls.
         look->setLUTData3({{3}});
         look->setLUTData1({{1}});
         m.picture->addGenericSubDescriptor(look);
       },
       "luts=1,3"},

      {0x0203, [](Model& m) { m.source->setDescriptor(nullptr); }, "essenceFormat=65535 tracks="},
      {0x0203, [](Model& m) { m.multiple->removeSubDescriptorAt(1), m.source->setDescriptor(m.sounds[0]); },
       "essenceFormat=65535 tracks=1 statuses=85 sampledSize=0x0"},
      {0x0203, [](Model& m) { as<AES3AudioDescriptor>(m.sounds[1]).removeFixedChannelStatusData(); }, "statuses=85,01"},
      {0x0203, [](Model& m) { m.sounds[0]->setEssenceContainer(MXFEssenceLabels::bwfContainer); },
       "essenceFormat=1027 statuses=01,01"},
      {0x0203, [](Model& m) { m.multiple->addSubDescriptor(WaveAudioDescriptor::create()); }, "tracks=1,1"},
      {0x0403, [](Model& m) { m.multiple->addSubDescriptor(SoundDescriptor::create()); }, "tracks=1,1"},
      {0x0503, [](Model& m) { m.multiple->addSubDescriptor(WaveAudioDescriptor::create()); }, "tracks=1,1"},
      {0x0203, [](Model& m) { m.sounds[0]->setQuantizationBits(0); }, "quantizationBits=24"},
      {0x0101, [](Model& m) { m.sounds[0]->setEssenceContainer({}); }, "essenceFormat=257 tracks=4 statuses="},
      {0x0304, [](Model&) {}, "bitRate=1536000 tracks=2,2,2,2 statuses= sampledSize=352x288 subsampling=2,0"},
  };
  // The row must be taken by reference, since its address minus the start of the array gives the
  // index, from 0, that names a failing row.
  for (const auto& row : cases) EXPECT_THAT(factsOf(*row.condense()), include(row.expected)) << "row " << &row - cases;
}

TEST(Condensing, RefusesModelsOfAnotherShape) {
  // Stands outside the table because a Case always starts from a model that has a preface.
  EXPECT_EQ(brokenCondition([] { createQormMasterMetadata(nullptr); }), "model starts with Preface");
  using Limits = std::numeric_limits<std::int64_t>;
  // Each change must leave the conditions checked earlier intact, or another text is reported. The
  // Limits rows put a duration or an origin at the end of the 64-bit range, where a small sum or
  // difference can overflow. The channel counts 65534 and 65535 lie on either side of the accepted
  // limit, and 0xFFFFFFFF would wrap to 0 if one more channel were added in 32 bits.
  const Case cases[] = {
      {0x0206, [](Model& m) { m.preface->removeIdentificationAt(0); }, "model has Identifications"},
      {0x0206, [](Model& m) { m.preface->addIdentification(nullptr); }, "model has an Identification"},
      {0x0206, [](Model& m) { m.preface->setContentStorage(nullptr); }, "model has a ContentStorage"},
      {0x0206, [](Model& m) { m.storage->insertEssenceContainerDataAt(0, nullptr); },
       "model has valid EssenceContainerData"},
      {0x0206, [](Model& m) { m.storage->removePackageAt(0); }, "model has a MaterialPackage"},
      {0x0206, [](Model& m) { m.storage->removePackageAt(1); }, "model has a SourcePackage"},
      {0x0206, [](Model& m) { m.storage->removePackageAt(1), m.storage->addPackage(SourcePackage::create()); },
       "SourcePackage has a TimelineTrack"},
      {0x0206, [](Model& m) { m.material->insertTrackAt(0, TimelineTrack::create()); }, "TimelineTrack has Segment"},
      {0x0206, [](Model& m) { m.material->removeTrackAt(0); }, "MaterialPackage has a TIMECODE Track"},
      {0x0206, [](Model& m) { sequenceOf(*m.material, 0)->removeDuration(); }, "TIMECODE Track Segment has duration"},
      {0x0206, [](Model& m) { replaceSegment<SourceClip>(*m.material->getTrackAt(0)); },
       "TIMECODE Track Segment is a Sequence"},
      {0x0206, [](Model& m) { sequenceOf(*m.material, 0)->addComponent(Filler::create()); },
       "TIMECODE Track Sequence has 1 Component"},
      {0x0206, [](Model& m) { replaceComponent(*sequenceOf(*m.material, 0)); },
       "TIMECODE Track has a TimecodeComponent"},
      {0x0206, [](Model& m) { m.material->insertTrackAt(0, StaticTrack::create()); }, "StaticTrack has Segment"},
      {0x0206, [](Model& m) { replaceSegment<DMSegment>(*m.material->getTrackAt(xmlTrack)); },
       "Descriptive Metadata Track Segment is a Sequence"},
      {0x0206, [](Model& m) { sequenceOf(*m.material, xmlTrack)->removeComponentAt(0); },
       "Descriptive Metadata Track Sequence has 1 Component"},
      {0x0206, [](Model& m) { replaceComponent(*sequenceOf(*m.material, xmlTrack)); },
       "Descriptive Metadata Track has a DMSegment"},
      {0x0206, [](Model& m) { xmlSegment(m).removeDMFramework(); }, "DMSegment.dmFramework is present"},

      {0x0206, [](Model& m) { m.multiple->removeSubDescriptorAt(0); }, "model has a PictureDescriptor"},
      {0x0206, [](Model& m) { m.picture->setEssenceContainer({}); }, "recognized essence container"},
      {0x0206, [](Model& m) { m.sounds[0]->setEssenceContainer({}); }, "recognized essence container"},
      {0x0206, [](Model& m) { m.sounds[0]->setEssenceContainer(MXFEssenceLabels::aLawCustomContainer); },
       "recognized essence container"},
      {0x0206, [](Model& m) { precedePicture<PictureDescriptor>(m); }, "model has appropriate PictureDescriptor"},
      {0x0206, [](Model& m) { m.picture->removeGenericSubDescriptors(); },
       "model has a MPEGVideoDescriptor or a AVCVideoSubDescriptor"},
      {0x0206, [](Model& m) { m.picture->setEssenceContainer(MXFEssenceLabels::mpegVideoContainer); },
       "model has a MPEGVideoDescriptor or a MPEG4VideoSubDescriptor"},
      {0x020B, [](Model& m) { m.picture->removeGenericSubDescriptors(); }, "model has a HEVCVideoSubDescriptor"},
      {0x0304, [](Model& m) { m.picture->removeDarkProperty(KMProxyDecoderConfigurationKey); },
       "PictureDescriptor has decoderSpecificInfo"},
      {0x0208, [](Model& m) { m.picture->removePictureEssenceCoding(); }, "PictureDescriptor has pictureEssenceCoding"},
      {0x0209,
       [](Model& m) {
         // A zero denominator gives no rate to multiply by.
         setEditRate(m, {25, 0});
       },
       "valid Uncompressed edit rate"},
      {0x0209,
       [](Model& m) {
         // The quotient would be a plain 25, so this row shows that the signs of the parts are
         // checked too.
         setEditRate(m, {-25, -1});
       },
       "valid Uncompressed edit rate"},
      {0x0209,
       [](Model& m) {
         // With 9338880 bits a frame, as in the bit rate row for this format, 460 frames make
         // 4295884800, just above the largest unsigned 32-bit value, 4294967295.
         setEditRate(m, {460, 1});
       },
       "valid Uncompressed edit rate"},
      {0x0206, [](Model& m) { m.picture->setContainerDuration(Limits::min()); }, "valid duration"},
      {0x0206, [](Model& m) { as<TimelineTrack>(m.source->getTrackAt(0)).setOrigin(Limits::max()); }, "valid duration"},

      {0x0101, [](Model& m) { m.multiple->addSubDescriptor(SoundDescriptor::create()); },
       "SoundDescriptor not already found"},
      {0x0304, [](Model& m) { m.sounds[3]->setChannelCount(1); }, "SoundDescriptor has 2 channels"},
      {0x0206, [](Model& m) { m.sounds[1]->setQuantizationBits(16); },
       "SoundDescriptor has consistent quantizationBits"},
      {0x0206, [](Model& m) { m.sounds[1]->setChannelCount(2); },
       "AES3AudioDescriptor has consistent fixedChannelStatusData"},
      {0x0406, [](Model& m) { m.sounds[1]->setChannelCount(65534); }, ""},
      {0x0406, [](Model& m) { m.sounds[1]->setChannelCount(65535); }, "valid audioChannels count"},
      {0x0406, [](Model& m) { m.sounds[1]->setChannelCount(0xFFFFFFFF); }, "valid audioChannels count"},
      {0x0101, [](Model& m) { m.sounds[0]->setChannelCount(0xFFFFFFFF); }, "valid audioChannels count"},
  };
  for (const auto& row : cases) {
    // Compares the whole text, unlike the first table, which looks for some facts among others.
    EXPECT_EQ(brokenCondition([&] { row.condense(); }), row.expected) << "row " << &row - cases;
  }

  Model model(wellFilledRecord(0x0206));
  // 0xD800 is a lone surrogate, which UTF-8 cannot encode. The conversion reports it with the
  // library's own exception and not as a broken condition, so it cannot be a row of the table.
  setWideXML(model, {wchar_t{0xD800}});
  EXPECT_THROW(model.condense(), utf8::invalid_code_point);
}

}  // namespace
}  // namespace qorm::test
