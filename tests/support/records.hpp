#pragma once

// Master metadata with all that a file needs to pass standard validation, where its format can. Every clip is ten edit
// units at 25 a second; sizes and coding parameters are those of essence that ffmpeg encodes quickly.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <qorm/mxf/metadata/keys.hpp>
#include <qorm/product/metadata/master_metadata.hpp>

namespace qorm::test {

inline constexpr KLVKey primariesBT709 = "06.0E.2B.34.04.01.01.06.04.01.01.01.03.03.00.00"_ul;

/// The 38 formats that give a whole model: D-10, the proxy, and nine picture formats with four kinds of sound.
inline std::vector<QormEssenceFormat> describableFormats() {
  using enum QormPictureFormat;
  using enum QormSoundFormat;
  std::vector formats{QormEssenceFormats::d10, QormEssenceFormats::kmProxy};
  for (const auto picture : {DV, MPEGHD, BrevanRaw, AVC, VC3, ProRes, Uncompressed, RZTA, HEVC}) {
    for (const auto sound : {AES3, BWF, AAC, PrivateAudio}) formats.push_back(makeEssenceFormat(picture, sound));
  }
  return formats;
}

/// A valid basic UMID, the same for the same `number`.
inline UMID numberedUMID(std::uint8_t number) {
  util::Bytes bytes{0x06, 0x0A, 0x2B, 0x34, 0x01, 0x01, 0x01, 0x05, 0x01, 0x01, 0x0D, 0x20, 0x13, 0x00, 0x00, 0x00};
  bytes.resize(UMID::basicSize, number);
  return UMID(bytes);
}

/// Replaces the record's sound by tracks of so many channels each, at 48 kHz.
inline void setSound(QormDefaultMetadata& record, const std::vector<std::uint32_t>& tracks, std::uint32_t bits) {
  constexpr AES3ChannelStatusData professional48kHzWithoutEmphasis{{0x85}};
  record.audioTrackChannelCounts = tracks;
  record.audioChannelCount = 0;
  for (const auto channels : tracks) record.audioChannelCount += channels;
  record.quantizationBits = bits;
  record.audioSamplingRates.assign(record.audioChannelCount, {48000, 1});
  record.aes3ChannelStatus.assign(record.audioChannelCount, professional48kHzWithoutEmphasis);
}

namespace detail {

inline void setStandardDefinition(QormDefaultMetadata& record, std::uint32_t bitRate, QormSubsampling subsampling) {
  record.progressive = false;
  record.sampledSize = {720, 288};
  record.aspectRatio = {4, 3};
  record.bitRate = bitRate;
  record.subsampling = subsampling;
}

inline void setLongGOP(QormDefaultMetadata& record, std::uint16_t profileAndLevel) {
  record.profileAndLevel = profileAndLevel;
  record.bitRate = 10'000'000;
  record.maxGOP = 12;
  record.bPictureCount = 2;
}

inline void setSmallLongGOP(QormDefaultMetadata& record, std::uint16_t profileAndLevel) {
  setLongGOP(record, profileAndLevel);
  record.sampledSize = {320, 180};
  record.storedSize = {320, 192};
  record.subsampling = {2, 2};
  record.decodingDelay = 1;
  record.maximumRefFrames = 2;
  record.xmlMetadata = R"(<?xml version="1.0" encoding="UTF-8"?><NonRealTimeMeta/>)";
}

/// Changes what differs from a progressive 1920 x 1080 picture in 8-bit 4:2:2, with two 24-bit mono tracks.
inline void setFormatValues(QormDefaultMetadata& record) {
  using enum QormPictureFormat;
  switch (getPictureFormat(record.essenceFormat)) {
    case D10:
      record.version = 0x0102;
      setStandardDefinition(record, 50'000'000, {2, 1});
      setSound(record, {4}, 24);
      break;
    case DV:
      record.version = 0x0102;
      setStandardDefinition(record, 25'000'000, {2, 2});
      setSound(record, {1, 1, 1, 1}, 16);
      break;
    case Uncompressed:
      setStandardDefinition(record, 233'472'000, {2, 1});
      record.componentDepth = 10;
      break;
    case KMProxy:
      record.version = 0x0102;
      record.sampledSize = {352, 288};
      record.bitRate = 1'536'000;
      setSound(record, {2, 2, 2, 2}, 8);
      record.audioSamplingRates.assign(record.audioChannelCount, {8000, 1});
      break;
    case MPEGHD:
      setLongGOP(record, 0x82);
      record.sampledSize = {1280, 720};
      break;
    case AVC: setSmallLongGOP(record, 0x641E); break;
    case HEVC: setSmallLongGOP(record, 0x015A); break;
    case VC3: record.profileAndLevel = 1253; break;
    case ProRes:
      record.profileAndLevel = 1;
      record.sampledSize = {1280, 720};
      record.componentDepth = 10;
      break;
    case BrevanRaw: record.profileAndLevel = 0x421; break;
    case RZTA: record.profileAndLevel = 0x661; break;
  }
}

}  // namespace detail

/// MPEG HD is long-GOP MPEG-2, and AVC is long-GOP too.
inline std::shared_ptr<QormDefaultMetadata> wellFilledRecord(QormEssenceFormat format) {
  auto record = std::make_shared<QormDefaultMetadata>();
  record->version = 0x0103;
  record->identification = {L"Company", L"Product", {1, 2, 3, 4, 1}, L"1.2.3", MXFUID({0xA5, 0x01})};
  record->creationDate = {2020, 1, 2, 3, 4, 5};
  record->modificationDate = {2021, 6, 7, 8, 9, 10};
  record->essenceFormat = format;
  record->materialPackageUID = numberedUMID(1);
  record->sourcePackageUID = numberedUMID(2);
  record->editRate = {25, 1};
  record->duration = 10;
  record->startTimecode = 900'000;  // 10:00:00:00
  record->indexSID = 1;
  record->bodySID = 2;
  record->progressive = true;
  record->sampledSize = {1920, 1080};
  record->aspectRatio = {16, 9};
  record->componentDepth = 8;
  record->subsampling = {2, 1};
  record->colourPrimaries = primariesBT709;
  record->codingEquations = MXFStandardKeys::codingEquationsBT709;
  setSound(*record, {1, 1}, 24);
  detail::setFormatValues(*record);
  return record;
}

inline std::shared_ptr<QormDefaultMetadata> wellFilledRecord(QormPictureFormat picture,
                                                             QormSoundFormat sound = QormSoundFormat::AES3) {
  return wellFilledRecord(makeEssenceFormat(picture, sound));
}

/// The size of each picture of a well-filled record whose descriptor fixes it, as DV, VC-3 and uncompressed do;
/// uncompressed pictures may have 8 bits in place of 10.
inline std::optional<std::size_t> fixedPictureSize(const QormMasterMetadata& record) {
  switch (getPictureFormat(record.getEssenceFormat())) {
    case QormPictureFormat::DV: return 144'000;
    case QormPictureFormat::VC3: return 188'416;
    case QormPictureFormat::Uncompressed: return record.getComponentDepth() == 8 ? 875'520 : 1'167'360;
    default: return std::nullopt;
  }
}

namespace detail {

inline std::shared_ptr<QormDefaultMetadata> intraRecord(QormPictureFormat picture, QormSoundFormat sound,
                                                        std::uint16_t profileAndLevel, std::uint32_t bitRate) {
  auto record = wellFilledRecord(QormPictureFormat::VC3, sound);
  record->essenceFormat = makeEssenceFormat(picture, sound);
  record->profileAndLevel = profileAndLevel;
  record->bitRate = bitRate;
  record->componentDepth = 10;
  record->maxGOP = 1;
  record->constantB = record->lowDelay = record->closedGOP = record->identicalGOP = true;
  return record;
}

}  // namespace detail

/// Class 100 at 1920 x 1080.
inline std::shared_ptr<QormDefaultMetadata> avcIntraRecord(QormSoundFormat sound = QormSoundFormat::AES3) {
  auto record = detail::intraRecord(QormPictureFormat::AVC, sound, 0x7A29, 111'820'800);
  record->profileConstraint = 0x10;
  return record;
}

/// MPEG-4 Simple Studio Profile, level 2, at 1920 x 1080.
inline std::shared_ptr<QormDefaultMetadata> studioProfileRecord(QormSoundFormat sound = QormSoundFormat::AES3) {
  auto record = detail::intraRecord(QormPictureFormat::MPEGHD, sound, 0xE2, 184'000'000);
  record->mpeg4SStP = true;
  return record;
}

}  // namespace qorm::test
