#include <optional>

#include "mp4/reader/sample_entries.hpp"
#include "product/driver/bitstream/byte_bit_stream.hpp"
#include "product/metadata/model_rules.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using enum QormSoundFormat;
using zrwrap::fourCC;

constexpr auto unsupportedAudio = "unsupported audio box type";

struct AudioFormat {
  std::uint32_t format;
  QormSoundFormat sound;
  std::uint32_t quantizationBits = 0;  ///< 0 if the entry tells them.
};

constexpr AudioFormat audioFormats[] = {
    {fourCC("ipcm"), AES3}, {fourCC("twos"), AES3},         {fourCC("in24"), AES3, 24},
    {fourCC("mp4a"), AAC},  {fourCC("fpcm"), PrivateAudio},
};

/// The object types of AAC in an elementary stream descriptor (ISO/IEC 14496-1): MPEG-4 audio, and the Main, LC and
/// SSR profiles of MPEG-2 AAC. An "mp4a" entry may hold other audio, such as MP3 (6Bh), that is not read.
constexpr std::uint8_t aacObjectTypes[] = {0x40, 0x66, 0x67, 0x68};

/// The channels of each channelConfiguration of an AudioSpecificConfig (ISO/IEC 14496-3, table 1.19); 0 where the
/// value defines no count: the program config element tells them, or the value is reserved.
constexpr std::uint8_t channelsOfConfiguration[16] = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 7, 8, 24, 8, 0};

/// The channel count of an AudioSpecificConfig (ISO/IEC 14496-3), which begins with the object type, the sampling
/// frequency and the channel configuration whatever the object type; none where it defines no count.
std::optional<std::uint16_t> channelsOfAudioSpecificConfig(const util::Bytes& config) {
  util::byte_bit_stream bits(config.data(), config.data() + config.size(), util::byte_bit_stream::filtering::off);
  constexpr std::uint32_t parametricStereo = 29;
  constexpr std::uint32_t escapedObjectType = 31;
  constexpr std::uint32_t explicitFrequency = 15;
  const auto objectType = bits.read_bits(5);
  if (objectType == escapedObjectType) bits.read_bits(6);
  if (bits.read_bits(4) == explicitFrequency) bits.read_bits(24);
  const auto channels = channelsOfConfiguration[bits.read_bits(4)];
  if (bits.ended() || channels == 0) return std::nullopt;
  // Parametric stereo, where it is signalled as the object type, decodes the mono of its core as two channels.
  if (objectType == parametricStereo && channels == 1) return 2;
  return channels;
}

/// The channels of an "mp4a" entry. Writers of the ISO base media format fill `channelcount` with its template value
/// 2, whatever the sound, and give the layout in the decoder configuration.
/// @throws util::assertion_failure for an object type that is not AAC.
std::uint16_t countAACChannels(const MP4Track& track, void* stsd, std::uint32_t entry, std::uint16_t channelcount) {
  zr7_play_esds_info esds{};
  const auto code = zr7_play_get_stsd_mpeg4_esds_info(track.play.get(), stsd, entry, &esds);
  if (!zrwrap::found(code, "zr7_play_get_stsd_mpeg4_esds_info")) return channelcount;
  util::assert_true(util::contains(aacObjectTypes, esds.object_type_indication), unsupportedAudio);
  if (esds.dsi_size == 0) return channelcount;
  util::Bytes config(esds.dsi_size);
  zrwrap::check(zr7_play_get_stsd_mpeg4_esds_dsi_body(track.play.get(), stsd, entry, esds.dsi_size, config.data()),
                "zr7_play_get_stsd_mpeg4_esds_dsi_body");
  return channelsOfAudioSpecificConfig(config).value_or(channelcount);
}

void describeAudioEntry(const MP4Track& track, void* stsd, std::uint32_t index, QormDefaultMetadata& metadata) {
  zr7_play_audio_entry_info entry{};
  zrwrap::check(zr7_play_get_stsd_audio_sample_entry_info(track.play.get(), stsd, index, &entry),
                "zr7_play_get_stsd_audio_sample_entry_info");
  const auto& row = util::require_row(audioFormats, &AudioFormat::format, entry.format, unsupportedAudio);
  const auto channels =
      row.sound == AAC ? countAACChannels(track, stsd, index, entry.channelcount) : entry.channelcount;
  metadata.essenceFormat = makeEssenceFormat(getPictureFormat(metadata.essenceFormat), row.sound);
  metadata.quantizationBits = row.quantizationBits != 0 ? row.quantizationBits : entry.samplesize;
  metadata.audioTrackChannelCounts.push_back(channels);
  if (channels == 0) return;

  metadata.audioChannelCount += channels;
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
  for (std::uint32_t i = 0; i < count; ++i) describeAudioEntry(track, stsd.get(), i + 1, metadata);
}

}  // namespace qorm
