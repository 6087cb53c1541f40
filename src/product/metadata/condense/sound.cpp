#include <qorm/mxf/descriptors/mpeg_audio.hpp>
#include <qorm/mxf/descriptors/pcm_audio.hpp>

#include "product/metadata/condense/steps.hpp"
#include "product/metadata/model_rules.hpp"

namespace qorm {
namespace {

using Record = QormDefaultMetadata;

void addTrack(const SoundDescriptor& sound, Record& record) {
  const auto channels = sound.getChannelCount();
  checkChannelCount(std::uint64_t{record.audioChannelCount} + channels);
  record.audioChannelCount += channels;
  if (record.quantizationBits == 0) record.quantizationBits = sound.getQuantizationBits();
  util::assert_true(record.quantizationBits == sound.getQuantizationBits(),
                    "SoundDescriptor has consistent quantizationBits");
  record.audioTrackChannelCounts.push_back(channels);
  record.audioSamplingRates.resize(record.audioChannelCount, sound.getAudioSamplingRate());
}

void addTrackWithDefaultStatus(const SoundDescriptor& sound, Record& record) {
  addTrack(sound, record);
  record.aes3ChannelStatus.resize(record.audioChannelCount);
}

void addAES3Track(const AES3AudioDescriptor& sound, Record& record) {
  if (!sound.hasFixedChannelStatusData()) return addTrackWithDefaultStatus(sound, record);
  addTrack(sound, record);
  const auto& statuses = sound.getFixedChannelStatusData();
  util::assert_true(statuses.size() == sound.getChannelCount(),
                    "AES3AudioDescriptor has consistent fixedChannelStatusData");
  record.aes3ChannelStatus.insert(record.aes3ChannelStatus.end(), statuses.begin(), statuses.end());
}

void condenseTrack(const SoundDescriptor& sound, Record& record) {
  using enum QormSoundFormat;
  switch (getSoundFormat(record.essenceFormat)) {
    case D10Sound:
      util::assert_true(record.audioTrackChannelCounts.empty(), "SoundDescriptor not already found");
      addTrack(sound, record);
      break;
    case ALaw:
      util::assert_true(sound.getChannelCount() == aLawChannelsPerTrack, "SoundDescriptor has 2 channels");
      addTrack(sound, record);
      break;
    case BWF:
    case PrivateAudio:
      if (dynamic_cast<const WaveAudioDescriptor*>(&sound)) addTrackWithDefaultStatus(sound, record);
      break;
    case AAC:
      if (dynamic_cast<const MPEGAudioDescriptor*>(&sound)) addTrackWithDefaultStatus(sound, record);
      break;
    case AES3:
    default:  // a file without a picture has no format
      if (const auto* aes3 = dynamic_cast<const AES3AudioDescriptor*>(&sound)) addAES3Track(*aes3, record);
  }
}

}  // namespace

void condenseSound(const SoundDescriptors& sounds, QormDefaultMetadata& record) {
  for (const auto& sound : sounds) condenseTrack(*sound, record);
}

}  // namespace qorm
