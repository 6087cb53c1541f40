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

void addDocument(Seeds& seeds, const Record& record) {
  const auto text = test::toXML(record);
  seeds.add("xml", text);
  for (std::size_t start = 0, end = 0; end != text.npos; start = end + 1) {
    end = text.find_first_of("<> =\"_", start);
    seeds.addWord("xml", text.substr(start, end - start));
  }
}

}  // namespace

void addXMLSeeds(Seeds& seeds) {
  addDocument(seeds, fullRecord());
  std::vector clips{test::avcIntraRecord(), test::studioProfileRecord()};
  for (const auto format : test::describableFormats()) clips.push_back(test::wellFilledRecord(format));
  for (const auto& clip : clips) {
    try {
      addDocument(seeds, plainRecord(clip));
    } catch (const util::assertion_failure&) {  // Not every format has a codec name.
    }
  }
}

}  // namespace qorm::fuzz
