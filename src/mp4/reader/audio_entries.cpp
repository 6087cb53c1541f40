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
/// value defines no count: a program config element tells them (0), or the value is reserved.
constexpr std::uint8_t channelsOfConfiguration[16] = {0, 1, 2, 3, 4, 5, 6, 8, 0, 0, 0, 7, 8, 24, 8, 0};

using Bits = util::byte_bit_stream;

std::uint32_t readObjectType(Bits& bits) {
  constexpr std::uint32_t escapedObjectType = 31;
  const auto objectType = bits.read_bits(5);
  return objectType == escapedObjectType ? 32 + bits.read_bits(6) : objectType;
}

void skipSamplingFrequency(Bits& bits) {
  constexpr std::uint32_t explicitFrequency = 15;
  if (bits.read_bits(4) == explicitFrequency) bits.read_bits(24);
}

/// The object types whose configuration is a GASpecificConfig (ISO/IEC 14496-3, 1.6.2.1), which holds a program
/// config element where the channel configuration is 0.
constexpr std::uint32_t generalAudioObjectTypes[] = {1, 2, 3, 4, 6, 7, 17, 19, 20, 21, 22, 23};

/// The channels of the front, side, back and LFE elements of a program_config_element (ISO/IEC 14496-3, 4.4.1.1),
/// a channel pair element counting two.
std::uint32_t countProgramChannels(Bits& bits) {
  bits.read_bits(4 + 2 + 4);  // element_instance_tag, object_type, sampling_frequency_index
  const auto front = bits.read_bits(4), side = bits.read_bits(4), back = bits.read_bits(4);
  const auto lfe = bits.read_bits(2);
  bits.read_bits(3 + 4);  // num_assoc_data_elements, num_valid_cc_elements
  for (int mixdown = 0; mixdown < 2; ++mixdown) {
    if (bits.read_flag()) bits.read_bits(4);  // the mono, then the stereo mixdown element
  }
  if (bits.read_flag()) bits.read_bits(2 + 1);  // matrix_mixdown_idx, pseudo_surround_enable
  std::uint32_t channels = lfe;
  for (auto element = front + side + back; element > 0; --element) {
    channels += bits.read_flag() ? 2 : 1;  // element_is_cpe
    bits.read_bits(4);
  }
  return channels;
}

/// The channels that a GASpecificConfig with channel configuration 0 lists.
std::uint32_t countConfiguredChannels(Bits& bits) {
  bits.read_bits(1);                         // frameLengthFlag
  if (bits.read_flag()) bits.read_bits(14);  // coreCoderDelay
  bits.read_bits(1);                         // extensionFlag
  return countProgramChannels(bits);
}

/// The channel count of an AudioSpecificConfig (ISO/IEC 14496-3), which begins with the object type, the sampling
/// frequency and the channel configuration whatever the object type; none where it defines no count.
std::optional<std::uint16_t> channelsOfAudioSpecificConfig(const util::Bytes& config) {
  Bits bits(config.data(), config.data() + config.size(), Bits::filtering::off);
  constexpr std::uint32_t spectralBandReplication = 5, parametricStereo = 29;
  const auto signalledType = readObjectType(bits);
  skipSamplingFrequency(bits);
  const auto configuration = bits.read_bits(4);
  std::uint32_t channels = channelsOfConfiguration[configuration];
  if (configuration == 0) {
    auto coreType = signalledType;
    if (util::is_one_of(signalledType, {spectralBandReplication, parametricStereo})) {
      skipSamplingFrequency(bits);  // of the extension
      coreType = readObjectType(bits);
      constexpr std::uint32_t bitSlicedArithmetic = 22;
      if (coreType == bitSlicedArithmetic) bits.read_bits(4);  // extensionChannelConfiguration
    }
    if (util::contains(generalAudioObjectTypes, coreType)) channels = countConfiguredChannels(bits);
  }
  if (bits.ended() || channels == 0) return std::nullopt;
  // Parametric stereo, where it is signalled as the object type, decodes the mono of its core as two channels.
  if (signalledType == parametricStereo && channels == 1) return 2;
  return static_cast<std::uint16_t>(channels);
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
  const auto rate = track.rateFor(byTimeScale ? 1 : track.firstSampleDelta, "a sampling rate that the model can hold");
  metadata.audioSamplingRates.resize(metadata.audioChannelCount, rate);
}

}  // namespace

void describeAudioTrack(const MP4Track& track, QormDefaultMetadata& metadata) {
  const auto stsd = zrwrap::openSampleDescriptions(track.play, track.index);
  const auto count = zrwrap::countEntries(track.play, stsd);
  for (std::uint32_t i = 0; i < count; ++i) describeAudioEntry(track, stsd.get(), i + 1, metadata);
}

}  // namespace qorm
