#include "mp4/reader/sample_entries.hpp"
#include "product/metadata/model_rules.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormSoundFormat;
using zrwrap::fourCC;

struct AudioFormat {
  std::uint32_t format;
  QormSoundFormat sound;
  std::uint32_t quantizationBits = 0;  ///< 0 if the entry tells them.
};

constexpr AudioFormat audioFormats[] = {
    {fourCC("ipcm"), AES3}, {fourCC("twos"), AES3},         {fourCC("in24"), AES3, 24},
    {fourCC("mp4a"), AAC},  {fourCC("fpcm"), PrivateAudio},
};

void describeAudioEntry(const MP4Track& track, const zr7_play_audio_entry_info& entry, QormDefaultMetadata& metadata) {
  const auto& row = util::require_row(audioFormats, &AudioFormat::format, entry.format, "unsupported audio box type");
  metadata.essenceFormat = makeEssenceFormat(getPictureFormat(metadata.essenceFormat), row.sound);
  metadata.quantizationBits = row.quantizationBits != 0 ? row.quantizationBits : entry.samplesize;
  metadata.audioTrackChannelCounts.push_back(entry.channelcount);
  if (entry.channelcount == 0) return;

  metadata.audioChannelCount += entry.channelcount;
  checkChannelCount(metadata.audioChannelCount);
  // An MP4 sample of AAC holds a whole frame of audio samples, and an empty track has no sample to go by.
  const bool byTimeScale = row.sound == AAC || track.firstSampleDelta == 0;
  const auto rate = track.rateFor(byTimeScale ? 1 : track.firstSampleDelta);
  metadata.audioSamplingRates.resize(metadata.audioChannelCount, rate);
}

}  // namespace

void describeAudioTrack(const MP4Track& track, QormDefaultMetadata& metadata) {
  const auto stsd = zrwrap::openSampleDescriptions(track.play, track.index);
  const auto count = zrwrap::countEntries(track.play, stsd);
  for (std::uint32_t i = 0; i < count; ++i) {
    zr7_play_audio_entry_info entry{};
    zrwrap::check(zr7_play_get_stsd_audio_sample_entry_info(track.play.get(), stsd.get(), i + 1, &entry),
                  "zr7_play_get_stsd_audio_sample_entry_info");
    describeAudioEntry(track, entry, metadata);
  }
}

}  // namespace qorm
