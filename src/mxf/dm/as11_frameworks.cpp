#include "mxf/dm/as11_frameworks.hpp"

#include "mxf/dm/labels.hpp"

namespace qorm {
namespace {

// Codes of the UK DPP scheme.
constexpr std::uint8_t pseNotTested = 2;
constexpr std::uint8_t noSigning = 1;

void setEditorial(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  set.setProductionNumber(record.getProductionNumber());
  set.setSynopsis(record.getSynopsis());
  set.setOriginator(record.getOriginator());
  set.setCopyrightYear(record.getCopyrightYear());
  if (!record.getOtherIdentifier().empty()) {
    set.setOtherIdentifier(record.getOtherIdentifier());
    set.setOtherIdentifierType(record.getOtherIdentifierType());
  }
  if (!record.getGenre().empty()) set.setGenre(record.getGenre());
  if (!record.getDistributor().empty()) set.setDistributor(record.getDistributor());
}

void setVideo(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  if (record.getPictureRatio().denominator != 0) set.setPictureRatio(record.getPictureRatio());
  set.setIs3D(record.getIs3D());
  if (record.getIs3D()) set.setTypeOf3D(record.getTypeOf3D());
  if (record.getProductPlacement() != as11Absent) set.setProductPlacement(record.getProductPlacement() == 1);
  set.setPSEPass(record.getPSEPass());
  if (record.getPSEPass() != pseNotTested) {
    set.setPSEManufacturer(record.getPSEManufacturer());
    set.setPSEVersion(record.getPSEVersion());
  }
  if (!record.getVideoComments().empty()) set.setVideoComments(record.getVideoComments());
}

void setAudio(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  set.setSecondaryAudioLanguage(record.getSecondaryAudioLanguage());
  set.setTertiaryAudioLanguage(record.getTertiaryAudioLanguage());
  set.setAudioLoudnessStandard(record.getAudioLoudnessStandard());
  if (!record.getAudioComments().empty()) set.setAudioComments(record.getAudioComments());
}

void setTimes(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  set.setLineUpStart(record.getLineUpStart());
  set.setIdentClockStart(record.getIdentClockStart());
  const auto segments = record.getSegments();
  std::int64_t duration = 0;
  for (const auto& segment : segments) duration += segment.duration;
  set.setTotalNumberOfParts(static_cast<std::uint16_t>(segments.size()));
  set.setTotalProgrammeDuration(duration);
}

void setAccessServices(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  set.setAudioDescriptionPresent(record.getAudioDescriptionPresent());
  if (record.getAudioDescriptionPresent()) set.setAudioDescriptionType(record.getAudioDescriptionType());
  set.setOpenCaptionsPresent(record.getOpenCaptionsPresent());
  if (record.getOpenCaptionsPresent()) {
    set.setOpenCaptionsType(record.getOpenCaptionsType());
    set.setOpenCaptionsLanguage(record.getOpenCaptionsLanguage());
  }
  set.setSigningPresent(record.getSigningPresent());
  if (record.getSigningPresent() != noSigning) set.setSignLanguage(record.getSignLanguage());
}

void setDelivery(AS11UKDPPFramework& set, const QormAS11Metadata& record) {
  set.setCompletionDate(record.getCompletionDate());
  if (record.getTextlessElementsExist() != as11Absent) {
    set.setTextlessElementsExist(record.getTextlessElementsExist() == 1);
  }
  if (record.getProgrammeHasText() != as11Absent) set.setProgrammeHasText(record.getProgrammeHasText() == 1);
  if (record.getProgrammeHasText() == 1) set.setProgrammeTextLanguage(record.getProgrammeTextLanguage());
  set.setContactEmail(record.getContactEmail());
  set.setContactTelephoneNumber(record.getContactTelephoneNumber());
}

}  // namespace

std::shared_ptr<AS11CoreFramework> createCoreFramework(const QormAS11Metadata& record) {
  auto set = AS11CoreFramework::create();
  set->setSeriesTitle(record.getSeriesTitle());
  set->setProgrammeTitle(record.getProgrammeTitle());
  set->setEpisodeTitleNumber(record.getEpisodeTitleNumber());
  set->setShimName(record.getShimName());
  set->setShimVersion(record.getShimVersion());
  set->setAudioTrackLayout(record.getAudioTrackLayout());
  set->setPrimaryAudioLanguage(record.getPrimaryAudioLanguage());
  set->setClosedCaptionsPresent(record.getClosedCaptionsPresent());
  if (record.getClosedCaptionsPresent()) {
    set->setClosedCaptionsType(record.getClosedCaptionsType());
    set->setClosedCaptionsLanguage(record.getClosedCaptionsLanguage());
  }
  return set;
}

std::shared_ptr<AS11UKDPPFramework> createUKDPPFramework(const QormAS11Metadata& record) {
  auto set = AS11UKDPPFramework::create();
  setEditorial(*set, record);
  setVideo(*set, record);
  setAudio(*set, record);
  setTimes(*set, record);
  setAccessServices(*set, record);
  setDelivery(*set, record);
  return set;
}

std::shared_ptr<TextBasedDMFramework> createProgrammeTextFramework(const QormAS11Metadata& record) {
  const auto text = UTF8TextBasedSet::create();
  text->setTextBasedMetadataPayloadSchemeID(AS11Labels::textPayloadScheme);
  text->setTextMIMEMediaType(L"application/xml");
  text->setTextLanguageCode(L"en");
  text->setTextDataDescription(AS11Labels::textDataDescription);
  text->setUTF8TextData(record.getUTF8TextData());
  auto framework = TextBasedDMFramework::create();
  framework->setTextBasedObject(text);
  return framework;
}

}  // namespace qorm
