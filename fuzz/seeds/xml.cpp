// A document with every element, for the codec name of each format.

#include "nrt/client/xml_text.hpp"
#include "seeds/seeds.hpp"
#include "support/records.hpp"

namespace qorm::fuzz {
namespace {

using Record = NonRealTimeMetadata;

Record plainRecord(const std::shared_ptr<QormDefaultMetadata>& clip) {
  Record record;
  record.masterMetadata = clip;
  return record;
}

Record fullRecord() {
  const auto clip = test::wellFilledRecord(QormPictureFormat::ProRes);
  clip->editRate = {60000, 1001};
  clip->dropFrame = true;
  auto record = plainRecord(clip);
  record.timeZone = "+09:00";
  record.targetMaterialStatus = Record::TargetMaterialStatus::keep;
  record.keyFrame = 5;
  record.videoRecPort = Record::VideoPort::direct;
  record.captureFps = MXFRational{24000, 1001};
  record.flip = record.creatorName = record.titleAlias = record.titleAliasLang = record.description = "a";
  record.transferCharacteristic = "rec709";
  record.acquisitionGroups = {{"Lens", {{"Zoom", "1"}}}};
  record.acquisitionChanges = {
      std::make_shared<Record::AcquisitionChange>(Record::AcquisitionChange{"a", "Lens", {{9, "4", "f/4", {}}}})};
  record.userDescriptiveMetadata = {{"a", "b"}};
  record.colorCorrection = {Binary16::fromBits(0x3800), Binary16::fromBits(0x8001)};
  return record;
}

void addDocument(Seeds& seeds, const std::string& text) {
  seeds.add("xml", text);
  for (std::size_t start = 0, end = 0; end != text.npos; start = end + 1) {
    end = text.find_first_of("<> =\"_", start);
    seeds.addWord("xml", text.substr(start, end - start));
  }
}

/// The families of names that no record above has.
void addCodecNames(Seeds& seeds) {
  auto text = test::toXML(plainRecord(test::wellFilledRecord(QormPictureFormat::ProRes)));
  const auto start = text.find("ProRes");
  for (const auto* name :
       {"MPEG2HD25CBR_1440_1080_MP@H-14", "MPEG2HD35_MP@HL", "MPEG2HD8.75_1440_540_MP@HL", "MPEG2HD50_422P@HL",
        "MPEG4SStP_HQ_1920_1080_444RGB12b", "MPEG4SStP_SQ_1920_1080_444XYZ", "AVC_Proxy_1280_720_MP@L31",
        "AVC480_4096_2160_H422IP@L52", "HEVCHQ_7680_4320_M42210IP@L61MT", "HEVC520_7680_4320_M42210P@L61HT",
        "KVC7305_XT_MM_1920_1080", "M71RAWLite_3840_2160", "M71_R-ZTA_ST_4096_2160", "M83RAWHFRSQ_4096_2160",
        "R-ZTA_G_C2_7680_4320", "KM-SubStream2", "DV25DATA_411", "VC3_HIGH_1920_1080_RGB10"}) {
    addDocument(seeds, text.replace(start, text.find('"', start) - start, name));
  }
}

}  // namespace

void addXMLSeeds(Seeds& seeds) {
  addDocument(seeds, test::toXML(fullRecord()));
  addCodecNames(seeds);
  std::vector clips{test::avcIntraRecord(), test::studioProfileRecord()};
  for (const auto format : test::describableFormats()) clips.push_back(test::wellFilledRecord(format));
  for (const auto& clip : clips) {
    try {
      addDocument(seeds, test::toXML(plainRecord(clip)));
    } catch (const util::assertion_failure&) {  // Not every format has a codec name.
    }
  }
}

}  // namespace qorm::fuzz
