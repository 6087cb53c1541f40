/*
 * Holds the sound descriptors of a file to the rules of their kind: D-10, proxy, AES3 or wave.
 * AES3 and wave descriptors share a path: the PCM checks of rates, channels and bits come first,
 * then the arithmetic of block size and byte rate, and for AES3 the channel-status properties at
 * the end. Several rules hold in standard mode only, which the context tells. The entry points
 * assert that their descriptor is present, so callers have to report a missing one themselves.
 */
#include <array>

#include <qorm/mxf/metadata/keys.hpp>

#include "product/metadata/rates.hpp"
#include "product/validation/model/descriptor_checks.hpp"
#include "util/lookup.hpp"

namespace qorm {
namespace {

using MXFStandardKeys::soundDataDefinition;
using Sound = SoundDescriptor;
using AES3 = AES3AudioDescriptor;

constexpr MXFRational samplingRate96kHz{96000, 1};

/// The fields of an AES3 channel-status block that are judged.
class ChannelStatus {
 public:
  // Copies the two bytes it needs, so the object does not depend on `data` afterwards.
  explicit ChannelStatus(const AES3ChannelStatusData& data) : byte0_(data.bytes[0]), byte4_(data.bytes[4]) {}

  bool isProfessional() const { return byte0_ & AES3ChannelStatusData::professionalUse; }
  /// None, 50/15 microseconds or ITU-T J.17.
  bool indicatesEmphasis() const { return util::is_one_of(byte0_ >> 2 & 0x07, {1, 3, 7}); }
  // The bit is set for a source that is not locked, hence the negation.
  bool isLocked() const { return !(byte0_ & 0x20); }

  /// 0 Hz if the block does not tell.
  MXFRational samplingFrequency() const {
    // A basic index of 0 means that byte 0 gives no rate, and only then does the frequency come
    // from byte 4. With byte 0 at 0x85 the index is 2, which gives 48,000 Hz, returned as
    // 48,000,000/1000; the scaled form divides by 1001 instead.
    constexpr std::array basic{0, 44'100, 48'000, 32'000};
    constexpr std::array<int, 16> extended{0, 24'000, 96'000, 192'000, 0, 0, 0, 0, 0, 22'050, 88'200, 176'400};
    const auto hertz = byte0_ >> 6 != 0 ? basic[byte0_ >> 6] : extended[byte4_ >> 2 & 0x0F];
    const bool scaled = byte4_ & 0x80;
    return {hertz * 1000, scaled ? 1001 : 1000};
  }

 private:
  std::uint8_t byte0_;
  std::uint8_t byte4_;
};

/// The sample rate of PCM sound may count either edit units or samples.
void checkPCMFileDescriptor(const Sound& sound, const KLVKey& container, DescriptorContext& context) {
  // No sample rate is passed here, since two values are admissible and the next statement judges
  // them.
  checkFileDescriptor(&sound, {}, container, soundDataDefinition, context);
  context.reporter.about(&sound).warnUnexpectedValue(
      util::is_one_of(sound.getSampleRate(), {context.timeline.editRate, sound.getAudioSamplingRate()}),
      FileDescriptor::sampleRate);
}

// `referenceQuantizationBits` is the depth of the first sound descriptor, so in standard mode the
// descriptors of all sound tracks have to agree with that one. In other modes only the file
// descriptor part applies.
void checkPCMSoundDescriptor(const Sound* sound, const KLVKey& container, std::uint32_t referenceQuantizationBits,
                             DescriptorContext& context) {
  // The misspelling is part of the message.
  util::assert_true(sound, "has spund descriptor");
  checkPCMFileDescriptor(*sound, container, context);
  if (!context.isStandardMode()) return;
  const auto report = context.reporter.about(sound);
  report.reportUnexpectedValue(util::is_one_of(sound->getAudioSamplingRate(), {samplingRate48kHz, samplingRate96kHz}),
                               Sound::audioSamplingRate);
  report.warnAbsent(*sound, Sound::audioReferenceLevel);
  report.reportUnexpectedValue(sound->getChannelCount() == 1, Sound::channelCount);
  report.reportUnexpectedValue(sound->getQuantizationBits() == referenceQuantizationBits, Sound::quantizationBits);
}

// Bytes per second are block size times sampling rate, rounded down: a block of 3 bytes at 48000/1
// needs 144,000. A zero denominator counts as a mismatch and is tested first, so that the division
// is never reached with it.
bool hasMatchingByteRate(const WaveAudioDescriptor& wave) {
  const auto samples = static_cast<std::uint32_t>(wave.getAudioSamplingRate().numerator);
  const auto seconds = static_cast<std::uint32_t>(wave.getAudioSamplingRate().denominator);
  return seconds != 0 && wave.getAverageBytesPerSecond() == wave.getBlockAlign() * samples / seconds;
}

/// The findings name `Set`, whichever class declares the property.
template <class Set>
void checkSampleLayout(const Set& wave, bool judgesBlockAlign, const DescriptorContext& context) {
  const auto report = context.reporter.about(&wave);
  // One block holds one sample of every channel, so 24 bits in 1 channel need a block of 3 bytes:
  // 24 * 1 == 8 * 3. AES3 sound is held to this in standard mode only, wave sound in every mode.
  if (judgesBlockAlign) {
    report.reportUnexpectedValue(wave.getQuantizationBits() * wave.getChannelCount() == 8U * wave.getBlockAlign(),
                                 {Set::className, "BlockAlign"});
  }
  report.reportUnexpectedValue(hasMatchingByteRate(wave), {Set::className, "AverageBytesPerSecond"});
  if (context.isStandardMode()) {
    report.reportUnexpectedValue(wave.getChannelCount() == 1, {Set::className, "channelCount"});
  }
}

void checkChannelStatusMode(const AES3& aes3, const MetadataReporter& report) {
  constexpr std::uint8_t noChannelStatus = 0;
  if (!report.warnAbsent(aes3, AES3::channelStatusDataMode)) return;
  const auto& modes = aes3.getChannelStatusDataMode();
  report.reportUnexpectedValue(modes.size() == aes3.getChannelCount(), AES3::channelStatusDataMode);
  // An empty list passes here, as `front` needs an element; the size check above has already
  // compared it with the channel count.
  report.reportUnexpectedValue(modes.empty() || modes.front() != noChannelStatus, AES3::channelStatusDataMode);
}

void checkFixedChannelStatus(const AES3& aes3, bool isStandardMode, const MetadataReporter& report) {
  if (!report.warnAbsent(aes3, AES3::fixedChannelStatusData)) return;
  const auto& blocks = aes3.getFixedChannelStatusData();
  report.reportUnexpectedValue(blocks.size() == aes3.getChannelCount(), AES3::fixedChannelStatusData);
  if (blocks.empty()) return;

  constexpr auto path = "AES3AudioDescriptor.fixedChannelStatusData";
  // The first block alone is decoded; the blocks of the other channels are only counted.
  const ChannelStatus status(blocks.front());
  if (isStandardMode) {
    report.reportUnexpectedValue(status.isProfessional(), {path, "professional_use"});
    report.reportUnexpectedValue(status.indicatesEmphasis(), {path, "emphasis"});
    report.reportUnexpectedValue(status.isLocked(), {path, "unlocked"});
  }
  report.reportUnexpectedValue(aes3.getAudioSamplingRate() == status.samplingFrequency(), {path, "sampling_frequency"});
}

}  // namespace

void checkD10SoundDescriptor(const SoundDescriptor* descriptor, const KLVKey& container, DescriptorContext& context) {
  util::assert_true(descriptor, "has sound descriptor");
  checkPCMFileDescriptor(*descriptor, container, context);
  const auto report = context.reporter.about(descriptor);
  report.reportUnexpectedValue(descriptor->getAudioSamplingRate() == samplingRate48kHz, Sound::audioSamplingRate);
  report.warnAbsent(*descriptor, Sound::audioReferenceLevel);

  const auto channels = descriptor->getChannelCount();
  const auto bits = descriptor->getQuantizationBits();
  // Any other channel count ends the check, since the usual depth depends on it.
  if (!report.reportUnexpectedValue(channels == 4 || channels == 8, Sound::channelCount)) return;
  const std::uint32_t usualBits = channels == 4 ? 24 : 16;
  // Four channels usually have 24 bits and eight have 16. So 16 bits in four channels draw just a
  // warning, while 24 bits in eight channels are an error.
  if (report.reportUnexpectedValue(bits == usualBits || bits == 16, Sound::quantizationBits)) {
    report.warnUnexpectedValue(bits == usualBits, Sound::quantizationBits);
  }
}

void checkProxySoundDescriptor(const SoundDescriptor* descriptor, const KLVKey& container, DescriptorContext& context) {
  util::assert_true(descriptor, "has sound descriptor");
  // Here the edit rate is handed over, where PCM sound leaves that argument empty.
  checkFileDescriptor(descriptor, context.timeline.editRate, container, soundDataDefinition, context);
  const auto report = context.reporter.about(descriptor);
  report.reportUnexpectedValue(descriptor->getAudioSamplingRate() == samplingRate8kHz, Sound::audioSamplingRate);
  report.reportUnexpectedValue(descriptor->getChannelCount() == 2, Sound::channelCount);
  report.reportUnexpectedValue(descriptor->getQuantizationBits() == 8, Sound::quantizationBits);
}

void checkAES3AudioDescriptor(const AES3AudioDescriptor* descriptor, const KLVKey& container,
                              std::uint32_t referenceQuantizationBits, DescriptorContext& context) {
  util::assert_true(descriptor, "has AES3 descriptor");
  checkPCMSoundDescriptor(descriptor, container, referenceQuantizationBits, context);
  checkSampleLayout(*descriptor, context.isStandardMode(), context);
  const auto report = context.reporter.about(descriptor);
  checkChannelStatusMode(*descriptor, report);
  checkFixedChannelStatus(*descriptor, context.isStandardMode(), report);
}

void checkWaveAudioDescriptor(const WaveAudioDescriptor* descriptor, const KLVKey& container,
                              std::uint32_t referenceQuantizationBits, DescriptorContext& context) {
  util::assert_true(descriptor, "has wave descriptor");
  checkPCMSoundDescriptor(descriptor, container, referenceQuantizationBits, context);
  checkSampleLayout(*descriptor, true, context);
}

}  // namespace qorm
